// The main window's life: creation, loading, resizing, a new text and closing.
#include <algorithm>

#include "core/editor.h"
#include "files/paths.h"
#include "texts/menu_table.h"

namespace kaldor {

namespace {

// The command line as the file to open: a leading double quote is dropped, and the name ends
// at the next double quote.
std::string DocumentPathFromCommandLine(const std::string& commandLine) {
  std::string path = commandLine;
  if (!path.empty() && path.front() == '"') {
    path.erase(0, 1);
    size_t quote = path.find('"');
    if (quote != std::string::npos) path.resize(quote);
  }
  return path;
}

bool EndsWithEncryptedExtension(const std::string& path) {
  return path.size() >= 4 && LowerAscii(path.substr(path.size() - 4)) == ".kd!";
}
}  // namespace

Editor::Editor(UiServices& ui) : ui_(ui) {
  RegisterCommands();
  state.TitleName = "";
}

void Editor::Create(const std::string& exeFolder, const std::string& exeBaseName) {
  state.FormReady = false;
  state.TimerWasOn = false;
  WordSeparators = std::string(",.;:`'+-*/\\%?! \"");
  ExeFolder = exeFolder;
  if (!ExeFolder.empty() && ExeFolder.back() != '/' && ExeFolder.back() != '\\') ExeFolder += '/';
  const std::string base = ExeFolder + exeBaseName;
  SettingsFile = base + ".ini";
  FilPath = base + ".fil";
  FixPath = base + ".fix";
  MakPath = base + ".mak";
}

void Editor::Load(const std::string& commandLine) {
  InterfaceLanguage = kCyrillic;
  messages.Fill(InterfaceLanguage);
  LoadRecentList();
  LoadGroupList();
  Lines.Allocate(settings.MaxLines);
  // Apply the settings: scroll ranges, menu states, colours.
  ui_.SetVScroll(0, Lines.MaxLines(), std::max(state.Rows - 1, 1));
  ui_.SetHScroll(0, kHorizontalScrollMax, std::max(state.Cols - 1, 1));
  for (const char* item : {"mnuLAT", "mnuRUS", "mnuGRA"}) ui_.SetMenuEnabled(item, settings.BuiltInKeyboard);
  ui_.SetMenuChecked("mnuKIRFON", true);
  ui_.SetMenuChecked("mnuLATFON", false);
  screen.Background = settings.BackColor;

  block.BlockVisible = true;
  state.InsertMode = true;
  block.BlockHorizontal = true;
  state.TimerWasOn = true;
  state.Keyboard = kKeyboardLatin;
  state.KeyboardShown = false;
  ClearText();
  ClearBlockMarks();
  ClearBookmarks();
  lists.GroupIndex = 0;
  state.FormReady = true;
  RefreshRecentMenu();

  state.DocumentPath = DocumentPathFromCommandLine(commandLine);
  bool loaded = false;
  if (!state.DocumentPath.empty()) {
    state.FilePath = state.DocumentPath;
    loaded = LoadText(EndsWithEncryptedExtension(state.DocumentPath) ? 12 : 11) >= 0;
    if (loaded) {
      RedrawText();
    } else {
      state.DocumentPath.clear();
    }
  }
  if (!loaded) {
    state.TitleName = messages.Text(kMessageNewFile);
    SetTitle();
  }
  state.KeyCode = 0;
  state.Key = std::string(1, '\0');
  CommandProcessor();
  ui_.FocusTextArea();
}

void Editor::Resize(double areaWidth, double areaHeight) {
  if (areaWidth < 0 || areaHeight < 0) return;
  state.Rows = std::max(static_cast<int>(areaHeight / state.CharHeight), 1);
  state.Cols = std::max(static_cast<int>(areaWidth / state.CharWidth), 1);
  screen.Resize(state.Rows, state.Cols);
  if (Lines.MaxLines() > 0) {
    // Keep the cursor and the window inside the new size.
    // The cursor stays on its line: a window that became too short scrolls so that the line
    // is its last row.
    const int oldLine = AbsLine();
    int top = state.TopOffset;
    if (oldLine - top > state.Rows) top = oldLine - state.Rows;
    top = std::clamp(top, 0, std::max(Lines.MaxLines() - state.Rows, 0));
    if (top >= oldLine) top = std::max(oldLine - 1, 0);
    state.TopOffset = top;
    state.CursorRow = std::clamp(oldLine - top, 1, std::max(std::min(state.Rows, Lines.MaxLines() - top), 1));
    state.CursorCol = std::clamp(state.CursorCol, 1, state.Cols);
    if (AbsLine() != oldLine) RenewLineOnEntry();
  }
  ui_.SetVScroll(state.TopOffset, std::max(Lines.MaxLines(), 0), std::max(state.Rows - 1, 1));
  ui_.SetHScroll(state.ColOffset, kHorizontalScrollMax, std::max(state.Cols - 1, 1));
  if (state.FormReady) {
    RedrawText();
    UpdateStatus();
    if (ui_.GetWindowState() != WindowState::Minimized) ui_.StartBlinkTimer();
  }
}

void Editor::ClearText() {
  Lines.LastLine = 0;
  state.FilePath = state.DocumentPath;
  Lines.BlankAll();
  state.TopOffset = 0;
  state.ColOffset = 0;
  state.CursorRow = 1;
  state.CursorCol = 1;
  state.Modified = false;
  state.RedrawNeeded = true;
  RenewLineOnEntry();
}

void Editor::ClearBlockMarks() {
  block.BlockStart = Position{};
  block.BlockEnd = Position{};
}

bool Editor::AskSaveChanges() {
  if (!state.Modified) return true;
  switch (ShowMessage(kMessageSaveChanges, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
      // A save that did not complete must not let the text be discarded.
      return SaveText(1) && !state.Modified;
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void Editor::NewFile() {
  if (!AskSaveChanges()) return;
  state.DocumentPath.clear();
  ClearText();
  ClearBlockMarks();
  AddRecentFile();
  StoreGroupPosition(+1);
  lists.GroupIndex = 0;
  state.TitleName = messages.Text(kMessageNewFile);
  SetTitle();
  screen.Status.lblFILE.clear();
}

void Editor::RegisterLifecycleCommands() {
  ExtendedCommands[62] = [](Editor& e) { e.NewFile(); };
  ExtendedCommands[63] = [](Editor& e) { e.ui().SetWindowState(WindowState::Minimized); };
  ExtendedCommands[98] = [](Editor& e) { e.ui().SetWindowState(WindowState::Maximized); };
  ExtendedCommands[88] = [](Editor& e) { e.ui().SetWindowState(WindowState::Normal); };
}

void Editor::RunDirectMenuItem(const std::string& name) {
  if (name == "mnuEXIT") {
    ui_.CloseWindow();
    return;
  }
  HideCursorMark();
  ui_.StopBlinkTimer();
  if (name == "mnuCLABEL") {
    ClearBookmarks();
  } else if (name == "mnuSAVEPCX") {
    if (ShowMessage(kMessageAreYouSure, MsgIcon::Question, MsgButtons::YesNoCancel) == MsgAnswer::Yes) SaveText(5);
  } else {
    Beep();  // a command that arrives with a later feature
  }
  ui_.StartBlinkTimer();
}

bool Editor::QueryUnload() {
  if (!state.Modified) return true;
  HideCursorMark();
  ui_.StopBlinkTimer();
  bool mayClose = AskSaveChanges();
  ui_.StartBlinkTimer();
  return mayClose;
}

void Editor::Unload() { SaveLists(); }

void Editor::Activated(bool active) {
  if (!active) {
    state.TimerWasOn = ui_.BlinkTimerRunning();
    ui_.StopBlinkTimer();
  } else if (state.TimerWasOn) {
    ui_.StartBlinkTimer();
  }
}

void Editor::FocusChanged(bool hasFocus) {
  if (hasFocus) {
    ui_.StartBlinkTimer();
  } else {
    ui_.StopBlinkTimer();
    HideCursorMark();
    ui_.ScreenChanged();
  }
}

void Editor::WindowStateChanged(WindowState windowState) {
  if (windowState == WindowState::Minimized) {
    ui_.StopBlinkTimer();
  } else if (state.FormReady) {
    ui_.StartBlinkTimer();
  }
}

}  // namespace kaldor
