/*
 * Replaces an old text by a new one through a ReplaceHost. RunReplace rejects empty or mismatched
 * texts, then sends marker texts to ReplaceAtMarkers, which rewrites pairs of lines, and the rest
 * to ReplacePlain, which rewrites single lines. Both walk forward, store each change at once, and
 * stop on Cancel or on a change that would overflow the slot, keeping the changes made before it.
 * ReplaceCommand reads the texts, runs the replacement with EditorHost inside one EditScope and
 * reports the count.
 */
#include "textops/replace.h"

#include <algorithm>

#include "blocks/blocks.h"
#include "core/dos866.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "textops/jump.h"
#include "textops/textops_state.h"

namespace kaldor::textops {

namespace {

constexpr std::size_t kSlot = 2048;

// Only trailing blanks go, since the store drops them; the slot limit is checked on what remains.
std::string_view TrimRight(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// The text would lose characters in a 2048-character slot.
bool TooLong(std::string_view s) { return TrimRight(s).size() > kSlot; }

// Without questions a line is rewritten whole in one pass. With questions each occurrence is
// offered in turn on an owned copy that takes every accepted change, so later finds see those
// changes.
ReplaceResult ReplacePlain(const ReplaceRequest& r, ReplaceHost& host) {
  ReplaceResult result;
  const LineFinder finder(r.oldText);
  const int oldLength = static_cast<int>(r.oldText.size());
  const int newLength = static_cast<int>(r.newText.size());
  const int last = std::min(r.lastLine, r.maxLines);
  for (int i = std::max(r.firstLine, 1); i <= last; ++i) {
    if (!r.ask) {
      std::string_view line = host.Content(i);
      if (finder.Find(line, 1) == 0) continue;
      LineRewrite rewrite = ReplaceEveryOccurrence(line, finder, r.newText);
      // A line that would overflow is not stored, and the lines changed before it stay changed.
      if (TooLong(rewrite.text)) {
        result.end = ReplaceEnd::LineTooLong;
        return result;
      }
      host.Store(i, std::move(rewrite.text));
      result.count += rewrite.count;
      continue;
    }
    std::string text(host.Content(i));
    int from = 1;
    for (int p = finder.Find(text, from); p > 0; p = finder.Find(text, from)) {
      ReplaceAnswer answer = host.Ask({i, p, oldLength});
      if (answer == ReplaceAnswer::Cancel) {
        result.end = ReplaceEnd::Cancelled;
        return result;
      }
      if (answer == ReplaceAnswer::No) {
        // A declined occurrence moves the search one column on, so an overlapping one is still
        // offered: old "aa" in "aaa" is asked at column 1, then at column 2.
        from = p + 1;
        continue;
      }
      std::string changed;
      changed.reserve(text.size() + r.newText.size());
      changed.append(text, 0, static_cast<std::size_t>(p - 1));
      changed.append(r.newText);
      changed.append(text, static_cast<std::size_t>(p - 1 + oldLength));
      if (TooLong(changed)) {
        result.end = ReplaceEnd::LineTooLong;
        return result;
      }
      text = std::move(changed);
      host.Store(i, text);
      ++result.count;
      // Searching resumes past the inserted text, which is never matched again: old "a" and new
      // "aa" on the line "a" give "aa" and stop.
      from = p + newLength;
    }
  }
  return result;
}

// Each line is tested with the one below, and a match rewrites both; the next pass reads line i +
// 1 as just stored, so its new content can match again.
ReplaceResult ReplaceAtMarkers(const ReplaceRequest& r, ReplaceHost& host) {
  ReplaceResult result;
  const MarkerParts oldParts = SplitAtMarker(r.oldText);
  const MarkerParts newParts = SplitAtMarker(r.newText);
  // The last slot has no following line to rewrite.
  const int last = std::min(r.lastLine, r.maxLines - 1);
  for (int i = std::max(r.firstLine, 1); i <= last; ++i) {
    std::string_view line = host.Content(i);
    std::string_view next = host.Content(i + 1);
    if (!MarkerMatches(oldParts, line, &next)) continue;
    if (r.ask) {
      TextPos at = MarkerMatchPos(oldParts, i, line);
      // The highlight spans the head, or the tail when the head is empty and the place is the
      // start of the next line.
      int length = static_cast<int>(oldParts.head.empty() ? oldParts.tail.size() : oldParts.head.size());
      ReplaceAnswer answer = host.Ask({at.line, at.col, length});
      if (answer == ReplaceAnswer::Cancel) {
        result.end = ReplaceEnd::Cancelled;
        return result;
      }
      if (answer == ReplaceAnswer::No) continue;
      // The question may have let the host change nothing; read the lines again all the same.
      line = host.Content(i);
      next = host.Content(i + 1);
    }
    MarkerRewrite rewrite = RewriteAtMarker(oldParts, newParts, line, next);
    // Both lines are checked before either is stored, so an overflow leaves the pair as it was.
    if (TooLong(rewrite.line) || TooLong(rewrite.next)) {
      result.end = ReplaceEnd::LineTooLong;
      return result;
    }
    host.Store(i, std::move(rewrite.line));
    host.Store(i + 1, std::move(rewrite.next));
    ++result.count;
  }
  return result;
}

}  // namespace

// "a[:]b" against "ab" mismatches; two plain texts or two marker texts do not.
bool MarkersMismatch(std::string_view oldText, std::string_view newText) {
  return (oldText.find(kLineMarker) == std::string_view::npos) !=
         (newText.find(kLineMarker) == std::string_view::npos);
}

// Each search resumes just past the last replaced occurrence, so occurrences never overlap: line
// "abcab", old "ab" and new "X" find columns 1 and 4 and give "XcX" with count 2. A line with no
// occurrence comes back as it was, with count 0.
LineRewrite ReplaceEveryOccurrence(std::string_view line, const LineFinder& finder, std::string_view to) {
  LineRewrite out;
  const std::size_t m = finder.Size();
  std::size_t copied = 0;
  for (int p = finder.Find(line, 1); p > 0; p = finder.Find(line, static_cast<int>(copied) + 1)) {
    if (out.count == 0) out.text.reserve(line.size() + to.size() * 4);
    std::size_t at = static_cast<std::size_t>(p - 1);
    out.text.append(line.substr(copied, at - copied));
    out.text.append(to);
    copied = at + m;
    ++out.count;
  }
  out.text.append(line.substr(copied));
  return out;
}

// Cuts as many characters as the old head has off the trimmed line, and as many as the old tail
// has off the trimmed next line, without comparing them; the caller has matched first. Old
// "end[:]Beg" and new "END[:]beg" on "the end" and "Begin" give "the END" and "begin".
MarkerRewrite RewriteAtMarker(const MarkerParts& oldParts, const MarkerParts& newParts,
                              std::string_view line, std::string_view next) {
  MarkerRewrite out;
  std::string_view kept = TrimRight(line);
  kept.remove_suffix(std::min(kept.size(), oldParts.head.size()));
  out.line.reserve(kept.size() + newParts.head.size());
  out.line.append(kept).append(newParts.head);
  std::string_view rest = TrimRight(next);
  rest.remove_prefix(std::min(rest.size(), oldParts.tail.size()));
  out.next.reserve(newParts.tail.size() + rest.size());
  out.next.append(newParts.tail).append(rest);
  return out;
}

ReplaceResult RunReplace(const ReplaceRequest& request, ReplaceHost& host) {
  if (request.oldText.empty() || request.newText.empty()) return {};
  if (MarkersMismatch(request.oldText, request.newText)) return {0, ReplaceEnd::MarkerMismatch};
  // The old text alone picks the mode; the mismatch check has made the new text agree with it.
  if (SplitAtMarker(request.oldText).hasMarker) return ReplaceAtMarkers(request, host);
  return ReplacePlain(request, host);
}

namespace {

// The editor's line store as the replacement's host; each question shows the occurrence.
class EditorHost : public ReplaceHost {
 public:
  explicit EditorHost(Editor& e) : e_(e) {}
  std::string_view Content(int n) override { return e_.Lines.Content(n); }
  void Store(int n, std::string text) override { e_.Lines.TakeLine(n, std::move(text)); }
  // Puts the cursor and the block on the occurrence and draws the window at once, so the
  // occurrence shows during the question. The marks are cleared whatever the answer, and any
  // answer but Yes or No counts as Cancel.
  ReplaceAnswer Ask(const ReplaceOccurrence& o) override {
    JumpTo(e_, o.line, o.col);
    blocks::SetBlockStart(e_, o.line, o.col);
    blocks::SetBlockEnd(e_, o.line, o.col + o.length - 1);
    ShowWindow();
    MsgAnswer answer = e_.ShowMessage(MessageId::ReplaceQuestion, MsgIcon::Question, MsgButtons::YesNoCancel);
    e_.ClearBlockMarks();
    if (answer == MsgAnswer::Yes) return ReplaceAnswer::Yes;
    if (answer == MsgAnswer::No) return ReplaceAnswer::No;
    return ReplaceAnswer::Cancel;
  }

