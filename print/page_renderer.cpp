#include "print/page_renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/box_drawing.h"
#include "core/dos866.h"

namespace kaldor::print {

namespace {

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
constexpr double kFooterLetter = 8.0;

// The code point a Dos866 byte is printed as: 127 as the house sign (as on screen), NUL as a
// blank.
char32_t PrintedCodePoint(unsigned char ch) {
  if (ch == 0x7F) return U'\u2302';
  const char32_t cp = DosToCodePoint(ch);
  return cp == 0 ? U' ' : cp;
}

// A paint device that keeps the rectangles the box drawing fills, so that a page can put
// together the fills of all its cells and paint each colour once, as one shape. Fills in the
// paper's colour cut out of what was filled before (the gap of a double line).
class CellFills : public QPaintDevice {
 public:
  CellFills() : engine_(this) {}
  QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }

  // Draws cp into cell and adds its fills to the page's shapes, one per colour.
  void Add(const QRect& cell, char32_t cp, std::map<QRgb, QRegion>& shapes) {
    ops_.clear();
    {
      QPainter painter(this);
      app::DrawBoxCharacter(painter, cell, cp, kInk, kPaper);
    }
    QRegion solid;
    std::map<QRgb, QRegion> shades;
    for (const Op& op : ops_) {
      if (op.color == kPaper) {
        solid -= op.rect;
      } else if (op.color.alpha() == 255) {
        solid += op.rect;
      } else {
        // A shade over white paper becomes the opaque grey it looks like: printers and viewers
        // need no transparency for it.
        const double a = op.color.alphaF();
        auto mix = [a](int ink) { return static_cast<int>(std::lround(255 + (ink - 255) * a)); };
        shades[qRgb(mix(op.color.red()), mix(op.color.green()), mix(op.color.blue()))] += op.rect;
      }
    }
    if (!solid.isEmpty()) shapes[kInk.rgb()] += solid;
    for (auto& [color, region] : shades) shapes[color] += region;
  }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: case PdmHeight: return 1 << 20;
      case PdmWidthMM: case PdmHeightMM: return 1 << 16;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 1200;
      case PdmDepth: return 32;
      case PdmNumColors: return 1 << 24;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  struct Op {
    QRect rect;
    QColor color;
  };
  class Engine : public QPaintEngine {
   public:
    explicit Engine(CellFills* owner) : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
      if (state.state() & DirtyBrush) brush_ = state.brush().color();
    }
    void drawRects(const QRect* rects, int count) override {
      for (int i = 0; i < count; ++i) owner_->ops_.push_back({rects[i], brush_});
    }
    void drawRects(const QRectF* rects, int count) override {
      for (int i = 0; i < count; ++i) owner_->ops_.push_back({rects[i].toAlignedRect(), brush_});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return User; }

   private:
    CellFills* owner_;
    QColor brush_;
  };
  Engine engine_;
  std::vector<Op> ops_;
};

// Fills each colour's shape as one path: neighbouring cells' fills become one area, so a
// viewer that smooths edges leaves no seam between them.
void FillShapes(QPainter& painter, const std::map<QRgb, QRegion>& shapes) {
  for (const auto& [color, region] : shapes) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRect& r : region) path.addRect(r);
    painter.fillPath(path, QColor::fromRgb(color));
  }
}

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

struct Metrics {
  double dpi = 72;
  QFont font;
  double cellWidth = 0;  // device units
  int cellHeight = 0;
  double ascent = 0;
  QFont footerFont;
  double footerHeight = 0;
};

QFont TextFont(double points) {
  QFont font("DejaVu Sans Mono");
  font.setStyleHint(QFont::Monospace);
  font.setPointSizeF(points);
  font.setKerning(false);
  return font;
}

LetterShape ShapeOf(QPaintDevice& device) {
  const QFontMetricsF metrics(TextFont(kLargestLetter), &device);
  const double perPoint = device.logicalDpiY() / 72.0 * kLargestLetter;
  LetterShape shape;
  shape.advance = metrics.horizontalAdvance(QChar(u'M')) / perPoint;
  shape.lineHeight = std::max(metrics.height(), metrics.lineSpacing()) / perPoint;
  return shape;
}

double FooterHeight(QPaintDevice& device) {
  return QFontMetricsF(TextFont(kFooterLetter), &device).height() * 2;
}

}  // namespace

std::string PageNumberText(int page, int pages, int language) {
  const std::string n = std::to_string(page), m = std::to_string(pages);
  return language == 1 ? "str. " + n + " iz " + m : "стр. " + n + " из " + m;
}

PageLayout LayoutFor(QPagedPaintDevice& device, const PaperText& text) {
  int longest = 0;
  for (int i = 0; i < text.count; ++i) longest = std::max(longest, text.length(i));
  const double toPoints = 72.0 / device.logicalDpiX();
  const double width = device.width() * toPoints;
  const double height = (device.height() - FooterHeight(device)) * 72.0 / device.logicalDpiY();
  return ChooseLayout(width, height, longest, ShapeOf(device));
}

