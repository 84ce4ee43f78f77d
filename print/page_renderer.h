// Draws the text on paper (a printer or a PDF writer): real text in a fixed-pitch font, box
// lines and shades as fills of their cells that join without a gap, a footer with the name and
// the page number on every page.
#pragma once

#include <functional>
#include <string>

#include "print/page_layout.h"

class QPagedPaintDevice;

namespace kaldor::print {

// The text to put on paper: count lines of Dos866, each read when its page is drawn.
struct PaperText {
  int count = 0;
  std::function<std::string(int)> line;  // line i (0-based), without trailing blanks
  std::function<int(int)> length;        // its length (without reading it whole)
  std::string name;                      // UTF-8: the footer's file name
  int language = 0;                      // the footer's language: 0 Cyrillic, 1 Latin
};

// Told after each page is drawn: pages done of the pages to draw. False stops the drawing.
using PageProgress = std::function<bool(int done, int total)>;

enum class RenderOutcome { Done, Stopped, Failed };

// The layout of text on the device's printable area (its margins already set).
PageLayout LayoutFor(QPagedPaintDevice& device, const PaperText& text);

// Draws pages firstPage..lastPage (1-based; 0 means from the first, to the last) onto the
// device, one page at a time: only the lines of the page being drawn are read.
RenderOutcome RenderPages(QPagedPaintDevice& device, const PaperText& text, const PageProgress& progress,
                          int firstPage = 0, int lastPage = 0);

// The footer's page text: "стр. 3 из 12" (Latin interface: "str. 3 iz 12").
std::string PageNumberText(int page, int pages, int language);

}  // namespace kaldor::print
