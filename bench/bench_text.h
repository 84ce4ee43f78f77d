// The texts the benchmarks share: one Russian line generator and a scratch folder per program
// part, so that every benchmark measures the same kind of text.
#pragma once

#include <filesystem>
#include <string>

namespace kaldor::bench {

// A scratch folder in the system's temporary folder, made on first use.
inline std::filesystem::path Folder(const std::string& name) {
  auto folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(folder);
  return folder;
}

// A Russian line of the given length in Dos866: words of Cyrillic letters and spaces.
inline std::string RussianLine(int length, int seed) {
  static const unsigned char letters[] = {0xAF, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 0x8C, 0xA8, 0xE0, 0xAD,
                                          0xA0, 0xE8, 0xA5, 0xAB, 0xEF, 0x91, 0xAB, 0xAE, 0xA2, 0xAE};
  std::string s;
  s.reserve(static_cast<size_t>(length));
  for (int i = 0; static_cast<int>(s.size()) < length; ++i) {
    s.push_back((i + seed) % 8 == 7 ? ' ' : static_cast<char>(letters[(i * 7 + seed) % 20]));
  }
  s.back() = static_cast<char>(0xEF);
  return s;
}

}  // namespace kaldor::bench
