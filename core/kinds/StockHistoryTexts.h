#pragma once

#include <QString>
#include <QStringList>

#include "core/kinds/DocumentState.h"

namespace sd::document {

// The texts the posting kernel writes into the stock history (sp_spkclslsb)
// and that the stock history's filter offers, kept here once for both.

// The kind of document of a history row (djlx): the caption of each kind that
// moves stock, in the order the filter lists them.
QStringList historyKindCaptions();

// The operation of a history row (cz): "审核" for an audit, "反审" for a
// reverse audit, "作废" for a void; empty for an operation that moves no
// stock.
QString historyOperationText(DocumentOperation operation);
// The three, in that order.
QStringList historyOperationTexts();

// The function sp_history_operation(p_action text) of the account-set
// template, which the kernel calls for the text of an operation code ("sh",
// "fs", "zf"): part of the template, before the kernel.
QString historyOperationFunctionSql();

}  // namespace sd::document
