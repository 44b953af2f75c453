#include "core/dictionary/NameBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

#include "core/db/Connections.h"
#include "core/db/TextLimits.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/grid/DataGrid.h"
#include "core/ui/TextLength.h"

namespace sd::dictionary {

NameBox::NameBox(const DictionaryDescriptor& descriptor, QWidget* form)
    : QLineEdit(form), d_(descriptor), form_(form), list_(new grid::DataGrid(form)) {
  setObjectName(QStringLiteral("Edit1"));
  list_->setObjectName(QStringLiteral("DBGridEh2"));
  list_->setReadOnly(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setModel(&suggestions_);
  list_->hide();
  list_->installEventFilter(this);
  connect(list_, &QAbstractItemView::doubleClicked, this, &NameBox::takeSuggestion);
  ui::limitLength(this, db::textLimit(db::accountSetConnection(), d_.table, d_.nameColumn));
}

bool NameBox::suggestionsShown() const { return !list_->isHidden(); }

void NameBox::hideSuggestions() { list_->hide(); }

void NameBox::fillSuggestions() {
  if (text().isEmpty()) {
    hideSuggestions();
    return;
  }
  try {
    suggestions_.setQuery(db::accountSetConnection(),
                          DictionaryStore(db::accountSetConnection(), d_).suggestionSql(), {text()});
    suggestions_.open();
    if (d_.suggestionCode.isEmpty()) {
      list_->setColumns({d_.nameColumn});
    } else {
      list_->setColumns({d_.nameColumn, d_.suggestionCode});
      list_->setColumnTitle(d_.suggestionCode, d_.suggestionCodeTitle);
    }
    list_->setColumnTitle(d_.nameColumn, d_.nameLabel);
    list_->setFieldWidth(d_.nameColumn, d_.suggestionWidth);
  } catch (const db::DbError&) {
    hideSuggestions();
    return;
  }
  if (suggestions_.rowCount() == 0) {
    hideSuggestions();
    return;
  }
  placeList();
  list_->show();
  list_->raise();
}

void NameBox::placeList() {
  const QPoint at = mapTo(form_, QPoint(0, height()));
  list_->setGeometry(at.x(), at.y(), std::max(width(), d_.suggestionWidth + 40), 120);
}

void NameBox::takeSuggestion() {
  const int row = suggestions_.currentRow();
  if (row >= 0) setText(suggestions_.value(row, d_.nameColumn).toString());
  hideSuggestions();
  setFocus();
}

void NameBox::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F1:
      fillSuggestions();
      return;
    case Qt::Key_F2:
      hideSuggestions();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (suggestionsShown()) {
        takeSuggestion();
      } else {
        Q_EMIT enterPressed();
      }
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (suggestionsShown()) {
        const int step = e->key() == Qt::Key_Up ? -1 : 1;
        suggestions_.setCurrentRow(std::clamp(suggestions_.currentRow() + step, 0, suggestions_.rowCount() - 1));
        return;
      }
      break;
    default:
      break;
  }
  QLineEdit::keyPressEvent(e);
}

void NameBox::focusOutEvent(QFocusEvent* e) {
  if (QApplication::focusWidget() != list_) hideSuggestions();
  QLineEdit::focusOutEvent(e);
}

bool NameBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      takeSuggestion();
      return true;
    }
  }
  return QLineEdit::eventFilter(watched, event);
}

}  // namespace sd::dictionary
