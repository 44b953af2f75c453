#pragma once

#include <QByteArray>
#include <QList>
#include <initializer_list>
#include <utility>

namespace sd::test {

// Sets environment variables for one scope (a test's own temporary folders in
// place of the user's) and puts back what was there when the scope ends.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::initializer_list<std::pair<const char*, QByteArray>> values) {
    for (const auto& [name, value] : values) {
      saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
      qputenv(name, value);
    }
  }
  ~ScopedEnvironment() {
    for (const Saved& s : saved_) {
      if (s.was) {
        qputenv(s.name, s.value);
      } else {
        qunsetenv(s.name);
      }
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  struct Saved {
    const char* name;
    bool was;
    QByteArray value;
  };
  QList<Saved> saved_;
};

}  // namespace sd::test
