#include "core/history.h"

#include <algorithm>

namespace kaldor {

namespace {

bool SameCorner(const BlockCorner& a, const BlockCorner& b) {
  return a.Position == b.Position && a.Line == b.Line && a.Column == b.Column;
}

std::size_t LinesBytes(const std::vector<std::string>& lines) {
  std::size_t bytes = lines.capacity() * sizeof(std::string);
  for (const std::string& s : lines) {
    // Short lines live inside their handle; longer ones hold a block of their own.
    if (s.capacity() > 15) bytes += s.capacity() + 1;
  }
  return bytes;
}

}  // namespace

bool SameView(const EditView& a, const EditView& b) {
  return a.CursorRow == b.CursorRow && a.CursorCol == b.CursorCol && a.TopOffset == b.TopOffset &&
         a.ColOffset == b.ColOffset && SameCorner(a.block.BlockStart, b.block.BlockStart) &&
         SameCorner(a.block.BlockEnd, b.block.BlockEnd) &&
         a.block.BlockVisible == b.block.BlockVisible &&
         a.block.BlockHorizontal == b.block.BlockHorizontal;
}

std::size_t HistoryStep::Bytes() const {
  return sizeof(HistoryStep) + LinesBytes(before) + LinesBytes(after) + LinesBytes(lostTail);
}

History::History(LineStore& lines) : lines_(lines) {}

void History::Clear() {
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  savedAt_ = 0;
  stepCommand_ = 0;
  revision_.reset();
  if (depth_ > 0) {
    discard_ = true;
    lines_.SetRecorder(nullptr);
  }
  if (listener_ != nullptr) listener_->HistoryCleared();
}

void History::SetLimit(std::size_t bytes) {
  limit_ = bytes;
  Trim();
}

void History::CommandStarted(const EditView& view, bool typing, bool unsaved) {
  if (depth_ == 0) {
    ++command_;
    commandView_ = view;
  }
  OpenScope(view, typing, unsaved);
}

void History::CommandEnded(const EditView& view) {
  CloseScope(view);
  if (depth_ == 0) commandView_.reset();
}

void History::NoteSavedPoint(bool unsaved) {
  if (!unsaved) savedAt_ = done_;
}

bool History::TextMovedBehindBack() const {
  return revision_.has_value() && *revision_ != lines_.Revision();
}

void History::OpenScope(const EditView& view, bool typing, bool unsaved) {
  if (depth_++ > 0) return;
  if (TextMovedBehindBack()) {
    // Something changed the text outside any edit scope: the steps may no longer fit it.
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    savedAt_.reset();
    stepCommand_ = 0;
  }
  NoteSavedPoint(unsaved);
  discard_ = false;
  recording_ = false;
  original_.clear();
  lostTail_.clear();
  lastAtOpen_ = lines_.LastLine;
  viewAtOpen_ = commandView_ ? *commandView_ : view;
  typing_ = typing;
  discard_ = !recordingOn_;
  if (recordingOn_) lines_.SetRecorder(this);
}

void History::Replacing(int first, int oldCount, int newCount) {
  if (!recording_) {
    recording_ = true;
    lo_ = hi_ = first;
  }
  if (first < lo_) {
    // Lines first..lo_-1 are unchanged so far: they join the range in front.
    std::vector<std::string> front;
    front.reserve(static_cast<size_t>(lo_ - first) + original_.size());
    for (int n = first; n < lo_; ++n) front.push_back(lines_.Content(n));
    std::move(original_.begin(), original_.end(), std::back_inserter(front));
    original_ = std::move(front);
    lo_ = first;
  }
  const int end = first + oldCount;
  // Lines hi_..end-1 are unchanged too (only moved): they join at the back.
  for (int n = hi_; n < end; ++n) original_.push_back(lines_.Content(n));
  hi_ = std::max(hi_, end) + newCount - oldCount;
}

void History::LosingTail(int first, int count) {
  if (recording_ && hi_ > first) {
    // Lines already changed are among them: they join the range instead.
    Replacing(first, count, 0);
    return;
  }
  // Lines pushed out later stood above those pushed out before.
  std::vector<std::string> lost;
  lost.reserve(static_cast<size_t>(count) + lostTail_.size());
  for (int n = first; n < first + count; ++n) lost.push_back(lines_.Content(n));
  std::move(lostTail_.begin(), lostTail_.end(), std::back_inserter(lost));
  lostTail_ = std::move(lost);
}

void History::CloseScope(const EditView& view) {
  if (depth_ == 0 || --depth_ > 0) return;
  lines_.SetRecorder(nullptr);
  if (!recording_ && (lines_.LastLine != lastAtOpen_ || !lostTail_.empty())) {
    // Only LastLine moved (a blank line added below the text, blank lines dropped at its end).
    recording_ = true;
    lo_ = hi_ = std::min(lines_.LastLine, lastAtOpen_) + 1;
  }
  const bool record = recording_ && !discard_;
  recording_ = false;
  discard_ = false;
  revision_ = lines_.Revision();
  if (!record) {
    ContinueTypingRun(view);
    return;
  }
  auto step = std::make_shared<HistoryStep>();
  step->first = lo_;
  step->before = std::move(original_);
  original_.clear();
  step->after.reserve(static_cast<size_t>(std::max(hi_ - lo_, 0)));
  for (int n = lo_; n < hi_; ++n) step->after.push_back(lines_.Content(n));
  step->lastBefore = lastAtOpen_;
  step->lastAfter = lines_.LastLine;
  step->lostTail = std::move(lostTail_);
  lostTail_.clear();
  step->tailFirst = lines_.MaxLines() - static_cast<int>(step->lostTail.size()) + 1;
  if (step->before == step->after && step->lostTail.empty() && step->lastBefore == step->lastAfter) {
    ContinueTypingRun(view);
    return;
  }
  step->viewBefore = viewAtOpen_;
  // Blanks typed just before, which changed no text, begin this run of typing.
  if (typing_ && runStartCommand_ != 0 && runStartCommand_ + 1 == command_ && SameView(runStartAfter_, viewAtOpen_))
    step->viewBefore = runStart_;
  runStartCommand_ = 0;
  step->viewAfter = view;
  step->typing = typing_;
  Push(std::move(step));
}

// A typed character that changed no text (a blank typed at the end of a line) still belongs to
// the run of typed characters around it: the run's step now ends where the cursor is.
// Blanks typed before any text changed are remembered as the start of the run that may follow.
void History::ContinueTypingRun(const EditView& view) {
  if (!typing_) return;
  if (runStartCommand_ != 0 && runStartCommand_ + 1 == command_ && SameView(runStartAfter_, viewAtOpen_)) {
    runStartAfter_ = view;
    runStartCommand_ = command_;
    return;
  }
  if (done_ > 0 && stepCommand_ + 1 == command_ && savedAt_ != done_) {
    const HistoryStep& last = *steps_[done_ - 1];
    if (last.typing && SameView(last.viewAfter, viewAtOpen_)) {
      auto extended = std::make_shared<HistoryStep>(last);
      extended->viewAfter = view;
      steps_[done_ - 1] = std::move(extended);
      stepCommand_ = command_;
      return;
    }
  }
  runStart_ = viewAtOpen_;
  runStartAfter_ = view;
  runStartCommand_ = command_;
}

void History::Push(std::shared_ptr<HistoryStep> step) {
  if (listener_ != nullptr) listener_->TextSpliced(step, true);
  // What could have been redone is gone; a saved point among it can no longer be reached.
  for (size_t i = done_; i < steps_.size(); ++i) bytes_ -= steps_[i]->Bytes();
  steps_.resize(done_);
  if (savedAt_ && *savedAt_ > done_) savedAt_.reset();
  // Typed characters on one line, one command after another, make one step.
  if (step->typing && done_ > 0 && stepCommand_ + 1 == command_ && savedAt_ != done_) {
    const HistoryStep& last = *steps_[done_ - 1];
    if (last.typing && last.first == step->first && last.after.size() == 1 &&
        step->before.size() == 1 && step->after.size() == 1 &&
        SameView(last.viewAfter, step->viewBefore)) {
      auto joined = std::make_shared<HistoryStep>(last);
      joined->after = step->after;
      joined->lastAfter = step->lastAfter;
      joined->viewAfter = step->viewAfter;
      bytes_ -= last.Bytes();
      bytes_ += joined->Bytes();
      steps_[done_ - 1] = std::move(joined);
      stepCommand_ = command_;
      Trim();
      return;
    }
  }
  bytes_ += step->Bytes();
  steps_.push_back(std::move(step));
  ++done_;
  stepCommand_ = command_;
  Trim();
}

void History::Trim() {
  size_t drop = 0;
  size_t bytes = bytes_;
  while (bytes > limit_ && steps_.size() - drop > 1 && drop < done_) {
    bytes -= steps_[drop]->Bytes();
    ++drop;
  }
  if (drop == 0) return;
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(drop));
  bytes_ = bytes;
  done_ -= drop;
  if (savedAt_) {
    if (*savedAt_ < drop) {
      savedAt_.reset();
    } else {
      *savedAt_ -= drop;
    }
  }
}

