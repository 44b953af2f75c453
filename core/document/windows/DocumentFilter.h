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

// The same dialog for a picker of the kind's documents, as the form
// `className` (Tsp_cgjhglselectfind_frm). With a completion flag (sfone) it
// ends with the choice "执行情况" on it.
dictionary::FilterDialog* createPickerFilter(
    const DocumentDescriptor& descriptor, const QString& className, const QString& completionFlag,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent = nullptr);

}  // namespace sd::document
