// The main window's life as the core sees it: creation, preparing a session, resizing,
// clearing the text, focus and window state. The whole start and end of a session, with the
// lists and the start file, is in commands/session.cpp.
#include <algorithm>

#include "core/editor.h"
#include "core/object_names.h"

namespace kaldor {

namespace menu = object_names::menu;

Editor::Editor(UiServices& ui, const CommandTable& commands) : ui_(ui), commands_(commands) {
  state.TitleName = "";
}

void Editor::Create(const std::string& exeFolder, const std::string& exeBaseName) {
  state.FormReady = false;
  state.TimerWasOn = false;
  wordSeparators_ = std::string(",.;:`'+-*/\\%?! \"");
  exeFolder_ = exeFolder;
  if (!exeFolder_.empty() && exeFolder_.back() != '/' && exeFolder_.back() != '\\') exeFolder_ += '/';
  const std::string base = exeFolder_ + exeBaseName;
  settingsFile_ = base + ".ini";
  filPath_ = base + ".fil";
  fixPath_ = base + ".fix";
}

void Editor::PrepareSession() {
  // The settings are applied by the session once the store is made.
  Lines.Allocate(settings.MaxLines);
  ui_.SetMenuEnabled(menu::kGoBack, false);  // go back: enabled by the first go to line
  ui_.SetMenuEnabled(menu::kRestoreParagraph, false);  // nothing formatted yet

  block.BlockVisible = true;
  state.InsertMode = true;
  block.BlockHorizontal = true;
  state.TimerWasOn = true;
  state.Keyboard = kKeyboardLatin;
  ClearText();
  ClearBlockMarks();
}

void Editor::ApplyBufferMenus() {
  const bool own = settings.UseOwnBuffer;
  ui_.SetMenuCaption(menu::kCopyBlock, messages.Text(own ? MessageId::CopyToBuffer : MessageId::CopyToClipboard));
  ui_.SetMenuCaption(menu::kPasteBlock,
                     messages.Text(own ? MessageId::PasteFromBuffer : MessageId::PasteFromClipboard));
  ui_.SetMenuCaption(menu::kCutBlock, messages.Text(own ? MessageId::CutToBuffer : MessageId::CutToClipboard));
  for (const char* item : {menu::kWriteBufferFile, menu::kReadBufferFile, menu::kBufferToClipboard,
                           menu::kClipboardToBuffer, menu::kClearOwnBuffer})
    ui_.SetMenuEnabled(item, own);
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
  Lines.BlankAll();
  state.TopOffset = 0;
  state.ColOffset = 0;
  state.CursorRow = 1;
  state.CursorCol = 1;
  state.Modified = false;
  state.ReadOnly = false;  // a new or loaded text is open for editing unless its load says otherwise
  state.RedrawNeeded = true;
  drag.DragActive = false;
  state.LineBeforeEditTaken = false;  // Undo change has nothing of another text to put back
  RenewLineOnEntry();
  // A new or loaded text starts a new history.
  history_.Clear();
  RefreshUndoMenus();
}

void Editor::ClearBlockMarks() {
  block.BlockStart = BlockCorner{};
  block.BlockEnd = BlockCorner{};
  // What belonged to the block goes with it (the sort can no longer be undone).
  if (commands_.Steps().blockMarksCleared != nullptr) commands_.Steps().blockMarksCleared(*this);
}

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
