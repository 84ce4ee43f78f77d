#include "app/main_window.h"

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "app/command_line.h"
#include "app/group_list.h"
#include "app/help_windows.h"
#include "app/key_translation.h"
#include "app/password_prompt.h"
#include "app/text_area.h"
#include "commands/command_table.h"
#include "commands/session.h"
#include "core/object_names.h"
#include "texts/latin_texts.h"
#include "texts/menu_table.h"
#include "app/twips.h"
#include "settings/settings_file.h"

namespace kaldor::app {

namespace names = object_names::main_window;
namespace status = object_names::status;
namespace menu = object_names::menu;

namespace {

QString MenuText(const std::string& caption) {
  // Captions carry no mnemonics; a file name with '&' must show it.
  return QString::fromStdString(caption).replace('&', "&&");
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), services_(*this), editor_(services_, Commands()) {
  setObjectName(names::kWindow);
  setWindowTitle("KALDOR");
  blinkTimer_ = new QTimer(this);
  blinkTimer_->setObjectName(names::kBlinkTimer);
  blinkTimer_->setInterval(200);
  connect(blinkTimer_, &QTimer::timeout, this, [this] { editor_.BlinkTick(); });

  BuildMenus();
  BuildCentralArea();

  // A portable copy keeps its settings and lists beside the executable; an installed one, whose
  // folder it may not write, in the user's configuration folder (made on the first write).
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  const QString exeFolder = QCoreApplication::applicationDirPath();
  const std::string folder = ChooseSettingsFolder(
      QFile::encodeName(QDir::toNativeSeparators(exeFolder)).toStdString(), QFileInfo(exeFolder).isWritable(),
      QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).toStdString());
  editor_.Create(folder, QFile::encodeName(exe.completeBaseName()).toStdString());
  // The recovery journal keeps the unsaved changes beside the settings (portable) or in the
  // user's state folder; it is looked at between commands.
  journal_ = std::make_unique<recovery::Journal>(
      recovery::JournalFolder(folder, QFileInfo(exeFolder).isWritable()));
  journal_->Attach(editor_);
  journalTimer_ = new QTimer(this);
  journalTimer_->setInterval(200);
  connect(journalTimer_, &QTimer::timeout, this, [this] { journal_->Poll(); });
}

MainWindow::~MainWindow() {
  blinkTimer_->stop();
  // A window that goes in order leaves no journal (only a crash does).
  journalTimer_->stop();
  journal_->Discard();
  // The text area and the status bar reach the editor (a focus change while the window goes
  // away repaints them): they go while the editor, a member, still exists.
  hide();
  delete centralWidget();
}

QAction* MainWindow::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::BuildMenus() {
  std::unordered_map<std::string, QMenu*> menus;
  for (const MenuEntry& entry : MenuEntries()) {
    if (entry.topLevel) {
      QMenu* menu = menuBar()->addMenu(MenuText(entry.caption));
      menu->setObjectName(QString::fromStdString(entry.name));
      menus[entry.name] = menu;
      actions_[entry.name] = menu->menuAction();
      continue;
    }
    auto parent = menus.find(entry.parent);
    if (parent == menus.end()) continue;
    if (entry.separator()) {
      parent->second->addSeparator();
      continue;
    }
    if (entry.name == menu::kRecentMenu) {
      QMenu* recent = parent->second->addMenu(MenuText(entry.caption));
      recent->setObjectName(menu::kRecentMenu);
      recent->menuAction()->setEnabled(false);
      menus[entry.name] = recent;
      actions_[entry.name] = recent->menuAction();
      continue;
    }
    auto* action = new QAction(MenuText(entry.caption), parent->second);
    action->setObjectName(QString::fromStdString(entry.name));
    const QKeySequence shortcut = SequenceForKeyName(entry.shortcut);
    if (!shortcut.isEmpty()) {
      action->setShortcut(shortcut);
      action->setShortcutContext(Qt::WindowShortcut);
    }
    parent->second->addAction(action);
    actions_[entry.name] = action;
    if (entry.parent == menu::kRecentMenu) {
      recentItems_.insert(entry.name);
      action->setVisible(!entry.caption.empty());
    }
    const std::string name = entry.name;
    connect(action, &QAction::triggered, this, [this, name] { MenuClick(editor_, name); });
  }
  // The recent files: items the table does not list are made here, hidden until named.
  if (QMenu* recent = findChild<QMenu*>(menu::kRecentMenu)) {
    for (int i = 1; i <= 16; ++i) {
      const std::string name = RecentItemName(i);
      if (actions_.count(name)) continue;
      auto* action = new QAction(recent);
      action->setObjectName(QString::fromStdString(name));
      action->setVisible(false);
      recent->addAction(action);
      actions_[name] = action;
      recentItems_.insert(name);
      connect(action, &QAction::triggered, this, [this, name] { MenuClick(editor_, name); });
    }
  }
}

QLabel* MainWindow::AddStatusLabel(const char* name, int minimumChars) {
  auto* label = new QLabel(statusBar_);
  label->setObjectName(name);
  // File names and other outside texts are shown as they are, never as markup.
  label->setTextFormat(Qt::PlainText);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setAlignment(Qt::AlignCenter);
  if (minimumChars > 0)
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString(minimumChars, 'W')));
  statusBar_->layout()->addWidget(label);
  return label;
}

