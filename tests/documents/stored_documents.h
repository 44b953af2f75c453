#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <vector>

#include "core/data/LineSet.h"
#include "core/db/Connection.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/DocumentStore.h"

namespace sd::test {

// Stores a document of kind `d` for partner V1 (and the warehouses 01 总仓
// and 02 分仓 where the kind has them) with the same two lines in each of its
// line sets (goods G1 and G2, or the documents a voucher names), as its entry
// form stores it; answers its number. Goods lines hold 2 at `price` each
// (documents named: 10 each).
inline QString storeTwoLineDocument(const db::Connection& conn, const document::DocumentDescriptor& d,
                                    double price = 5.0) {
  using namespace Qt::Literals::StringLiterals;
  QVariantMap header{{"kdrq", QDate(2026, 3, 5)}, {"wldwbh", "V1"}, {"wldwmc", "甲公司"}, {"bz", "原样"}};
  if (d.boxOfColumn(u"ckmc"_s)) {
    header.insert("ckmc", "总仓");
    header.insert("ckbh", "01");
  }
  if (d.boxOfColumn(u"rkckmc"_s)) {
    header.insert("rkckmc", "分仓");
    header.insert("rkckbh", "02");
  }
  const qsizetype setCount = d.lineSets().size();
  std::vector<data::LineSet> sets(setCount);
  QList<data::LineSet*> stored;
  document::DocumentStore store(conn, d);
  for (qsizetype set = 0; set < setCount; ++set) {
    data::LineSet& lines = sets[set];
    store.openLines(lines, {}, int(set));
    const document::LineShape& shape = *d.lineSets().at(set).shape;
    for (const char* code : {"G1", "G2"}) {
      QVariantMap values{{shape.keyField, code}, {shape.amountField, shape.goods ? 2 * price : 10.0}};
      if (shape.goods) {
        values.insert(
            QVariantMap{{"spmc", code}, {"spdwmc", "个"}, {shape.quantityField, 2.0}, {"dj", price}, {"zk", 1.0}});
        // A counted line holds its difference from a book quantity of 0, as its form works it out.
        if (shape.quantityField == u"pdsl"_s) values.insert(QVariantMap{{"kcsl", 0.0}, {"sysl", 2.0}});
      } else {
        values.insert("rq", QDate(2026, 3, 1));
      }
      const int row = lines.appendRow();
      for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (lines.hasField(it.key())) lines.setValue(row, it.key(), it.value());
      }
    }
    stored << &lines;
  }
  return store.add(header, stored).djbh;
}

}  // namespace sd::test
