#include "core/document/windows/NamedRecordLocks.h"

#include "core/data/SqlNames.h"
#include "core/dictionary/Refusal.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

void lockNamedRecords(const db::Connection& conn, const DocumentDescriptor& d, const QString& djbh,
                      const QVariantMap& header) {
  QStringList tables;
  for (const DocumentLines& set : d.lineSets()) {
    if (!set.carriesGoods()) continue;
    data::requireSqlIdentifier(set.table);
    tables << set.table;
  }
  if (!tables.isEmpty()) {
    // One statement over every goods set, so that the goods are locked in
    // one order (by code) whichever set names them.
    QStringList named;
    db::Params params;
    for (const QString& table : tables) {
      named << u"select spbh from "_s + table + u" where djbh = ?"_s;
      params << djbh;
    }
    conn.query(u"select 1 from sp_spb where spbh in ("_s + named.join(u" union "_s) +
                   u") order by spbh for key share"_s,
               params);
    for (const QString& table : tables) {
      const auto gone = conn.queryOne(u"select l.spbh from "_s + table +
                                          u" l where l.djbh = ? and coalesce(l.spbh, '') <> '' and not exists "
                                          u"(select 1 from sp_spb g where g.spbh = l.spbh) order by l.id limit 1"_s,
                                      {djbh});
      if (gone) throw dictionary::Refusal(u"商品编号"_s + gone->value(0).toString() + u"已经被删除了,不能保存!"_s);
    }
  }

  const HeaderBox* partner = d.box(HeaderRole::PartnerCode);
  if (!partner) return;
  const QString code = header.value(partner->column).toString().trimmed();
  if (code.isEmpty()) return;
  if (!conn.queryOne(u"select 1 from sp_wldwb where wldwbh = ? for key share"_s, {code})) {
    throw dictionary::Refusal(partner->caption + code + u"已经被删除了,不能保存!"_s);
  }
}

}  // namespace sd::document
