// Replacing an old text by a new one, line by line and always forward, with or without a
// question before each change; both texts may hold the line-boundary marker "[:]". The
// replacement runs against a host that reads and stores lines and answers the questions, so the
// same code serves the editor and the tests. Texts are Dos866.
#pragma once

#include <string>
#include <string_view>

#include "textops/search.h"

namespace kaldor {
class Editor;
}

namespace kaldor::textops {

enum class ReplaceAnswer { Yes, No, Cancel };

// What a question is about: the occurrence at line, col, `length` characters long (0 for a
// marker text with an empty old head and tail).
struct ReplaceOccurrence {
  int line = 0;
  int col = 0;
  int length = 0;
};

class ReplaceHost {
 public:
  virtual ~ReplaceHost() = default;
  // The content of line n (no trailing blanks), 1 <= n <= maxLines.
  virtual std::string_view Content(int n) = 0;
  // Stores a changed line; the text may end in blanks, which the store drops.
  virtual void Store(int n, std::string text) = 0;
  // Asked before each change when the replacement asks; the changes accepted so far are
  // already stored.
  virtual ReplaceAnswer Ask(const ReplaceOccurrence& occurrence) = 0;
};

struct ReplaceRequest {
  std::string_view oldText;  // not empty
  std::string_view newText;  // not empty
  int firstLine = 1;         // the cursor line when asking, line 1 otherwise
  int lastLine = 0;          // the text's last line when the replacement starts
  int maxLines = 0;
  bool ask = false;
};

enum class ReplaceEnd {
  Done,            // every line examined
  Cancelled,       // the user cancelled a question
  LineTooLong,     // a change would have made a line longer than its slot; nothing of it stored
  MarkerMismatch,  // exactly one of the texts holds the marker; nothing examined
};

struct ReplaceResult {
  int count = 0;  // changes stored
  ReplaceEnd end = ReplaceEnd::Done;
};

// Exactly one of the two texts holds the line-boundary marker.
bool MarkersMismatch(std::string_view oldText, std::string_view newText);

// Every occurrence of the finder's text in `line`, left to right and without overlaps, replaced
// by `to`, built in one pass; `count` is how many were replaced.
struct LineRewrite {
  std::string text;
  int count = 0;
};
LineRewrite ReplaceEveryOccurrence(std::string_view line, const LineFinder& finder, std::string_view to);

// The two lines after a marker replacement of line i: line i without the old head, followed
// by the new head; and the new tail followed by line i + 1 after the old tail.
struct MarkerRewrite {
  std::string line;
  std::string next;
};
MarkerRewrite RewriteAtMarker(const MarkerParts& oldParts, const MarkerParts& newParts,
                              std::string_view line, std::string_view next);

// Runs the whole replacement.
ReplaceResult RunReplace(const ReplaceRequest& request, ReplaceHost& host);

// The commands: ask for the old and the new text, then replace from the cursor line asking
// before each change (the occurrence highlighted, the cursor on it), or over the whole text
// without asking; report how many changes were made, or "not found".
void ReplaceWithQuery(Editor& e);
void ReplaceWithoutQuery(Editor& e);

}  // namespace kaldor::textops
