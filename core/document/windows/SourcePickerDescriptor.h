#pragma once

#include <QString>

#include "core/document/windows/DocumentDescriptor.h"
#include "core/ui/ListCommand.h"

namespace sd::document {

// A picker of source documents: the documents of one kind (the source)
// whose lines an entry form of another kind copies, with what remains of
// each line and the source link (yddh, ydid), or, in a copy picker, as they
// were entered and without a link. Every name goes into SQL text or window
// identities; all of them are the program's own constants.
struct SourcePickerDescriptor {
  // The source kind: its tables, prefix, list columns, grid-layout keys
  // (its list form), rights, settings prefix and entry form.
  const DocumentDescriptor* source = nullptr;
  QString className;    // Tsp_cgjhglselect_frm: the form variable and the window's identity
  QString filterClass;  // Tsp_cgjhglselectfind_frm
  // A copy picker: no executed or remaining quantity, no source link, no
  // state checks, no "未完成&B", "审核&W", "完成&H", "查看&V", no "省略已完成".
  bool copy = false;
  // The source lines' executed quantity (thsl) with its caption ("已退数量"),
  // and the source header's completion flag (sfone). A source picker opens on
  // the newest 100 audited, not void and not complete documents, a copy
  // picker on the newest 100 of every state.
  QString executedColumn = {};
  QString executedCaption = {};
  QString completionFlag = {};
  // A copy picker shows the source header's completion flag (sfone) as a
  // column and goes by it in nothing else.
  QString shownFlag = {};
  // Lines with a negative quantity or amount are refused: in a source that
  // moves stock they stand for the opposite movement, which the messages
  // name (the source's texts.negativeQuantityMeaning, negativeAmountMeaning).
  bool refusesNegativeLines = false;
  // A picker that names a document instead of taking its lines (the order
  // an advance is paid toward): a pick writes the document's number into the
  // form's header box of this column (dddh) and closes. It lists the form's
  // partner's documents, opening on the audited, not void ones, and has
  // "最近&U", "全部&A", "选中&S", "查询&F", "审核&W", "查看&V", "退出&Q" and no
  // check box. Empty for a picker of lines.
  QString numberColumn = {};
  // "审核&W" for an operator without the source kind's audit right: hidden,
  // or in sight and greyed. "完成&H" needs no right.
  ui::WithoutRight withoutAuditRight = ui::WithoutRight::Hidden;
  // The section of the picker options ("连续选择" bs, "省略已完成" slywc).
  QString optionSection;
  // The partner in messages (供应商).
  QString partnerName;
  // Lines are taken only into a form of the source document's partner, or
  // of none yet: a return or an exchange takes back part of what was traded
  // with that partner, and its audit refuses another partner's trade. Lines
  // of an order or a requisition go to a form of any partner.
  bool samePartnerOnly = false;
  // Footer rows of the document list (upper grid): 2, or 1 for the figures
  // alone under the list of a picker that names a document.
  int headerFooterRows = 2;

  QString caption() const { return source->caption(); }
  bool namesDocument() const { return !numberColumn.isEmpty(); }
};

// The picker of `source` documents whose lines the documents of kind `target`
// take: the executed quantity and the completion flag are those the catalogue
// of kinds names for `target` (what its audit raises and sets), negative
// lines are refused when the source moves stock, only the source partner's
// form takes lines of a trade, the options
// are in the section of the source list ("cgjhgl") and the filter dialog is
// the class name with "find" ("Tsp_cgjhglselectfind_frm").
SourcePickerDescriptor sourcePickerOf(const DocumentDescriptor& source, QStringView target, const QString& className,
                                      const QString& executedCaption, const QString& partnerName);
// The picker of a `source` document (an order) whose number a pick writes
// into the form's header box of `column` (dddh), named as above.
SourcePickerDescriptor numberPickerOf(const DocumentDescriptor& source, const QString& className,
                                      const QString& column);
// The copy picker of `source` documents, named as above.
SourcePickerDescriptor copyPickerOf(const DocumentDescriptor& source, const QString& className,
                                    const QString& partnerName);

}  // namespace sd::document
