/*
 * Turns text lines into 1-bit pixel rows from the 8x16 font table and streams them through libpng
 * as a grayscale PNG. EncodePngPicture sets up libpng with callbacks that hand each compressed
 * piece to the caller's write function and turn libpng errors into a longjmp. WriteRows, the only
 * frame with setjmp, writes the header and then 16 rows per text line. A write failure is
 * remembered in WriteTarget and stops the rows at the next text line.
 */
#include "files/png_picture.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace kaldor {

std::string PictureScanLine(std::string_view line, int width, int row, const FontTable& font) {
  const size_t w = static_cast<size_t>(std::max(width, 0));
  std::string scan(w, '\0');
  for (size_t c = 0; c < w; ++c) {
    const unsigned char code = c < line.size() ? static_cast<unsigned char>(line[c]) : ' ';
    // The font holds 16 bytes per character code, one per pixel row. Inverting makes ink bits 0,
    // which is black in the output. For example, a font byte of 0x18 becomes 0xE7.
    scan[c] = static_cast<char>(font[static_cast<size_t>(code) * 16 + static_cast<size_t>(row)] ^ 0xFF);
  }
  return scan;
}

bool IsPngName(const std::string& path) {
  if (path.size() < 4) return false;
  // Only the last four characters are compared, lower-cased: "MAP.PNG" matches.
  std::string tail = path.substr(path.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".png";
}

namespace {

struct WriteTarget {
  const std::function<bool(const char*, size_t)>* write;
  bool failed = false;
};

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  auto* target = static_cast<WriteTarget*>(png_get_io_ptr(png));
  // Once a write fails, later pieces are dropped, so the caller's function is not called again
  // after it returns false.
  if (!target->failed && !(*target->write)(reinterpret_cast<const char*>(data), length)) target->failed = true;
}

void FlushData(png_structp) {}

// libpng's error handler must not return. The jump lands at the setjmp in WriteRows, which then
// returns false.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The rows, produced one text line at a time into `rows` (16 rows); kept out of the function
// that calls setjmp so that nothing with a destructor lives across a longjmp.
struct RowSource {
  int width;
  int lines;
  const std::function<std::string_view(int)>* line;
  const FontTable* font;
  const std::function<void()>* afterLine;
  std::vector<std::string> rows;
};

bool WriteRows(png_structp png, png_infop info, RowSource& src, WriteTarget& target) {
  if (setjmp(png_jmpbuf(png))) return false;
  const bool empty = src.width <= 0 || src.lines <= 0;
  // Eight pixels per character, so each scan-line byte fills exactly one byte of the packed row.
  // For example, 80 characters give 640 pixels in 80 bytes.
  const png_uint_32 pixelsWide = empty ? 1 : static_cast<png_uint_32>(8 * src.width);
  const png_uint_32 pixelsHigh = empty ? 1 : static_cast<png_uint_32>(16 * src.lines);
  png_set_IHDR(png, info, pixelsWide, pixelsHigh, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // 144 dots per inch, as the PCX header says: 5669 per metre.
  png_set_pHYs(png, info, 5669, 5669, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  if (empty) {
    // 0x80 sets only bit 7, making the single pixel white.
    png_byte white = 0x80;
    png_write_row(png, &white);
  } else {
    for (int n = 1; n <= src.lines && !target.failed; ++n) {
      const std::string_view text = (*src.line)(n);
      for (int r = 0; r < 16; ++r) {
        src.rows[static_cast<size_t>(r)] = PictureScanLine(text, src.width, r, *src.font);
        png_write_row(png, reinterpret_cast<png_const_bytep>(src.rows[static_cast<size_t>(r)].data()));
      }
      if (*src.afterLine) (*src.afterLine)();
    }
  }
  // png_write_end can still send data through WriteData, so the flag is checked again after it.
  if (target.failed) return false;
  png_write_end(png, info);
  return !target.failed;
}

}  // namespace

bool EncodePngPicture(int width, int lines, const std::function<std::string_view(int)>& line, const FontTable& font,
                      const std::function<bool(const char*, size_t)>& write, const std::function<void()>& afterLine) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  WriteTarget target{&write};
  png_set_write_fn(png, &target, WriteData, FlushData);
  RowSource src{width, lines, &line, &font, &afterLine, std::vector<std::string>(16)};
  const bool ok = WriteRows(png, info, src, target);
  // Frees both structures, whether the rows succeeded or an error was caught.
  png_destroy_write_struct(&png, &info);
  return ok;
}

}  // namespace kaldor
