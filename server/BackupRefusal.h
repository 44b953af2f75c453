#pragma once

#include <QString>
#include <stdexcept>

namespace sd::server {

// Why a backup file is refused, in words for the administrator. Thrown by
// the steps of a restore that read the file; the restore ends before the
// account set is touched.
class BackupRefusal : public std::runtime_error {
 public:
  explicit BackupRefusal(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}
  const QString& reason() const { return reason_; }

 private:
  QString reason_;
};

}  // namespace sd::server
