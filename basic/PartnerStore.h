#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/db/Connection.h"

namespace sd::basic {

// The statements behind the partner windows, every value bound. Failures
// throw db::DbError.
class PartnerStore {
 public:
  explicit PartnerStore(db::Connection conn) : conn_(std::move(conn)) {}

  // Whether goods name the partner as a customer or a supplier.
  bool namedByGoods(const QString& code) const;

  // Deletes the contacts of a partner (sp_wldw_lxrb), inside the caller's
  // transaction.
  void removeContacts(const QString& partnerCode) const;

  // The contact columns in their insert order.
  static const QStringList& contactColumns();

 private:
  bool exists(const QString& sql, const QString& value) const;

  db::Connection conn_;
};

}  // namespace sd::basic
