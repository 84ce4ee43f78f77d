#include "textops/recode_commands.h"

#include <algorithm>
#include <utility>

#include "core/edit_scope.h"
#include "core/editor.h"
#include "files/codepage_detector.h"
#include "texts/latin_texts.h"

namespace kaldor {

bool RecodeLine(std::string& line, const CodeMap& map) {
  unsigned diff = 0;
  char* p = line.data();
  const size_t n = line.size();
  for (size_t k = 0; k < n; ++k) {
    auto c = static_cast<unsigned char>(p[k]);
    unsigned char m = map[c];
    diff |= static_cast<unsigned>(m ^ c);
    p[k] = static_cast<char>(m);
  }
  if (diff == 0) return false;
  size_t end = line.find_last_not_of(' ');
  line.resize(end == std::string::npos ? 0 : end + 1);
  return true;
}

namespace textops {

void RecodeWholeText(Editor& e, int number) {
  EditScope scope(e);
  // The work takes milliseconds: the wait label is set and cleared without a repaint between.
  e.screen.WaitShown = true;
  e.state.RedrawNeeded = true;
  const CodeMap& map = BuildCodeMap(number);
  LineStore& lines = e.Lines;
  // Lines below LastLine are blank, and a blank stays a blank under every map.
  const int last = std::min(lines.LastLine, lines.MaxLines());
  for (int n = 1; n <= last; ++n) lines.EditLine(n, [&map](std::string& s) { return RecodeLine(s, map); });
  // The copies kept for Restore line and Undo change are text too: they follow the recoding.
  RecodeLine(e.state.LineOnEntry, map);
  RecodeLine(e.state.LineBeforeEdit, map);
  e.screen.WaitShown = false;
}

// The editor's own map, except that Ё and ё, which the detector counts as letters, become
// Dos866 Ё and ё (the own maps move them with the pseudographics); the two codes whose place
// they take swap with them, so the map stays one to one.
CodeMap DetectedPageToDos(CodePage page) {
  CodeMap map = BuildCodeMap(page == CodePage::Win1251 ? kWinToDos : kKoiToDos);
  const unsigned char capitalYo = page == CodePage::Win1251 ? 168 : 179;
  const unsigned char smallYo = page == CodePage::Win1251 ? 184 : 163;
  for (const auto& [from, to] : {std::pair<unsigned char, unsigned char>{capitalYo, 240}, {smallYo, 241}}) {
    const auto previous = static_cast<unsigned char>(std::find(map.begin(), map.end(), to) - map.begin());
    std::swap(map[from], map[previous]);
  }
  return map;
}

namespace {

// The text's bytes: lines 1..LastLine, each followed by a line feed.
std::string TextBytes(const LineStore& lines) {
  std::string bytes;
  const int last = std::min(lines.LastLine, lines.MaxLines());
  for (int n = 1; n <= last; ++n) {
    bytes += lines.Content(n);
    bytes += '\n';
  }
  return bytes;
}

// Every line of the text from UTF-8 to Dos866; a character the loader broke between two lines
// joins the later one.
void DecodeUtf8Text(Editor& e) {
  LineStore& lines = e.Lines;
  const int last = std::min(lines.LastLine, lines.MaxLines());
  std::string pending;
  for (int n = 1; n <= last; ++n) {
    lines.EditLine(n, [&](std::string& s) {
      std::string decoded = Utf8TextToDos866(s, n < last ? &pending : nullptr);
      if (decoded == s) return false;
      s = std::move(decoded);
      return true;
    });
  }
  e.state.LineOnEntry = Utf8TextToDos866(e.state.LineOnEntry);
  e.state.LineBeforeEdit = Utf8TextToDos866(e.state.LineBeforeEdit);
}

}  // namespace

void DetectAndRecode(Editor& e) {
  const int language = e.InterfaceLanguage;
  const CodePage page = DetectCodePage(TextBytes(e.Lines));
  if (page == CodePage::Unknown || page == CodePage::Dos866) {
    const UiText text = page == CodePage::Dos866 ? UiText::CodePageIsDos866 : UiText::CodePageUnknown;
    e.ui().MessageBox(std::string(UiTextFor(text, language)), MsgIcon::Information, MsgButtons::Ok);
    return;
  }
  {
    EditScope scope(e);
    WaitShown wait(e);
    e.state.RedrawNeeded = true;
    if (page == CodePage::Utf8) {
      DecodeUtf8Text(e);
    } else {
      const CodeMap map = DetectedPageToDos(page);
      const int last = std::min(e.Lines.LastLine, e.Lines.MaxLines());
      for (int n = 1; n <= last; ++n) e.Lines.EditLine(n, [&map](std::string& s) { return RecodeLine(s, map); });
      RecodeLine(e.state.LineOnEntry, map);
      RecodeLine(e.state.LineBeforeEdit, map);
    }
    // The text is the file's text in another code page: it counts as changed.
    scope.MarkModified();
  }
  // The recoded text shows behind the message; the closing sequence draws it again afterwards.
  e.RedrawText();
  e.state.RedrawNeeded = true;
  e.ui().ScreenChanged();
  std::string message(UiTextFor(UiText::CodePageRecoded, language));
  message.replace(message.find("%1"), 2, CodePageName(page));
  e.ui().MessageBox(message, MsgIcon::Information, MsgButtons::Ok);
}

}  // namespace textops
}  // namespace kaldor
