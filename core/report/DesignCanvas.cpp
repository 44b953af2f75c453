/*
 * Draws a report layout at screen scale and turns mouse and key input into edits of that layout.
 * Geometry is worked out from the layout's millimetres on each call, from bandTop through bandRect
 * to objectRect, and painting, hit tests and drags share it. A mouse press fills drag_, moves
 * apply the offset from it, and the release settles the object's band and emits edited. The
 * selection is a pair of indices, so code that takes objects out of a band has to set it anew.
 * Geometry methods other than sizeHint and pixelsPerMm need a layout; the event handlers check for
 * one first.
 */
#include "core/report/DesignCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/report/ObjectPainter.h"

namespace sd::report {
namespace {

constexpr double kPad = 24;  // pixels around the page
constexpr double kStrip = 18;  // pixels of a band's title strip
constexpr double kHandle = 7;  // pixels of a resize handle
constexpr double kSnap = 0.5;  // mm
constexpr double kMinSize = 1;  // mm

// Rounds to the nearest step: 3.3 mm is 6.6 steps, rounded to 7, which gives 3.5 mm.
double snap(double mm) { return qRound(mm / kSnap) * kSnap; }

// Stands in for a barcode whose text is only known with data. Each numeric sample has its type's
// length and a matching check digit: for 96385074, 3 × (9+3+5+7) + (6+8+0) = 86, so the last digit
// is 4.
QString sampleBarcode(BarcodeType type) {
  switch (type) {
    case BarcodeType::Auto:
    case BarcodeType::Ean13:
      return QStringLiteral("6901234567892");
    case BarcodeType::Ean8:
      return QStringLiteral("96385074");
    case BarcodeType::UpcA:
      return QStringLiteral("036000291452");
    case BarcodeType::Itf14:
      return QStringLiteral("15400141288763");
    default:
      return QStringLiteral("CODE128");
  }
}

}  // namespace

DesignCanvas::DesignCanvas(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends move events only while a button is held, and updateCursor would not
  // run on hover.
  setMouseTracking(true);
  setAutoFillBackground(false);
}

// Keeps the pointer, so edits go straight into the caller's layout, which has to stay alive while
// it is set here. Null leaves an empty canvas that ignores input. The selection is cleared
// directly because its indices belong to the former layout, and the signal is sent even if nothing
// was selected.
void DesignCanvas::setReportLayout(ReportLayout* layout) {
  layout_ = layout;
  selection_ = {};
  refresh();
  emit selectionChanged();
}

void DesignCanvas::setZoom(double zoom) {
  zoom_ = qBound(0.25, zoom, 4.0);
  refresh();
}

void DesignCanvas::setSelection(const DesignSelection& selection) {
  // Stops a signal loop when a listener answers by setting the same selection again. The indices
  // are not checked, so callers pass only ones that exist in the layout.
  if (selection_ == selection) return;
  selection_ = selection;
  update();
  emit selectionChanged();
}

// At 96 dpi and zoom 1 this is about 3.78 pixels.
double DesignCanvas::pixelsPerMm() const { return logicalDpiX() / 25.4 * zoom_; }

QPointF DesignCanvas::pageOrigin() const { return QPointF(kPad, kPad); }

// Adds up the bands above, each with its strip, which is in pixels and does not zoom. With 4
// pixels per mm, a 10 mm margin and a first band of 20 mm, band 0 starts at 24 + 40 + 18 = 82 and
// band 1 at 82 + 80 + 18 = 180. The band count itself is also accepted; pageRect uses it to find
// the end of the last band.
double DesignCanvas::bandTop(int band) const {
  const double ppm = pixelsPerMm();
  double y = pageOrigin().y() + layout_->page.margins.top() * ppm;
  for (int i = 0; i < band; ++i) y += layout_->bands[i].height * ppm + kStrip;
  return y + kStrip;
}

QRectF DesignCanvas::pageRect() const {
  const double ppm = pixelsPerMm();
  const QSizeF paper = layout_->page.paperSize();
  // bandTop of the count includes the strip of a band that does not exist, so one strip is taken
  // off again. The strips take room on screen, so bands that fit the paper can still make the
  // drawn page taller than it.
  const double used = bandTop(static_cast<int>(layout_->bands.size())) - kStrip - pageOrigin().y() +
                      layout_->page.margins.bottom() * ppm;
  // Objects beyond the paper's width print on further sheets; the page widens
  // to show them.
  double right = 0;
  for (const Band& band : layout_->bands) {
    for (const ReportObject& o : band.objects) right = qMax(right, o.rect.right());
  }
  // Object positions count from the left margin, hence both margins are added: margins of 10 mm
  // and a right edge at 250 mm need 270 mm.
  const double across = (layout_->page.margins.left() + right + layout_->page.margins.right()) * ppm;
  return QRectF(pageOrigin(), QSizeF(qMax(paper.width() * ppm, across), qMax(paper.height() * ppm, used)));
}

// The width is that of the paper's content area, not of a widened page, so objects may lie to the
// right of it.
QRectF DesignCanvas::bandRect(int band) const {
  const double ppm = pixelsPerMm();
  const QRectF content = layout_->page.contentRect();
  return QRectF(pageOrigin().x() + content.left() * ppm, bandTop(band), content.width() * ppm,
                layout_->bands[band].height * ppm);
}

QRectF DesignCanvas::objectRect(int band, int object) const {
  const double ppm = pixelsPerMm();
  const QRectF b = bandRect(band);
  const QRectF& r = layout_->bands[band].objects[object].rect;
  return QRectF(b.left() + r.x() * ppm, b.top() + r.y() * ppm, r.width() * ppm, r.height() * ppm);
}

QSize DesignCanvas::sizeHint() const {
  if (!layout_) return QSize(400, 300);
  const QRectF page = pageRect();
  // The page's right and bottom already include the padding before it, so only the far side is
  // added.
  return QSize(qCeil(page.right() + kPad), qCeil(page.bottom() + kPad));
}

void DesignCanvas::refresh() {
  setMinimumSize(sizeHint());
  // Only grows the widget; after zooming out, the lower minimum merely allows it to become
  // smaller.
  resize(qMax(width(), sizeHint().width()), qMax(height(), sizeHint().height()));
  updateGeometry();
  update();
}

QString DesignCanvas::designText(const ReportObject& o) const {
  switch (o.kind) {
    case ObjectKind::Text:
      // An empty text would leave nothing to see, so its name is shown instead.
      if (o.text.isEmpty() && !o.name.isEmpty()) return QLatin1Char('[') + o.name + QLatin1Char(']');
      return o.text;
    case ObjectKind::Field:
      if (o.aggregate == Aggregate::None) return QLatin1Char('[') + o.field + QLatin1Char(']');
      // The two-argument form of arg replaces both markers in one pass, so a percent sign in the
      // key cannot be taken for the second marker.
      return QStringLiteral("[%1(%2)]").arg(aggregateKey(o.aggregate).toUpper(), o.field);
    case ObjectKind::Barcode:
      // A bracket marks a placeholder, which is not a value that a numeric barcode could show.
      return o.text.contains(QLatin1Char('[')) ? sampleBarcode(o.barcode) : o.text;
    default:
      return {};
  }
}

// Paints from back to front: background, shadow, page, bands with their objects, and last the
// selection, so that its handles lie above everything else.
void DesignCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x80, 0x86, 0x8c));
  if (!layout_) return;
  const double ppm = pixelsPerMm();
  const QRectF page = pageRect();
  p.fillRect(page.translated(3, 3), QColor(0x50, 0x50, 0x50));
  p.fillRect(page, Qt::white);

  QFont stripFont = font();
  stripFont.setPixelSize(11);
  for (int b = 0; b < layout_->bands.size(); ++b) {
    const Band& band = layout_->bands[b];
    const QRectF area = bandRect(b);
    const QRectF strip(page.left(), area.top() - kStrip, page.width(), kStrip);
    const bool chosen = selection_.band == b && !selection_.hasObject();
    p.fillRect(strip, chosen ? QColor(0xa9, 0xc4, 0xe6) : QColor(0xe3, 0xea, 0xf2));
    QString caption = bandTypeCaption(band.type);
    if (!band.groupField.isEmpty()) caption += QStringLiteral("：") + band.groupField;
    if (band.columns > 1) caption += QStringLiteral("（%1 列）").arg(band.columns);
    p.setFont(stripFont);
    p.setPen(QColor(0x33, 0x44, 0x55));
    p.drawText(strip.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DashLine));
    // Runs across the whole page, as does the zone in which bandEdgeAt lets the edge be dragged.
    p.drawLine(QPointF(page.left(), area.bottom()), QPointF(page.right(), area.bottom()));
    p.drawLine(area.topLeft(), area.bottomLeft());
    p.drawLine(area.topRight(), area.bottomRight());
    for (int c = 1; c < band.columns; ++c) {
      const double x = area.left() + area.width() * c / band.columns;
      p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int o = 0; o < band.objects.size(); ++o) {
      const ReportObject& object = band.objects[o];
      const QRectF r = objectRect(b, o);
      paintObject(p, object, r, designText(object), QImage(), ppm);
      // Unframed objects get a dotted outline so their extent can be seen even when they show
      // little or nothing.
      const bool outlined = object.kind != ObjectKind::Line && object.kind != ObjectKind::Rectangle && !object.frame;
      if (outlined) {
        p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
      }
      if (object.kind == ObjectKind::Picture && object.picture.isEmpty()) {
        p.setFont(stripFont);
        p.setPen(Qt::gray);
        p.drawText(r, Qt::AlignCenter,
                   object.field.isEmpty() ? objectKindCaption(object.kind) : QLatin1Char('[') + object.field + QLatin1Char(']'));
      }
    }
  }

  if (selection_.hasObject()) {
    const QRectF r = objectRect(selection_.band, selection_.object).normalized();
    p.setPen(QPen(QColor(0x1e, 0x6f, 0xd9), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setBrush(QColor(0x1e, 0x6f, 0xd9));
    // Four corners and four edge middles, the same points that edgesAt tests; change both
    // together.
    for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
                             QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()),
                             QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y())}) {
      p.drawRect(QRectF(c.x() - kHandle / 2, c.y() - kHandle / 2, kHandle, kHandle));
    }
  }
}

