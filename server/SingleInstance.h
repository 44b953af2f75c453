#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace sd::platform {
class InstanceLimit;
}

namespace sd::server {

// Keeps the manager to one running copy on this computer for this user. The
// first copy holds a lock file named after `key` and listens on a local
// socket beside it; a later copy finds the lock taken, asks the first copy
// through the socket to come forward, and ends.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // `folder`: where the lock and the socket live (the user's own folder of
  // InstanceLimit::defaultFolder() when empty).
  explicit SingleInstance(const QString& key, const QString& folder = QString());
  ~SingleInstance() override;

  // True for the copy that holds the lock.
  bool isFirst() const;
  // From a later copy: asks the first copy to come forward; false when it
  // could not be reached within a few seconds.
  bool activateFirst() const;

 Q_SIGNALS:
  // In the first copy: a later copy asked it to come forward.
  void activationRequested();

 private:
  QString socketPath_;
  std::unique_ptr<platform::InstanceLimit> limit_;
  QLocalServer* server_ = nullptr;
};

}  // namespace sd::server
