/*
 * Makes a check box that starts from its stored setting and saves it on a user's click; a change
 * made by code emits no clicked signal and saves nothing.
 */
#include "core/document/windows/PickerOptions.h"

#include <QCheckBox>

#include "core/platform/PickerOptions.h"

namespace sd::document {

QCheckBox* pickerOptionBox(const QString& caption, const QString& section, const QString& key, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setChecked(platform::pickerOption(section, key));
  QObject::connect(box, &QCheckBox::clicked, box,
                   [section, key](bool ticked) { platform::setPickerOption(section, key, ticked); });
  return box;
}

}  // namespace sd::document
