#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace sd::platform {

// Lets at most `copies` copies of a program with the same title run at once
// for one user: each copy holds one of `copies` lock files named after the
// title, in `folder` (defaultFolder() when empty). A lock whose process has
// ended counts for nothing. A copy that finds every slot taken must end.
class InstanceLimit {
 public:
  InstanceLimit(const QString& title, int copies, const QString& folder = QString());
  // True when this copy holds a slot.
  bool acquired() const { return lock_ != nullptr; }

  // The user's own folder for the locks: the runtime folder, or the data
  // folder where there is none; never a folder that other users share.
  static QString defaultFolder();

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace sd::platform
