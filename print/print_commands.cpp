/*
 * Runs the File menu's print, preview and PDF commands. RequestFor takes the editor's lines, its
 * visible and valid block, and the footer name into a PrintRequest. TextOf turns a request into a
 * PaperText whose callbacks read each line from the line store only when asked, so the store must
 * outlive that PaperText. SaveAsPdf asks whether to save only the block, then asks for a file
 * name, then writes with progress; PrintText and PreviewText pass the request to the front end and
 * report only failures.
 */
#include "print/print_commands.h"

#include <algorithm>

#include "blocks/blocks.h"
#include "core/dos866.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "files/files_state.h"
#include "files/paths.h"
#include "print/pdf_file.h"
#include "texts/latin_texts.h"

namespace kaldor::print {

namespace {

// The file name the footer shows: the document's name, or the new-text name.
std::string FooterName(const Editor& e) {
  // An unnamed text uses the title name instead.
  if (e.state.DocumentPath.empty()) return e.state.TitleName;
  const SplitPathResult parts = SplitPath(e.state.DocumentPath);
  return ReadableFileName(JoinFileName(parts.BaseName, parts.Extension));
}

// The editor's file dialog for the PDF's name, proposing the document's name with .pdf in its
// folder. "" when cancelled.
std::string ChoosePdfName(Editor& e) {
  FileDialogRequest& dialog = files::State(e).FileDialog;
  dialog.DialogTitle = e.messages.Text(MessageId::WriteFile);
  dialog.FilterPatterns = {"*.pdf"};
  dialog.FilterNames = {std::string(UiTextFor(UiText::PdfFile, e.InterfaceLanguage)) + " (.pdf)"};
  dialog.FilterIndex = 1;
  const SplitPathResult parts = SplitPath(e.state.DocumentPath.empty() ? std::string("*.pdf") : e.state.DocumentPath);
  // A start path that cannot be split shows the access message and cancels the command.
  if (!parts.ok()) {
    e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
    return {};
  }
  dialog.DialogDrive = parts.Folder.substr(0, 2);
  dialog.DialogStartFolder = parts.Folder;
  dialog.DialogFileName = JoinFileName(parts.BaseName, ".pdf");
  dialog.InterfaceLanguage = e.InterfaceLanguage;
  {
    BlinkPause pause(e, BlinkPause::Resume::IfRunning);
    // Blinking is paused while the dialog is open.
    e.ui().ShowFileDialog(dialog);
  }
  std::string name = dialog.DialogFileName;
  if (name.empty()) return {};
  // A name typed without an extension gets the PDF one.
  if (SplitPath(name).Extension == ".") name += ".pdf";
  return JoinFolder(dialog.DialogFolder, name);
}

// The block lines are 1-based; BlockFirstLine 0 means there is no block.
bool HasBlock(const PrintRequest& r) { return r.BlockFirstLine > 0 && r.BlockLastLine >= r.BlockFirstLine; }

void Report(Editor& e, PrintOutcome outcome) {
  if (outcome == PrintOutcome::Failed) e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
}

}  // namespace

PaperText TextOf(const PrintRequest& request, bool blockOnly) {
  PaperText text;
  text.name = request.DocumentName;
  text.language = request.InterfaceLanguage;
  const LineStore* lines = request.Lines;
  // A request without a line store gives an empty text with count 0.
  if (lines == nullptr) return text;
  int first = 1, last = request.LastLine;
  int firstColumn = 0, width = 0;
  // When no block exists, blockOnly has no effect and the whole text is printed.
  if (blockOnly && HasBlock(request)) {
    first = request.BlockFirstLine;
    last = request.BlockLastLine;
    // The columns are 1-based and inclusive: columns 5 to 12 give firstColumn 4 and width 8.
    if (request.BlockFirstColumn > 0 && request.BlockLastColumn >= request.BlockFirstColumn) {
      firstColumn = request.BlockFirstColumn - 1;
      width = request.BlockLastColumn - request.BlockFirstColumn + 1;
    }
  }
  while (last >= first && lines->Length(last) == 0) --last;
  // Blank lines at the end are dropped; an all-blank range gives count 0.
  text.count = std::max(0, last - first + 1);
  if (width == 0) {
    // Index i is 0-based and maps to store line first + i.
    text.line = [lines, first](int i) { return lines->Content(first + i); };
    text.length = [lines, first](int i) { return lines->Length(first + i); };
  } else {
    text.line = [lines, first, firstColumn, width](int i) {
      const std::string& s = lines->Content(first + i);
      // A line that ends before the block's first column yields an empty piece.
      if (static_cast<int>(s.size()) <= firstColumn) return std::string();
      std::string part = s.substr(static_cast<size_t>(firstColumn), static_cast<size_t>(width));
      while (!part.empty() && part.back() == ' ') part.pop_back();
      return part;
    };
    // The cut piece loses its trailing blanks, so its length comes from building the piece rather
    // than from the store's line length.
    text.length = [line = text.line](int i) { return static_cast<int>(line(i).size()); };
  }
  return text;
}

PrintRequest RequestFor(const Editor& e) {
  PrintRequest r;
  r.Lines = &e.Lines;
  r.LastLine = e.Lines.LastLine;
  // A block is only offered when it is both shown and valid.
  if (blocks::IsBlockSetAndVisible(e) && blocks::IsBlockValid(e)) {
    r.BlockFirstLine = blocks::BlockFirstLine(e);
    r.BlockLastLine = blocks::BlockLastLine(e);
    // A horizontal block means whole lines, so both columns stay 0.
    if (!e.block.BlockHorizontal) {
      r.BlockFirstColumn = e.block.BlockStart.Column;
      r.BlockLastColumn = e.block.BlockEnd.Column;
    }
  }
  r.DocumentName = FooterName(e);
  r.InterfaceLanguage = e.InterfaceLanguage;
  return r;
}

void SaveAsPdf(Editor& e) {
  const PrintRequest request = RequestFor(e);
  bool blockOnly = false;
  // The question is only asked when there is a block. Cancel ends the command, and No saves the
  // whole text.
  if (HasBlock(request)) {
    const std::string question(UiTextFor(UiText::PdfBlockOnly, e.InterfaceLanguage));
    const MsgAnswer answer = e.ui().MessageBox(question, MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Cancel) return;
    blockOnly = answer == MsgAnswer::Yes;
  }
  const std::string path = ChoosePdfName(e);
  if (path.empty()) return;
  BlinkPause pause(e, BlinkPause::Resume::IfRunning);
  const std::string title(UiTextFor(UiText::PdfProgress, e.InterfaceLanguage));
  // Default paper (A4, portrait). The progress callback returns whatever the front end's Progress
  // returns, and false stops the writing.
  const PdfOutcome outcome = WritePdf(path, TextOf(request, blockOnly), PaperSetup{},
                                      [&e, &title](int done, int total) { return e.ui().Progress(title, done, total); });
  // Progress is always called with 1 of 1 once writing has ended, whatever the outcome.
  e.ui().Progress(title, 1, 1);
  // A stopped save shows no message.
  if (outcome == PdfOutcome::CannotWrite) Report(e, PrintOutcome::Failed);
}

void PrintText(Editor& e) {
  BlinkPause pause(e, BlinkPause::Resume::IfRunning);
  // Report shows a message only when the outcome is Failed.
  Report(e, e.ui().Print(RequestFor(e)));
}

void PreviewText(Editor& e) {
  BlinkPause pause(e, BlinkPause::Resume::IfRunning);
  PrintRequest request = RequestFor(e);
  request.Preview = true;
  Report(e, e.ui().Print(request));
}

}  // namespace kaldor::print