// Tests a grid of three by three points and joins the column's edge with the row's: right column
// and middle row give EdgeRight alone, right and top give both. The centre has no edge and is
// skipped, so a press there moves the object. On tiny objects the handles overlap and the first
// match wins, left before right and top before bottom.
int DesignCanvas::edgesAt(const QPointF& pos) const {
  if (!selection_.hasObject()) return EdgeNone;
  const QRectF r = objectRect(selection_.band, selection_.object);
  const double xs[] = {r.left(), r.center().x(), r.right()};
  const double ys[] = {r.top(), r.center().y(), r.bottom()};
  const int xEdges[] = {EdgeLeft, EdgeNone, EdgeRight};
  const int yEdges[] = {EdgeTop, EdgeNone, EdgeBottom};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int edges = xEdges[i] | yEdges[j];
      if (edges == EdgeNone) continue;
      // A handle reaches 3.5 pixels from its centre; one more pixel makes it easier to catch.
      if (qAbs(pos.x() - xs[i]) <= kHandle / 2 + 1 && qAbs(pos.y() - ys[j]) <= kHandle / 2 + 1) return edges;
    }
  }
  return EdgeNone;
}

// Searches backwards, so the object painted last, the one on top, is found first. Failing that,
// the band at this height is chosen whatever the x position, and outside the bands the result is
// an empty selection.
DesignSelection DesignCanvas::hitTest(const QPointF& pos) const {
  for (int b = static_cast<int>(layout_->bands.size()) - 1; b >= 0; --b) {
    const auto& objects = layout_->bands[b].objects;
    for (int o = static_cast<int>(objects.size()) - 1; o >= 0; --o) {
      // The slack lets flat lines be hit, since QRectF contains no point when its width or height
      // is zero. Normalising first makes the slack grow outwards for negative sizes too.
      if (objectRect(b, o).normalized().adjusted(-3, -3, 3, 3).contains(pos)) return {b, o};
    }
  }
  const int band = bandAt(pos.y());
  return {band, -1};
}

