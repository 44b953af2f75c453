#include "core/dictionary/FlagBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace sd::dictionary {

FlagBox::FlagBox(const QStringList& items, QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  addItems(items);
  setCurrentIndex(-1);
  setEditText(QString());
  // The item the text names is the current item, whether typed or set by
  // the program: the list opens on it, Enter in the list and Tab take it,
  // and the arrows move on from it.
  connect(this, &QComboBox::editTextChanged, this, &FlagBox::followText);
  view()->installEventFilter(this);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = text.toUpper();
    if (upper != text) {
      const int cursor = lineEdit()->cursorPosition();
      lineEdit()->setText(upper);
      lineEdit()->setCursorPosition(cursor);
    }
    // The list opens on the item typed (the line edit tells of the edit
    // before it tells of the new text); a text that names none stays as
    // typed, for the form to refuse.
    followText(upper);
    if (!upper.isEmpty() && isVisible() && findText(upper, Qt::MatchStartsWith | Qt::MatchCaseSensitive) >= 0) {
      showPopup();
    }
  });
}

void FlagBox::followText(const QString& text) {
  const int item = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (item >= 0 && item != currentIndex()) setCurrentIndex(item);
}

// Tab or Shift+Tab in the open list takes the highlighted item, closes the
// list and goes on to the next or the previous box.
bool FlagBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      if (const QModelIndex item = view()->currentIndex(); item.isValid()) setCurrentIndex(item.row());
      hidePopup();
      focusNextPrevChild(key == Qt::Key_Tab);
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

bool FlagBox::holdsItem() const { return findText(currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0; }

}  // namespace sd::dictionary
