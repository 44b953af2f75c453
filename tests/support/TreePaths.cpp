/*
 * Climbs from the running program to the nearest folder holding CMakeCache.txt, then reads the
 * source folder out of that cache. Each folder is looked up on first use and kept for the process;
 * a lookup that throws is repeated on the next call.
 */
#include "tests/support/TreePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace sd::test {
namespace {

const QString kCache = QStringLiteral("CMakeCache.txt");

QString buildFolder() {
  static const QString folder = [] {
    // Resolves the link to the real program file and drops its name: /b/tests/x starts the climb
    // at /b/tests.
    QDir dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    do {
      if (dir.exists(kCache)) return dir.absolutePath();
    } while (dir.cdUp());
    throw std::runtime_error("the test program is not inside a build folder (no CMakeCache.txt above it)");
  }();
  return folder;
}

QString sourceFolder() {
  static const QString folder = [] {
    QFile cache(QDir(buildFolder()).filePath(kCache));
    if (cache.open(QIODevice::ReadOnly)) {
      const QByteArray key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
      while (!cache.atEnd()) {
        const QByteArray line = cache.readLine().trimmed();
        if (line.startsWith(key)) return QString::fromUtf8(line.mid(key.size()));
      }
    }
    throw std::runtime_error("the build folder's CMakeCache.txt names no source folder");
  }();
  return folder;
}

QString inside(const QString& folder, const QString& path) {
  // An empty path gives the folder itself, without a trailing slash.
  return path.isEmpty() ? folder : folder + u'/' + path;
}

}  // namespace

QString buildPath(const QString& path) { return inside(buildFolder(), path); }

QString sourcePath(const QString& path) { return inside(sourceFolder(), path); }

}  // namespace sd::test
