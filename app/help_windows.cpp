/*
 * Builds the program's help window, its About window and a floating picture of the built-in
 * keyboards. The help window makes both read-only texts but shows and focuses only the one the
 * page asks for. The About window's link labels store their address in a "kaldorAddress" property;
 * one shared event filter reads it on a mouse release and passes it to OpenCheckedAddress, which
 * checks the address and hands it to the desktop handler. The keyboard picture paints four rows of
 * keys, each with four characters looked up in the built-in keyboard tables. It can be dragged,
 * and it forwards the keys it receives to a target widget.
 */
#include "app/help_windows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "app/text_area.h"
#include "core/keyboards.h"
#include "core/messages.h"
#include "core/object_names.h"
#include "core/types.h"
#include "help/help.h"
#include "help/help_text.h"

namespace kaldor::app {

namespace help_names = object_names::help_window;
namespace about_names = object_names::about_window;

// --- Help window ---------------------------------------------------------------------------

HelpWindow::HelpWindow(HelpPage page, QWidget* parent) : QDialog(parent) {
  setObjectName(help_names::kWindow);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  // The short help uses the system fixed-pitch font with no wrapping, so column-aligned text keeps
  // its layout; the keyboard still moves the selection in it.
  shortHelp_ = new QPlainTextEdit(this);
  shortHelp_->setObjectName(help_names::kShortHelp);
  shortHelp_->setReadOnly(true);
  shortHelp_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  shortHelp_->setLineWrapMode(QPlainTextEdit::NoWrap);
  shortHelp_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  shortHelp_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  shortHelp_->setStyleSheet("QPlainTextEdit { background: #C0FFFF; color: #800080; }");
  shortHelp_->setPlainText(QString::fromUtf8(help::ShortHelpText()));

  history_ = new QPlainTextEdit(this);
  history_->setObjectName(help_names::kHistory);
  history_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  history_->setFont(QApplication::font());
  history_->setStyleSheet("QPlainTextEdit { background: #FFFFC0; color: black; }");
  history_->setPlainText(QString::fromUtf8(help::HistoryText()));

  layout->addWidget(shortHelp_);
  layout->addWidget(history_);
  // Both editors always exist; the page only decides which one is visible, titled and focused.
  const bool help = page == HelpPage::Help;
  shortHelp_->setVisible(help);
  history_->setVisible(!help);
  setWindowTitle(help ? "Краткая помощь (закройте это окно для продолжения)"
                      : "История версий (закройте это окно для продолжения)");
  // Wide enough for 78 columns of the fixed font.
  const QFontMetrics fixed(shortHelp_->font());
  // The width is 82 advances of 'W' in the fixed font plus 40 pixels, and the height is 30 font
  // lines. Both are measured on the short help's font even when the history page is shown.
  resize(fixed.horizontalAdvance(QString(82, QChar('W'))) + 40, fixed.height() * 30);
  (help ? shortHelp_ : history_)->setFocus(Qt::OtherFocusReason);
}

// Both editors are hidden before the dialog finishes, whichever page was open.
void HelpWindow::done(int result) {
  shortHelp_->hide();
  history_->hide();
  QDialog::done(result);
}

// --- Addresses -----------------------------------------------------------------------------

bool OpenCheckedAddress(const std::string& url) {
  // The allow check comes first, so a rejected address never reaches URL parsing or the desktop
  // handler.
  if (!help::AddressAllowed(url)) return false;
  const QString text = QString::fromStdString(url);
  const QUrl address = text.startsWith("file://") ? QUrl::fromLocalFile(text.mid(7)) : QUrl(text, QUrl::StrictMode);
  if (!address.isValid()) return false;
  // The busy cursor covers only the openUrl call and is restored whether or not the open
  // succeeded.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  const bool opened = QDesktopServices::openUrl(address);
  QApplication::restoreOverrideCursor();
  return opened;
}

// --- About window --------------------------------------------------------------------------

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// A click on a link label opens its address; a failure names the address so that the user
// can open it by hand.
class LinkClick : public QObject {
 public:
  LinkClick(bool latin, QObject* parent) : QObject(parent), latin_(latin) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a release acts on the click; presses and all other events go on to the label (false).
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const std::string url = watched->property("kaldorAddress").toString().toStdString();
    // A label whose address is empty lets the release through untouched.
    if (url.empty()) return false;
    if (!OpenCheckedAddress(url)) {
      QMessageBox::warning(qobject_cast<QWidget*>(watched)->window(), "KALDOR",
                           QString::fromStdString(InLanguage("Не удалось открыть адрес. Откройте его вручную:\n") + url));
    }
    // Returning true consumes the release after an attempt, whether it opened or failed.
    return true;
  }

