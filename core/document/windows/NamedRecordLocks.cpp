#include "core/document/windows/NamedRecordLocks.h"

#include <QSet>

#include "core/data/SqlNames.h"
#include "core/dictionary/Refusal.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

// A code's key as data::codeKey words it on the server: its ASCII letters
// in lower case.
QString codeKeyOf(const QString& code) {
  QString key = code;
  for (QChar& c : key) {
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  }
  return key;
}

}  // namespace

void lockNamedRecords(const db::Connection& conn, const DocumentDescriptor& d, const QString& djbh,
                      const QVariantMap& header, const QStringList& goodsCodes) {
  QStringList tables;
  for (const DocumentLines& set : d.lineSets()) {
    if (!set.carriesGoods()) continue;
    data::requireSqlIdentifier(set.table);
    tables << set.table;
  }
  // The codes as the lines hold them, one for each code key, none empty.
  QStringList codes;
  QStringList keys;
  {
    QSet<QString> seen;
    for (const QString& code : goodsCodes) {
      if (code.isEmpty()) continue;
      QString key = codeKeyOf(code);
      if (seen.contains(key)) continue;
      seen.insert(key);
      keys << key;
      codes << code;
    }
  }
  if (!tables.isEmpty() && !codes.isEmpty()) {
    // One statement locks the goods in one order (by code key) whichever
    // set names them. The keys travel as one value, so that the server plans
    // for as many as there are (the lines just written have no statistics
    // yet), and are matched byte by byte in the goods' code-key index: a
    // warehouse's every goods item costs a fraction of matching the codes
    // in the collation of citext. It counts the goods it locked. When that
    // is fewer than the keys, a code may still name its goods by a case
    // difference outside ASCII: the codes are locked again as citext, and
    // the stored lines are looked through for the first code that names no
    // goods. (Codes differing only in letter case are one goods item; key
    // share locks do not wait on one another, so their order matters only
    // against a delete, which takes one goods row.)
    const qlonglong locked =
        conn.scalar(u"select count(*) from (select 1 from sp_spb where "_s + data::codeKey(u"spbh"_s) +
                        u" = any(?::text[]) order by "_s + data::codeKey(u"spbh"_s) + u" for key share) g"_s,
                    {data::textArrayLiteral(keys)})
            .toLongLong();
    if (locked < keys.size()) {
      conn.scalar(u"select count(*) from (select 1 from sp_spb where spbh = any(?::citext[]) order by spbh "
                  u"for key share) g"_s,
                  {data::textArrayLiteral(codes)});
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
