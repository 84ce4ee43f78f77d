// What the fuzz targets share: a headless editor in a scratch folder that answers every
// dialog, the guarantees of the line store checked after every input, and a stop with a
// message when a guarantee fails (libFuzzer then keeps the input as a crash).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor.h"
#include "script/scripted_ui.h"

namespace kaldor::fuzz {

constexpr int kMaxLines = 512;  // small, so that inputs reach the end of the store

// Stops the process with a message when a guarantee does not hold.
void Require(bool ok, const std::string& what);

// A headless editor started once per process in its own scratch folder.
class Harness {
 public:
  static Harness& Get();

  Editor& editor() { return *editor_; }
  ScriptedUi& ui() { return ui_; }
  const std::string& folder() const { return folder_; }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  void WriteFile(const std::string& name, std::string_view bytes) const;
  std::string ReadFile(const std::string& name) const;

  // Before each input: forgets what the front end recorded and queued, an empty unmodified
  // text, the line length and tab step given.
  void Reset(int maxLineLen, double tabStep = 5);
  // Loads the file `name` as this kind with these file options (answering every dialog: the
  // password `password` for an encrypted file). True when a text was loaded.
  bool Load(const std::string& name, int kind, int options, const std::string& password = "abcd");
  // Saves the text as this kind into the file `name`; true when the save completed.
  bool Save(const std::string& name, int kind, int options, bool signature,
            const std::string& password = "abcd");

 private:
  Harness();
  ScriptedUi ui_;
  std::unique_ptr<Editor> editor_;
  std::string folder_;
};

// The line store's guarantees: LastLine within 0..MaxLines, no slot longer than 2048
// characters nor ending in a blank, no text below LastLine; after a load, no line longer than
// `longestLine`; the cursor inside the window and the store.
void CheckStore(const Editor& e, size_t longestLine = 2048);

// The contents of lines 1..MaxLines.
std::vector<std::string> Text(const Editor& e);

// A number from the input's bytes, to vary settings without a selector byte (the corpus files
// stay real files).
std::uint32_t Hash(std::string_view bytes);

}  // namespace kaldor::fuzz

namespace kaldor::fuzz {

// Loads the bytes as a file of this kind with each of the option codes, checking the store
// after each load; with `roundTrip`, a loaded text is saved as the same kind and options and
// must load back as the same text.
void FuzzLoad(std::string_view bytes, int kind, const std::vector<int>& optionCodes, bool roundTrip,
              const std::string& fileName = "input.txt");

}  // namespace kaldor::fuzz
