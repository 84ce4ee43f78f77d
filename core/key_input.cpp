// The window's key input: a key stroke becomes the command input its chord is bound to
// (core/key_bindings.cpp), a typed character a one-character input; a menu code runs as given.
#include "core/edit_scope.h"
#include "core/editor.h"
#include "core/key_bindings.h"
#include "core/keys.h"

namespace kaldor {

void Editor::KeyDown(int virtualKey, int shift) {
  if (virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkAlt) {
    lastInput_ = CommandInput{};
    return;
  }
  // A key stroke ends the status bar's passing note and the highlight of a search's find.
  screen.Status.Note.clear();
  if (screen.Found.length > 0) {
    screen.Found = {};
    state.RedrawNeeded = true;
  }
  BlinkPause pause(*this);

  int code = 0;
  CmdKind kind = CmdKind::Extended;
  // Alt+F4 never gets here from a window: the front end closes the window first.
  const KeyBinding* binding = FindKeyBinding(KeyStroke{virtualKey, shift});
  if (binding != nullptr && binding->command != Cmd::CloseWindow) {
    code = CodeOf(binding->command);
    kind = binding->kind;
  }
  const CommandInput input{code, kind};
  lastInput_ = input;
  if (code > 0) Run(input);
}

void Editor::KeyPress(int character) {
  BlinkPause pause(*this);
  if (lastInput_.code == 0 && character >= 0 && character <= 255) {
    const CommandInput input{character, CmdKind::Character};
    lastInput_ = input;
    Run(input);
  }
}

void Editor::RunMenuCode(Cmd command, CmdKind kind) {
  const CommandInput input{CodeOf(command), kind};
  lastInput_ = input;
  Run(input);
}

}  // namespace kaldor
