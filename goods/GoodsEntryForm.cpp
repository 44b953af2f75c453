#include "goods/GoodsEntryForm.h"

#include <QLineEdit>

#include "core/dictionary/FieldForm.h"
#include "core/dictionary/RowStamps.h"
#include "goods/Goods.h"
#include "goods/GoodsCode.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

GoodsEntryForm::GoodsEntryForm(QWidget* parent)
    : MasterEntryForm(goodsDescriptor(), goodsEntryDescriptor(), parent) {
  setObjectName(u"Tsp_spadd_frm"_s);
}

bool GoodsEntryForm::validate() {
  if (entryMode == dictionary::kAddMode && !master().entry.automatic()) {
    const QString problem = goodsCodeProblem(codeBox()->text().trimmed());
    if (!problem.isEmpty()) return refuse(problem, codeBox());
  }
  if (!MasterEntryForm::validate()) return false;
  const QVariantMap v = fields()->values();
  const double lower = v.value(u"spkcxx"_s).toDouble();
  const double upper = v.value(u"spkcsx"_s).toDouble();
  if (lower > upper && upper > 0) return refuse(u"库存下限不能大于库存上限!"_s, fields()->box(u"spkcxx"_s));
  return true;
}

void GoodsEntryForm::stamp(const db::Connection& conn, QVariantMap& values, bool created) {
  const QDateTime now = conn.serverTime();
  if (created) dictionary::stampRow(u"cj_"_s, now, values);
  dictionary::stampRow(u"xg_"_s, now, values);
}

bool GoodsEntryForm::completeNewRow(const db::Connection& conn, QVariantMap& values) {
  if (!MasterEntryForm::completeNewRow(conn, values)) return false;
  stamp(conn, values, true);
  return true;
}

bool GoodsEntryForm::completeChangedRow(const db::Connection& conn, QVariantMap& values) {
  if (!MasterEntryForm::completeChangedRow(conn, values)) return false;
  stamp(conn, values, false);
  return true;
}

}  // namespace sd::goods
