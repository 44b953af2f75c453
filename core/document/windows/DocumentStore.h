#pragma once

#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

#include "core/data/LineSet.h"
#include "core/db/Connection.h"
#include "core/document/windows/DocumentDescriptor.h"

namespace sd::document {

// The document total ze: the sum of the lines' amounts (je; a stocktake's
// counted values pdje) rounded to the amount decimals.
double documentTotal(const data::RecordSet& lines, const QString& amountField = QStringLiteral("je"));
// The document total of several line sets: the sum of the amounts of the
// sets that make it (`lines` one record set per set, in their order),
// rounded to the amount decimals.
double documentTotal(const QList<DocumentLines>& sets, const QList<const data::RecordSet*>& lines);

// A save that failed on the database: the text of the step that failed
// ("保存明细时出现错误!", "保存出库商品明细时出现错误!") and what failed, for the operator. Everything written
// was rolled back.
class DocumentSaveError : public std::runtime_error {
 public:
  DocumentSaveError(const QString& text, const QString& reason)
      : std::runtime_error(text.toStdString()), text_(text), reason_(reason) {}
  const QString& text() const { return text_; }
  const QString& reason() const { return reason_; }

 private:
  QString text_;
  QString reason_;
};

struct SavedDocument {
  QString djbh;
  QVariant id;  // of the header row
};

// Reads and writes one document of a kind: its header row and the lines of
// each of its line sets (DocumentDescriptor::lineSets()), handed over as one
// data::LineSet per set in their order.
//
// A save runs in one transaction on the connection, stamped with the
// server's time T0 and the logged-in operator:
//   add     the number is drawn from the kind's counter for T0's date, every
//           line of every set is inserted under it, then the header row;
//   update  the stored header is read again and locked; a document that is
//           gone, audited, voided or drawn on by later documents is refused,
//           and so is one that another save or a posting wrote since this
//           one read it (its row version differs from the one read with
//           it); the lines' changes since they were read are applied
//           (removed, changed and new lines) set by set, then the header
//           row is rewritten with the total of the lines as stored.
// A set that needs a line (DocumentLines::required) and has none is refused
// before anything is written. The total is that of the sets that make it. A document without lines
// whose kind has a typed-total box takes the total typed there.
// Both lock the goods of their goods lines and the partner they write
// against their deletes, as an audit does, and refuse one that is gone
// (lockNamedRecords); lines naming documents lock no goods.
// The header values are given by column as the boxes hold them (texts; dates
// as dates); a number or date column given an empty text is stored NULL, a
// text column given nothing is stored empty; columns the table lacks are
// left out. An update leaves the state, the stamps, the settlement (yje,
// sfcw), the voucher link (cwdh), the paid deposit and the completion flags
// as the posting and the vouchers left them.
//
// A refusal throws dictionary::Refusal with the text to show, a database
// failure DocumentSaveError; the transaction is rolled back first (the
// counter's step with it) and the lines keep their marks, so the save can
// be tried again.
class DocumentStore {
 public:
  DocumentStore(db::Connection conn, const DocumentDescriptor& descriptor);

  // The header row of a number of this kind; nothing when there is none.
  // Throws db::DbError.
  std::optional<QVariantMap> header(const QString& djbh) const;
  // The row version of the stored header: it changes with every write of
  // the header (each save rewrites it, each posting stamps it). Read before
  // the header and the lines an update starts from, and handed to update().
  // Empty when there is no such document. Throws db::DbError.
  QString version(const QString& djbh) const;
  // Opens `lines` over the document's lines of line set `set` (goods lines
  // with the user-defined goods columns shown in documents); an empty
  // number opens them with no line. Throws db::DbError.
  void openLines(data::LineSet& lines, const QString& djbh, int set = 0) const;
  // Opens `lines` of line set `set` with the rows of `from` as they stand
  // (the opener's lines of the document), every row counting as read.
  // Throws db::DbError.
  void copyLines(data::LineSet& lines, const data::RecordSet& from, int set = 0) const;

  // The lines of each set, in the order of the sets, write the stored
  // fields of their shape; a kind with one set may hand its lines alone.
  // Throws std::invalid_argument when the number of line sets handed over
  // is not the kind's.
  SavedDocument add(const QVariantMap& header, const QList<data::LineSet*>& sets) const;
  SavedDocument update(const QString& djbh, const QString& version, const QVariantMap& header,
                       const QList<data::LineSet*>& sets) const;
  SavedDocument add(const QVariantMap& header, data::LineSet& lines) const { return add(header, {&lines}); }
  SavedDocument update(const QString& djbh, const QString& version, const QVariantMap& header,
                       data::LineSet& lines) const {
    return update(djbh, version, header, {&lines});
  }

 private:
  QVariantMap storedHeader(const QVariantMap& header, const QStringList& skipped) const;
  // A column's value written as an SQL expression over bound values.
  struct SqlValue {
    QString expression;
    db::Params params;
  };
  // Inserts the header row of `values`, the columns of `computed` written
  // by their expressions instead; answers its id.
  QVariant insertHeader(const QVariantMap& values, const QMap<QString, SqlValue>& computed = {}) const;
  void lockForUpdate(const QString& djbh, const QString& version) const;
  std::optional<double> typedTotal(const QVariantMap& header) const;
  double storedTotal(const QString& djbh, std::optional<double> withoutLines) const;
  void checkSets(const QList<data::LineSet*>& sets) const;
  QString linesSaveFailed(qsizetype set) const;

  db::Connection conn_;
  const DocumentDescriptor& d_;
  const QList<DocumentLines> sets_;
};

}  // namespace sd::document
