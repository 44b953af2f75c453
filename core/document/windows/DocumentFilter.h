#pragma once

#include <QStringList>
#include <QVariantList>
#include <functional>

#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentDescriptor.h"

namespace sd::document {

// The filter dialog of a document list window (Tsp_cgjhglfind_frm, caption
// "查询"), built from the descriptor's filter boxes. "确定&Y" hands `apply`
// the conditions of the filled boxes (joined by "and" by the caller, who adds
// the kind's prefix condition) with their bound values; the dialog stays
// open. The list window creates it on the first "查询&F" and frees it when it
// closes.
dictionary::FilterDialog* createDocumentFilter(
    const DocumentDescriptor& descriptor,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent = nullptr);

// The choice "执行情况" on a document's completion flag (a.sfone): "全部" (the
// default) asks nothing, "已完成" and "未完成" ask for the flag's "Y" or "N".
dictionary::FilterItem completionFilter(const QString& column);

// The choice "收款状态" on a document's settled flag (sfcw), in the words of
// the money that settles it (`money` 收款: "全部", "已收款", "未收款"; 付款:
// "付款状态" ... "未付款"): "全部" asks nothing, the others "Y" and "N".
dictionary::FilterItem settledFilter(const QString& column, const QString& money);

// Puts `item` before the first date range of `filter` (at the end of its
// last section when it has none).
void insertBeforeDates(dictionary::FilterDescription& filter, const dictionary::FilterItem& item);

// The same dialog for a picker of the kind's documents, as the form
// `className` (Tsp_cgjhglselectfind_frm). With a completion flag (sfone) it
// ends with the choice "执行情况" on it.
dictionary::FilterDialog* createPickerFilter(
    const DocumentDescriptor& descriptor, const QString& className, const QString& completionFlag,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent = nullptr);
// The same with the boxes of `filter` over the documents of `table`.
dictionary::FilterDialog* createPickerFilter(
    const dictionary::FilterDescription& filter, const QString& className, const QString& table,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent = nullptr);

// A picker's dialog starts with the partner of the form the picker serves
// in its partner code box (wldwbh); an empty code leaves the box as it is.
void startOnPartner(dictionary::FilterDialog& dialog, const QString& partner);

}  // namespace sd::document
