/*
 * Sorts a band's objects into those above a horizontal cut and those below it, by position first
 * and by kind only where an object crosses the cut. What goes below is shifted up by `room`,
 * because rectangles are relative to their own piece. Moved pictures and remaining text can make
 * the second piece taller than the plain remainder, so a second pass stretches the bottom-reaching
 * objects once its height is final.
 */
#include "core/report/BandSplit.h"

#include "core/report/ObjectPainter.h"

namespace sd::report {
namespace {

bool isText(const ReportObject& o) { return o.kind == ObjectKind::Text || o.kind == ObjectKind::Field; }

// A line from its rectangle's top left to its bottom right, cut at `y`.
QPair<QRectF, QRectF> cutLine(const QRectF& r, double y) {
  const QPointF from = r.topLeft();
  const QPointF to = r.bottomRight();
  // The guard avoids dividing by zero for a level line. From (0, 10) to (40, 30) cut at 20, the
  // share is 0.5 and the cut point (20, 20).
  const double share = qFuzzyCompare(to.y(), from.y()) ? 0 : (y - from.y()) / (to.y() - from.y());
  const QPointF at(from.x() + (to.x() - from.x()) * share, y);
  return {QRectF(from, at), QRectF(at, to)};
}

}  // namespace

QPair<BandPiece, BandPiece> splitBand(const BandPiece& band, double room, bool pageTop) {
  BandPiece head;
  BandPiece tail;
  head.height = room;
  tail.height = band.height - room;
  // Runs index for index with tail.objects, so a branch that fills only the head must skip both
  // appends.
  QList<bool> reachesBottom;  // per tail object
  for (const PlacedObject& o : band.objects) {
    const QRectF r = o.object.rect;
    const bool toBottom = qAbs(r.bottom() - band.height) < kBandEdge;
    if (r.bottom() <= room + kBandEdge) {
      head.objects << o;
      continue;
    }
    PlacedObject below = o;
    if (r.top() >= room - kBandEdge) {
      below.object.rect.translate(0, -room);
    } else if (isText(o.object) || o.object.kind == ObjectKind::Rectangle) {
      PlacedObject above = o;
      above.object.rect.setBottom(room);
      below.object.rect = QRectF(r.left(), 0, r.width(), r.bottom() - room);
      if (isText(o.object)) {
        const auto [first, rest] = splitTextAt(o.object, o.text, room - r.top(), pageTop && r.top() < kBandEdge);
        above.text = first;
        below.text = rest;
        if (!rest.isEmpty() && o.object.stretch) {
          below.object.rect.setHeight(qMax(below.object.rect.height(), textHeightMm(o.object, rest)));
        }
      }
      head.objects << above;
    } else if (o.object.kind == ObjectKind::Line) {
      const auto [above, rest] = cutLine(r, room);
      PlacedObject part = o;
      part.object.rect = above;
      head.objects << part;
      below.object.rect = rest.translated(0, -room);
    } else if (r.height() <= room) {
      below.object.rect.moveTop(0);  // a picture or barcode moves whole
    } else {
      PlacedObject part = o;  // taller than any room: shown in what there is
      part.object.rect.setBottom(room);
      head.objects << part;
      continue;
    }
    tail.objects << below;
    reachesBottom << toBottom;
    // A picture at 25 to 50 in a 50 mm band cut at 30 moves to 0 to 25, so the tail grows from 20
    // to 25.
    tail.height = qMax(tail.height, below.object.rect.bottom());
  }
  for (int i = 0; i < tail.objects.size(); ++i) {
    if (reachesBottom[i]) tail.objects[i].object.rect.setBottom(tail.height);
  }
  return {head, tail};
}

}  // namespace sd::report
