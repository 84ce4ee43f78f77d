#include "textops/search.h"

#include <algorithm>
#include <cstring>

#include "core/dos866.h"
#include "core/editor.h"
#include "textops/jump.h"
#include "textops/textops_state.h"

namespace kaldor::textops {

namespace {

constexpr std::size_t kSlot = 2048;

std::string_view TrimRight(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// The slot whose content is `content` begins with `prefix` (blanks after the content count).
bool SlotStartsWith(std::string_view content, std::string_view prefix) {
  if (prefix.size() > kSlot) return false;
  std::size_t common = std::min(content.size(), prefix.size());
  if (content.substr(0, common) != prefix.substr(0, common)) return false;
  return prefix.find_first_not_of(' ', common) == std::string_view::npos;
}

// How common a character is in text, by a fixed guess: 0 blank, 1 small Latin or Russian
// letter, 2 anything else.
int Rarity(unsigned char c) {
  if (c == ' ') return 0;
  if ((c >= 'a' && c <= 'z') || (c >= 0xA0 && c <= 0xAF) || (c >= 0xE0 && c <= 0xEF)) return 1;
  return 2;
}

}  // namespace

MarkerParts SplitAtMarker(std::string_view text) {
  MarkerParts parts;
  std::size_t at = text.find(kLineMarker);
  if (at == std::string_view::npos) {
    parts.head = text;
    return parts;
  }
  parts.hasMarker = true;
  parts.head = text.substr(0, at);
  parts.tail = text.substr(at + kLineMarker.size());
  return parts;
}

LineFinder::LineFinder(std::string_view pattern) : pattern_(pattern) {
  const std::size_t m = pattern_.size();
  shift_.fill(m == 0 ? 1 : m);
  for (std::size_t i = 0; i + 1 < m; ++i) {
    shift_[static_cast<unsigned char>(pattern_[i])] = m - 1 - i;
  }
  std::size_t lastNonBlank = pattern_.find_last_not_of(' ');
  trailingBlanks_ = lastNonBlank == std::string::npos ? m : m - 1 - lastNonBlank;
  for (std::size_t i = 0; i < m; ++i) {
    if (Rarity(static_cast<unsigned char>(pattern_[i])) > Rarity(static_cast<unsigned char>(pattern_[anchor_]))) {
      anchor_ = i;
    }
  }
}

int LineFinder::Find(std::string_view text, int from) const {
  const std::size_t m = pattern_.size();
  const std::size_t n = text.size();
  if (m == 0) return 0;
  std::size_t i = from < 1 ? 0 : static_cast<std::size_t>(from) - 1;
  if (i > n || n - i < m) return 0;
  const char* h = text.data();
  const char* p = pattern_.data();
  if (m == 1) {
    const void* hit = std::memchr(h + i, p[0], n - i);
    return hit ? static_cast<int>(static_cast<const char*>(hit) - h) + 1 : 0;
  }
  // Candidates start where the anchor character stands at its place in the pattern.
  const std::size_t k = anchor_;
  const char anchor = p[k];
  std::size_t misses = 0;
  const std::size_t allowed = 8 + n / 16;
  while (i + m <= n) {
    const void* hit = std::memchr(h + i + k, anchor, n - m + 1 - i);
    if (hit == nullptr) return 0;
    std::size_t start = static_cast<std::size_t>(static_cast<const char*>(hit) - h) - k;
    if (std::memcmp(h + start, p, m) == 0) return static_cast<int>(start) + 1;
    i = start + 1;
    if (++misses > allowed) return Horspool(h, n, i);
  }
  return 0;
}

int LineFinder::Horspool(const char* h, std::size_t n, std::size_t i) const {
  const std::size_t m = pattern_.size();
  const char* p = pattern_.data();
  const char last = p[m - 1];
  while (i + m <= n) {
    const char c = h[i + m - 1];
    if (c == last && std::memcmp(h + i, p, m - 1) == 0) return static_cast<int>(i) + 1;
    i += shift_[static_cast<unsigned char>(c)];
  }
  return 0;
}

int LineFinder::FindInSlot(std::string_view content, int from) const {
  if (content.size() > kSlot) content = content.substr(0, kSlot);
  if (trailingBlanks_ == 0) return Find(content, from);
  // Only the pattern's trailing blanks can reach into the blanks after the content; an
  // all-blank pattern may also begin there, at the start column at the earliest.
  std::size_t start = from < 1 ? 0 : static_cast<std::size_t>(from) - 1;
  std::size_t wanted = std::min(kSlot, std::max(content.size(), start) + trailingBlanks_);
  if (wanted <= content.size()) return Find(content, from);
  padded_.assign(content);
  padded_.resize(wanted, ' ');
  return Find(padded_, from);
}

bool MarkerMatches(const MarkerParts& parts, std::string_view line, const std::string_view* next) {
  const bool lineEndsRight = parts.head.empty() || TrimRight(line).ends_with(parts.head);
  if (next == nullptr) return lineEndsRight && !parts.head.empty() && parts.tail.empty();
  return lineEndsRight && (parts.tail.empty() || SlotStartsWith(*next, parts.tail));
}

TextPos MarkerMatchPos(const MarkerParts& parts, int line, std::string_view content) {
  if (parts.head.empty()) return {line + 1, 1};
  int length = static_cast<int>(TrimRight(content).size());
  return {line, length - static_cast<int>(parts.head.size()) + 1};
}

TextPos FindText(std::string_view text, const SearchRequest& request, const LineSource& lines) {
  if (text.empty()) return {};
  const int dir = request.direction < 0 ? -1 : 1;
  const int end = dir > 0 ? std::min(request.lastLine, request.maxLines) : 1;
  auto inStore = [&](int n) { return n >= 1 && n <= request.maxLines; };
  auto more = [&](int n) { return dir > 0 ? n <= end : n >= end; };
  const MarkerParts parts = SplitAtMarker(text);

  if (!parts.hasMarker) {
    const LineFinder finder(text);
    const int first = request.line;
    for (int n = first; more(n); n += dir) {
      if (!inStore(n)) continue;
      int col = finder.FindInSlot(lines(n), n == first ? request.col + 1 : 1);
      if (col > 0) return {n, col};
    }
    return {};
  }

  int start = request.line;
  if (!parts.head.empty()) {
    // A head standing at or before the cursor in its own line has been found already.
    int length = inStore(start) ? static_cast<int>(TrimRight(lines(start)).size()) : 0;
    if (length - static_cast<int>(parts.head.size()) < request.col) start += dir;
  } else if (dir < 0) {
    // An empty head puts the cursor at the start of the following line: going up, that place
    // must lie before the cursor.
    start = request.line - (request.col > 1 ? 1 : 2);
  }
  for (int n = start; more(n); n += dir) {
    if (!inStore(n)) continue;
    std::string_view content = lines(n);
    std::string_view following;
    const std::string_view* next = nullptr;
    if (n + 1 <= request.maxLines) {
      following = lines(n + 1);
      next = &following;
    }
    if (MarkerMatches(parts, content, next)) return MarkerMatchPos(parts, n, content);
  }
  return {};
}

namespace {

// One search step with the kept text and direction.
void SearchStep(Editor& e) {
  if (textops::State(e).SearchText.empty()) return;
  Dos866Text text = Utf8ToDos866(textops::State(e).SearchText);
  TextPos found;
  if (text.exact) {
    SearchRequest request{e.AbsLine(), e.AbsCol(), textops::State(e).SearchDirection, e.Lines.LastLine, e.Lines.MaxLines()};
    found = FindText(text.text, request, [&e](int n) -> std::string_view { return e.Lines.Content(n); });
  }
  if (found.line == 0) {
    e.ShowMessage(MessageId::NotFound, MsgIcon::Information, MsgButtons::Ok);
    return;
  }
  JumpTo(e, found.line, found.col);
  // The find shows in the block colour until the next key.
  // (A text with the line-end marker shows up to the marker, the part on the found line.)
  const size_t shown = std::min(text.text.find(kLineMarker), text.text.size());
  e.screen.Found = {found.line, found.col, static_cast<int>(shown)};
  e.state.RedrawNeeded = true;
}

void SearchWithPrompt(Editor& e, int direction) {
  std::string answer = e.ui().InputBox(
      e.messages.Text(MessageId::EnterSearchText),
      e.messages.Text(direction > 0 ? MessageId::SearchForward : MessageId::SearchBackward), textops::State(e).SearchText);
  if (answer.empty()) return;
  textops::State(e).SearchText = answer;
  textops::State(e).SearchDirection = direction;
  SearchStep(e);
}

}  // namespace

void FindDown(Editor& e) { SearchWithPrompt(e, 1); }
void FindUp(Editor& e) { SearchWithPrompt(e, -1); }
void FindAgain(Editor& e) { SearchStep(e); }

}  // namespace kaldor::textops
