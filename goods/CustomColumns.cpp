/*
 * Turns the session's raw column records into typed ones once and hands out that list until it is
 * forgotten. The other readers go through customColumns first, so they too see the catalogue
 * reread after forgetCustomColumns. The returned reference points into the shared cache, whose
 * elements are replaced by a reload.
 */
#include "goods/CustomColumns.h"

#include "core/session/CustomGoodsColumns.h"
#include "core/session/Session.h"

namespace sd::goods {

namespace {

// Starts false because the login has loaded the records; only the typed list is missing then.
bool stale = false;
QList<CustomColumn> typed;
bool typedValid = false;

bool yes(const QString& v) { return v.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0; }

CustomColumn typedColumn(const session::CustomGoodsColumn& s) {
  CustomColumn c;
  c.code = s.zdbh;
  c.caption = s.zdmc;
  c.kind = s.nx;
  c.sqlType = s.zdnx;
  c.length = s.zdcd;
  c.width = s.xskd;
  c.order = QString::number(s.px);
  c.defaultValue = s.mrz;
  c.required = yes(s.bt);
  c.hiddenInDocuments = yes(s.zdjzbxs);
  c.mustBeCommon = yes(s.bxwcyz);
  c.commonValues = s.cyz.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Trimming also removes the carriage return that a CRLF line end leaves after the split.
  for (QString& v : c.commonValues) v = v.trimmed();
  return c;
}

}  // namespace

const QList<CustomColumn>& customColumns(const db::Connection& conn) {
  if (stale) {
    session::loadCustomGoodsColumns(conn);
    // Cleared after the load, so a load that throws is tried again by the next call.
    stale = false;
    typedValid = false;
  }
  if (!typedValid) {
    typed.clear();
    for (const session::CustomGoodsColumn& c : session::customGoodsColumns()) typed << typedColumn(c);
    typedValid = true;
  }
  return typed;
}

QList<CustomColumn> documentColumns(const db::Connection& conn) {
  QList<CustomColumn> shown;
  for (const CustomColumn& c : customColumns(conn)) {
    if (!c.hiddenInDocuments) shown << c;
  }
  return shown;
}

QString customColumnSelectList(const db::Connection& conn) {
  // Called for its reload alone: the list below comes from the session records, which may be
  // stale.
  customColumns(conn);
  return session::customColumnSelectList();
}

QList<grid::GridColumn> customGridColumns(const db::Connection& conn, bool documentsOnly) {
  QList<grid::GridColumn> columns;
  for (const CustomColumn& c : customColumns(conn)) {
    if (documentsOnly && c.hiddenInDocuments) continue;
    if (c.isNumber()) {
      columns << grid::GridColumn{c.code, c.caption, c.width, QStringLiteral("common"), QStringLiteral("sum"),
                                  data::FieldKind::Real};
    } else {
      columns << grid::GridColumn{c.code, c.caption, c.width};
    }
  }
  return columns;
}

void forgetCustomColumns() {
  stale = true;
  typedValid = false;
}

}  // namespace sd::goods
