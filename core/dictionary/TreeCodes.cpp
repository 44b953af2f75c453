/*
 * Does the arithmetic of tree codes on their text alone: "00000001" has level 8 / 4 - 1 = 1,
 * parent "0000" and segment 1.
 */
#include "core/dictionary/TreeCodes.h"

namespace sd::dictionary {

int treeLevel(const QString& code) { return int(code.size() / kTreeSegmentLength) - 1; }

QString treeParent(const QString& code) { return code.chopped(kTreeSegmentLength); }

int treeSegment(const QString& code) { return code.right(kTreeSegmentLength).toInt(); }

QString treeChildCode(const QString& parent, int segment) {
  return parent + QStringLiteral("%1").arg(segment, kTreeSegmentLength, 10, QLatin1Char('0'));
}

}  // namespace sd::dictionary
