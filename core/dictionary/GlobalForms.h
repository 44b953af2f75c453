#pragma once

#include <QString>
#include <QWidget>

namespace sd::dictionary {

// The process-wide form variables of the pickers and the shared filter
// dialogs, one per class name: empty until a caller creates the form, then
// holding it (hidden between uses) until a form frees it.
//
//   auto& picker = obtainGlobalForm<DictionaryPicker>(d.pickerClass(),
//                                                     [&] { return new DictionaryPicker(member); });
//   ... picker.exec() ...
//   freeGlobalForm(d.pickerClass());   // in the using form's close
QWidget* globalForm(const QString& className);
void setGlobalForm(const QString& className, QWidget* form);
// Deletes the form the variable holds, if any, and leaves it empty.
void freeGlobalForm(const QString& className);

// The form of the variable, created by `create` when the variable is empty.
template <class Form, class Create>
Form& obtainGlobalForm(const QString& className, Create create) {
  if (auto* form = qobject_cast<Form*>(globalForm(className))) return *form;
  Form* form = create();
  setGlobalForm(className, form);
  return *form;
}

}  // namespace sd::dictionary
