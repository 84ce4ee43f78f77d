/*
 * Exports the editor's text as black-on-white pictures drawn with the built-in font. A name ending
 * in .png goes to EncodePngPicture as one file. Any other name gets PCX: a 128-byte header, then
 * each text line run-length encoded as 16 scan lines from PictureScanLine. Each file goes through
 * a PendingFile and replaces its name only on Commit. The wait indicator stays on, with a Yield
 * after each text line, until all files are done.
 */
#include "files/picture.h"

#include <algorithm>

#include "core/editor.h"
#include "files/files.h"
#include "files/files_state.h"
#include "files/font.h"
#include "files/paths.h"
#include "files/png_picture.h"
#include "files/safe_write.h"

namespace kaldor {

namespace {

void Put16(std::string& out, size_t offset, int value) {
  out[offset] = static_cast<char>(value & 0xFF);
  out[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}
}  // namespace

// Multi-byte fields are little-endian, written by Put16. For example, 80 characters by 25 lines
// give a right edge of 639 and a bottom edge of 399. At 2048 lines the bottom edge is 32767, the
// largest signed 16-bit value.
std::string PcxHeader(int width, int lines) {
  std::string h(128, '\0');
  h[0] = 10;  // manufacturer
  h[1] = 5;   // version
  h[2] = 1;   // run-length encoding
  h[3] = 1;   // bits per pixel
  Put16(h, 8, 8 * width - 1);
  Put16(h, 10, 16 * lines - 1);
  Put16(h, 12, 144);
  Put16(h, 14, 144);
  // Palette: entry 0 black, entry 1 white.
  h[19] = h[20] = h[21] = static_cast<char>(255);
  h[65] = 1;  // colour planes
  // Bytes per scan line: a byte holds 8 one-bit pixels, so there is one byte per character.
  Put16(h, 66, width);
  Put16(h, 68, 1);
  Put16(h, 70, 1024);
  Put16(h, 72, 768);
  return h;
}

std::string EncodePcxScanLine(std::string_view scanLine) {
  std::string out;
  out.reserve(scanLine.size() + 8);
  size_t i = 0;
  while (i < scanLine.size()) {
    const unsigned char v = static_cast<unsigned char>(scanLine[i]);
    size_t n = 1;
    while (i + n < scanLine.size() && n < 63 && static_cast<unsigned char>(scanLine[i + n]) == v) ++n;
    // A byte of 192 or more would read as a count, so it always goes as a count-and-value pair.
    // Runs of one or two smaller bytes stay literal. For example, FF FF FF 00 becomes C3 FF 00.
    // The cap of 63 keeps 192 + n within a byte.
    if (v < 192 && n <= 2) {
      out.append(n, static_cast<char>(v));
    } else {
      out.push_back(static_cast<char>(192 + n));
      out.push_back(static_cast<char>(v));
    }
    i += n;
  }
  return out;
}

std::string EncodeTextLine(std::string_view line, int width, const std::array<unsigned char, 4096>& font) {
  std::string out;
  // Ink is palette entry 0 (black), the background entry 1 (white).
  for (int row = 0; row < 16; ++row) out += EncodePcxScanLine(PictureScanLine(line, width, row, font));
  return out;
}

std::string PicturePartName(const std::string& path, int part) {
  if (part <= 1) return path;
  SplitPathResult parts = SplitPath(path);
  // Part 2 of "out/text.pcx" becomes "text_2.pcx" under SplitPath's absolute folder. A name
  // without an extension just gets "_2".
  return JoinFolder(parts.Folder, JoinFileName(parts.BaseName + "_" + std::to_string(part), parts.Extension));
}

namespace files {

namespace {

// The whole text as one PNG picture, written through a temporary file.
bool ExportPng(Editor& e, const std::string& path) {
  PendingFile out;
  if (!out.Open(ResolveWriteTarget(path))) {
    e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  e.screen.WaitShown = true;
  e.ui().ScreenChanged();
  const bool written = EncodePngPicture(
      State(e).MaxTextWidth, e.Lines.LastLine, [&e](int n) -> std::string_view { return e.Lines.Content(n); }, FontGlyphs(),
      [&out](const char* data, size_t size) { return out.Write(std::string_view(data, size)); },
      [&e] { e.ui().Yield(); });
  const bool ok = written && out.Commit();
  if (!written) out.Cancel();
  e.screen.WaitShown = false;
  e.ui().ScreenChanged();
  if (!ok) e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
  return ok;
}

}  // namespace

bool ExportPicture(Editor& e, const std::string& path) {
  if (IsPngName(path)) return ExportPng(e, path);
  const auto& font = FontGlyphs();
  const int lastLine = e.Lines.LastLine;
  // A picture's height field holds at most 2048 text lines: longer texts go into several
  // pictures, name.pcx, name_2.pcx, ...
  const int parts = std::max(1, (lastLine + kPictureMaxLines - 1) / kPictureMaxLines);
  e.screen.WaitShown = true;
  e.ui().ScreenChanged();
  bool ok = true;
  // The first failure ends the loop, and parts committed before it stay on disk.
  for (int part = 1; part <= parts && ok; ++part) {
    const int first = (part - 1) * kPictureMaxLines + 1;
    const int last = std::min(lastLine, part * kPictureMaxLines);
    PendingFile out;
    if (!out.Open(ResolveWriteTarget(PicturePartName(path, part)))) {
      e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
      ok = false;
      break;
    }
    const int width = State(e).MaxTextWidth;
    std::string header = PcxHeader(width, last - first + 1);
    // Write results go unchecked here, because a failed Write marks the PendingFile and Commit
    // then returns false.
    out.Write(header);
    for (int n = first; n <= last; ++n) {
      std::string encoded = EncodeTextLine(e.Lines.Content(n), width, font);
      out.Write(encoded);
      e.ui().Yield();
    }
    if (!out.Commit()) {
      e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
      ok = false;
    }
  }
  e.screen.WaitShown = false;
  e.ui().ScreenChanged();
  return ok;
}

}  // namespace files

}  // namespace kaldor
