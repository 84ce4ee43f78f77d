// The undo history: every change of the text as one step that keeps only the lines it changed
// (the range as it was before and as it is after), the text's LastLine, and where the cursor,
// the window and the block corners stood before and after.
//
// The line store reports every change to the history while an edit scope is open
// (core/edit_scope.h); the outermost scope's close makes the step. One edit scope is one step;
// a run of typed characters on one line, with no other command between, is one step too.
//
// A step is a splice: lines first..first+before.size()-1 of the text before it are replaced by
// the lines `after`, the lines below moving by the difference. The store's blank slots below
// the text make the text an endless row of lines that end blank, so a splice never needs more
// than the lines it changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/line_store.h"
#include "core/types.h"

namespace kaldor {

// Where the user stood: the cursor, the window and the block.
struct EditView {
  int CursorRow = 1;
  int CursorCol = 1;
  int TopOffset = 0;
  int ColOffset = 0;
  BlockState block;
};
bool SameView(const EditView& a, const EditView& b);

struct HistoryStep {
  int first = 1;
  std::vector<std::string> before;
  std::vector<std::string> after;
  int lastBefore = 0;  // LastLine before and after the step
  int lastAfter = 0;
  EditView viewBefore;
  EditView viewAfter;
  // Lines the step pushed out of a full store: before it they were its last lines, from
  // tailFirst on (kept apart so that a step at the top of a full text stays small).
  std::vector<std::string> lostTail;
  int tailFirst = 0;
  bool typing = false;  // a typed character (runs of them on one line become one step)
  // Memory the step holds, roughly: the lines' bytes and their handles.
  std::size_t Bytes() const;
};

// Told of every change the history makes to the text, in order: a step taken (forward), undone
// (not forward) or redone (forward). The recovery journal follows the text this way.
class HistoryListener {
 public:
  virtual void TextSpliced(const std::shared_ptr<const HistoryStep>& step, bool forward) = 0;
  // The history started again (a new text or a loaded one).
  virtual void HistoryCleared() = 0;

 protected:
  ~HistoryListener() = default;
};

class History final : public LineChangeRecorder {
 public:
  static constexpr std::size_t kDefaultLimit = std::size_t{64} << 20;  // 64 MiB

  explicit History(LineStore& lines);

  // Starts a new history (a new text, a loaded one): no step to undo or redo; the text as it
  // is now counts as saved. Inside an open edit scope, the scope makes no step.
  void Clear();

  // A command of the processor is the outermost edit scope: whatever it changes is one step,
  // which begins where the user stood when the command started and ends where the closing
  // sequence left the cursor. `typing`: the command is a typed character.
  void CommandStarted(const EditView& view, bool typing, bool unsaved);
  void CommandEnded(const EditView& view);

  // Edit scopes: the outermost one records a step. `typing`: the command is a typed character.
  // `unsaved`: the text is marked changed as the scope opens (when it is not, the text is as
  // last saved or loaded, and the history remembers that point).
  void OpenScope(const EditView& view, bool typing, bool unsaved);
  void CloseScope(const EditView& view);
  bool InScope() const { return depth_ > 0; }

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // Puts the text back as it was before the last step (or redoes the next one). Returns the
  // view to restore, or nothing when there is no step or the text changed behind the history's
  // back (the history is then cleared). `unsaved` as for OpenScope.
  std::optional<EditView> Undo(bool unsaved);
  std::optional<EditView> Redo(bool unsaved);
  // The text is at the point last saved or loaded.
  bool AtSavedPoint() const { return savedAt_ && *savedAt_ == done_; }

  std::size_t UndoCount() const { return done_; }
  std::size_t RedoCount() const { return steps_.size() - done_; }
  // Memory the steps hold, and its bound (the oldest steps go first; a single step larger than
  // the bound stays as the only step).
  std::size_t Bytes() const { return bytes_; }
  std::size_t Limit() const { return limit_; }
  void SetLimit(std::size_t bytes);

  void SetListener(HistoryListener* listener) { listener_ = listener; }
  // Off: no step is recorded at all (the benchmarks measure the commands without history).
  void SetRecording(bool on) { recordingOn_ = on; }

  // LineChangeRecorder: the store is about to replace lines first..first+oldCount-1 by newCount
  // lines.
  void Replacing(int first, int oldCount, int newCount) override;
  void LosingTail(int first, int count) override;

 private:
  void ContinueTypingRun(const EditView& view);

  void Apply(const HistoryStep& step, bool forward);
  void Push(std::shared_ptr<HistoryStep> step);
  void Trim();
  void NoteSavedPoint(bool unsaved);
  bool TextMovedBehindBack() const;

  LineStore& lines_;
  std::vector<std::shared_ptr<const HistoryStep>> steps_;
  std::size_t done_ = 0;                    // steps_[0..done_) are done; the rest can be redone
  std::optional<std::size_t> savedAt_ = 0;  // done_ at the saved point; none: unreachable
  std::size_t bytes_ = 0;
  std::size_t limit_ = kDefaultLimit;
  std::optional<std::uint64_t> revision_;  // the text's revision the history knows
  HistoryListener* listener_ = nullptr;

  // The command running and the scope being recorded.
  std::uint64_t command_ = 0;        // counts the commands
  std::uint64_t stepCommand_ = 0;    // the command that made the last step
  std::optional<EditView> commandView_;
  int depth_ = 0;
  bool discard_ = false;             // the history was cleared inside the scope
  bool recording_ = false;           // some line changed inside the scope
  int lo_ = 0, hi_ = 0;              // the changed lines now: lo_..hi_-1
  std::vector<std::string> original_;  // the same range as it was when the scope opened
  std::vector<std::string> lostTail_;  // lines pushed out of the full store, in text order
  int lastAtOpen_ = 0;
  EditView viewAtOpen_;
  // Blanks typed at the end of a line change no text: where such a run of them began.
  EditView runStart_, runStartAfter_;
  std::uint64_t runStartCommand_ = 0;  // the last of them; 0: none
  bool typing_ = false;
  bool recordingOn_ = true;
};

}  // namespace kaldor
