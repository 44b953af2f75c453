#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "core/db/Connection.h"

namespace sd::basic {

// The statements behind the partner windows, every value bound. Failures
// throw db::DbError.
class PartnerStore {
 public:
  explicit PartnerStore(db::Connection conn) : conn_(std::move(conn)) {}

  bool codeExists(const QString& code) const;
  // Whether a partner has this name (letter case ignored); the second form
  // counts only partners with a code other than `code`.
  bool nameExists(const QString& name) const;
  bool nameExistsElsewhere(const QString& name, const QString& code) const;
  bool categoryExists(const QString& code) const;
  bool regionExists(const QString& code) const;
  bool industryExists(const QString& code) const;
  bool departmentExists(const QString& code) const;
  // A person's name and whether the person is disabled; nothing when no
  // person has the code.
  struct Person {
    QString name;
    bool disabled = false;
  };
  std::optional<Person> person(const QString& code) const;
  // The next automatic partner code from the counter "WLDWBH" with the
  // prefix and width of the code numbering settings; empty when the counter
  // failed. Runs inside the caller's transaction.
  QString nextCode() const;
  // Whether goods name the partner as a customer or a supplier.
  bool namedByGoods(const QString& code) const;

  // The items of the partner form's drop-downs.
  QStringList settlementMethods() const;
  QStringList partnerSources() const;
  QStringList currencies() const;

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
  QStringList column(const QString& sql) const;

  db::Connection conn_;
};

}  // namespace sd::basic
