/*
 * Asks the user what to do with one misspelt word and gives back the answer. The constructor lays
 * out the word, the suggestion list and four buttons at fixed positions, and wires each button to
 * Choose. Choose stores the action and the list's current row in answer_ and closes the dialog.
 * Run clears answer_, shows the dialog modally, and returns answer_ only when the dialog was
 * accepted, so a cancelled or closed dialog gives a default-built SpellingAnswer.
 */
#include "app/spelling_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/dialog_style.h"
#include "app/twips.h"
#include "core/object_names.h"
#include "spelling/spelling.h"

namespace kaldor::app {

namespace names = object_names::spelling_dialog;

SpellingDialog::SpellingDialog(const SpellingQuestion& question, QWidget* parent) : QDialog(parent) {
  SetUpFixedDialog(*this, names::kDialog, 5400, 3900);
  // A question marked latin takes text set 1; any other question takes set 0.
  const spelling::SpellingDialogTexts t = spelling::SpellingDialogTextsFor(question.latin ? 1 : 0);
  setWindowTitle(FromUtf8(t.caption));

  auto* label = new QLabel(FromUtf8(t.notInDictionary), this);
  label->setObjectName(names::kNotInDictionary);
  label->setGeometry(Twips(120, 120, 1800, 300));
  word_ = new QLabel(FromUtf8(question.word), this);
  word_->setObjectName(names::kWord);
  word_->setGeometry(Twips(1920, 120, 3360, 300));
  QFont bold = word_->font();
  bold.setBold(true);
  word_->setFont(bold);
  auto* listLabel = new QLabel(FromUtf8(t.suggestions), this);
  listLabel->setObjectName(names::kSuggestionsLabel);
  listLabel->setGeometry(Twips(120, 480, 3000, 300));

  suggestions_ = new QListWidget(this);
  suggestions_->setObjectName(names::kSuggestions);
  suggestions_->setGeometry(Twips(120, 780, 3000, 2940));
  for (const std::string& s : question.suggestions) suggestions_->addItem(FromUtf8(s));
  // With no suggestions the list still shows one line, the "no suggestions" text, but it is
  // disabled so that line can never be chosen as a replacement.
  if (question.suggestions.empty()) {
    suggestions_->addItem(FromUtf8(t.noSuggestions));
    suggestions_->setEnabled(false);
  } else {
    // The first suggestion is selected at once, so Enter or Replace picks it without a click.
    suggestions_->setCurrentRow(0);
  }

  const auto button = [this](const char* name, const std::string& text, int top) {
    auto* b = new QPushButton(FromUtf8(text), this);
    b->setObjectName(name);
    b->setGeometry(Twips(3240, top, 2040, 420));
    b->setAutoDefault(false);
    // Return on a button presses it; elsewhere (the list) it replaces.
    PressOnReturn(*b);
    return b;
  };
  replace_ = button(names::kReplaceButton, t.replace, 780);
  replace_->setEnabled(!question.suggestions.empty());
  // Replace is the default button only when there is something to replace with; otherwise Return
  // on the list does not trigger a disabled button.
  replace_->setDefault(!question.suggestions.empty());
  QPushButton* ignore = button(names::kIgnoreAllButton, t.ignoreAll, 1320);
  QPushButton* add = button(names::kAddButton, t.addToDictionary, 1860);
  QPushButton* cancel = button(names::kCancelButton, t.cancel, 3300);
  connect(replace_, &QPushButton::clicked, this, [this] { Choose(SpellingAnswer::Action::Replace); });
  connect(suggestions_, &QListWidget::itemActivated, this, [this] { Choose(SpellingAnswer::Action::Replace); });
  connect(ignore, &QPushButton::clicked, this, [this] { Choose(SpellingAnswer::Action::IgnoreAll); });
  connect(add, &QPushButton::clicked, this, [this] { Choose(SpellingAnswer::Action::AddToDictionary); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SpellingDialog::Choose(SpellingAnswer::Action action) {
  answer_.action = action;
  answer_.suggestion = suggestions_->currentRow();
  // Replace with no usable row (a disabled list, or row -1 when nothing is current) leaves the
  // dialog open instead of answering with no suggestion.
  if (action == SpellingAnswer::Action::Replace && (!suggestions_->isEnabled() || answer_.suggestion < 0)) return;
  accept();
}

SpellingAnswer SpellingDialog::Run() {
  // answer_ is cleared on every showing, so an answer from an earlier run of the same dialog never
  // comes back again.
  answer_ = {};
  CentreOnOwner(*this);
  if (suggestions_->isEnabled()) suggestions_->setFocus();
  // Cancel, Esc and the close box all end here with an empty answer, whatever Choose may have
  // stored.
  if (exec() != QDialog::Accepted) return {};
  return answer_;
}

}  // namespace kaldor::app
