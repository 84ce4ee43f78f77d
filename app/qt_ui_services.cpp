/*
 * Carries out the core's UiServices requests with the main window's widgets and the app's dialogs,
 * so the core can show message boxes and prompts, set scroll bars and menu items, use the
 * clipboard, print and report progress without touching Qt. Most dialogs are built on the stack
 * and run modally with exec. Afterwards the keyboard goes back to the main window through
 * activateWindow or by focusing the text area. The case and table dialogs are made once and then
 * kept, and so is the progress window. Menu calls find their QAction by name through
 * MainWindow::Action and do nothing when the name is unknown.
 */
#include "app/qt_ui_services.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include "app/case_dialog.h"
#include "app/dialog_style.h"
#include "app/file_dialog.h"
#include "app/group_list.h"
#include "app/help_windows.h"
#include "app/main_window.h"
#include "app/options_dialog.h"
#include "app/passphrase_dialog.h"
#include "app/password_prompt.h"
#include "app/settings_dialog.h"
#include "app/spelling_dialog.h"
#include "app/table_dialog.h"
#include "app/text_area.h"
#include "core/editing_commands.h"
#include "core/dos866.h"
#include "files/unicode.h"
#include "lists/lists.h"
#include "texts/latin_texts.h"

namespace kaldor::app {

MsgAnswer QtUiServices::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) {
  QMessageBox::Icon qtIcon = QMessageBox::Information;
  switch (icon) {
    case MsgIcon::Error: qtIcon = QMessageBox::Critical; break;
    case MsgIcon::Warning: qtIcon = QMessageBox::Warning; break;
    case MsgIcon::Information: qtIcon = QMessageBox::Information; break;
    case MsgIcon::Question: qtIcon = QMessageBox::Question; break;
  }
  // An Ok box defaults to Ok, and both Yes/No sets make Yes the default, so Enter answers Yes.
  QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
  QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
  switch (buttons) {
    case MsgButtons::Ok: break;
    case MsgButtons::YesNo:
      qtButtons = QMessageBox::Yes | QMessageBox::No;
      defaultButton = QMessageBox::Yes;
      break;
    case MsgButtons::YesNoCancel:
      qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      defaultButton = QMessageBox::Yes;
      break;
  }
  // A box asked for by a modal dialog (the settings dialog) belongs to that dialog.
  QWidget* owner = QApplication::activeModalWidget();
  // With no modal dialog open, the main window owns the box.
  if (owner == nullptr) owner = &window_;
  QMessageBox box(qtIcon, "KALDOR", QString::fromStdString(text), qtButtons, owner);
  box.setTextFormat(Qt::PlainText);  // a message may quote a name: never markup
  box.setDefaultButton(defaultButton);
  // The buttons speak the interface language (the Latin one by its transliteration rule).
  const int language = window_.editor().InterfaceLanguage;
  // Each standard button present in the box gets its caption from these strings through
  // InLanguage; the null check skips any button the set lacks.
  const std::pair<QMessageBox::StandardButton, const char*> kButtons[] = {
      {QMessageBox::Yes, "Да"}, {QMessageBox::No, "Нет"}, {QMessageBox::Cancel, "Отмена"}, {QMessageBox::Ok, "ОК"}};
  for (const auto& [button, caption] : kButtons)
    if (QAbstractButton* b = box.button(button)) b->setText(QString::fromStdString(InLanguage(caption, language)));
  KeepTitleVisible(box);
  const int answer = box.exec();
  // Without a window manager nobody gives the window the keyboard back.
  owner->activateWindow();
  switch (answer) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Ok: return MsgAnswer::Ok;
    default:
      // Closed without a button: the safe answer of each set.
      return buttons == MsgButtons::Ok       ? MsgAnswer::Ok
             : buttons == MsgButtons::YesNo ? MsgAnswer::No
                                            : MsgAnswer::Cancel;
  }
}

