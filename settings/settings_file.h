// The settings file beside the executable: 42 bytes, little-endian, no header. Reading checks
// every field and replaces what is out of range by its default; writing goes through a
// temporary file, so a failed write leaves the previous file as it was.
//
// Layout (offset, width, field):
//    0 2 UseOwnBuffer       -1 on, 0 off (any nonzero value reads as on)
//    2 2 FontSize           1..24
//    4 2 BuiltInKeyboard    -1 / 0
//    6 2 ShowBlockSpaces    -1 / 0
//    8 4 TextColor          red in the lowest byte, then green, then blue
//   12 4 BlockColor
//   16 4 BackColor
//   20 4 MaxLines           1..32760
//   24 4 MaxLineLen         32..1024
//   28 4 TabStep            single-precision float, 4..32
//   32 4 WindowWidth        inner width of the main window, 1/1440 inch
//   36 4 WindowHeight       inner height
//   40 2 FlexibleTables     -1 / 0
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/types.h"

namespace kaldor {

constexpr std::size_t kSettingsFileSize = 42;

// Limits of the settings that the file and the dialog check.
constexpr int kMinMaxLines = 1, kMaxMaxLines = 32760;
constexpr int kMinLineLen = 32, kMaxLineLen = 1024;
constexpr double kMinTabStep = 4, kMaxTabStep = 32;
constexpr int kMinFontSize = 1, kMaxFontSize = 24;

struct SettingsRead {
  Settings settings;     // the values to use
  bool damaged = false;  // something was replaced by its default: tell the user once
};

// The settings held in the bytes of a settings file. An empty input gives the defaults
// silently; a shorter one gives the defaults and counts as damaged; bytes after the 42nd are
// ignored.
SettingsRead ParseSettings(std::string_view bytes);

// The 42 bytes that store these settings.
std::string EncodeSettings(const Settings& settings);

// Colours: the file keeps red in the lowest byte, the program 0xRRGGBB.
Rgb ColorFromFile(std::uint32_t value);
std::uint32_t ColorToFile(Rgb color);

// Brings the stored window size inside the screen (both in 1/1440 inch; a screen size of 0 or
// less leaves that side unchecked).
void FitWindowToScreen(Settings& settings, int screenWidth, int screenHeight);

// The settings the 42 bytes have no room for live in a text file beside the settings file (the
// same name with .cfg for .ini), one "Name=value" a line, so that the settings file stays as
// other copies of the program read it. Today it holds CheckSpelling=on|off.
std::string ExtraSettingsPath(const std::string& settingsPath);
// Takes the values of the extra file's text into settings; unknown lines and values are
// passed over (the default stays).
void ParseExtraSettings(std::string_view text, Settings& settings);
std::string EncodeExtraSettings(const Settings& settings);

// Reads the settings file at path (and the extra file beside it). A missing or empty file gives the defaults silently. Only a
// regular file is opened (a folder, a pipe or a device named like the file is not read and
// counts as damaged, as does a file that cannot be read).
SettingsRead ReadSettingsFile(const std::string& path);

// Writes the settings to path (and the extra file beside it, when it exists or a value in it
// differs from its default) through a temporary file in the same folder; false when a file
// could not be written (the old file then stays as it was).
bool WriteSettingsFile(const std::string& path, const Settings& settings);

}  // namespace kaldor
