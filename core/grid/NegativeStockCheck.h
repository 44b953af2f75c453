#pragma once

#include <QDialog>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"

class QPushButton;

namespace sd::grid {

class DataGrid;

// Whether an operation adds the document's quantities to stock or takes them
// away (an audit of a receipt adds, its reverse audit and void take away).
enum class StockSign { Plus, Minus };

// The rows a document would drive below zero, per warehouse of its header and
// goods of its lines: ckmc, spbh, spmc, spdwmc, kcsl (stock now, 0 without a
// stock row), sumsl (the document's quantity in stock units: each line's
// quantity times sntwo / snone of its unit, 1 / 1 without a unit row) and
// hkcsl (stock after the operation), ordered by goods code. The document is
// read as it is stored. Table and column names come from the caller's
// constants and must be plain identifiers (std::invalid_argument); the
// document number is a bound value. Throws db::DbError.
void readNegativeStock(data::RecordSet& into, const db::Connection& conn, const QString& headerTable,
                       const QString& lineTable, const QString& documentNumber,
                       const QString& warehouseCodeColumn, const QString& warehouseNameColumn,
                       const QString& quantityColumn, StockSign sign);

// Run before an audit, reverse audit or void that moves stock, before the
// caller's own question and transaction. With the negative-stock reminder off
// (sysSettings().negativeStockReminder 0) true without reading anything.
// Otherwise, when some stock would fall below zero, the warning dialog asks:
// true only for "是(&Y)" (or Enter); "否(&N)", Escape and the close box answer
// false. A failing check shows
// "查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!" and answers
// false. Callers pass "ckbh", "ckmc" and "sl" for the three columns.
bool checkNegativeStock(const db::Connection& conn, const QString& headerTable, const QString& lineTable,
                        const QString& documentNumber, const QString& warehouseCodeColumn,
                        const QString& warehouseNameColumn, const QString& quantityColumn, StockSign sign);

// The last answer of the warning: "Y" go on, "N" abandon.
QString& negativeStockAnswer();

inline const QString kNegativeStockCheckFailed =
    QStringLiteral("查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!");

// "商品负库存时提醒" (Tsp_spfkcstx_frm): the read-only list of the rows that
// would go below zero, with count and quantity sums; "是(&Y)" accepts, "否(&N)",
// Escape and the close box reject. Shown only by checkNegativeStock.
class NegativeStockDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NegativeStockDialog(QWidget* parent = nullptr);
  ~NegativeStockDialog() override;

  // The list (ClientDataSet1), filled before the dialog is set up.
  data::RecordSet& list() { return list_; }
  DataGrid& grid() { return *grid_; }
  // Formats, sorting and footers over the filled list; a failing step shows
  // its message and answers false.
  bool setUp();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  data::RecordSet list_;
  DataGrid* grid_;
  QPushButton* yes_;
};

}  // namespace sd::grid
