#pragma once

#include <QString>

#include "core/report/ReportLayout.h"

namespace sd::report {

// A layout as XML text: the form kept in sp_reportb and in layout files.
QString layoutToXml(const ReportLayout& layout);
// Reads a layout written by layoutToXml. False, with the reason in `error`,
// when the text is not a readable layout; `layout` is then left unchanged.
bool layoutFromXml(const QString& xml, ReportLayout* layout, QString* error = nullptr);

// Layout files carry this suffix.
inline const QString kLayoutFileSuffix = QStringLiteral("frf");

bool saveLayoutFile(const ReportLayout& layout, const QString& path, QString* error = nullptr);
bool loadLayoutFile(const QString& path, ReportLayout* layout, QString* error = nullptr);

}  // namespace sd::report
