#include "files/document_file.h"

#include <map>

#include "core/editor.h"

namespace kaldor::files {

namespace {

struct KnownVersion {
  std::string path;
  FileIdentity identity;
};

// One record per editor (a run has one; tests make many, one after another).
std::map<const Editor*, KnownVersion>& KnownVersions() {
  static std::map<const Editor*, KnownVersion> versions;
  return versions;
}

}  // namespace

void RememberDocumentFile(const Editor& e, const std::string& path, const FileIdentity& identity) {
  KnownVersions()[&e] = KnownVersion{path, identity};
}

void RememberDocumentFile(const Editor& e, const std::string& path) {
  FileIdentity identity;
  if (IdentifyFile(path, identity)) {
    RememberDocumentFile(e, path, identity);
  } else {
    KnownVersions().erase(&e);
  }
}

bool DocumentFileChanged(const Editor& e, const std::string& path) {
  // The record speaks of the current document only (and so never of an earlier editor's).
  const auto known = KnownVersions().find(&e);
  if (known == KnownVersions().end() || known->second.path != e.state.DocumentPath) return false;
  FileIdentity now, document;
  if (!IdentifyFile(path, now)) return false;
  // The same file under another name (a link to it) counts as well.
  const bool sameFile = path == known->second.path || (IdentifyFile(known->second.path, document) &&
                                                       now.device == document.device && now.inode == document.inode);
  return sameFile && now != known->second.identity;
}

}  // namespace kaldor::files