namespace {

// While a prompt of the editor is open, its text box types through the built-in keyboard as the
// text area does: a Latin key gives the Russian or graphic letter of the keyboard chosen.
class BuiltInKeyboardTyping : public QObject {
 public:
  // Filters every application event, but only when the built-in keyboard setting is on; removing a
  // filter that was never installed does nothing.
  BuiltInKeyboardTyping(QDialog& dialog, const Editor& editor) : dialog_(dialog), editor_(editor) {
    if (editor.settings.BuiltInKeyboard) qApp->installEventFilter(this);
  }
  ~BuiltInKeyboardTyping() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets every other event, and every key left unhandled, reach its target as
    // usual.
    if (event->type() != QEvent::KeyPress) return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Handles only line edits inside this dialog's window, so other windows keep the ordinary
    // keyboard.
    if (box == nullptr || box->window() != &dialog_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys with Ctrl, Alt or Meta, and keys giving zero or several characters, pass untouched;
    // Shift and keypad keys still go through the built-in keyboard.
    if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != 0 || key->text().size() != 1) return false;
    const int code = CodePointToWin1251(key->text().at(0).unicode());
    // Control codes pass through, and so do characters without a Win1251 byte, whose code is
    // negative.
    if (code < 32) return false;
    const std::string typed =
        DosToDisplayUtf8(editing::TypedText(code, editor_.settings.BuiltInKeyboard, editor_.state.Keyboard));
    const QString text = QString::fromStdString(typed);
    // When the built-in keyboard yields the same text, the key runs normally instead of being
    // inserted by hand.
    if (text == key->text()) return false;
    // insert replaces any selected text, as ordinary typing would.
    box->insert(text);
    return true;
  }

 private:
  QDialog& dialog_;
  const Editor& editor_;
};

}  // namespace

