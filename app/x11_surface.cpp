#include "app/x11_surface.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstring>

#if KALDOR_HAVE_XCB
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>  // xcb_poll_for_reply
#endif

namespace kaldor::app {

#if KALDOR_HAVE_XCB

namespace {

xcb_connection_t* ApplicationConnection() {
  auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

// True when pixels of this depth and visual are 32-bit words 0x00RRGGBB in this machine's
// byte order: the layout of QImage::Format_RGB32.
bool DrawableLayout(xcb_connection_t* c, uint8_t depth, xcb_visualid_t visual) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
  if (setup->image_byte_order != (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
    return false;
  bool formatFits = false;
  const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
  for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i) {
    if (formats[i].depth == depth) formatFits = formats[i].bits_per_pixel == 32 && formats[i].scanline_pad == 32;
  }
  if (!formatFits || depth != 24) return false;
  for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s)) {
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
      if (d.data->depth != depth) continue;
      for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
        if (v.data->visual_id != visual) continue;
        return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
               v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
      }
    }
  }
  return false;
}

}  // namespace

bool X11Surface::Available() {
  xcb_connection_t* c = ApplicationConnection();
  if (c == nullptr) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  return screen != nullptr && DrawableLayout(c, screen->root_depth, screen->root_visual);
}

std::unique_ptr<X11Surface> X11Surface::ForWidget(QWidget& widget) {
  xcb_connection_t* c = ApplicationConnection();
  if (c == nullptr) return nullptr;
  const auto window = static_cast<xcb_window_t>(widget.winId());
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  const bool fits = geometry != nullptr && attributes != nullptr &&
                    DrawableLayout(c, geometry->depth, attributes->visual);
  const uint8_t depth = geometry != nullptr ? geometry->depth : 0;
  free(geometry);
  free(attributes);
  if (!fits) return nullptr;
  std::unique_ptr<X11Surface> surface(new X11Surface());
  surface->connection_ = c;
  surface->window_ = window;
  surface->depth_ = depth;
  surface->gc_ = xcb_generate_id(c);
  // Graphics exposures on: a move from a covered part of the window is reported, so that the
  // part is sent from the frame instead of left as it was.
  const uint32_t values[] = {1};
  xcb_create_gc(c, surface->gc_, window, XCB_GC_GRAPHICS_EXPOSURES, values);
  // The request length is counted in 4-byte units; the header of a PutImage takes 24 bytes.
  surface->maxRequestBytes_ = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4 - 64;
  // Shared memory spares the copy of every pixel through the socket (a local server only:
  // a remote one refuses the attach, and the pixels go through the socket).
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  surface->shared_ = shm != nullptr && shm->present;
  qGuiApp->installNativeEventFilter(surface.get());
  return surface;
}

X11Surface::~X11Surface() {
  if (qGuiApp != nullptr) qGuiApp->removeNativeEventFilter(this);
  ReleaseSegment();
  if (connection_ != nullptr && gc_ != 0) xcb_free_gc(connection_, gc_);
}

QPainter& X11Surface::Painter() {
  if (!painter_.isActive()) painter_.begin(&frame_);
  return painter_;
}

void X11Surface::ReleaseSegment() {
  if (painter_.isActive()) painter_.end();
  if (segment_ == 0) return;
  WaitForReads();
  frame_ = QImage();
  // The server has its own mapping and finishes the puts queued before the detach.
  xcb_shm_detach(connection_, segment_);
  shmdt(sharedPixels_);
  segment_ = 0;
  sharedPixels_ = nullptr;
}

void X11Surface::Resize(const QSize& size) {
  if (frame_.size() == size) return;
  ReleaseSegment();
  frame_ = QImage();
  if (size.isEmpty()) return;
  const size_t bytes = static_cast<size_t>(size.width()) * 4 * static_cast<size_t>(size.height());
  if (shared_) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* pixels = id == -1 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
    if (pixels != reinterpret_cast<void*>(-1)) {
      const uint32_t segment = xcb_generate_id(connection_);
      xcb_generic_error_t* error = xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, id, 0));
      // Marked for removal now: the system frees it once both sides have detached.
      shmctl(id, IPC_RMID, nullptr);
      if (error == nullptr) {
        segment_ = segment;
        sharedPixels_ = pixels;
        frame_ = QImage(static_cast<uchar*>(pixels), size.width(), size.height(), size.width() * 4,
                        QImage::Format_RGB32);
        return;
      }
      free(error);
      shmdt(pixels);
    } else if (id != -1) {
      shmctl(id, IPC_RMID, nullptr);
    }
    shared_ = false;  // the pixels go through the socket from now on
  }
  frame_ = QImage(size, QImage::Format_RGB32);
}

