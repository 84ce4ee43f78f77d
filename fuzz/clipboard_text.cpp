// Clipboard text pasted into the text (Shift+Ins with the clipboard in use): the bytes are the
// clipboard's UTF-16 units. Whatever they hold, the lines have no line ends and the width is
// the longest line; pasted as whole lines or as a rectangle, in insert or overwrite mode, the
// store keeps its guarantees; the lines sent back to the clipboard read back the same.
#include "blocks/blocks.h"
#include "blocks/clipboard_text.h"
#include "core/line_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kaldor;
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  int width = -1;
  const std::vector<std::string> lines = ClipboardTextToLines(text, width);
  std::size_t longest = 0;
  for (const std::string& line : lines) {
    fuzz::Require(line.find_first_of("\r\n") == std::string::npos, "a clipboard line holds a line end");
    longest = std::max(longest, line.size());
  }
  fuzz::Require(width == static_cast<int>(longest), "the width is not the longest line");

  std::vector<std::string> trimmed;
  for (const std::string& line : lines) trimmed.emplace_back(RTrim(line));
  int widthBack = 0;
  const std::vector<std::string> back = ClipboardTextToLines(LinesToClipboardText(lines, true), widthBack);
  fuzz::Require(back == trimmed, "the lines sent to the clipboard read back differently");

  fuzz::Harness& h = fuzz::Harness::Get();
  Editor& e = h.editor();
  const std::uint32_t hash = fuzz::Hash({reinterpret_cast<const char*>(data), size});
  h.Reset(75);
  // A text to paste into, the cursor somewhere in it.
  for (int n = 1; n <= 20; ++n) e.Lines.WriteLine(n, "line " + std::to_string(n) + " of the text");
  e.settings.UseOwnBuffer = false;
  e.state.InsertMode = hash % 2 == 0;
  e.block.BlockHorizontal = (hash >> 1) % 2 == 0;
  e.state.TopOffset = static_cast<int>((hash >> 2) % static_cast<std::uint32_t>(fuzz::kMaxLines - 30));
  e.state.CursorRow = 1 + static_cast<int>((hash >> 12) % 20);
  e.state.CursorCol = 1 + static_cast<int>((hash >> 17) % 70);
  e.RenewLineOnEntry();
  h.ui().clipboard = text;
  blocks::PasteBlock(e);
  fuzz::CheckStore(e);
  e.settings.UseOwnBuffer = true;
  return 0;
}
