/*
 * Sets up the Qt application and main window, opens the file, and returns the event loop's exit
 * status.
 */
#include "app/window_main.h"

#include <QApplication>

#include "app/main_window.h"

extern "C" __attribute__((visibility("default"))) int kaldor_window_main(int* argc, char** argv, const char* file) {
  // Made before the window, so it is destroyed after it.
  QApplication app(*argc, argv);
  QApplication::setApplicationName("kaldor");
  QApplication::setApplicationVersion(KALDOR_VERSION);
  kaldor::app::MainWindow window;
  window.Start(file);
  return app.exec();
}
