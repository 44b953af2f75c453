/*
 * Tests the folder, the existing file and the free disk space in turn and returns the message of
 * the first check that fails.
 */
#include "core/export/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace sd::exporting {

QString writeFailureCause(const QString& fileName) {
  const QFileInfo file(fileName);
  const QFileInfo folder(file.absolutePath());
  if (!folder.exists() || !folder.isDir()) return QStringLiteral("保存的文件夹不存在");
  if (!folder.isWritable()) return QStringLiteral("没有写入这个文件夹的权限");
  if (file.exists() && !file.isWritable()) return QStringLiteral("文件是只读的或正被其它程序使用");
  const QStorageInfo disk(folder.absoluteFilePath());
  if (disk.isValid() && disk.bytesAvailable() < 1024 * 1024) return QStringLiteral("磁盘空间不足");
  if (file.exists()) {
    // Opening with ReadWrite leaves the content untouched but would create a missing file, so only
    // an existing one is probed.
    QFile probe(fileName);
    if (!probe.open(QIODevice::ReadWrite)) return QStringLiteral("文件正被其它程序使用");
  }
  return {};
}

}  // namespace sd::exporting
