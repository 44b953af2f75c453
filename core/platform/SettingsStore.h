#pragma once

#include <QString>

namespace sd::platform {

// The client's own settings (server, port, login, last account set and the
// like), one INI file in the user's configuration folder, named after the
// program and its version. The value names are the client's historical ones
// ("Data Source", "dlm", "dkh", "Dlfs", "Initial Catalog", "Showing").
// A value that was never written reads as the empty text.
//
// The folder is $STOCKDESK_CONFIG_DIR when that is set (tests), otherwise
// the user's configuration folder + "/stockdesk".
class SettingsStore {
 public:
  SettingsStore();
  explicit SettingsStore(const QString& folder);

  QString value(const QString& name) const;
  void setValue(const QString& name, const QString& value);
  void remove(const QString& name);
  bool contains(const QString& name) const;
  // True when the file holds at least one value (the client has been set up).
  bool exists() const;

  QString folder() const { return folder_; }
  QString filePath() const;

  // The configuration folder, created when missing.
  static QString defaultFolder();

 private:
  QString folder_;
};

}  // namespace sd::platform
