// The Qt side of printing: the system's print dialog and the print preview around the page
// renderer, and the progress window of long tasks with its stop button.
#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <string>

#include "print/print_request.h"

class QWidget;

namespace kaldor::app {

// A modal progress window shown while a long task runs; its button asks the task to stop.
class ProgressWindow {
 public:
  explicit ProgressWindow(QWidget* parent) : parent_(parent) {}
  ~ProgressWindow();
  // done of total; done >= total closes the window. False once the user asked to stop.
  bool Show(const std::string& text, int done, int total, int language);

 private:
  QWidget* parent_;
  QPointer<QProgressDialog> dialog_;
};

// Shows the print dialog (or the preview) for the request and prints what the user chose,
// telling progress to the window.
PrintOutcome PrintWithDialog(QWidget* parent, const PrintRequest& request, ProgressWindow& progress);

}  // namespace kaldor::app
