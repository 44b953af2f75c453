#pragma once

#include <QString>
#include <QStringList>

namespace sd::dictionary {

// The folder of the import templates: "excel" in the data folder.
QString importTemplateFolder();

// Writes a workbook whose first worksheet holds `captions` in row 1, in bold.
// False when the file could not be written.
bool writeImportTemplate(const QString& path, const QStringList& captions);

// The template `fileName` in the template folder, written when missing (a
// failure is ignored: the import does not need it). Returns its path.
QString ensureImportTemplate(const QString& fileName, const QStringList& captions);

}  // namespace sd::dictionary