int DesignCanvas::bandAt(double y) const {
  for (int b = 0; b < layout_->bands.size(); ++b) {
    const QRectF area = bandRect(b);
    // The strip counts as part of its band, and the lower end is excluded because the next strip
    // begins exactly there.
    if (y >= area.top() - kStrip && y < area.bottom()) return b;
  }
  return -1;
}

int DesignCanvas::bandEdgeAt(const QPointF& pos) const {
  if (!pageRect().contains(pos)) return -1;
  for (int b = 0; b < layout_->bands.size(); ++b) {
    if (qAbs(pos.y() - bandRect(b).bottom()) <= 3) return b;
  }
  return -1;
}

// Tests in the same order as mousePressEvent, so the cursor announces what a press would do.
void DesignCanvas::updateCursor(const QPointF& pos) {
  const int edges = edgesAt(pos);
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (edges == (EdgeLeft | EdgeTop) || edges == (EdgeRight | EdgeBottom)) shape = Qt::SizeFDiagCursor;
  else if (edges == (EdgeRight | EdgeTop) || edges == (EdgeLeft | EdgeBottom)) shape = Qt::SizeBDiagCursor;
  else if (edges == EdgeLeft || edges == EdgeRight) shape = Qt::SizeHorCursor;
  else if (edges == EdgeTop || edges == EdgeBottom) shape = Qt::SizeVerCursor;
  else if (hitTest(pos).hasObject()) shape = Qt::SizeAllCursor;
  else if (bandEdgeAt(pos) >= 0) shape = Qt::SplitVCursor;
  setCursor(shape);
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
  if (!layout_ || event->button() != Qt::LeftButton) return;
  setFocus();
  const QPointF pos = event->position();
  drag_ = Drag{};
  drag_.start = pos;
  int edges = edgesAt(pos);
  if (edges == EdgeNone) {
    const DesignSelection hit = hitTest(pos);
    if (hit.hasObject()) {
      // Must precede the reading of startRect below, which goes through selection_.
      setSelection(hit);
      edges = EdgeMove;
    } else if (const int band = bandEdgeAt(pos); band >= 0) {
      setSelection({band, -1});
      drag_.bandResize = band;
      drag_.startHeight = layout_->bands[band].height;
      return;
    } else {
      setSelection(hit);
      return;
    }
  }
  drag_.edges = edges;
  drag_.startRect = layout_->bands[selection_.band].objects[selection_.object].rect;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!layout_) return;
  const QPointF pos = event->position();
  if (!(event->buttons() & Qt::LeftButton)) {
    updateCursor(pos);
    return;
  }
  const double ppm = pixelsPerMm();
  // Offsets are taken from the press, not from the last move. At 5 pixels per mm a one-pixel step
  // is 0.2 mm and would snap back to nothing each time.
  const double dx = (pos.x() - drag_.start.x()) / ppm;
  const double dy = (pos.y() - drag_.start.y()) / ppm;
  if (drag_.bandResize >= 0) {
    layout_->bands[drag_.bandResize].height = qMax(2.0, snap(drag_.startHeight + dy));
    drag_.moved = true;
    // A full refresh, as the bands below shift and the page may grow.
    refresh();
    return;
  }
  if (!drag_.edges || !selection_.hasObject()) return;
  ReportObject& object = layout_->bands[selection_.band].objects[selection_.object];
  const QRectF s = drag_.startRect;
  QRectF r = s;
  const bool line = object.kind == ObjectKind::Line;
  // A line may shrink to zero in one direction, which makes it exactly level or upright.
  const double minSize = line ? 0 : kMinSize;
  if (drag_.edges & EdgeMove) {
    // Snaps the position rather than the offset, so an object at 3.2 mm moved by 1 mm lands on
    // 4.0.
    r.moveTo(snap(s.x() + dx), snap(s.y() + dy));
  } else {
    // The opposite edge stays put and limits the drag: with edges at 10 and 20, pulling the left
    // one by 15 mm stops at 19.
    if (drag_.edges & EdgeLeft) r.setLeft(qMin(snap(s.left() + dx), s.right() - minSize));
    if (drag_.edges & EdgeRight) r.setRight(qMax(snap(s.right() + dx), s.left() + minSize));
    if (drag_.edges & EdgeTop) r.setTop(qMin(snap(s.top() + dy), s.bottom() - minSize));
    if (drag_.edges & EdgeBottom) r.setBottom(qMax(snap(s.bottom() + dy), s.top() + minSize));
  }
  // A press that changes nothing leaves moved unset, so the release emits no edited.
  if (r != object.rect) {
    object.rect = r;
    drag_.moved = true;
    update();
  }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (!layout_ || event->button() != Qt::LeftButton) return;
  const bool moved = drag_.moved;
  // The band changes only on release; during the drag the object stays in its old band, even with
  // coordinates outside it.
  if (moved && (drag_.edges & EdgeMove) && selection_.hasObject()) {
    moveObjectToBand(objectRect(selection_.band, selection_.object).center());
  }
  drag_ = Drag{};
  if (moved) {
    refresh();
    emit edited();
  }
}

