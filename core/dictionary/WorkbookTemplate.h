#pragma once

#include <QString>
#include <QStringList>

namespace sd::dictionary {

// The folder of the import templates: "excel" in the program's folder, where
// the build writes them (apps/import_templates).
QString importTemplateFolder();

// Writes a workbook whose first worksheet holds `captions` in row 1, in bold.
// False when the file could not be written.
bool writeImportTemplate(const QString& path, const QStringList& captions);

}  // namespace sd::dictionary
