// The smallest Qt Widgets window: a main window with a menu bar, an empty central widget and a
// status bar. The editor's window with no text is compared with it for memory (idle_window.sh).
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("minimal");
  window.menuBar()->addMenu("File");
  window.setCentralWidget(new QWidget);
  window.statusBar()->showMessage("ready");
  window.resize(800, 548);
  window.show();
  return app.exec();
}
