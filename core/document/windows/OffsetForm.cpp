/*
 * Saves the edited offset lines of an advance voucher and opens the form they are edited in. A
 * save passes three steps in order: the voucher's stored state, the lines against the advance's
 * total, and the write itself, which answers an empty outcome on success. The first step that
 * fails shows its message and answers false, and nothing after it runs.
 */
#include "core/document/windows/OffsetForm.h"

#include <QSet>

#include "core/data/NumberInput.h"
#include "core/db/Connections.h"
#include "core/db/DbError.h"
#include "core/document/RoundedValues.h"
#include "core/document/windows/OffsetStore.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

// The save's checks of the lines in their order against the advance's
// total; a refusal is shown.
bool checkOffsetLines(const OffsetDescriptor& o, const data::LineSet& l, const QString& total) {
  const QString noun = o.documents;
  QSet<QString> seen;
  for (int row = 0; row < l.rowCount(); ++row) {
    const QString dh = l.value(row, u"dh"_s).toString().trimmed();
    if (dh.isEmpty()) {
      ui::information(u"网格中的"_s + noun + u"不能为空!"_s);
      return false;
    }
    if (l.value(row, u"rq"_s).isNull()) {
      ui::information(u"网格中的"_s + o.dateCaption + u"不能为空!"_s);
      return false;
    }
    // Numbers are compared trimmed and in capitals, so "ab1 " and "AB1" count as one document
    // named twice.
    if (seen.contains(dh.toUpper())) {
      ui::information(u"网格中存在"_s + noun + dh + u"重复,请删除后再保存!"_s);
      return false;
    }
    seen.insert(dh.toUpper());
  }
  double sum = 0;
  bool zero = false;
  for (int row = 0; row < l.rowCount(); ++row) {
    const double amount = roundedAmount(l.value(row, u"bckje"_s).toDouble());
    sum += amount;
    zero = zero || amount == 0;
  }
  // Amounts are rounded singly and their sum once more, so binary fractions cannot tip the
  // comparison. A total that does not parse counts as 0, and then only a sum of 0 passes.
  const double s = roundedAmount(sum);
  const double t = roundedAmount(data::parseNumber(total).value_or(0));
  QString refusal;
  // Both ends are allowed. With a total of 1000, lines of 600 and 300 pass and a sum of 1100 is
  // refused; with a total of -500, sums of -600 and 100 are both refused.
  if (t >= 0 && s < 0) refusal = u"本次冲款金额不能小于零!"_s;
  else if (t >= 0 && s > t) refusal = u"本次冲款金额不能大于"_s + o.totalCaption() + u"!"_s;
  else if (t < 0 && s > 0) refusal = u"本次冲款金额不能大于零!"_s;
  else if (t < 0 && s < t) refusal = u"本次冲款金额不能小于"_s + o.totalCaption() + u"!"_s;
  if (!refusal.isEmpty()) {
    ui::information(refusal);
    return false;
  }
  // Asked last, so the operator confirms zero amounts only on lines that passed every check above.
  return !zero || ui::confirmInformation(o.zeroQuestion());
}

bool saveOffsetLines(const OffsetDescriptor& o, const QString& djbh, const QString& total, data::LineSet& lines) {
  try {
    // The voucher as stored now: the operator is asked nothing about one
    // the save would refuse. The save checks it again under its lock.
    const std::optional<QVariantMap> stored = storedAdvance(db::accountSetConnection(), o, djbh);
    if (!stored) {
      ui::information(u"此单据已经删除了,不能修改!"_s);
      return false;
    }
    if (const QString refusal = advanceRefusal(o, *stored); !refusal.isEmpty()) {
      ui::information(refusal);
      return false;
    }
  } catch (const std::exception& e) {
    ui::information(db::passingTextOr(e, o.saveFailed()));
    return false;
  }
  if (!checkOffsetLines(o, lines, total)) return false;
  if (const OffsetOutcome outcome = saveOffset(db::accountSetConnection(), o, djbh, lines); !outcome.isEmpty()) {
    ui::information(outcome);
    return false;
  }
  return true;
}

}  // namespace

LinesOnlyEntry offsetEntry(const OffsetDescriptor& offset) {
  return {.caption = u"冲款"_s,
          .printButton = u"k5"_s,
          .save = [&offset](const QString& djbh, const LinesOnlyEntry::HeaderText& header, data::LineSet& lines) {
            // The descriptor is captured by reference, so it must outlive the entry.
            return saveOffsetLines(offset, djbh, header(u"ze"_s), lines);
          }};
}

void openOffsetForm(const OffsetDescriptor& offset, DocumentHost& host, const QString& mode, QWidget* parent) {
  OffsetForm form(offset, host, mode, parent);
  showEntryForm(form, mode);
}

}  // namespace sd::document
