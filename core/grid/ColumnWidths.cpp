#include "core/grid/ColumnWidths.h"

#include <QStringList>

namespace sd::grid {
namespace {

// The fields that hold a document number: the document's own, its source,
// its voucher, its order, and a voucher line's settled document.
const QStringList& numberFields() {
  static const QStringList fields{QStringLiteral("djbh"), QStringLiteral("yddh"), QStringLiteral("cwdh"),
                                  QStringLiteral("dddh"), QStringLiteral("dh")};
  return fields;
}

const QStringList& barcodeFields() {
  static const QStringList fields{QStringLiteral("txm"), QStringLiteral("sptxm")};
  return fields;
}

// The dates a document's header picks without a time: its date, its due
// date, its delivery date, and a voucher line's copy of the date of the
// document it settles. They show as a date alone.
const QStringList& documentDateFields() {
  static const QStringList fields{QStringLiteral("kdrq"), QStringLiteral("fkqx"), QStringLiteral("jhdhrq"),
                                  QStringLiteral("rq")};
  return fields;
}

// A code column ends in "bh" (spbh, wldwbh, ckbh, jbrbh); a contact's id
// (lxr_bh) is no code.
bool isCodeField(const QString& field) {
  return field.endsWith(QLatin1String("bh"), Qt::CaseInsensitive) &&
         field.compare(QLatin1String("lxr_bh"), Qt::CaseInsensitive) != 0;
}

}  // namespace

Holds holdsOf(const QString& field, data::FieldKind kind) {
  switch (kind) {
    case data::FieldKind::Integer:
    case data::FieldKind::Real: return Holds::Figure;
    case data::FieldKind::DateTime: return Holds::Date;
    case data::FieldKind::Text: break;
    default: return Holds::Text;
  }
  if (numberFields().contains(field, Qt::CaseInsensitive)) return Holds::Number;
  if (barcodeFields().contains(field, Qt::CaseInsensitive)) return Holds::Barcode;
  if (isCodeField(field)) return Holds::Code;
  return Holds::Text;
}

QString widestValueOf(Holds holds, const QString& field, data::FieldKind kind) {
  switch (holds) {
    case Holds::Date:
      if (kind != data::FieldKind::DateTime || documentDateFields().contains(field, Qt::CaseInsensitive))
        return QStringLiteral("2026-12-28");
      return QStringLiteral("2026-12-28 00:00:00");
    case Holds::Number: return QStringLiteral("KR2612289999");
    case Holds::Barcode: return QStringLiteral("6901000000000");
    case Holds::Code: return QStringLiteral("SP00000000");
    default: return {};
  }
}

}  // namespace sd::grid
