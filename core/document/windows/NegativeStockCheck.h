#pragma once

#include <QDialog>
#include <optional>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"
#include "core/kinds/DocumentKinds.h"
#include "core/kinds/DocumentState.h"

class QKeyEvent;
class QPushButton;

namespace sd::db {
struct KeptStatement;
}

namespace sd::grid {
class DataGrid;
}

namespace sd::document {

// The rows an operation on a document would drive below zero, per side of
// the document (a transfer's two warehouses are judged apart), warehouse and
// goods: ckmc, spbh, spmc, spdwmc, kcsl (stock now, 0 without a stock row),
// sumsl (the document's quantity in stock units, in the sign the kind shows
// it: a receipt's and a shipment's quantities both positive) and hkcsl (stock
// after the operation), ordered by warehouse name and goods code. What the
// operation moves comes from the posting kernel itself (sp_doc_preview): an
// audit what the lines say now, a reverse audit or void what the audit moved.
// Throws db::DbError.
void readNegativeStock(data::RecordSet& into, const db::Connection& conn, const DocumentKind& kind,
                       const QString& documentNumber, DocumentOperation operation);

// Run before an audit, reverse audit or void, before the caller's own
// question and transaction. True at once for a kind that warns never, and
// for a kind that obeys the reminder while sysSettings().negativeStockReminder
// is 0. Otherwise, when some stock would fall below zero, the warning dialog
// asks: only "否(&N)" answers false; "是(&Y)", Enter, Escape and the close box
// go on, since negative stock is allowed. A failing check shows
// "查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!" and answers
// false.
// With `below`, whether any stock would fall below zero as read already
// (negativeStockStatement's answer), else read now.
bool checkNegativeStock(const db::Connection& conn, const DocumentKind& kind,
                        const QString& documentNumber, DocumentOperation operation,
                        std::optional<bool> below = std::nullopt);

// Whether checkNegativeStock asks the server at all: the kind warns and,
// for a kind that obeys the reminder, sysSettings().negativeStockReminder is
// on.
bool checksNegativeStock(const DocumentKind& kind);

// The statement answering whether the operation would leave any stock
// below zero (one boolean), to send with others (db::executeKeptTogether).
db::KeptStatement negativeStockStatement(const DocumentKind& kind, const QString& documentNumber,
                                         DocumentOperation operation);

// The last answer of the warning: "Y" go on, "N" abandon.
QString& negativeStockAnswer();

inline const QString kNegativeStockCheckFailed =
    QStringLiteral("查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!");

// "商品负库存时提醒" (Tsp_spfkcstx_frm): the read-only list of the rows that
// would go below zero, with count and quantity sums. Only "否(&N)" refuses;
// "是(&Y)", Escape and the close box let the operation go on. As in every
// question, the letter of an answer alone ("y", "n", without Alt) gives it,
// wherever the focus is in the dialog. Shown only by checkNegativeStock.
class NegativeStockDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NegativeStockDialog(QWidget* parent = nullptr);
  ~NegativeStockDialog() override;

  // The list (ClientDataSet1), filled before the dialog is set up.
  data::RecordSet& list() { return list_; }
  grid::DataGrid& grid() { return *grid_; }
  // Formats, sorting and footers over the filled list; a failing step shows
  // its message and answers false.
  bool setUp();
  // Whether the operator answered "否(&N)".
  bool refused() const { return refused_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Clicks the answer whose letter key `e` is; false when it is none.
  bool answerByLetter(const QKeyEvent* e);

  data::RecordSet list_;
  grid::DataGrid* grid_;
  QPushButton* yes_;
  QPushButton* no_;
  bool refused_ = false;
};

}  // namespace sd::document