void X11Surface::MoveRows(int top, int height, int dy) {
  const int from = std::max(0, std::max(top, -dy));
  const int to = std::min(std::min(top + height, frame_.height()), frame_.height() - dy);
  if (to <= from || dy == 0) return;
  xcb_copy_area(connection_, window_, window_, gc_, 0, static_cast<int16_t>(from), 0,
                static_cast<int16_t>(from + dy), static_cast<uint16_t>(frame_.width()),
                static_cast<uint16_t>(to - from));
}

void X11Surface::Put(const QRegion& region) {
  for (const QRect& part : region) {
    const QRect r = part & frame_.rect();
    if (r.isEmpty()) continue;
    if (segment_ != 0) {
      xcb_shm_put_image(connection_, window_, gc_, static_cast<uint16_t>(frame_.width()),
                        static_cast<uint16_t>(frame_.height()), static_cast<uint16_t>(r.x()),
                        static_cast<uint16_t>(r.y()), static_cast<uint16_t>(r.width()),
                        static_cast<uint16_t>(r.height()), static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                        depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
      continue;
    }
    const size_t rowBytes = static_cast<size_t>(r.width()) * 4;
    const int rowsPerRequest = static_cast<int>(std::max<size_t>(1, maxRequestBytes_ / rowBytes));
    for (int y = r.top(); y <= r.bottom(); y += rowsPerRequest) {
      const int rows = std::min(rowsPerRequest, r.bottom() + 1 - y);
      const unsigned char* data = frame_.constScanLine(y);
      if (r.width() != frame_.width()) {
        // A narrower part: its rows gathered into one run of pixels.
        buffer_.resize(rowBytes * static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i)
          std::memcpy(buffer_.data() + rowBytes * static_cast<size_t>(i), frame_.constScanLine(y + i) + r.x() * 4,
                      rowBytes);
        data = buffer_.data();
      }
      xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(r.width()),
                    static_cast<uint16_t>(rows), static_cast<int16_t>(r.x()), static_cast<int16_t>(y), 0, depth_,
                    static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)), data);
    }
  }
}

void X11Surface::Flush() {
  // A request behind the shared puts: once its reply is in, the server has read their pixels.
  if (segment_ != 0 && !fencePending_) {
    fence_ = xcb_get_input_focus(connection_).sequence;
    fencePending_ = true;
  }
  xcb_flush(connection_);
}

void X11Surface::WaitForReads() {
  if (!fencePending_) return;
  fencePending_ = false;
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  // Mostly the reply is long in (the previous key's puts); only a busy server makes this wait.
  if (xcb_poll_for_reply(connection_, fence_, &reply, &error) == 0)
    reply = xcb_get_input_focus_reply(connection_, xcb_get_input_focus_cookie_t{fence_}, &error);
  free(reply);
  free(error);
}

bool X11Surface::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const uint8_t type = event->response_type & 0x7F;
  if (type == XCB_NO_EXPOSURE) return reinterpret_cast<const xcb_no_exposure_event_t*>(event)->drawable == window_;
  if (type != XCB_GRAPHICS_EXPOSURE) return false;
  const auto* exposure = reinterpret_cast<const xcb_graphics_exposure_event_t*>(event);
  if (exposure->drawable != window_) return false;
  if (exposure->count == 0 && exposedHandler_) exposedHandler_();
  return true;
}

#else  // no X11: the text area always paints through Qt
QPainter& X11Surface::Painter() { return painter_; }
void X11Surface::ReleaseSegment() {}

bool X11Surface::Available() { return false; }
std::unique_ptr<X11Surface> X11Surface::ForWidget(QWidget&) { return nullptr; }
X11Surface::~X11Surface() = default;
void X11Surface::Resize(const QSize&) {}
void X11Surface::MoveRows(int, int, int) {}
void X11Surface::Put(const QRegion&) {}
void X11Surface::Flush() {}
void X11Surface::WaitForReads() {}
bool X11Surface::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }

#endif

}  // namespace kaldor::app
