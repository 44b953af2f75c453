#include "core/dictionary/WorkbookReader.h"

#include <QFile>
#include <QFileInfo>

namespace sd::dictionary {

std::optional<WorkbookSheet> readFirstWorksheet(const QString& path, QString* error) {
  QFile file(path);
  if (!QFileInfo(path).isFile()) {
    if (error) *error = kWorkbookMissing;
    return std::nullopt;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = kWorkbookUnreadable;
    return std::nullopt;
  }
  const QByteArray head = file.read(8);
  file.close();

  static const QByteArray zip("PK\x03\x04", 4);
  static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  if (head.startsWith(zip)) return readXlsxFirstWorksheet(path, error);
  if (head.startsWith(compound)) return readXlsFirstWorksheet(path, error);
  if (error) *error = kNotAWorkbook;
  return std::nullopt;
}

}  // namespace sd::dictionary
