#pragma once

#include <QList>
#include <QPair>

#include "core/report/ReportEngine.h"

namespace sd::report {

// A band as prepared for one place: its objects, with rectangles relative to
// the band's top left corner, and its height in mm.
struct BandPiece {
  QList<PlacedObject> objects;
  double height = 0;
};

// Objects this close (mm) to a band's bottom reach it: they grow with the
// band and stay at its bottom when it is split.
inline constexpr double kBandEdge = 0.01;

// Splits a band `room` mm below its top, for a band taller than the room left
// on a page. The first piece is `room` high and holds what lies above the cut;
// an object across the cut is cut too: a text keeps there the lines that fit
// and its frame closes at the cut, a line is cut where it crosses, and a
// picture or barcode moves whole to the second piece unless it is taller than
// the room. When the band starts a page (`pageTop`), a text starting at its
// top keeps at least its first line, so that what goes on gets shorter. The
// second piece holds the rest moved up by the cut, growing when a text's
// remaining lines need more room; the objects that reached the band's bottom
// still reach it.
QPair<BandPiece, BandPiece> splitBand(const BandPiece& band, double room, bool pageTop);

}  // namespace sd::report
