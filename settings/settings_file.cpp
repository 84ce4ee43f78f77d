/*
 * Reads and writes the settings as a fixed binary record of little-endian fields, plus a small
 * text file beside it for the spelling switch, which the record has no place for. ParseSettings
 * checks each ranged field, puts its default in on a bad value and counts the damage. It discards
 * the whole record when more than half of the checked fields are bad. EncodeSettings writes the
 * fields back at the same offsets. ReadSettingsFile reads at most kSettingsFileSize bytes, from a
 * regular file only, then applies the extra file. WriteSettingsFile replaces each file through
 * QSaveFile, so a failed write leaves the old file.
 */
#include "settings/settings_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFile>
#endif

namespace kaldor {

namespace {

// Assembled byte by byte, low byte first, so the result does not depend on the host's byte order;
// the caller must keep at + 3 inside b.
std::uint32_t ReadU32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The two bytes are joined unsigned and then reinterpreted, so bytes 0xFF 0xFF read as -1.
std::int16_t ReadI16(std::string_view b, std::size_t at) {
  const auto u = static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                            static_cast<unsigned char>(b[at + 1]) << 8);
  return static_cast<std::int16_t>(u);
}

std::int32_t ReadI32(std::string_view b, std::size_t at) {
  return static_cast<std::int32_t>(ReadU32(b, at));
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutI16(std::string& out, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

// On is stored as -1, all bits set, and off as 0; reading takes any nonzero value as on.
std::int16_t SwitchToFile(bool on) { return on ? -1 : 0; }

// An integer field inside [lo, hi], or its default (and the damage counted) outside.
int Checked(std::int64_t value, int lo, int hi, int fallback, int& invalid) {
  // A MaxLineLen of 0, for instance, falls below kMinLineLen, so the default is returned and
  // invalid grows by one.
  if (value < lo || value > hi) {
    ++invalid;
    return fallback;
  }
  return static_cast<int>(value);
}

// A colour field: a colour keeps its top byte zero; anything else takes the default.
Rgb CheckedColor(std::uint32_t value, Rgb fallback, int& invalid) {
  if ((value & 0xFF000000u) != 0) {
    ++invalid;
    return fallback;
  }
  // ColorFromFile then swaps the low and the high byte of the stored value.
  return ColorFromFile(value);
}

// The fields with values to check: the font size, three colours, the line count, the line
// length, the tab step and the window size. A file with most of them wrong is junk as a whole.
constexpr int kCheckedFields = 8;

#if defined(__unix__) || defined(__APPLE__)
// The file's bytes (at most limit); false when it is not a regular file or cannot be read.
// Opening without blocking keeps a pipe named like the file from stalling the start.
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes) {
  // O_CLOEXEC keeps the descriptor from passing into a child process.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // fstat checks the descriptor that is read, not the path again.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  bytes.clear();
  while (ok && bytes.size() < limit) {
    char buffer[64];
    const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
    const ssize_t got = ::read(fd, buffer, want);
    if (got < 0) ok = false;
    // A read of 0 is the end of the file, and a failed read returns false; a longer file is cut at
    // limit.
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return ok;
}
#else
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes) {
  QFile file(QString::fromStdString(path));
  // Here the regular-file check is made on the path before opening; read also stops at limit.
  if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = file.read(static_cast<qint64>(limit));
  bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return true;
}
#endif

}  // namespace

Rgb ColorFromFile(std::uint32_t value) {
  // Swaps the lowest and third bytes and keeps the middle one: 0x0000FF becomes 0xFF0000. Applying
  // it twice gives the value back, which is why ColorToFile reuses it.
  return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

std::uint32_t ColorToFile(Rgb color) { return ColorFromFile(color); }

SettingsRead ParseSettings(std::string_view bytes) {
  SettingsRead r;
  // An empty file returns the default result without marking damage; a shorter nonempty file is
  // damaged, and every field keeps its default.
  if (bytes.empty()) return r;
  if (bytes.size() < kSettingsFileSize) {
    r.damaged = true;
    return r;
  }
  // d holds the defaults that each bad field falls back to.
  const Settings d;
  Settings& s = r.settings;
  int invalid = 0;
  // The switches are not range-checked: any nonzero value is on.
  s.UseOwnBuffer = ReadI16(bytes, 0) != 0;
  s.FontSize = Checked(ReadI16(bytes, 2), kMinFontSize, kMaxFontSize, d.FontSize, invalid);
  s.BuiltInKeyboard = ReadI16(bytes, 4) != 0;
  s.ShowBlockSpaces = ReadI16(bytes, 6) != 0;
  s.TextColor = CheckedColor(ReadU32(bytes, 8), d.TextColor, invalid);
  s.BlockColor = CheckedColor(ReadU32(bytes, 12), d.BlockColor, invalid);
  s.BackColor = CheckedColor(ReadU32(bytes, 16), d.BackColor, invalid);
  s.MaxLines = Checked(ReadI32(bytes, 20), kMinMaxLines, kMaxMaxLines, d.MaxLines, invalid);
  s.MaxLineLen = Checked(ReadI32(bytes, 24), kMinLineLen, kMaxLineLen, d.MaxLineLen, invalid);
  // The tab step is the float whose bits sit at offset 28; NaN and the infinities fail isfinite
  // and count as damage.
  const float tab = std::bit_cast<float>(ReadU32(bytes, 28));
  if (std::isfinite(tab) && tab >= kMinTabStep && tab <= kMaxTabStep) {
    s.TabStep = tab;
  } else {
    ++invalid;
  }
  const std::int32_t width = ReadI32(bytes, 32), height = ReadI32(bytes, 36);
  // Width and height count as one checked field: if either is not positive, both keep their
  // defaults.
  if (width > 0 && height > 0) {
    s.WindowWidth = width;
    s.WindowHeight = height;
  } else {
    ++invalid;
  }
  s.FlexibleTables = ReadI16(bytes, 40) != 0;
  r.damaged = invalid > 0;
  // Most fields wrong: not a settings file at all, so nothing of it is used.
  if (2 * invalid > kCheckedFields) r.settings = Settings{};
  return r;
}

std::string EncodeSettings(const Settings& s) {
  // The order and widths mirror ParseSettings: four 16-bit fields in bytes 0..7, eight 32-bit
  // fields in bytes 8..39, then the table switch at 40.
  std::string out;
  out.reserve(kSettingsFileSize);
  PutI16(out, SwitchToFile(s.UseOwnBuffer));
  PutI16(out, static_cast<std::int16_t>(s.FontSize));
  PutI16(out, SwitchToFile(s.BuiltInKeyboard));
  PutI16(out, SwitchToFile(s.ShowBlockSpaces));
  PutU32(out, ColorToFile(s.TextColor));
  PutU32(out, ColorToFile(s.BlockColor));
  PutU32(out, ColorToFile(s.BackColor));
  PutU32(out, static_cast<std::uint32_t>(s.MaxLines));
  PutU32(out, static_cast<std::uint32_t>(s.MaxLineLen));
  PutU32(out, std::bit_cast<std::uint32_t>(static_cast<float>(s.TabStep)));
  PutU32(out, static_cast<std::uint32_t>(s.WindowWidth));
  PutU32(out, static_cast<std::uint32_t>(s.WindowHeight));
  PutI16(out, SwitchToFile(s.FlexibleTables));
  return out;
}

void FitWindowToScreen(Settings& settings, int screenWidth, int screenHeight) {
  // A screen size of zero or less is taken as unknown and leaves the window unchanged; the window
  // is only ever shrunk.
  if (screenWidth > 0 && settings.WindowWidth > screenWidth) settings.WindowWidth = screenWidth;
  if (screenHeight > 0 && settings.WindowHeight > screenHeight) settings.WindowHeight = screenHeight;
}

std::string ExtraSettingsPath(const std::string& settingsPath) {
  const std::string ini = ".ini";
  // "settings.ini" gives "settings.cfg"; a path without that ending gets ".cfg" added.
  if (settingsPath.size() >= ini.size() && settingsPath.compare(settingsPath.size() - ini.size(), ini.size(), ini) == 0)
    return settingsPath.substr(0, settingsPath.size() - ini.size()) + ".cfg";
  return settingsPath + ".cfg";
}

void ParseExtraSettings(std::string_view text, Settings& settings) {
  while (!text.empty()) {
    // A last line with no newline is still read; removing end + 1, capped at the size, then
    // empties text and ends the loop.
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    // Unknown lines are ignored, and a later matching line overrides an earlier one.
    if (line == "CheckSpelling=on") settings.CheckSpelling = true;
    if (line == "CheckSpelling=off") settings.CheckSpelling = false;
  }
}

std::string EncodeExtraSettings(const Settings& settings) {
  return std::string("CheckSpelling=") + (settings.CheckSpelling ? "on" : "off") + "\n";
}

namespace {

// The extra settings file (no more than a few lines are ever read from it).
void ReadExtraSettings(const std::string& settingsPath, Settings& settings) {
  const std::string path = ExtraSettingsPath(settingsPath);
  // Without an extra file, CheckSpelling keeps the value already in settings.
  if (!QFileInfo(QString::fromStdString(path)).exists()) return;
  std::string bytes;
  // An extra file that cannot be read is ignored and is not reported as damage.
  if (ReadRegularFile(path, 4096, bytes)) ParseExtraSettings(bytes, settings);
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  QSaveFile file(QString::fromStdString(path));
  // Before commit the target keeps its old content; cancelWriting discards the partly written
  // copy.
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace

SettingsRead ReadSettingsFile(const std::string& path) {
  SettingsRead r;
  const QFileInfo info(QString::fromStdString(path));
  // A missing settings file is not damage: the defaults are used and the extra file is still read.
  if (info.exists()) {
    std::string bytes;
    // Reading no more than kSettingsFileSize bytes means a longer file is parsed by its first
    // bytes alone.
    if (!ReadRegularFile(path, kSettingsFileSize, bytes)) {
      r.damaged = true;
    } else {
      r = ParseSettings(bytes);
    }
  }
  // Runs even after a damaged or discarded record, so CheckSpelling depends only on the extra
  // file.
  ReadExtraSettings(path, r.settings);
  return r;
}

bool WriteSettingsFile(const std::string& path, const Settings& settings) {
  // The record is written first; when that fails the extra file is not touched.
  if (!WriteWhole(path, EncodeSettings(settings))) return false;
  // The extra file is made only for a value that differs from its default; once made, it is
  // kept up to date.
  const std::string extra = ExtraSettingsPath(path);
  if (settings.CheckSpelling == Settings{}.CheckSpelling && !QFileInfo::exists(QString::fromStdString(extra)))
    return true;
  return WriteWhole(extra, EncodeExtraSettings(settings));
}

}  // namespace kaldor