 private:
  // With latin_ set, Cyrillic message texts are passed through TransliterateInterfaceText before
  // display.
  std::string InLanguage(const std::string& cyrillic) const {
    return latin_ ? TransliterateInterfaceText(cyrillic) : cyrillic;
  }
  bool latin_;
};

// A link label: shown only when an address is configured.
QLabel* MakeLink(QWidget* parent, const char* name, const std::string& shown, const std::string& url,
                 QObject* click) {
  auto* label = MakeLabel(parent, name, QString::fromStdString(shown));
  // The label is hidden when there is no address, but it still gets the property and the filter.
  // The one click object passed in serves every link.
  label->setVisible(!url.empty());
  label->setCursor(Qt::PointingHandCursor);
  label->setStyleSheet("QLabel { color: blue; text-decoration: underline; }");
  label->setProperty("kaldorAddress", QString::fromStdString(url));
  label->installEventFilter(click);
  return label;
}

}  // namespace

AboutWindow::AboutWindow(const AboutInfo& info, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(about_names::kWindow);
  setFixedSize(340, 340);
  // The selector names the dialog's object name, so the border and background apply to the dialog
  // itself and not to its child widgets.
  setStyleSheet(QString("QDialog#%1 { border: 2px solid #404040; background: #F0F0F0; }").arg(about_names::kWindow));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 10);

  const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper();
  // The version string is appended directly to the upper-cased executable name, with no separator
  // added here.
  auto* top = MakeLabel(this, about_names::kTitle, exeName + QString::fromStdString(info.version));
  top->setStyleSheet("QLabel { background: #000080; color: white; font-weight: bold; padding: 4px; }");
  layout->addWidget(top);

  auto* logo = new QLabel(this);
  logo->setObjectName(about_names::kLogo);
  logo->setPixmap(QApplication::windowIcon().pixmap(64, 64));
  logo->setAlignment(Qt::AlignCenter);
  layout->addWidget(logo);

  const QString author = QString::fromStdString(info.developers + "\n" + info.date);
  auto* authorLabel = MakeLabel(this, about_names::kAuthor, author);
  authorLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
  layout->addWidget(authorLabel);

  auto* frame = new QFrame(this);
  frame->setObjectName(about_names::kLinks);
  frame->setFrameStyle(QFrame::StyledPanel);
  auto* links = new QVBoxLayout(frame);
  auto* click = new LinkClick(info.latin, this);
  QLabel* site = MakeLink(frame, about_names::kWebsite, info.website, info.website, click);
  // The label shows the bare mail address but opens "mailto:" plus it. An empty address keeps the
  // URL empty, so MakeLink hides the label.
  QLabel* mail = MakeLink(frame, about_names::kMail, info.mail, info.mail.empty() ? "" : "mailto:" + info.mail, click);
  links->addWidget(site);
  links->addWidget(mail);
  // The links frame is hidden only when both the website and the mail address are empty.
  frame->setVisible(!info.website.empty() || !info.mail.empty());
  layout->addWidget(frame);

  layout->addWidget(MakeLabel(this, about_names::kNotice, QString::fromStdString(info.notice)));
  layout->addStretch(1);
  auto* ok = new QPushButton(info.latin ? "OK" : QString::fromUtf8("ОК"), this);
  ok->setObjectName(about_names::kOkButton);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // The button is both default and focused, so Enter activates it; keyPressEvent also closes the
  // dialog on any other key.
  ok->setFocus(Qt::OtherFocusReason);
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
  // Any key closes the window, as the Ok button does.
  event->accept();
  accept();
}

void AboutWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring happens after the base show, when the dialog's screen is known. The fixed 340 by 340
  // rectangle is centred in that screen's available area.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// --- Keyboard picture ----------------------------------------------------------------------

namespace {

// The four rows of a PC keyboard: each key's unshifted and shifted Latin character.
constexpr const char* kRowsPlain[4] = {"`1234567890-=", "qwertyuiop[]\\", "asdfghjkl;'", "zxcvbnm,./"};
// The shifted row strings run parallel to the plain ones, with equal lengths per row (13, 13, 11,
// 10). LabelsAt indexes both strings with the same key.
constexpr const char* kRowsShifted[4] = {"~!@#$%^&*()_+", "QWERTYUIOP{}|", "ASDFGHJKL:\"", "ZXCVBNM<>?"};
// The per-row x offsets in pixels stagger the rows the way a PC keyboard does.
constexpr int kRowIndent[4] = {4, 22, 31, 49};
constexpr int kKeyWidth = 36;
constexpr int kKeyHeight = 42;
constexpr int kKeyGap = 2;

// A code counts as a letter when it is in 128–175 or 224–241; LabelsAt uses this to choose between
// the shifted and plain lookups.
bool IsDosCyrillicLetter(unsigned char c) { return (c >= 128 && c <= 175) || (c >= 224 && c <= 241); }

}  // namespace

// The window is a frameless tool that neither takes focus nor activates on show. It opens at the
// top-left corner of the primary screen's available area.
KeyboardPicture::KeyboardPicture(const QFont& font, QWidget* keyTarget, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), keyTarget_(keyTarget) {
  setObjectName(object_names::main_window::kKeyboardPicture);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(kWidth, kHeight);
  setCursor(Qt::SizeAllCursor);
  SetGlyphFont(font);
  if (QScreen* s = QApplication::primaryScreen()) move(s->availableGeometry().topLeft());
}

void KeyboardPicture::SetGlyphFont(const QFont& font) {
  font_ = font;
  // The glyph size is forced to 15 pixels whatever size the given font had, and the picture is
  // repainted with it.
  font_.setPixelSize(15);
  update();
}

int KeyboardPicture::KeysInRow(int row) {
  // A row outside 0..kRows-1 has no keys; otherwise the count is the length of the plain row
  // string, e.g. 13 for row 1.
  return row < 0 || row >= kRows ? 0 : static_cast<int>(std::string(kRowsPlain[row]).size());
}

// There is no bounds check here: callers must keep row in range and key below KeysInRow(row).
KeyboardPicture::KeyLabels KeyboardPicture::LabelsAt(int row, int key) {
  const auto u = [](char c) { return static_cast<unsigned char>(c); };
  const char plain = kRowsPlain[row][key], shifted = kRowsShifted[row][key];
  KeyLabels labels{};
  // Russian: a letter as on the key cap (capital), otherwise the unshifted sign.
  labels.russian = BuiltInKeyboardChar(kKeyboardRussian, u(shifted));
  // The Russian slot first tries the shifted key's character. If that is not a Cyrillic letter,
  // the plain key's character is shown instead.
  if (!IsDosCyrillicLetter(labels.russian)) labels.russian = BuiltInKeyboardChar(kKeyboardRussian, u(plain));
  // Latin: a letter as on the key cap, otherwise the unshifted sign.
  labels.latin = (plain >= 'a' && plain <= 'z') ? u(shifted) : u(plain);
  labels.graphicShift = BuiltInKeyboardChar(kKeyboardGraphic, u(shifted));
  labels.graphicPlain = BuiltInKeyboardChar(kKeyboardGraphic, u(plain));
  return labels;
}

namespace {
constexpr int kCellW = 9, kCellH = 18;
QRect KeyRect(int row, int key) {
  // A key sits at x = indent + key × 36 and y = 2 + row × 44, and is 34 by 42 pixels. For example,
  // row 2 key 1 starts at (67, 90). The last key of row 1 ends at x 488 and row 3 ends at y 176,
  // both inside the 500 by 180 window.
  return QRect(kRowIndent[row] + key * kKeyWidth, 2 + row * (kKeyHeight + 2), kKeyWidth - kKeyGap, kKeyHeight);
}
}  // namespace

