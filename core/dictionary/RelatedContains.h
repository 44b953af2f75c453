#pragma once

#include <QString>
#include <QVariantList>

namespace sd::dictionary {

// A box whose text is looked for in a column of rows related to the listed
// row, rather than in a column of the row itself: `within`, a condition on
// the listed row with "%1" where the contains-condition of `column` goes.
// The column has the indexes of a short-part column, so that a part of any
// length is read through an index (DictionaryStore::containsCondition).
struct RelatedContains {
  QString within;  // hh.id in (select t.id from sp_spb_txms t where %1)
  QString column;  // t.txm
  // A part of three characters or more is weighed against the column's
  // statistics (DictionaryStore::containsCondition): for texts of which a
  // short part may be held by most rows, as most barcodes hold "690".
  bool byStatistics = false;

  bool isEmpty() const { return within.isEmpty(); }
  // The condition for `text` in parentheses, its values appended to `params`.
  QString condition(const QString& text, QVariantList& params) const;
};

}  // namespace sd::dictionary