RenderOutcome RenderPages(QPagedPaintDevice& device, const PaperText& text, const PageProgress& progress,
                          int firstPage, int lastPage) {
  const PageLayout layout = LayoutFor(device, text);
  PageWalker walker(text.count, text.length, layout);
  const int pages = walker.PageCount();
  if (firstPage < 1) firstPage = 1;
  if (lastPage < 1 || lastPage > pages) lastPage = pages;
  if (firstPage > lastPage) return RenderOutcome::Done;

  QPainter painter;
  if (!painter.begin(&device)) return RenderOutcome::Failed;
  // A PDF keeps shapes exact; a preview drawn on screen at a small scale needs the smoothing to
  // show lines thinner than a pixel.
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  const double dpi = device.logicalDpiY();
  const QFont font = TextFont(layout.letterSize);
  const QFontMetricsF metrics(font, &device);
  const double cellWidth = metrics.horizontalAdvance(QChar(u'M'));
  const double cellHeight = layout.letterSize * ShapeOf(device).lineHeight * dpi / 72.0;
  const double ascent = metrics.ascent() + (cellHeight - metrics.height()) / 2;
  const QFont footerFont = TextFont(kFooterLetter);
  const QFontMetricsF footerMetrics(footerFont, &device);
  auto column = [&](int i) { return static_cast<int>(std::lround(i * cellWidth)); };
  auto rowTop = [&](int r) { return static_cast<int>(std::lround(r * cellHeight)); };
  CellFills fills;
  const QColor hidden(0, 0, 0, 0);

  for (int page = 1; page <= lastPage; ++page) {
    const std::vector<PageRow> rows = walker.NextPage();
    if (page < firstPage) continue;
    if (page > firstPage && !device.newPage()) {
      painter.end();
      return RenderOutcome::Failed;
    }
    std::map<QRgb, QRegion> shapes;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      const PageRow& row = rows[static_cast<size_t>(r)];
      const std::string line = text.line(row.line);
      const size_t from = static_cast<size_t>(row.piece) * static_cast<size_t>(layout.columns);
      const std::string piece = from < line.size() ? line.substr(from, static_cast<size_t>(layout.columns)) : "";
      const double baseline = rowTop(r) + ascent;
      // Runs of ordinary characters are drawn as text; runs of box and shade characters as
      // text nobody sees (it is what selection, search and text extraction find), with their
      // strokes drawn over it.
      int start = 0;
      while (start < static_cast<int>(piece.size())) {
        const bool drawn = app::IsDrawnCharacter(PrintedCodePoint(static_cast<unsigned char>(piece[start])));
        int end = start;
        QString run;
        while (end < static_cast<int>(piece.size())) {
          const char32_t cp = PrintedCodePoint(static_cast<unsigned char>(piece[static_cast<size_t>(end)]));
          if (app::IsDrawnCharacter(cp) != drawn) break;
          if (drawn) fills.Add(QRect(column(end), rowTop(r), column(end + 1) - column(end), rowTop(r + 1) - rowTop(r)), cp, shapes);
          run += QString::fromUcs4(&cp, 1);
          ++end;
        }
        painter.setFont(font);
        painter.setPen(drawn ? hidden : kInk);
        painter.drawText(QPointF(column(start), baseline), run);
        start = end;
      }
      if (row.piece > 0) {
        // The continuation sign in the left margin: a hooked arrow pointing at the row.
        const double w = cellWidth, top = rowTop(r), h = rowTop(r + 1) - top;
        QPainterPath sign;
        sign.moveTo(-1.6 * w, top + 0.15 * h);
        sign.lineTo(-1.6 * w, top + 0.55 * h);
        sign.lineTo(-0.45 * w, top + 0.55 * h);
        QPainterPath head;
        head.moveTo(-0.2 * w, top + 0.55 * h);
        head.lineTo(-0.6 * w, top + 0.3 * h);
        head.lineTo(-0.6 * w, top + 0.8 * h);
        head.closeSubpath();
        painter.setPen(QPen(QColor(96, 96, 96), std::max(1.0, 0.08 * w)));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(sign);
        painter.fillPath(head, QColor(96, 96, 96));
      }
    }
    FillShapes(painter, shapes);

    // The footer: the file name on the left, the page number on the right.
    painter.setFont(footerFont);
    painter.setPen(kInk);
    const double footerBaseline = device.height() - footerMetrics.descent();
    const QString number = Utf8(PageNumberText(page, pages, text.language));
    const double numberWidth = footerMetrics.horizontalAdvance(number);
    const QString name = footerMetrics.elidedText(Utf8(text.name), Qt::ElideMiddle, device.width() - numberWidth - 4 * cellWidth);
    painter.drawText(QPointF(0, footerBaseline), name);
    painter.drawText(QPointF(device.width() - numberWidth, footerBaseline), number);

    if (progress && !progress(page - firstPage + 1, lastPage - firstPage + 1)) {
      painter.end();
      return RenderOutcome::Stopped;
    }
  }
  return painter.end() ? RenderOutcome::Done : RenderOutcome::Failed;
}

}  // namespace kaldor::print
