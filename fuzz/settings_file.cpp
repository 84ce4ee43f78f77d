// The settings file (kaldor.ini, 42 bytes): whatever its bytes, every setting read is within
// its range; the settings written read back exactly, undamaged; the file read from disk gives
// what the bytes give.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kaldor;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Bytes of any length are parsed; whether or not the read is marked damaged, every field must
  // land within its range.
  const SettingsRead read = ParseSettings(bytes);
  const Settings& s = read.settings;
  fuzz::Require(s.MaxLines >= kMinMaxLines && s.MaxLines <= kMaxMaxLines, "MaxLines out of range");
  fuzz::Require(s.MaxLineLen >= kMinLineLen && s.MaxLineLen <= kMaxLineLen, "MaxLineLen out of range");
  fuzz::Require(std::isfinite(s.TabStep) && s.TabStep >= kMinTabStep && s.TabStep <= kMaxTabStep, "TabStep out of range");
  fuzz::Require(s.FontSize >= kMinFontSize && s.FontSize <= kMaxFontSize, "FontSize out of range");
  // Colours hold 24 bits: 0xFFFFFF passes, 0x1000000 fails.
  for (Rgb c : {s.TextColor, s.BackColor, s.BlockColor}) fuzz::Require(c <= 0xFFFFFF, "a colour beyond 24 bits");
  fuzz::Require(s.WindowWidth > 0 && s.WindowHeight > 0, "an empty window");

  // Whatever settings came out, the encoder must write the fixed 42 bytes, and parsing those must
  // give back each field exactly, TabStep included, since the doubles are compared with ==.
  const std::string written = EncodeSettings(s);
  fuzz::Require(written.size() == kSettingsFileSize, "the written file is not 42 bytes");
  const SettingsRead back = ParseSettings(written);
  fuzz::Require(!back.damaged, "the written settings read back as damaged");
  const Settings& t = back.settings;
  fuzz::Require(t.MaxLines == s.MaxLines && t.MaxLineLen == s.MaxLineLen && t.TabStep == s.TabStep &&
                    t.FontSize == s.FontSize && t.TextColor == s.TextColor && t.BackColor == s.BackColor &&
                    t.BlockColor == s.BlockColor && t.BuiltInKeyboard == s.BuiltInKeyboard &&
                    t.FlexibleTables == s.FlexibleTables && t.UseOwnBuffer == s.UseOwnBuffer &&
                    t.ShowBlockSpaces == s.ShowBlockSpaces && t.WindowWidth == s.WindowWidth &&
                    t.WindowHeight == s.WindowHeight,
                "the written settings read back differently");

  fuzz::Harness& h = fuzz::Harness::Get();
  h.WriteFile("kaldor-fuzz.ini", bytes);
  // The path goes through ReadSettingsFile rather than ParseSettings directly, so the reading from
  // disk is checked too.
  const SettingsRead fromFile = ReadSettingsFile(h.Path("kaldor-fuzz.ini"));
  // Comparing encodings checks every encoded field against written at once; the damaged flag must
  // match the bytes' own parse.
  fuzz::Require(fromFile.damaged == read.damaged && EncodeSettings(fromFile.settings) == written,
                "the file reads differently from its bytes");
  return 0;
}
