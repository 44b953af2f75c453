#pragma once

#include <QString>

namespace sd::dictionary {

// Tree codes: the root is "0000" (not a row, only the top node of the tree);
// each level appends four digits to its parent's code, "0001" to "9999".
inline const QString kTreeRootCode = QStringLiteral("0000");
inline constexpr int kTreeSegmentLength = 4;
inline constexpr int kTreeMaxLevel = 19;        // the deepest entry: 80 characters
inline constexpr int kTreeMaxSegment = 9999;    // so at most 9999 children a parent
inline constexpr int kTreeMaxRows = 10000;      // rows a dictionary may hold

// The depth of a code: the root 0, the first level 1.
int treeLevel(const QString& code);
// The code without its last segment (the root for the first level).
QString treeParent(const QString& code);
// The number formed by the last segment.
int treeSegment(const QString& code);
// `parent` followed by `segment` as four digits.
QString treeChildCode(const QString& parent, int segment);

}  // namespace sd::dictionary
