#pragma once

#include <QString>

namespace sd::platform {

// The picker options file "ZuzAD.ini" in the data folder: one section per
// picker (or per source list form), keys such as "bs" (continuous
// selection) and "slywc" (omit completed lines), values "1" or "0". A missing
// file or key reads as ticked; any value other than "1" as unticked.
bool pickerOption(const QString& section, const QString& key);
void setPickerOption(const QString& section, const QString& key, bool ticked);

}  // namespace sd::platform
