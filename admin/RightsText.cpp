/*
 * Translates between a rights text and the tick states of a tree, and reads the catalogue such
 * trees are filled from. On the way in, showRights looks up each node's code through rightState;
 * on the way out, rightsTextOf writes the nodes back and carries over old entries the tree does
 * not show.
 */
#include "admin/RightsText.h"

#include <QSet>

namespace sd::admin {

namespace {

// Passes made by showRights; a catalogue nested deeper than this needs a higher number.
constexpr int kCatalogueLevels = 5;

}  // namespace

int rightState(const QString& rightsText, const QString& code) {
  if (code.isEmpty()) return grid::CheckTree::Unticked;
  const qsizetype at = rightsText.indexOf(code);
  if (at < 0) return grid::CheckTree::Unticked;
  // Skips the code and the "_" behind it. In "0101_2/0102_3/" the code "0102" starts at 7, so its
  // state is at 7 + 4 + 1 = 12, a "3".
  const qsizetype state = at + code.size() + 1;
  if (state >= rightsText.size()) return grid::CheckTree::Unticked;
  const QChar c = rightsText.at(state);
  if (c == QLatin1Char('2')) return grid::CheckTree::Ticked;
  if (c == QLatin1Char('3')) return grid::CheckTree::PartlyTicked;
  return grid::CheckTree::Unticked;
}

db::Rows readRightsCatalogue(const db::Connection& conn, bool picturesEnabled) {
  if (picturesEnabled) {
    return conn.query(QStringLiteral("select pxbh, qxbh, qxmc from sp_xtqxb order by px"));
  }
  // The values follow the placeholders: text to find, replacement, mark to exclude. Without
  // coalesce a row with a null caption would fail the test and vanish.
  return conn.query(
      QStringLiteral("select pxbh, qxbh, (case when strpos(qxmc, ?) > 0 then ? else qxmc end) as qxmc "
                     "from sp_xtqxb where strpos(coalesce(qxmc, ''), ?) = 0 order by px"),
      {QStringLiteral("导出(无默认图)"), QStringLiteral("导出"), kPictureRightMark});
}

void showRights(grid::CheckTree& tree, const QString& rightsText) {
  for (QTreeWidgetItem* node : tree.nodesInTreeOrder()) {
    grid::CheckTree::setState(node, rightState(rightsText, grid::nodeCode(node)));
  }
  // Must follow the loop above, which gives parents their stored state too; the children then
  // decide.
  for (int pass = 0; pass < kCatalogueLevels; ++pass) tree.deriveParentStates();
}

void setAllStates(grid::CheckTree& tree, int state) {
  for (QTreeWidgetItem* node : tree.nodesInTreeOrder()) grid::CheckTree::setState(node, state);
}

void copyStates(const grid::CheckTree& from, grid::CheckTree& to) {
  const QList<QTreeWidgetItem*> source = from.nodesInTreeOrder();
  const QList<QTreeWidgetItem*> target = to.nodesInTreeOrder();
  for (qsizetype i = 0; i < source.size() && i < target.size(); ++i) {
    grid::CheckTree::setState(target[i], grid::CheckTree::state(source[i]));
  }
}

QString rightsTextOf(const grid::CheckTree& tree, const QString& previousText) {
  QString text;
  QSet<QString> shown;
  for (const QTreeWidgetItem* node : tree.nodesInTreeOrder()) {
    const QString code = grid::nodeCode(node);
    shown.insert(code.toLower());
    // The state goes out as its number, so Ticked and PartlyTicked have to remain the 2 and 3 that
    // rightState reads.
    text += code + QLatin1Char('_') + QString::number(grid::CheckTree::state(node)) + QLatin1Char('/');
  }
  const QStringList entries = previousText.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& entry : entries) {
    // Splitting at the last "_" allows codes that contain one themselves; entries without a code
    // or without "_" are dropped.
    const qsizetype bar = entry.lastIndexOf(QLatin1Char('_'));
    if (bar <= 0) continue;
    const QString code = entry.left(bar);
    // Skips codes already written, ignoring case. With "0101" ticked in the tree and
    // "0101_1/0105_2/" as the old text, the result is "0101_2/0105_2/".
    if (shown.contains(code.toLower())) continue;
    shown.insert(code.toLower());
    text += entry + QLatin1Char('/');
  }
  return text;
}

}  // namespace sd::admin