void MainWindow::SetStatusTips(int language) {
  tipsLanguage_ = language;
  const std::pair<QLabel*, UiText> tips[] = {
      {lineLabel_, UiText::TipLine},  {columnLabel_, UiText::TipColumn},      {codeLabel_, UiText::TipCode},
      {blockKindLabel_, UiText::TipBlockKind}, {tabLabel_, UiText::TipTab},      {lengthLabel_, UiText::TipLength},
      {keyboardLabel_, UiText::TipKeyboard},  {modeLabel_, UiText::TipMode},  {fileLabel_, UiText::TipFile}};
  for (const auto& [label, text] : tips) {
    const std::string_view tip = UiTextFor(text, language);
    label->setToolTip(QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())));
  }
}

void MainWindow::BuildCentralArea() {
  auto* central = new QWidget(this);
  auto* grid = new QGridLayout(central);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);

  textArea_ = new TextArea(editor_, central);
  verticalBar_ = new QScrollBar(Qt::Vertical, central);
  verticalBar_->setObjectName(names::kVerticalBar);
  horizontalBar_ = new QScrollBar(Qt::Horizontal, central);
  horizontalBar_->setObjectName(names::kHorizontalBar);
  for (QScrollBar* bar : {verticalBar_, horizontalBar_}) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(0, 0);
    bar->setSingleStep(1);
  }
  scrollCorner_ = new QLabel(central);
  scrollCorner_->setObjectName(names::kScrollCorner);
  scrollCorner_->setFixedSize(verticalBar_->sizeHint().width(), horizontalBar_->sizeHint().height());

  statusBar_ = new QFrame(central);
  statusBar_->setObjectName(names::kStatusBar);
  statusBar_->setFrameShape(QFrame::StyledPanel);
  auto* status = new QHBoxLayout(statusBar_);
  status->setContentsMargins(2, 2, 2, 2);
  status->setSpacing(2);
  lineLabel_ = AddStatusLabel(status::kLine, 5);
  columnLabel_ = AddStatusLabel(status::kColumn, 4);
  codeLabel_ = AddStatusLabel(status::kCode, 3);
  blockKindLabel_ = AddStatusLabel(status::kBlockKind, 4);
  tabLabel_ = AddStatusLabel(status::kTab, 5);
  lengthLabel_ = AddStatusLabel(status::kLength, 7);
  keyboardLabel_ = AddStatusLabel(status::kKeyboard, 3);
  modeLabel_ = AddStatusLabel(status::kMode, 3);
  fileLabel_ = AddStatusLabel(status::kFile, 0);
  fileLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  fileLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  status->setStretchFactor(fileLabel_, 1);
  noteLabel_ = AddStatusLabel(status::kNote, 0);
  noteLabel_->hide();
  waitLabel_ = AddStatusLabel(status::kWait, 0);
  waitLabel_->setText(QString::fromUtf8("  Ждите "));
  waitLabel_->hide();
  passwordLabel_ = AddStatusLabel(names::kPasswordLabel, 0);
  passwordLabel_->hide();
  passwordBox_ = new QLineEdit(statusBar_);
  passwordBox_->setObjectName(names::kPasswordBox);
  status->addWidget(passwordBox_);
  password_ = new PasswordPrompt(passwordLabel_, passwordBox_, this);

  groupList_ = new GroupList(central);
  // The keyboard picture lives from the window's load to the end of the run, hidden until F6.
  keyboardPicture_ = new KeyboardPicture(QFont("DejaVu Sans Mono"), textArea_, this);
  keyboardPicture_->hide();

  grid->addWidget(textArea_, 0, 0);
  grid->addWidget(verticalBar_, 0, 1);
  grid->addWidget(horizontalBar_, 1, 0);
  grid->addWidget(scrollCorner_, 1, 1);
  grid->addWidget(statusBar_, 2, 0, 1, 2);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 1);
  setCentralWidget(central);

  connect(verticalBar_, &QScrollBar::valueChanged, this, [this](int v) { editor_.OnVScroll(v); });
  connect(horizontalBar_, &QScrollBar::valueChanged, this, [this](int v) { editor_.OnHScroll(v); });
  connect(textArea_, &TextArea::AreaResized, this, &MainWindow::AreaResized);
  connect(textArea_, &TextArea::WheelSteps, this, &MainWindow::WheelSteps);
  connect(textArea_, &TextArea::CloseRequested, this, &QWidget::close);
  connect(textArea_, &TextArea::KeyShown, this, &MainWindow::ShowPendingStatus);
}