void History::Apply(const HistoryStep& step, bool forward) {
  const std::vector<std::string>& now = forward ? step.before : step.after;
  const std::vector<std::string>& wanted = forward ? step.after : step.before;
  const int lastNow = forward ? step.lastBefore : step.lastAfter;
  const int lastWanted = forward ? step.lastAfter : step.lastBefore;
  const int lastSeen = lines_.LastLine;
  const int tail = static_cast<int>(step.lostTail.size());
  if (forward && tail > 0) lines_.DeleteLines(step.tailFirst, tail);
  lines_.ReplaceLines(step.first, static_cast<int>(now.size()), wanted);
  if (!forward) {
    for (int i = 0; i < tail; ++i) lines_.WriteLine(step.tailFirst + i, step.lostTail[static_cast<size_t>(i)]);
  }
  if (lastSeen == lastNow) {
    lines_.LastLine = lastWanted;
  } else {
    // A save trimmed blank lines off the end since: keep that, but cover the lines put back.
    int last = lastSeen + static_cast<int>(wanted.size()) - static_cast<int>(now.size());
    for (int n = step.first + static_cast<int>(wanted.size()) - 1; n > last && n >= step.first; --n) {
      if (lines_.Length(n) > 0) {
        last = n;
        break;
      }
    }
    lines_.LastLine = std::clamp(last, 0, lines_.MaxLines());
  }
}

