#pragma once

#include <QString>

#include "core/db/Connection.h"
#include "core/grid/CodeTrees.h"

namespace sd::admin {

// The caption mark of rights that only exist while goods pictures are on.
inline const QString kPictureRightMark = QStringLiteral("(有默认图)");

// The state of `code` in a rights text ("code_state/" entries): 2 granted,
// 3 partly granted, 1 for anything else or when the code is absent. The first
// occurrence of the code decides.
int rightState(const QString& rightsText, const QString& code);

// The rows of the rights catalogue (pxbh, qxbh, qxmc) in display order. With
// goods pictures off the rights whose caption carries kPictureRightMark are
// left out and a caption holding "导出(无默认图)" reads "导出". Throws DbError.
db::Rows readRightsCatalogue(const db::Connection& conn, bool picturesEnabled);

// Gives every node of the tree the state of its code in `rightsText`, then
// works out the parents from their children (one pass per level).
void showRights(grid::CheckTree& tree, const QString& rightsText);
// Gives every node the same state.
void setAllStates(grid::CheckTree& tree, int state);
// Copies the state of every node onto the node at the same position of `to`
// (both trees filled from the same catalogue rows).
void copyStates(const grid::CheckTree& from, grid::CheckTree& to);

// The rights text of the tree: one entry per node in tree order. The entries
// of `previousText` whose code has no node in the tree (rights not shown) are
// appended unchanged, so saving a partial tree keeps them.
QString rightsTextOf(const grid::CheckTree& tree, const QString& previousText);

}  // namespace sd::admin