std::string QtUiServices::InputBox(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) {
  QInputDialog dialog(&window_);
  // Lives for the whole exec below, and its destructor removes the filter when InputBox returns.
  const BuiltInKeyboardTyping typing(dialog, window_.editor());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(title.empty() ? QString("KALDOR") : QString::fromStdString(title));
  dialog.setLabelText(QString::fromStdString(prompt));
  // Plain text, so a prompt is shown exactly as given, even when it contains markup characters.
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog.setTextValue(QString::fromStdString(defaultText));
  const int language = window_.editor().InterfaceLanguage;
  dialog.setOkButtonText(QString::fromStdString(std::string(UiTextFor(UiText::ButtonOk, language))));
  dialog.setCancelButtonText(QString::fromStdString(std::string(UiTextFor(UiText::ButtonCancel, language))));
  KeepTitleVisible(dialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  window_.activateWindow();
  // Cancel and an empty accepted text both reach the caller as an empty string.
  if (!accepted) return {};
  return dialog.textValue().toStdString();
}

void QtUiServices::Beep() { QApplication::beep(); }

void QtUiServices::StartBlinkTimer() { window_.blinkTimer_->start(); }
void QtUiServices::StopBlinkTimer() { window_.blinkTimer_->stop(); }
bool QtUiServices::BlinkTimerRunning() const { return window_.blinkTimer_->isActive(); }

namespace {

void SetBar(QScrollBar* bar, int value, int maximum, int pageStep) {
  // Blocks the bar's signals, so setting it from the core does not come back as a scroll command.
  const QSignalBlocker blocker(bar);
  // A negative maximum becomes 0 and a page step below 1 becomes 1; maximum -5 with step 0 gives
  // the range 0..0 with step 1, and setValue clamps into that range.
  bar->setRange(0, std::max(0, maximum));
  bar->setPageStep(std::max(1, pageStep));
  bar->setValue(value);
}

}  // namespace

void QtUiServices::SetVScroll(int value, int maximum, int pageStep) {
  SetBar(window_.verticalBar_, value, maximum, pageStep);
}

void QtUiServices::SetHScroll(int value, int maximum, int pageStep) {
  SetBar(window_.horizontalBar_, value, maximum, pageStep);
}

void QtUiServices::ScreenChanged() { window_.ShowScreen(); }

void QtUiServices::FocusTextArea() {
  if (!window_.textArea_->hasFocus()) window_.textArea_->setFocus(Qt::OtherFocusReason);
}

void QtUiServices::SetMenuEnabled(const std::string& name, bool enabled) {
  if (QAction* action = window_.Action(name)) action->setEnabled(enabled);
}

void QtUiServices::SetMenuChecked(const std::string& name, bool checked) {
  if (QAction* action = window_.Action(name)) {
    // The action is made checkable on demand, so any named action can take a check mark.
    action->setCheckable(true);
    action->setChecked(checked);
  }
}

void QtUiServices::SetMenuCaption(const std::string& name, const std::string& caption) {
  QAction* action = window_.Action(name);
  if (!action) return;
  // Doubling '&' shows a literal ampersand. Otherwise Qt reads it as a mnemonic marker, and a file
  // named A&B would show as AB.
  action->setText(QString::fromStdString(caption).replace('&', "&&"));
  // A recent-file item shows only while it names a file.
  if (window_.recentItems_.count(name)) action->setVisible(!caption.empty());
}

void QtUiServices::SetWindowState(WindowState state) {
  switch (state) {
    case WindowState::Normal: window_.showNormal(); break;
    case WindowState::Minimized: window_.showMinimized(); break;
    case WindowState::Maximized: window_.showMaximized(); break;
  }
}

WindowState QtUiServices::GetWindowState() const {
  if (window_.isMinimized()) return WindowState::Minimized;
  if (window_.isMaximized()) return WindowState::Maximized;
  return WindowState::Normal;
}

void QtUiServices::CloseWindow() { window_.close(); }

// Handles the pending events once, so a long core loop can keep the window responsive.
void QtUiServices::Yield() { QCoreApplication::processEvents(); }

void QtUiServices::ShowFileDialog(FileDialogRequest& request) {
  FileDialog dialog(request, &window_);
  // Whatever ends the dialog other than Select leaves no name.
  if (dialog.exec() != QDialog::Accepted) request.DialogFileName.clear();
  window_.activateWindow();
}

void QtUiServices::ShowSettingsDialog(SettingsDialogSession& session) {
  SettingsDialog dialog(session, &window_);
  dialog.exec();
  window_.activateWindow();
}

bool QtUiServices::ShowTableExportDialog(int interfaceLanguage, TableExportChoice& choice) {
  // Created once with the main window as its Qt parent, which deletes it; later calls reuse it
  // with its previous choices.
  if (tableExportDialog_ == nullptr) tableExportDialog_ = new TableDialog(TableDialog::Kind::Export, &window_);
  const bool chosen = tableExportDialog_->Run(interfaceLanguage, choice);
  // Focus goes straight to the text area instead of through activateWindow.
  window_.textArea_->setFocus(Qt::OtherFocusReason);
  return chosen;
}

bool QtUiServices::ShowTableImportDialog(int interfaceLanguage, TableImportChoice& choice) {
  if (tableImportDialog_ == nullptr) tableImportDialog_ = new TableDialog(TableDialog::Kind::Import, &window_);
  const bool chosen = tableImportDialog_->Run(interfaceLanguage, choice);
  window_.textArea_->setFocus(Qt::OtherFocusReason);
  return chosen;
}

SpellingAnswer QtUiServices::ShowSpellingDialog(const SpellingQuestion& question) {
  SpellingDialog dialog(question, &window_);
  const SpellingAnswer answer = dialog.Run();
  window_.activateWindow();
  return answer;
}

void QtUiServices::SetMenuTip(const std::string& name, const std::string& tip) {
  QAction* action = window_.Action(name);
  if (!action) return;
  action->setToolTip(QString::fromStdString(tip));
  // The menus show tips (a disabled item says why).
  if (auto* menu = qobject_cast<QMenu*>(action->parent())) menu->setToolTipsVisible(!tip.empty() || menu->toolTipsVisible());
}

int QtUiServices::ShowCaseDialog(int interfaceLanguage) {
  if (caseDialog_ == nullptr) caseDialog_ = new CaseDialog(&window_);
  // caseModel_ is passed on every showing, so the choices survive between calls.
  const int choice = caseDialog_->Run(caseModel_, interfaceLanguage);
  window_.activateWindow();
  return choice;
}

void QtUiServices::ShowOptionsDialog(OptionsDialogModel& model) {
  OptionsDialog dialog(model, window_.editor_.InterfaceLanguage, &window_);
  dialog.Run();
  window_.activateWindow();
}

namespace {

// Converts the stored width; 1500 twips gives 100 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kGroupListMinTwips = 109 * 10;

// While a prompt of the main window waits, the rest of the window takes no input: the command
// that asked is still running.
class WindowInputPause {
 public:
  explicit WindowInputPause(std::initializer_list<QWidget*> widgets) : widgets_(widgets) {
    for (QWidget* widget : widgets_) widget->setEnabled(false);
  }
  ~WindowInputPause() {
    for (QWidget* widget : widgets_) widget->setEnabled(true);
  }

 private:
  std::vector<QWidget*> widgets_;
};

}  // namespace

UiServices::GroupListAnswer QtUiServices::ShowGroupList(const std::vector<std::string>& items) {
  // The stored width is raised to at least kGroupListMinTwips and divided as an integer: the
  // minimum, 1090 twips, gives 72 pixels.
  const int widthTwips = std::max(lists::State(window_.editor_).GroupListWidth, kGroupListMinTwips);
  // The list opens 8 pixels right of and below the text area's top-left corner, in central-widget
  // coordinates.
  const QPoint corner = window_.textArea_->mapTo(window_.centralWidget(), QPoint(8, 8));
  const GroupListAnswer answer = window_.groupList_->Choose(items, corner, widthTwips / kTwipsPerPixel);
  window_.textArea_->setFocus(Qt::OtherFocusReason);
  return answer;
}

std::string QtUiServices::AskPassword(bool repeat) {
  std::string password;
  {
    const WindowInputPause pause{window_.menuBar(), window_.textArea_, window_.verticalBar_,
                                 window_.horizontalBar_};
    // The braces end the pause before focus returns, so setFocus below lands on a text area that
    // is enabled again.
    password = window_.password_->Ask(window_.editor_.InterfaceLanguage, repeat);
  }
  window_.textArea_->setFocus(Qt::OtherFocusReason);
  return password;
}

// A fresh dialog each time: nothing of an earlier passphrase stays in a hidden widget.
bool QtUiServices::AskPassphrase(bool confirm, int language, std::string& passphrase, std::string& repeated) {
  bool accepted = false;
  {
    // The inner scope destroys the dialog before the main window is activated and the text area
    // focused.
    PassphraseDialog dialog(&window_);
    accepted = dialog.Run(confirm, language, passphrase, repeated, kPassphraseMaxBytes);
  }
  window_.activateWindow();
  window_.textArea_->setFocus(Qt::OtherFocusReason);
  return accepted;
}

// The clipboard (not the selection the middle button pastes) carries plain text. The core's
// CR LF line ends go out as the LF that Linux programs expect; on X11 nothing locks the
// clipboard, so a put never finds it busy, and a read that gives no text is "no text".
ClipboardStatus QtUiServices::PutClipboardText(const std::u16string& text) {
  // char16_t and QChar are both UTF-16 units of one size, and the explicit length keeps any
  // embedded NUL units.
  QString s(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  // "a\r\nb" becomes "a\nb"; a lone CR stays as it is.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QGuiApplication::clipboard()->setText(s, QClipboard::Clipboard);
  return ClipboardStatus::Ok;
}

// A table goes out as plain text with the line ends of its format (CSV's CR LF stays), and an
// HTML table also as text/html beside it, so that office programs paste a table.
ClipboardStatus QtUiServices::PutClipboardTable(const std::u16string& text, const std::string& html) {
  // setMimeData gives the clipboard ownership of this object, so it is not deleted here.
  auto* data = new QMimeData();
  data->setText(QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
  // Without HTML, the clipboard offers only the text format.
  if (!html.empty()) data->setHtml(QString::fromStdString(html));
  QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
  return ClipboardStatus::Ok;
}

ClipboardStatus QtUiServices::GetClipboardText(std::u16string& text) {
  text.clear();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  // No data, no text format, or an empty text all report NoText and leave text empty.
  if (data == nullptr || !data->hasText()) return ClipboardStatus::NoText;
  const QString s = data->text();
  if (s.isEmpty()) return ClipboardStatus::NoText;
  // The whole string by its own length: a NUL unit does not end it.
  text.assign(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
  return ClipboardStatus::Ok;
}

ClipboardStatus QtUiServices::ClearClipboard() {
  QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
  return ClipboardStatus::Ok;
}

void QtUiServices::PopupMenu(const std::string& name, double x, double y) {
  QAction* action = window_.Action(name);
  QMenu* menu = action != nullptr ? action->menu() : nullptr;
  // The named action must carry a submenu, or nothing is shown.
  if (menu == nullptr) return;
  // x and y are text-area coordinates, rounded to whole pixels before mapping to the screen.
  menu->popup(window_.textArea_->mapToGlobal(QPointF(x, y).toPoint()));
}

void QtUiServices::ShowHelpWindow(HelpPage page) {
  HelpWindow window(page, &window_);
  window.exec();
  window_.activateWindow();
}

void QtUiServices::ShowAboutWindow(const AboutInfo& info) {
  AboutWindow window(info, &window_);
  window.exec();
  window_.activateWindow();
}

void QtUiServices::SetKeyboardPictureVisible(bool visible) {
  KeyboardPicture* picture = window_.keyboardPicture_;
  if (!picture) return;
  // Takes the text area's current font on every call, so the picture's glyphs match the text.
  picture->SetGlyphFont(window_.textArea_->TextFont());
  picture->setVisible(visible);
}

bool QtUiServices::OpenAddress(const std::string& url) { return OpenCheckedAddress(url); }

std::string QtUiServices::ProgramFolder() const {
  // encodeName gives the path in the local file-system encoding, so the bytes can go straight to
  // file functions.
  return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

PrintOutcome QtUiServices::Print(const PrintRequest& request) {
  // One progress window, made on first use, serves both Print and Progress.
  if (!progress_) progress_ = std::make_unique<ProgressWindow>(&window_);
  return PrintWithDialog(&window_, request, *progress_);
}

bool QtUiServices::Progress(const std::string& text, int done, int total) {
  if (!progress_) progress_ = std::make_unique<ProgressWindow>(&window_);
  // Labels the stop button in the editor's current interface language.
  return progress_->Show(text, done, total, window_.editor().InterfaceLanguage);
}

}  // namespace kaldor::app
