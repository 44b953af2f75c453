/*
 * Keeps one guarded pointer per class name; it turns null when its form is deleted elsewhere, so
 * globalForm then answers null, as for an unknown name.
 */
#include "core/dictionary/GlobalForms.h"

#include <QHash>
#include <QPointer>

namespace sd::dictionary {
namespace {

QHash<QString, QPointer<QWidget>>& variables() {
  static QHash<QString, QPointer<QWidget>> map;
  return map;
}

}  // namespace

QWidget* globalForm(const QString& className) { return variables().value(className); }

void setGlobalForm(const QString& className, QWidget* form) { variables().insert(className, form); }

void freeGlobalForm(const QString& className) {
  // Taken out of the map first, so code run by the form's destructor already finds the variable
  // empty.
  QPointer<QWidget> form = variables().take(className);
  delete form.data();
}

}  // namespace sd::dictionary