void MainWindow::ApplyFont() {
  QFont font("DejaVu Sans Mono");
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setKerning(false);
  font.setPointSize(std::max(1, editor_.settings.FontSize));
  const QFontMetrics metrics(font);
  editor_.SetCharSize(std::max(1, metrics.horizontalAdvance(QLatin1Char('W'))), std::max(1, metrics.height()));
  fontSize_ = editor_.settings.FontSize;
  textArea_->SetTextFont(font);
}

void MainWindow::ResizeCentred(int width, int height) {
  resize(width, height);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void MainWindow::ResizeToSettings() {
  ResizeCentred(std::max(200, editor_.settings.WindowWidth / kTwipsPerPixel),
                std::max(150, editor_.settings.WindowHeight / kTwipsPerPixel));
}

void MainWindow::Start(const std::string& commandLine) {
  ApplyFont();
  ResizeToSettings();
  show();
  centralWidget()->layout()->activate();
  areaReady_ = true;
  editor_.Resize(textArea_->width(), textArea_->height());

  const int widthBefore = editor_.settings.WindowWidth;
  const int heightBefore = editor_.settings.WindowHeight;
  StartSession(editor_, commandLine);
  loaded_ = true;
  journal_->Poll();
  journalTimer_->start();
  // The settings file may have asked for another letter size or window size.
  if (editor_.settings.FontSize != fontSize_) {
    ApplyFont();
    editor_.Resize(textArea_->width(), textArea_->height());
  }
  if (editor_.settings.WindowWidth != widthBefore ||
      editor_.settings.WindowHeight != heightBefore) {
    // A stored size larger than the screen (a file from a larger screen) is brought inside it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      FitWindowToScreen(editor_.settings, area.width() * kTwipsPerPixel, area.height() * kTwipsPerPixel);
    }
    ResizeToSettings();
  }
  ShowWholeLineLength();
  ShowScreen();
}

void MainWindow::ShowWholeLineLength() {
  // Only the default size is widened: a size the user chose stays as it is.
  if (editor_.settings.WindowWidth != Settings{}.WindowWidth) return;
  const int cellWidth = static_cast<int>(std::ceil(editor_.state.CharWidth));
  // The line length and one column more, where the cursor stands after a full line.
  const int needed = width() - textArea_->width() + (editor_.settings.MaxLineLen + 1) * cellWidth;
  int widest = needed;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) widest = screen->availableGeometry().width();
  if (width() >= needed || widest <= width()) return;
  ResizeCentred(std::min(needed, widest), height());
  centralWidget()->layout()->activate();
  editor_.Resize(textArea_->width(), textArea_->height());
}

