#include "core/document/windows/NamedRecordLocks.h"

#include <QSet>

#include "core/data/SqlNames.h"
#include "core/dictionary/Refusal.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

void lockNamedRecords(const db::Connection& conn, const DocumentDescriptor& d, const QString& djbh,
                      const QVariantMap& header, const QStringList& goodsCodes) {
  QStringList tables;
  for (const DocumentLines& set : d.lineSets()) {
    if (!set.carriesGoods()) continue;
    data::requireSqlIdentifier(set.table);
    tables << set.table;
  }
  // The codes as the lines hold them, each once, none empty.
  QStringList codes;
  {
    QSet<QString> seen;
    for (const QString& code : goodsCodes) {
      if (code.isEmpty() || seen.contains(code)) continue;
      seen.insert(code);
      codes << code;
    }
  }
  if (!tables.isEmpty() && !codes.isEmpty()) {
    // One statement locks the goods in one order (by code) whichever set
    // names them. The codes travel as one value, so that the server plans
    // for as many as there are (the lines just written have no statistics
    // yet). It counts the goods it locked: when that is fewer than the
    // codes, the stored lines are looked through for the first code that
    // names no goods. (Codes differing only in letter case are one goods
    // item: they count fewer goods, then find none gone.)
    const qlonglong locked =
        conn.scalar(u"select count(*) from (select 1 from sp_spb where spbh = any(?::citext[]) order by spbh "
                    u"for key share) g"_s,
                    {data::textArrayLiteral(codes)})
            .toLongLong();
    if (locked < codes.size()) {
      for (const QString& table : tables) {
        const auto gone = conn.queryOne(u"select l.spbh from "_s + table +
                                            u" l where l.djbh = ? and coalesce(l.spbh, '') <> '' and not exists "
                                            u"(select 1 from sp_spb g where g.spbh = l.spbh) order by l.id limit 1"_s,
                                        {djbh});
        if (gone) {
          throw dictionary::Refusal(u"商品编号"_s + gone->value(0).toString() + u"已经被删除了,不能保存!"_s);
        }
      }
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