QRect KeyboardPicture::CellRect(int row, int key, int slot) {
  const QRect k = KeyRect(row, key);
  // Slots 2 and 3 are shifted right by 15 pixels and odd slots down by 20. For row 0 key 0, slot 3
  // is the 9 by 18 cell at (22, 25).
  const int x = k.x() + 3 + (slot >= 2 ? kCellW + 6 : 0);
  const int y = k.y() + 3 + (slot % 2 == 1 ? kCellH + 2 : 0);
  return QRect(x, y, kCellW, kCellH);
}

void KeyboardPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xE8, 0xE8, 0xE8));
  p.setFont(font_);
  const QFontMetrics metrics(font_);
  // The ascent is capped at 16 so that a tall font's baseline stays inside the 18-pixel cell;
  // GlyphAscent applies the same cap.
  const int ascent = std::min(metrics.ascent(), kCellH - 2);
  for (int row = 0; row < kRows; ++row) {
    for (int key = 0; key < KeysInRow(row); ++key) {
      const QRect face = KeyRect(row, key);
      p.fillRect(face, KeyFace());
      p.setPen(QColor(0x60, 0x60, 0x60));
      // The outline is shrunk by one pixel so its right and bottom edges fall inside the filled
      // face.
      p.drawRect(face.adjusted(0, 0, -1, -1));
      const KeyLabels l = LabelsAt(row, key);
      // The array order matches the slot numbering used by CellRect and SlotColor.
      const unsigned char chars[4] = {l.russian, l.latin, l.graphicShift, l.graphicPlain};
      for (int slot = 0; slot < 4; ++slot)
        DrawDosGlyph(p, metrics, CellRect(row, key, slot), chars[slot], SlotColor(slot), KeyFace(), ascent);
    }
  }
}

QColor KeyboardPicture::KeyFace() { return QColor(0xFF, 0xFF, 0xFF); }

QColor KeyboardPicture::SlotColor(int slot) {
  // Slot 0 is dark red, slot 1 black, and slots 2 and 3 dark blue.
  return slot == 0 ? QColor(0xA0, 0, 0) : slot == 1 ? QColor(0, 0, 0) : QColor(0, 0, 0xA0);
}

int KeyboardPicture::GlyphAscent() const { return std::min(QFontMetrics(font_).ascent(), kCellH - 2); }

void KeyboardPicture::mousePressEvent(QMouseEvent* event) {
  // The window system's own move where there is one; by the mouse's deltas otherwise.
  if (QWindow* w = windowHandle(); w && w->startSystemMove()) {
    event->accept();
    return;
  }
  dragging_ = true;
  // The offset of the press from the window corner is kept, so the same point of the picture stays
  // under the pointer while it moves.
  grab_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  event->accept();
}

void KeyboardPicture::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  move(event->globalPosition().toPoint() - grab_);
  event->accept();
}

void KeyboardPicture::mouseReleaseEvent(QMouseEvent* event) {
  // A release always clears dragging_, including after a system move where it was never set.
  dragging_ = false;
  event->accept();
}

void KeyboardPicture::keyPressEvent(QKeyEvent* event) {
  // Without a target the key gets QWidget's default handling.
  if (!keyTarget_) return QWidget::keyPressEvent(event);
  // The target's window is activated and the target focused, so later keys go to it directly
  // rather than through the picture.
  keyTarget_->window()->activateWindow();
  keyTarget_->setFocus(Qt::OtherFocusReason);
  // A new event is built with every field, including the native scan code, so the target reads the
  // same X11 key code as the original.
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                 event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                 static_cast<quint16>(event->count()));
  // sendEvent delivers the copy synchronously, so the target has handled it before the original is
  // accepted.
  QCoreApplication::sendEvent(keyTarget_, &copy);
  event->accept();
}

void KeyboardPicture::keyReleaseEvent(QKeyEvent* event) {
  // Releases are forwarded the same way, but without reactivating the target's window.
  if (!keyTarget_) return QWidget::keyReleaseEvent(event);
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                 event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                 static_cast<quint16>(event->count()));
  QCoreApplication::sendEvent(keyTarget_, &copy);
  event->accept();
}

}  // namespace kaldor::app
