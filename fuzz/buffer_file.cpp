// Buffer files (Shift+F6 reads one into the own buffer, Shift+Ins pastes it): whatever the
// bytes, the lines are cut to 1024 characters, at most as many as the text holds, with no CR;
// fed in two pieces they split the same; read by the real command (recoded from Win1251 or
// not) and pasted, the store keeps its guarantees; the buffer written to a file (Ctrl+F6)
// reads back as the same lines.
#include "blocks/blocks.h"
#include "blocks/buffer_file_commands.h"
#include "blocks/buffer_files.h"
#include "core/line_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kaldor;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::uint32_t hash = fuzz::Hash(bytes);
  const std::size_t maxLines = 1 + hash % 64;
  const BufferFileContent whole = ParseBufferFile(bytes, maxLines);
  fuzz::Require(whole.lines.size() <= maxLines, "more lines than allowed");
  for (const std::string& line : whole.lines) {
    fuzz::Require(line.size() <= kBufferFileLineLimit, "a line longer than the limit");
    fuzz::Require(line.find('\r') == std::string::npos, "a line holds a CR");
    fuzz::Require(line.size() <= whole.width, "a line wider than the width");
  }
  BufferFileParser pieces(maxLines);
  const std::size_t cut = size == 0 ? 0 : (hash >> 8) % (size + 1);
  pieces.Feed(bytes.substr(0, cut));
  pieces.Feed(bytes.substr(cut));
  const BufferFileContent& fed = pieces.Finish();
  fuzz::Require(fed.lines == whole.lines && fed.width == whole.width && fed.truncated == whole.truncated,
                "the file split in two pieces reads differently");

  std::vector<std::string> trimmed;
  for (const std::string& line : whole.lines) trimmed.emplace_back(RTrim(line));
  const BufferFileContent back = ParseBufferFile(BufferFileBytes(whole.lines, nullptr), maxLines);
  fuzz::Require(back.lines == trimmed, "the lines written read back differently");

  // The real commands: read into the own buffer, paste, write out again.
  fuzz::Harness& h = fuzz::Harness::Get();
  Editor& e = h.editor();
  h.Reset(75);
  h.WriteFile("buffer.txt", bytes);
  e.settings.UseOwnBuffer = true;
  h.ui().inputs.assign(1, h.Path("buffer.txt"));
  h.ui().answers.assign(2, (hash >> 4) % 2 == 0 ? MsgAnswer::No : MsgAnswer::Yes);
  blocks::ReadBufferFromFile(e);
  e.block.BlockHorizontal = (hash >> 5) % 2 == 0;
  e.state.InsertMode = (hash >> 6) % 2 == 0;
  blocks::PasteBlock(e);
  fuzz::CheckStore(e);
  if (e.buffer.BufferLineCount() > 0) {
    std::remove(h.Path("out.txt").c_str());
    h.ui().inputs.assign(1, h.Path("out.txt"));
    h.ui().answers.assign(1, MsgAnswer::No);
    const std::vector<std::string> buffer = e.buffer.BufferLines;
    blocks::WriteBufferToFile(e);
    const BufferFileContent written = ParseBufferFile(h.ReadFile("out.txt"), buffer.size() + 1);
    std::vector<std::string> expected;
    for (const std::string& line : buffer) expected.emplace_back(RTrim(line));
    fuzz::Require(written.lines == expected, "the buffer written to a file reads back differently");
  }
  return 0;
}
