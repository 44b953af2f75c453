#include "basic/PartnerStore.h"

#include "core/document/DocumentNumber.h"
#include "core/session/SystemSettings.h"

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

QStringList PartnerStore::column(const QString& sql) const {
  QStringList list;
  for (const db::Row& r : conn_.query(sql)) list << r.value(0).toString();
  return list;
}

bool PartnerStore::codeExists(const QString& code) const {
  return exists(QStringLiteral("select 1 from sp_wldwb where wldwbh = ? limit 1"), code);
}

bool PartnerStore::nameExists(const QString& name) const {
  return exists(QStringLiteral("select 1 from sp_wldwb where wldwmc = ? limit 1"), name);
}

bool PartnerStore::nameExistsElsewhere(const QString& name, const QString& code) const {
  return conn_.queryOne(QStringLiteral("select 1 from sp_wldwb where wldwmc = ? and wldwbh <> ? limit 1"),
                        {name, code})
      .has_value();
}

bool PartnerStore::categoryExists(const QString& code) const {
  return exists(QStringLiteral("select 1 from sp_wldwflb where flbh = ? limit 1"), code);
}

bool PartnerStore::regionExists(const QString& code) const {
  return exists(QStringLiteral("select 1 from sp_dqb where dqbh = ? limit 1"), code);
}

bool PartnerStore::industryExists(const QString& code) const {
  return exists(QStringLiteral("select 1 from sp_hyb where hybh = ? limit 1"), code);
}

bool PartnerStore::departmentExists(const QString& code) const {
  return exists(QStringLiteral("select 1 from sp_bmb where bmbh = ? limit 1"), code);
}

std::optional<PartnerStore::Person> PartnerStore::person(const QString& code) const {
  const auto row = conn_.queryOne(QStringLiteral("select ryxm, ryty from sp_ryb where rybh = ? limit 1"), {code});
  if (!row) return std::nullopt;
  return Person{row->value(0).toString(), row->value(1).toString() == QStringLiteral("Y")};
}

QString PartnerStore::nextCode() const {
  const session::SystemSettings& s = session::sysSettings();
  return document::nextCode(conn_, QStringLiteral("WLDWBH"), s.partnerNumberPrefix, s.partnerNumberDigits);
}

bool PartnerStore::namedByGoods(const QString& code) const {
  return exists(QStringLiteral("select 1 from sp_sp_khb where khbh = ? limit 1"), code) ||
         exists(QStringLiteral("select 1 from sp_sp_gysb where gysbh = ? limit 1"), code);
}

QStringList PartnerStore::settlementMethods() const {
  return column(QStringLiteral("select jzfs from sp_jzfsb order by jzfs"));
}

QStringList PartnerStore::partnerSources() const {
  return column(QStringLiteral("select wldwly from sp_wldwlyb order by wldwly"));
}

QStringList PartnerStore::currencies() const { return column(QStringLiteral("select bbmc from sp_bbyhlb order by bbmc")); }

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
