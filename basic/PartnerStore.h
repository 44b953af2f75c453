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

  // Contacts of a partner (sp_wldw_lxrb). Values by column name; the
  // columns written are the contact columns only.
  void insertContact(const QString& partnerCode, const QVariantMap& values) const;
  void updateContact(const QVariant& id, const QVariantMap& values) const;
  void removeContact(const QVariant& id) const;
  void removeContacts(const QString& partnerCode) const;

  // The contact columns in their insert order.
  static const QStringList& contactColumns();

 private:
  bool exists(const QString& sql, const QString& value) const;

  db::Connection conn_;
};

}  // namespace sd::basic