 private:
  // Brings the window to the question's place now (the closing sequence only runs after the
  // whole command): scroll bars, text with the occurrence highlighted as a rectangle whatever
  // the block kind, status bar.
  void ShowWindow() {
    if (e_.state.ColOffset < kHorizontalScrollMax) {
      e_.ui().SetHScroll(e_.state.ColOffset, kHorizontalScrollMax, std::max(e_.state.Cols - 1, 1));
      e_.state.LastHScroll = e_.state.ColOffset;
    }
    e_.ui().SetVScroll(e_.state.TopOffset, e_.Lines.MaxLines(), std::max(e_.state.Rows - 1, 1));
    e_.state.LastVScroll = e_.state.TopOffset;
    // The block kind is switched off only for this redraw, so the user's block kind survives the
    // question.
    const bool horizontal = e_.block.BlockHorizontal;
    e_.block.BlockHorizontal = false;
    e_.RedrawText();
    e_.block.BlockHorizontal = horizontal;
    e_.UpdateStatus();
  }

  Editor& e_;
};

void ReplaceCommand(Editor& e, bool ask) {
  const std::string& title = e.messages.Text(MessageId::ReplaceTitle);
  // Proposes the last search text; an empty answer ends the command with nothing changed.
  std::string oldText = e.ui().InputBox(e.messages.Text(MessageId::EnterOldText), title, textops::State(e).SearchText);
  if (oldText.empty()) return;
  textops::State(e).SearchText = oldText;
  if (textops::State(e).ReplaceText.empty()) textops::State(e).ReplaceText = textops::State(e).SearchText;
  std::string newText = e.ui().InputBox(e.messages.Text(MessageId::EnterNewText), title, textops::State(e).ReplaceText);
  if (newText.empty()) return;
  textops::State(e).ReplaceText = newText;
  if (MarkersMismatch(oldText, newText)) {
    e.ShowMessage(MessageId::LineBreakMismatch, MsgIcon::Error, MsgButtons::Ok);
    return;
  }

  ReplaceResult result;
  {
    EditScope scope(e);
    Dos866Text from = Utf8ToDos866(oldText);
    Dos866Text to = Utf8ToDos866(newText);
    // An old text with a character Dos866 lacks is nowhere in the text.
    if (from.exact) {
      EditorHost host(e);
      ReplaceRequest request{from.text, to.text, ask ? e.AbsLine() : 1, e.Lines.LastLine, e.Lines.MaxLines(), ask};
      result = RunReplace(request, host);
    }
    // Every replacement counts as a change, even one that put back the same text.
    if (result.count > 0) scope.MarkChanged();
  }
  // The report shows over the text as it now is, without the last question's highlight: the
  // window is drawn before the box appears.
  e.ClearBlockMarks();
  e.state.RedrawNeeded = true;
  e.Settle();
  // A stop on a too-long line is reported, and the count is still reported after it; a count of 0
  // shows as not found, even after a cancel.
  if (result.end == ReplaceEnd::LineTooLong) {
    e.ShowMessage(MessageId::ReplaceTooLong, MsgIcon::Error, MsgButtons::Ok);
  }
  if (result.count == 0) {
    e.ShowMessage(MessageId::NotFound, MsgIcon::Error, MsgButtons::Ok);
  } else {
    e.ui().MessageBox(e.messages.Text(MessageId::Replaced) + " " + std::to_string(result.count) +
                          e.messages.Text(MessageId::Times),
                      MsgIcon::Information, MsgButtons::Ok);
  }
}

}  // namespace

void ReplaceWithQuery(Editor& e) { ReplaceCommand(e, true); }
void ReplaceWithoutQuery(Editor& e) { ReplaceCommand(e, false); }

}  // namespace kaldor::textops