void MainWindow::AreaResized() {
  if (areaReady_) editor_.Resize(textArea_->width(), textArea_->height());
}

void MainWindow::WheelSteps(int steps) {
  const auto action = steps < 0 ? QAbstractSlider::SliderSingleStepSub
                                : QAbstractSlider::SliderSingleStepAdd;
  for (int i = 0; i < std::abs(steps); ++i) verticalBar_->triggerAction(action);
}

void MainWindow::FollowSettings() {
  followPending_ = false;
  if (loaded_ && editor_.settings.FontSize != fontSize_) {
    ApplyFont();
    editor_.Resize(textArea_->width(), textArea_->height());
  }
}

void MainWindow::ShowScreen() {
  textArea_->ShowChanges();
  // While a key is handled, the status bar waits until the key's rows are on the screen (the
  // end of the key, or sooner if the command runs the event loop: a dialog, a long task).
  if (textArea_->InKey()) {
    if (!statusPending_) {
      statusPending_ = true;
      QMetaObject::invokeMethod(this, [this] { ShowPendingStatus(); }, Qt::QueuedConnection);
    }
    return;
  }
  ShowStatus();
}

void MainWindow::ShowPendingStatus() {
  if (statusPending_) ShowStatus();
}

void MainWindow::ShowStatus() {
  statusPending_ = false;
  const ScreenModel& screen = editor_.screen;
  const StatusLabels& s = screen.Status;
  lineLabel_->setText(QString::fromStdString(s.Line));
  columnLabel_->setText(QString::fromStdString(s.Column));
  codeLabel_->setText(QString::fromStdString(s.Code));
  blockKindLabel_->setText(QString::fromStdString(s.BlockKind));
  tabLabel_->setText(QString::fromStdString(s.Tab));
  lengthLabel_->setText(QString::fromStdString(s.Length));
  keyboardLabel_->setText(QString::fromStdString(s.Keyboard));
  fileLabel_->setText(QString::fromStdString(s.File));
  const int language = editor_.InterfaceLanguage;
  modeLabel_->setText(QString::fromStdString(std::string(UiTextFor(editor_.state.InsertMode ? UiText::StatusInsert
                                                                              : UiText::StatusOverwrite,
                                                  language))));
  noteLabel_->setText(QString::fromStdString(s.Note));
  noteLabel_->setVisible(!s.Note.empty());
  if (tipsLanguage_ != language) SetStatusTips(language);
  if (!screen.Title.empty()) setWindowTitle(QString::fromStdString(screen.Title));
  waitLabel_->setVisible(screen.WaitShown);
  // A new letter size (settings dialog) changes the cell: measure again once the command ends.
  if (loaded_ && !followPending_ && editor_.settings.FontSize != fontSize_) {
    followPending_ = true;
    QTimer::singleShot(0, this, &MainWindow::FollowSettings);
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A save or load waiting for the password or the group choice is in the middle of its work:
  // the window stays until that prompt is answered.
  if (password_->Waiting() || groupList_->Waiting()) {
    event->ignore();
    return;
  }
  if (!QueryEndSession(editor_)) {
    event->ignore();
    return;
  }
  // Closing without saving gives the changes up: their journal goes.
  journalTimer_->stop();
  journal_->Discard();
  EndSession(editor_);
  blinkTimer_->stop();
  event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    editor_.Activated(isActiveWindow());
  } else if (event->type() == QEvent::WindowStateChange) {
    editor_.WindowStateChanged(services_.GetWindowState());
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The size of the window in its normal state is kept as the size to start with.
  if (loaded_ && windowState() == Qt::WindowNoState) {
    editor_.RememberWindowSize(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
  }
}

}  // namespace kaldor::app
