#pragma once

#include <QString>

#include "core/data/RecordSet.h"
#include "core/report/ReportActions.h"

namespace sd::goods {

// The barcode label window's identity: class, form name (grid layout and
// report layout key) and caption.
inline const QString kLabelsClass = QStringLiteral("Tsp_txmxx_frm");
inline const QString kLabelsForm = QStringLiteral("sp_txmxx_frm");
inline const QString kLabelsCaption = QStringLiteral("条码信息");

// The most copies one label may ask for (as the default copies of the
// settings).
inline constexpr int kMostLabelCopies = 10000;

inline const QString kLabelPriceRefused = QStringLiteral("必须为不能小于零的小数类型的单价!");
inline const QString kLabelCopiesRefused = QStringLiteral("必须为大于零的整数类型的打印数量!");
inline const QString kLabelCopiesTooMany = QStringLiteral("输入的打印数量太大了!");

// Declares the fields of a label list (and of the print list, which has the
// same ones): spbh, spmc, spgg, sptxm, spdwmc, spflmc, dj and sl with their
// captions, sl in the quantity format and dj in the price format. The
// user-defined goods columns are added by the window.
void setUpLabelFields(data::RecordSet& labels);

// What an edit of a label's price or copies stores, or why it is refused.
struct LabelEdit {
  double value = 0;
  QString refusal;  // empty: stored
  bool accepted() const { return refusal.isEmpty(); }
};
// A price: empty stores 0; otherwise rounded to the price decimals; a
// negative price or a text that is no number is refused.
LabelEdit editLabelPrice(const QString& typed);
// Copies: empty stores 1; otherwise rounded to a whole number (halves away
// from zero); a result not above zero, or above kMostLabelCopies, is refused.
LabelEdit editLabelCopies(const QString& typed);

// The three ways of printing: the barcode as it is, the barcode or the goods
// code where it is empty, the goods code.
enum class LabelPrint { Barcode, BarcodeOrCode, Code };

// Empties the print list and appends, for every label in the list's order,
// one row per copy (the whole part of sl), each with every field of the
// label by name and sptxm chosen by `how`.
void fillPrintList(const data::RecordSet& labels, data::RecordSet& printList, LabelPrint how);

// The report of the labels: the layout stored under the form name or the
// default label layout, over the print list, without the company name.
report::ReportJob labelReportJob(const data::RecordSet& printList);

// Gives the account set the layout row of the labels when it has none: the
// default label layout as both its default and its current layout, so that
// restoring after a design returns to it. Throws db::DbError.
void ensureLabelLayoutRow(const db::Connection& conn);

}  // namespace sd::goods
