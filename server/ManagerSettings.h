#pragma once

#include <QString>

namespace sd::server {

// What the manager remembers of its last successful login: the instance as
// typed and the login name ("User_Server", "User_Name"), never the password.
// One INI file of its own in the configuration folder, apart from the
// client's settings.
class ManagerSettings {
 public:
  ManagerSettings();
  explicit ManagerSettings(const QString& folder);

  QString instance() const;
  QString login() const;
  // Failing to write is silent.
  void save(const QString& instance, const QString& login);

  QString filePath() const { return path_; }

 private:
  QString path_;
};

}  // namespace sd::server