std::optional<EditView> History::Undo(bool unsaved) {
  if (depth_ > 1 || !CanUndo()) return std::nullopt;
  if (TextMovedBehindBack()) {
    Clear();
    return std::nullopt;
  }
  NoteSavedPoint(unsaved);
  if (depth_ == 1) {
    // The command that undoes or redoes makes no step of its own.
    lines_.SetRecorder(nullptr);
    discard_ = true;
  }
  const std::shared_ptr<const HistoryStep> step = steps_[done_ - 1];
  Apply(*step, false);
  --done_;
  recording_ = false;
  stepCommand_ = 0;
  revision_ = lines_.Revision();
  if (listener_ != nullptr) listener_->TextSpliced(step, false);
  return step->viewBefore;
}

std::optional<EditView> History::Redo(bool unsaved) {
  if (depth_ > 1 || !CanRedo()) return std::nullopt;
  if (TextMovedBehindBack()) {
    Clear();
    return std::nullopt;
  }
  NoteSavedPoint(unsaved);
  if (depth_ == 1) {
    // The command that undoes or redoes makes no step of its own.
    lines_.SetRecorder(nullptr);
    discard_ = true;
  }
  const std::shared_ptr<const HistoryStep> step = steps_[done_];
  Apply(*step, true);
  ++done_;
  recording_ = false;
  stepCommand_ = 0;
  revision_ = lines_.Revision();
  if (listener_ != nullptr) listener_->TextSpliced(step, true);
  return step->viewAfter;
}

}  // namespace kaldor
