// The document's file as the editor last saw it: the version it loaded or last saved. A save
// onto that file asks before it writes over a version another program put there since.
#pragma once

#include <string>

#include "files/text_reader.h"

namespace kaldor {

class Editor;

namespace files {

// The file at path is the version this editor has just loaded or saved.
void RememberDocumentFile(const Editor& e, const std::string& path, const FileIdentity& identity);
// The same, for the file as it is now at path (after a save).
void RememberDocumentFile(const Editor& e, const std::string& path);
// Whether path names the document's file as last loaded or saved (by its name, or as the same
// file) and another version is there now. A file that is gone has nothing to write over.
bool DocumentFileChanged(const Editor& e, const std::string& path);

}  // namespace files
}  // namespace kaldor