// Hands the selected object to the band under the given point, keeping its place on screen. With
// band tops at 82 and 180 and 4 pixels per mm the shift is -24.5 mm, so y = 25 becomes 0.5.
// Outside the bands, or within its own, it stays where it is.
void DesignCanvas::moveObjectToBand(const QPointF& centre) {
  const int target = bandAt(centre.y());
  if (target < 0 || target == selection_.band) return;
  const double shift = (bandTop(selection_.band) - bandTop(target)) / pixelsPerMm();
  ReportObject object = layout_->bands[selection_.band].objects.takeAt(selection_.object);
  // The strip height is seldom a whole number of steps, so the shifted position is snapped again.
  object.rect.moveTop(snap(object.rect.top() + shift));
  layout_->bands[target].objects << object;
  // Appending puts the object on top in its new band, and the selection follows it to the last
  // index.
  selection_ = {target, static_cast<int>(layout_->bands[target].objects.size()) - 1};
  emit selectionChanged();
}

// Moves by the step without snapping, so an object at 3.2 mm goes to 3.7. The object keeps its
// band, and its size may shrink to zero.
void DesignCanvas::nudge(double dx, double dy, bool resize) {
  if (!selection_.hasObject()) return;
  QRectF& r = layout_->bands[selection_.band].objects[selection_.object].rect;
  if (resize) {
    r.setWidth(qMax(0.0, r.width() + dx));
    r.setHeight(qMax(0.0, r.height() + dy));
  } else {
    r.translate(dx, dy);
  }
  update();
  emit edited();
}

void DesignCanvas::deleteSelected() {
  if (!selection_.hasObject()) return;
  layout_->bands[selection_.band].objects.removeAt(selection_.object);
  // The old index would now point at the next object or past the end, so the band becomes the
  // selection.
  selection_ = {selection_.band, -1};
  update();
  emit selectionChanged();
  emit edited();
}

void DesignCanvas::keyPressEvent(QKeyEvent* event) {
  if (!layout_) return;
  const bool resize = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Delete:
      deleteSelected();
      break;
    case Qt::Key_Left:
      nudge(-kSnap, 0, resize);
      break;
    case Qt::Key_Right:
      nudge(kSnap, 0, resize);
      break;
    case Qt::Key_Up:
      nudge(0, -kSnap, resize);
      break;
    case Qt::Key_Down:
      nudge(0, kSnap, resize);
      break;
    default:
      // The base class ignores the key, which lets the parent widget have it.
      QWidget::keyPressEvent(event);
  }
}

}  // namespace sd::report
