// The text area's pixels put straight on its own X window. Qt's raster path keeps a second
// copy of the window in the X server and moves rows twice (inside that copy, then to the
// window); this surface moves rows once, on the window, as a terminal does, and sends only the
// rows drawn anew, from a frame the server reads straight from shared memory where it can
// (the frame is drawn on again only once the server has read it). Only on an X server whose
// windows take 32-bit RGB pixels in this machine's byte order; anywhere else the text area
// paints through Qt.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <qwindowdefs.h>  // WId
#include <functional>
#include <memory>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace kaldor::app {

class X11Surface : public QAbstractNativeEventFilter {
 public:
  // True when the application runs on an X server whose default visual this surface can
  // draw (24-bit TrueColor, 32 bits per pixel, this machine's byte order).
  static bool Available();
  // The surface of the widget's native window (created here if it has none yet), or null
  // when the window is not of the kind Available() checks.
  static std::unique_ptr<X11Surface> ForWidget(QWidget& widget);
  ~X11Surface() override;
  X11Surface(const X11Surface&) = delete;
  X11Surface& operator=(const X11Surface&) = delete;

  // The X window drawn on.
  WId Window() const { return window_; }
  // A painter kept open on the frame, the picture drawn before it is sent (in window pixels;
  // only the parts just drawn mean anything). Beginning a painter costs more than the few rows
  // a key draws; callers save and restore its state.
  QPainter& Painter();
  // Fits the frame to the window's size (a new shared segment when the size changes).
  void Resize(const QSize& size);
  // Moves the pixel rows [top, top + height) by dy on the window. Where the server could not
  // copy (a part of the window covered by another) the window is reported exposed.
  void MoveRows(int top, int height, int dy);
  // Sends the region's pixels from the frame to the window.
  void Put(const QRegion& region);
  // Hands the queued requests to the server.
  void Flush();
  // Waits until the server has read the pixels of the shared frame it was last given, so that
  // the frame can be drawn on again (a move queued after a put must not carry new pixels).
  void WaitForReads();
  // Called when the server reports that a move could not copy a part of the window: the
  // whole window is to be sent again (the part named is where that move put it, and moves
  // sent since may have carried it on).
  void SetExposedHandler(std::function<void()> handler) { exposedHandler_ = std::move(handler); }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  X11Surface() = default;
  void ReleaseSegment();
  xcb_connection_t* connection_ = nullptr;  // the application's (not owned)
  uint32_t window_ = 0;
  uint32_t gc_ = 0;
  uint8_t depth_ = 24;
  size_t maxRequestBytes_ = 0;
  // The frame lives in a shared memory segment the server reads from, when it can.
  bool shared_ = false;
  uint32_t segment_ = 0;
  void* sharedPixels_ = nullptr;
  unsigned int fence_ = 0;  // the sequence number of the request after the last shared puts
  bool fencePending_ = false;
  QImage frame_;
  QPainter painter_;
  std::vector<unsigned char> buffer_;  // rows narrower than the frame, gathered for sending
  std::function<void()> exposedHandler_;
};

}  // namespace kaldor::app
