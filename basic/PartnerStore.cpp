/*
 * Small statements on the contacts of a partner and on the goods that refer to it, run on the
 * connection given at construction.
 */
#include "basic/PartnerStore.h"

namespace sd::basic {

const QStringList& PartnerStore::contactColumns() {
  // PartnerImport reads a cell named "lxr_" plus each of these names, so a column added here needs
  // an import column with that key.
  static const QStringList columns{QStringLiteral("xm"),     QStringLiteral("bm"),       QStringLiteral("lxdh"),
                                   QStringLiteral("shouji"), QStringLiteral("wangwang"), QStringLiteral("E_mail"),
                                   QStringLiteral("zw"),     QStringLiteral("xb"),       QStringLiteral("bz")};
  return columns;
}

bool PartnerStore::exists(const QString& sql, const QString& value) const {
  return conn_.queryOne(sql, {value}).has_value();
}

bool PartnerStore::namedByGoods(const QString& code) const {
  return exists(QStringLiteral("select 1 from sp_sp_khb where khbh = ? limit 1"), code) ||
         exists(QStringLiteral("select 1 from sp_sp_gysb where gysbh = ? limit 1"), code);
}

void PartnerStore::removeContacts(const QString& partnerCode) const {
  conn_.exec(QStringLiteral("delete from sp_wldw_lxrb where wldwbh = ?"), {partnerCode});
}

}  // namespace sd::basic
