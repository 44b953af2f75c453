#pragma once

#include <QString>

#include "core/dictionary/FilterDescription.h"

namespace sd::basic {

// Registers the personnel list window Tsp_ry_frm under its class name.
void registerPersonnelWindows();

// The person picker's result record (Tsp_ry): the chosen person's code,
// name, department and position, read by the caller only when pickerStatus
// is 2.
struct PersonPick {
  QString rybh;
  QString ryxm;
  QString rybm;
  QString ryzw;
  int pickerStatus = 0;
};
PersonPick& personPick();

// Shows the person picker (created on first use, hidden between uses);
// true when a person was chosen (personPick() holds it).
bool pickPerson();
// Frees the person picker; the form that used it calls this when it closes.
void freePersonPicker();
// The "▼" of a filter box that receives a person's code.
dictionary::FilterPicker personFilterPicker();

}  // namespace sd::basic
