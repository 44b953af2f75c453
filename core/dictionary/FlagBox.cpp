#include "core/dictionary/FlagBox.h"

#include <QLineEdit>

namespace sd::dictionary {

FlagBox::FlagBox(const QStringList& items, QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  addItems(items);
  setCurrentIndex(-1);
  setEditText(QString());
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = text.toUpper();
    if (upper != text) {
      const int cursor = lineEdit()->cursorPosition();
      lineEdit()->setText(upper);
      lineEdit()->setCursorPosition(cursor);
    }
    if (!upper.isEmpty() && isVisible()) showPopup();
  });
}

bool FlagBox::holdsItem() const { return findText(currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0; }

}  // namespace sd::dictionary
