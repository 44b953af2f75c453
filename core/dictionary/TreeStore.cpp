/*
 * Builds and runs the SQL of one tree table and of the table that copies its names. Table and
 * column names are joined into the text, values are bound. Because a code begins with its parent's
 * code, a whole subtree is reached by one prefix pattern. Adding chooses a code, inserts it and
 * chooses again if the code was taken; renaming and deleting run in a transaction.
 */
#include "core/dictionary/TreeStore.h"

#include "core/data/SqlNames.h"
#include "core/db/Transaction.h"
#include "core/dictionary/TreeCodes.h"

namespace sd::dictionary {

TreeStore::TreeStore(db::Connection conn, const TreeDescriptor& descriptor)
    : conn_(std::move(conn)), d_(descriptor) {
  // SQL cannot bind identifiers as parameters, so the names are checked here, before a statement
  // is built from them. The descriptor stays referenced and must outlive the store.
  for (const QString& name : {d_.table, d_.codeColumn, d_.nameColumn, d_.users.table, d_.users.codeColumn,
                              d_.users.nameColumn}) {
    data::requireSqlIdentifier(name);
  }
}

// Matches the code itself as well as its descendants: "00000001%" fits both "00000001" and
// "000000010002".
QString TreeStore::prefixPattern(const QString& code) { return data::likeLiteral(code) + QLatin1Char('%'); }

db::Rows TreeStore::allRows() const {
  return conn_.query(QStringLiteral("select * from ") + d_.table + QStringLiteral(" order by ") + d_.codeColumn);
}

bool TreeStore::nameExists(const QString& name) const {
  return conn_
      .queryOne(QStringLiteral("select 1 from ") + d_.table + QStringLiteral(" where ") + d_.nameColumn +
                    QStringLiteral(" = ? limit 1"),
                {name})
      .has_value();
}

int TreeStore::rowCount() const {
  return conn_.scalar(QStringLiteral("select count(*) from ") + d_.table).toInt();
}

bool TreeStore::codeExists(const QString& code) const {
  return conn_
      .queryOne(QStringLiteral("select 1 from ") + d_.table + QStringLiteral(" where ") + d_.codeColumn +
                    QStringLiteral(" = ?"),
                {code})
      .has_value();
}

QString TreeStore::nextChildCode(const QString& parent) const {
  const QString children = QStringLiteral(" from ") + d_.table + QStringLiteral(" where length(") +
                           d_.codeColumn + QStringLiteral(") = ? and ") + d_.codeColumn +
                           QStringLiteral("::text like ?");
  // The prefix picks the branch and the length the level: children of "0000" have 4 + 4 = 8
  // characters, so grandchildren with 12 are left out.
  const db::Params childParams{int(parent.size()) + kTreeSegmentLength, prefixPattern(parent)};
  // The codes compared have equal length and zero-padded segments, so the greatest text is also
  // the greatest number.
  const QVariant highest = conn_.scalar(QStringLiteral("select max(") + d_.codeColumn +
                                            QStringLiteral("::text)") + children,
                                        childParams);
  // Without children the search starts at 1. A highest segment of 41 gives 42; 9999 would give
  // 10000, so the search starts again at 1.
  int segment = 1;
  if (highest.isValid() && !highest.isNull()) {
    const int n = treeSegment(highest.toString()) + 1;
    if (n <= kTreeMaxSegment) segment = n;
  }
  // Skip the taken codes from the candidate up, in one read.
  db::Params takenParams = childParams;
  takenParams << treeChildCode(parent, segment);
  const db::Rows taken = conn_.query(QStringLiteral("select ") + d_.codeColumn + QStringLiteral("::text") +
                                         children + QStringLiteral(" and ") + d_.codeColumn +
                                         QStringLiteral("::text >= ? order by 1"),
                                     takenParams);
  // The rows ascend from the candidate, so the first mismatch marks a gap: with 0001, 0002 and
  // 0004 taken, a start at 1 stops at 3.
  for (const db::Row& row : taken) {
    if (treeSegment(row.value(0).toString()) != segment) break;
    ++segment;
  }
  if (segment > kTreeMaxSegment) {
    throw TreeParentFull(QStringLiteral("编码") + parent + QStringLiteral("下已没有空余的编码"));
  }
  return treeChildCode(parent, segment);
}

// The conflict clause needs a unique index on the code column. A taken code inserts nothing and
// returns no id, which reads as false instead of an error.
bool TreeStore::tryInsert(const QString& code, const QString& name) const {
  return conn_
      .queryOne(QStringLiteral("insert into ") + d_.table + QStringLiteral(" (") + d_.codeColumn +
                    QLatin1Char(',') + d_.nameColumn + QStringLiteral(") values (?, ?) on conflict (") +
                    d_.codeColumn + QStringLiteral(") do nothing returning id"),
                {code, name})
      .has_value();
}

QString TreeStore::addChild(const QString& parent, const QString& name) const {
  // Each lost race means another client added a child meanwhile; a parent
  // holds at most 9999, so the loop ends.
  for (;;) {
    // Chosen afresh in each round; when no code is left, TreeParentFull leaves the loop.
    const QString code = nextChildCode(parent);
    if (tryInsert(code, name)) return code;
  }
}

void TreeStore::rename(const QString& code, const QString& name) const {
  // Both updates take effect at the one commit, which is not reached if either throws.
  db::Transaction tx(conn_);
  conn_.exec(QStringLiteral("update ") + d_.users.table + QStringLiteral(" set ") + d_.users.nameColumn +
                 QStringLiteral(" = ? where ") + d_.users.codeColumn + QStringLiteral(" = ?"),
             {name, code});
  conn_.exec(QStringLiteral("update ") + d_.table + QStringLiteral(" set ") + d_.nameColumn +
                 QStringLiteral(" = ? where ") + d_.codeColumn + QStringLiteral(" = ?"),
             {name, code});
  tx.commit();
}

bool TreeStore::inUse(const QString& code) const {
  return conn_
      .queryOne(QStringLiteral("select 1 from ") + d_.users.table + QStringLiteral(" where ") +
                    d_.users.codeColumn + QStringLiteral("::text like ? limit 1"),
                {prefixPattern(code)})
      .has_value();
}

bool TreeStore::removeSubtree(const QString& code) const {
  db::Transaction tx(conn_);
  // Tested again inside the transaction, just before the delete; this return skips the commit with
  // nothing written.
  if (inUse(code)) return false;
  conn_.exec(QStringLiteral("delete from ") + d_.table + QStringLiteral(" where ") + d_.codeColumn +
                 QStringLiteral("::text like ?"),
             {prefixPattern(code)});
  tx.commit();
  return true;
}

}  // namespace sd::dictionary
