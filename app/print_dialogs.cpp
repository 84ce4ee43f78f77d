/*
 * Runs the print or preview dialog for a PrintRequest and renders the pages, reporting progress
 * through a QProgressDialog that is made on first need. PrintWithDialog sets up a high-resolution
 * printer with the default paper. For a preview, the preview's paintRequested signal calls PrintOn
 * on every repaint. Otherwise the print dialog runs once and PrintOn follows its acceptance.
 * PrintOn turns the printer's range choice into the whole text, the block only, or a page span. It
 * passes RenderPages a callback that feeds ProgressWindow::Show, whose false return asks rendering
 * to stop.
 */
#include "app/print_dialogs.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "core/object_names.h"
#include "print/pdf_file.h"
#include "print/print_commands.h"
#include "texts/latin_texts.h"

namespace kaldor::app {

// dialog_ is a QPointer, so if the parent already destroyed the dialog this deletes a null
// pointer, which does nothing.
ProgressWindow::~ProgressWindow() { delete dialog_; }

bool ProgressWindow::Show(const std::string& text, int done, int total, int language) {
  // A done of total or more hides the dialog rather than destroying it, so the next task reuses
  // it.
  if (done >= total) {
    if (dialog_) dialog_->hide();
    return true;
  }
  if (!dialog_) {
    dialog_ = new QProgressDialog(parent_);
    dialog_->setObjectName(object_names::printing::kProgress);
    dialog_->setWindowModality(Qt::WindowModal);
    // The window appears only if the task still runs after 300 ms. With auto close and auto reset
    // off, reaching the maximum neither hides nor resets it, so only Show controls that.
    dialog_->setMinimumDuration(300);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
  }
  // A new task (done 0) or a task after a hide starts with reset, which also clears an earlier
  // stop request.
  if (done == 0 || dialog_->isHidden()) {
    dialog_->reset();
    dialog_->setCancelButtonText(QString::fromUtf8(UiTextFor(UiText::ProgressStop, language).data(),
                                                   static_cast<qsizetype>(UiTextFor(UiText::ProgressStop, language).size())));
    dialog_->setWindowTitle("KALDOR");
  }
  dialog_->setLabelText(QString::fromStdString(text));
  dialog_->setMaximum(total);
  dialog_->setValue(done);
  // Lets the window paint and its stop button take clicks while the caller's loop keeps running.
  QApplication::processEvents();
  return !dialog_->wasCanceled();
}

namespace {

QString Ui(UiText id, int language) {
  const std::string_view s = UiTextFor(id, language);
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

PrintOutcome PrintOn(QPrinter& printer, const PrintRequest& request, ProgressWindow& progress) {
  const bool blockOnly = printer.printRange() == QPrinter::Selection;
  const print::PaperText text = print::TextOf(request, blockOnly);
  // Outside PageRange both ends stay 0 and go to RenderPages as they are.
  const int first = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0;
  const int last = printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0;
  const std::string title = Ui(UiText::PrintProgress, request.InterfaceLanguage).toStdString();
  const print::RenderOutcome outcome = print::RenderPages(
      printer, text,
      [&](int done, int total) { return progress.Show(title, done, total, request.InterfaceLanguage); }, first, last);
  // Closes the progress window whatever the outcome, since done equals total here.
  progress.Show(title, 1, 1, request.InterfaceLanguage);
  switch (outcome) {
    case print::RenderOutcome::Done: return PrintOutcome::Printed;
    case print::RenderOutcome::Stopped: return PrintOutcome::Stopped;
    case print::RenderOutcome::Failed: break;
  }
  return PrintOutcome::Failed;
}

}  // namespace

PrintOutcome PrintWithDialog(QWidget* parent, const PrintRequest& request, ProgressWindow& progress) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(request.DocumentName));
  // A4 portrait unless the user picks other paper in the dialog.
  const print::PaperSetup paper;
  print::PreparePaper(printer, &paper);
  const bool hasBlock = request.BlockFirstLine > 0 && request.BlockLastLine >= request.BlockFirstLine;
  if (request.Preview) {
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(object_names::printing::kPreview);
    PrintOutcome outcome = PrintOutcome::Cancelled;
    // The preview may repaint many times, and each repaint renders again, so outcome keeps the
    // result of the latest one.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
      outcome = PrintOn(*target, request, progress);
    });
    const bool printed = preview.exec() == QDialog::Accepted;
    // Closing the preview without printing gives Cancelled, even though pages were rendered for
    // display.
    return printed ? outcome : PrintOutcome::Cancelled;
  }
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(object_names::printing::kPrintDialog);
  QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
  options |= QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile;
  if (hasBlock) options |= QAbstractPrintDialog::PrintSelection;
  dialog.setOptions(options);
  // Preselects the block as the range whenever a block exists.
  if (hasBlock) printer.setPrintRange(QPrinter::Selection);
  if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
  return PrintOn(printer, request, progress);
}

}  // namespace kaldor::app
