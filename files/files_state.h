// What files/ keeps for one editor (core/editor_parts.h): the options the read/save options
// dialog chose, the two file dialogs' request and model, and what the last load did beyond
// reading.
#pragma once

#include <string>

#include "core/editor.h"
#include "files/dialog_requests.h"
#include "files/file_options.h"

namespace kaldor::files {

struct FileState {
  FileOptionsValue FileOptions;  // what the read/save options dialog chose
  bool UseSignature = false;     // a Unicode save writes a byte-order signature
  int MaxTextWidth = 0;          // the widest line, measured by every save (a picture's width)
  FileDialogRequest FileDialog;
  OptionsDialogModel OptionsDialog;
  // The line length the settings hold while a load raised it for this text (0: not raised),
  // and the file a text was loaded from only in part ("" when it came whole).
  int SettingsLineLen = 0;
  std::string CutFromFile;
};

inline FileState& State(Editor& e) { return e.Part<FileState>(); }
inline const FileState& State(const Editor& e) { return e.Part<FileState>(); }

}  // namespace kaldor::files
