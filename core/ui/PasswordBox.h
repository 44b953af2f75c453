#pragma once

class QLineEdit;

namespace sd::ui {

// Makes `box` a password box: each character typed shows as "*".
void showAsPassword(QLineEdit* box);

}  // namespace sd::ui
