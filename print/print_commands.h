// The print and PDF commands of the File menu.
#pragma once

#include "print/print_request.h"
#include "print/page_renderer.h"

namespace kaldor {

class Editor;

namespace print {

// What a print request puts on paper: the whole text (without the blank lines after it), or
// the request's block alone (whole lines, or the block's columns of them).
PaperText TextOf(const PrintRequest& request, bool blockOnly);

// The request for the editor's text: its lines, the shown block, the document's name.
PrintRequest RequestFor(const Editor& e);

// "Сохранить в PDF...": asks whether a shown block alone is wanted, then the file name (the
// editor's file dialog, .pdf), and writes the PDF; a file that cannot be written gives the
// access message and leaves nothing behind.
void SaveAsPdf(Editor& e);
// "Печать...": the system's print dialog, which offers a shown block as the selection.
void PrintText(Editor& e);
// "Предварительный просмотр...": the pages as they will print, with printing from there.
void PreviewText(Editor& e);

}  // namespace print
}  // namespace kaldor
