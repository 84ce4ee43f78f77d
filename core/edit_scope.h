// The bookkeeping around a command that changes the text, and the blink pause around modal
// work. Open an EditScope at the start of the command; when it closes and the line store's
// revision moved on, the text is marked Modified and (unless the command redrew its row
// itself) RedrawNeeded. Nothing changed, nothing marked. What changed inside the outermost
// scope is one step of the undo history (core/history.h); a command run by the processor is
// such a scope itself.
//
//   void Example(Editor& e) {
//     EditScope scope(e, EditScope::Snapshot::CurrentLine);  // Undo change puts this line back
//     e.SetCurrentLine(Transformed(e.CurrentLine()));
//     scope.RedrawRow();  // only the cursor's row needs drawing
//   }
#pragma once

#include <cstdint>

namespace kaldor {

class Editor;

class EditScope {
 public:
  enum class Snapshot {
    None,         // the command keeps no before-edit copy
    CurrentLine,  // LineBeforeEdit = the cursor's line, for Undo change
  };
  explicit EditScope(Editor& e, Snapshot snapshot = Snapshot::None);
  ~EditScope();
  EditScope(const EditScope&) = delete;
  EditScope& operator=(const EditScope&) = delete;

  // The text changed since the scope opened.
  bool Changed() const;
  // Draws the cursor's row now; the closing scope then asks for no full redraw.
  void RedrawRow();
  // For commands whose behaviour marks the text changed even when it stays the same (typing,
  // Backspace and Delete mark it before they find out that nothing can be done):
  // MarkModified sets Modified on exit; MarkChanged also asks for the redraw a change gets.
  void MarkModified() { markModified_ = true; }
  void MarkChanged() { markChanged_ = true; }

 private:
  Editor& e_;
  std::uint64_t revision_;
  bool rowRedrawn_ = false;
  bool markModified_ = false;
  bool markChanged_ = false;
};

// Hides the cursor mark and stops the blink timer for modal work (a dialog, a message, a
// command); restarts the timer when it closes.
class BlinkPause {
 public:
  enum class Resume {
    Always,     // restart the timer on exit
    IfRunning,  // restart only if it ran when the pause began
  };
  explicit BlinkPause(Editor& e, Resume resume = Resume::Always);
  ~BlinkPause();
  BlinkPause(const BlinkPause&) = delete;
  BlinkPause& operator=(const BlinkPause&) = delete;
  // The timer stays stopped on exit (the window was minimised).
  void KeepStopped() { restart_ = false; }

 private:
  Editor& e_;
  bool restart_;
};

// Shows "Ждите" in the status bar while a long piece of work runs (loading, saving, later
// whole-text commands); hides it again when it closes.
class WaitShown {
 public:
  explicit WaitShown(Editor& e);
  ~WaitShown();
  WaitShown(const WaitShown&) = delete;
  WaitShown& operator=(const WaitShown&) = delete;

 private:
  Editor& e_;
};

}  // namespace kaldor
