// Writing the text as a PDF file, and what printing and PDF writing need around the page
// renderer: the paper's size and margins, and a GUI application object for the fonts.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "print/page_renderer.h"

class QPagedPaintDevice;

namespace kaldor::print {

struct PaperSetup {
  std::string pageSize = "A4";  // A3, A4, A5, B5, Letter, Legal (any case)
  bool landscape = false;
};

// True when name is a paper size PaperSetup knows.
bool IsKnownPageSize(const std::string& name);

// Sets the editor's margins (and, when setup is given, its paper) on a printer or PDF writer.
void PreparePaper(QPagedPaintDevice& device, const PaperSetup* setup);

enum class PdfOutcome { Written, Stopped, CannotWrite };

// Writes the text as a PDF file at path: through a temporary file beside it that replaces the
// file only when complete, so a failure or a stop leaves no partial file and an older file of
// that name as it was. CannotWrite: the folder or the file could not be written.
PdfOutcome WritePdf(const std::string& path, const PaperText& text, const PaperSetup& setup,
                    const PageProgress& progress);

// Reads a text file as the code-page detector decides (Dos866 when it cannot tell; UTF-8,
// Win1251 and KOI8-R recoded to Dos866, tabs to spaces) and writes it as a PDF file. Returns
// the exit code: 0, 1 when the file cannot be read or the PDF not written (told to err).
int ConvertFileToPdf(const std::string& input, const std::string& output, const PaperSetup& setup,
                     std::ostream& err);

// A text file's bytes as Dos866 lines, read as the code-page detector decides.
std::vector<std::string> DecodeTextFile(std::string bytes);

// Makes sure the program has a GUI application object, which fonts and the PDF writer need:
// a program without a window (a key script, --pdf) gets one on the offscreen platform, which
// needs no display. False when another kind of application object is already there.
bool EnsureGuiApplication();

}  // namespace kaldor::print
