#pragma once

#include <QString>

namespace sd::platform {

// A secret kept in a file that only its owner can read and write (0600),
// beside the settings file and never inside it: the database server's
// password of the client's connection, the superuser password of the private
// local engine. The text is never logged or shown.
class SecretFile {
 public:
  explicit SecretFile(const QString& path);

  // The stored secret; the empty text when the file is missing.
  QString read() const;
  // Replaces the secret; throws std::runtime_error when the file cannot be written.
  void write(const QString& secret) const;
  void remove() const;
  bool exists() const;
  QString path() const { return path_; }

  // The file of the client's server password in the settings folder.
  static SecretFile serverPassword(const QString& settingsFolder);

 private:
  QString path_;
};

}  // namespace sd::platform
