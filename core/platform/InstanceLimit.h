#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace sd::platform {

// Lets at most `copies` copies of a program with the same title run on this
// computer at once: each copy holds one of `copies` lock files named after
// the title. A copy that finds every slot taken must end.
class InstanceLimit {
 public:
  InstanceLimit(const QString& title, int copies, const QString& folder = QString());
  // True when this copy holds a slot.
  bool acquired() const { return lock_ != nullptr; }

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace sd::platform
