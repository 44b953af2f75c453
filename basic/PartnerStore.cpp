#include "basic/PartnerStore.h"


namespace sd::basic {

const QStringList& PartnerStore::contactColumns() {
  static const QStringList columns{QStringLiteral("xm"),     QStringLiteral("bm"),       QStringLiteral("lxdh"),
                                   QStringLiteral("shouji"), QStringLiteral("wangwang"), QStringLiteral("E_mail"),
                                   QStringLiteral("zw"),     QStringLiteral("xb"),       QStringLiteral("bz")};
  return columns;
}

namespace {

// A column name as SQL text: "E_mail" keeps its capital letter.
QString quotedColumn(const QString& column) { return QLatin1Char('"') + column + QLatin1Char('"'); }

QString stored(const QVariant& v) {
  const QString text = v.toString();
  return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

bool PartnerStore::exists(const QString& sql, const QString& value) const {
  return conn_.queryOne(sql, {value}).has_value();
}

bool PartnerStore::namedByGoods(const QString& code) const {
  return exists(QStringLiteral("select 1 from sp_sp_khb where khbh = ? limit 1"), code) ||
         exists(QStringLiteral("select 1 from sp_sp_gysb where gysbh = ? limit 1"), code);
}

void PartnerStore::insertContact(const QString& partnerCode, const QVariantMap& values) const {
  QStringList names{QStringLiteral("wldwbh")};
  QStringList marks{QStringLiteral("?")};
  QVariantList params{partnerCode};
  for (const QString& c : contactColumns()) {
    names << quotedColumn(c);
    marks << QStringLiteral("?");
    params << stored(values.value(c));
  }
  conn_.exec(QStringLiteral("insert into sp_wldw_lxrb (") + names.join(QLatin1Char(',')) +
                 QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
             params);
}

void PartnerStore::updateContact(const QVariant& id, const QVariantMap& values) const {
  QStringList sets;
  QVariantList params;
  for (const QString& c : contactColumns()) {
    sets << quotedColumn(c) + QStringLiteral(" = ?");
    params << stored(values.value(c));
  }
  params << id;
  conn_.exec(QStringLiteral("update sp_wldw_lxrb set ") + sets.join(QLatin1Char(',')) + QStringLiteral(" where id = ?"),
             params);
}

void PartnerStore::removeContact(const QVariant& id) const {
  conn_.exec(QStringLiteral("delete from sp_wldw_lxrb where id = ?"), {id});
}

void PartnerStore::removeContacts(const QString& partnerCode) const {
  conn_.exec(QStringLiteral("delete from sp_wldw_lxrb where wldwbh = ?"), {partnerCode});
}

}  // namespace sd::basic
