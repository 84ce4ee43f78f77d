/*
 * Builds two byte tables from parallel key rows and applies one of them to a column range of each
 * line of a visible block. BuildLayoutFixMap starts from the identity and overwrites only the
 * bytes found in the source row. FixLayout passes the clipped column range through the table.
 * FixBlockLayout checks the block, picks the cached table for the direction and edits each block
 * line inside one EditScope.
 */
#include "textops/layout_fix.h"

#include <algorithm>

#include "blocks/blocks.h"
#include "core/edit_scope.h"
#include "core/editor.h"

namespace kaldor {

const std::string_view kLatinKeys =
    "qwertyuiop[]asdfghjkl;'zxcvbnm,./`"
    "@#$%^&QWERTYUIOP{}ASDFGHJKL:\"|ZXCVBNM<>?~";

// йцукенгшщзхъфывапролджэячсмитьбю.ё "№;%:? ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭ/ЯЧСМИТЬБЮ,Ё in Dos866.
const std::string_view kRussianKeys =
    "\xA9\xE6\xE3\xAA\xA5\xAD\xA3\xE8\xE9\xA7\xE5\xEA"
    "\xE4\xEB\xA2\xA0\xAF\xE0\xAE\xAB\xA4\xA6\xED"
    "\xEF\xE7\xE1\xAC\xA8\xE2\xEC\xA1\xEE."
    "\xF1"
    "\"\xFC;%:?"
    "\x89\x96\x93\x8A\x85\x8D\x83\x98\x99\x87\x95\x9A"
    "\x94\x9B\x82\x80\x8F\x90\x8E\x8B\x84\x86\x9D"
    "/"
    "\x9F\x97\x91\x8C\x88\x92\x9C\x81\x9E,"
    "\xF0";

CodeMap BuildLayoutFixMap(bool latinToRussian) {
  const std::string_view from = latinToRussian ? kLatinKeys : kRussianKeys;
  const std::string_view to = latinToRussian ? kRussianKeys : kLatinKeys;
  CodeMap map{};
  std::array<bool, 256> taken{};
  // Identity comes first, so any byte absent from the source row maps to itself.
  for (int c = 0; c < 256; ++c) map[c] = static_cast<unsigned char>(c);
  // Only positions present in both rows pair up; the tail of a longer row is ignored.
  const size_t n = std::min(from.size(), to.size());
  for (size_t p = 0; p < n; ++p) {
    auto c = static_cast<unsigned char>(from[p]);
    // The taken flags make the first occurrence win, where plain reassignment would let the last
    // one win.
    if (taken[c]) continue;
    taken[c] = true;
    map[c] = static_cast<unsigned char>(to[p]);
  }
  return map;
}

bool FixLayout(std::string& line, int first, int width, const CodeMap& map) {
  if (first < 1 || width <= 0) return false;
  const size_t begin = static_cast<size_t>(first - 1);
  if (begin >= line.size()) return false;
  // The range is clipped to the content: first 5 and width 10 on a 9-byte line convert indices
  // 4..8 only.
  const size_t end = std::min(line.size(), begin + static_cast<size_t>(width));
  bool changed = false;
  for (size_t p = begin; p < end; ++p) {
    auto c = static_cast<unsigned char>(line[p]);
    unsigned char m = map[c];
    changed |= m != c;
    line[p] = static_cast<char>(m);
  }
  return changed;
}

namespace textops {
namespace {

void FixBlockLayout(Editor& e, bool latinToRussian) {
  if (!blocks::IsBlockValid(e) || !e.block.BlockVisible) {
    e.ShowMessage(MessageId::VisibleBlockOnly, MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  // The columns between the corners, whatever the block's kind.
  const int first = e.block.BlockStart.Column;
  // Corners at columns 4 and 6 give width 3.
  const int width = e.block.BlockEnd.Column - first + 1;
  if (width <= 0) {
    e.Beep();  // the end corner stands left of the start corner: nothing to convert
    return;
  }
  // Each table is built once, on first use, and reused by later calls.
  static const CodeMap kToRussian = BuildLayoutFixMap(true);
  static const CodeMap kToLatin = BuildLayoutFixMap(false);
  const CodeMap& map = latinToRussian ? kToRussian : kToLatin;
  EditScope scope(e);
  const int last = blocks::BlockLastLine(e);
  for (int n = blocks::BlockFirstLine(e); n <= last; ++n)
    e.Lines.EditLine(n, [&](std::string& line) { return FixLayout(line, first, width, map); });
  e.state.RedrawNeeded = true;
}

}  // namespace

void FixLayoutEnRu(Editor& e) { FixBlockLayout(e, true); }
void FixLayoutRuEn(Editor& e) { FixBlockLayout(e, false); }

}  // namespace textops
}  // namespace kaldor
