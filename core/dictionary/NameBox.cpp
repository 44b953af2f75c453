#include "core/dictionary/NameBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "core/db/Connections.h"
#include "core/db/TextLimits.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/grid/DataGrid.h"
#include "core/ui/TextLength.h"

namespace sd::dictionary {

NameBox::NameBox(const DictionaryDescriptor& descriptor, QWidget* form)
    : QLineEdit(form), d_(descriptor), form_(form) {
  setObjectName(QStringLiteral("Edit1"));
  ui::limitLength(this, db::textLimit(db::accountSetConnection(), d_.table, d_.nameColumn));
}

grid::DataGrid& NameBox::suggestionList() {
  if (list_) return *list_;
  list_ = new grid::DataGrid(form_);
  list_->setObjectName(QStringLiteral("DBGridEh2"));
  list_->setReadOnly(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setModel(&suggestions_);
  // The list floats over the form as a window of its own, so that it shows
  // whole even where it reaches past the form's edge. Like a tool tip it is
  // never activated, neither as it shows nor by a click: the keys stay in
  // the box, and a click chooses a row.
  list_->setWindowFlags(Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
  list_->setAttribute(Qt::WA_ShowWithoutActivating);
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->hide();
  // Columns measured after the list opened widen it.
  connect(list_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    if (suggestionsShown()) placeList();
  });
  list_->installEventFilter(this);
  connect(list_, &QAbstractItemView::doubleClicked, this, &NameBox::takeSuggestion);
  for (const auto& arrange : std::exchange(arrangements_, {})) arrange(*list_);
  return *list_;
}

void NameBox::arrangeList(std::function<void(grid::DataGrid&)> arrange) {
  if (list_) {
    arrange(*list_);
  } else {
    arrangements_ << std::move(arrange);
  }
}

bool NameBox::suggestionsShown() const { return list_ && !list_->isHidden(); }

void NameBox::hideSuggestions() {
  if (list_) list_->hide();
}

void NameBox::fillSuggestions() {
  if (text().isEmpty()) {
    hideSuggestions();
    return;
  }
  suggestionList();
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
    // The names show whole, so that two long names that differ only at
    // their end can be told apart; the designed width is the least.
    const QFontMetrics metrics(list_->font());
    const int margin = 2 * (list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1) + 6;
    int widest = 0;
    for (int row = 0; row < suggestions_.rowCount(); ++row) {
      widest = std::max(widest, metrics.horizontalAdvance(suggestions_.value(row, d_.nameColumn).toString()) + margin);
    }
    list_->setFieldWidth(d_.nameColumn, std::max(d_.suggestionWidth, widest));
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
  // As wide as its columns and as tall as its rows, under the box; kept on
  // the screen, above the box where there is no room below it.
  const QHeaderView* across = list_->horizontalHeader();
  const QHeaderView* down = list_->verticalHeader();
  const int frame = 2 * list_->frameWidth();
  const int titles = across->isHidden() ? 0 : across->sizeHint().height();
  const int rowTitles = down->isHidden() ? 0 : down->sizeHint().width();
  QSize size(std::max(width(), across->length() + rowTitles + frame), titles + down->length() + frame);
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen* s = screen()) {
    const QRect room = s->availableGeometry();
    size.setWidth(std::min(size.width(), room.width()));
    if (at.y() + size.height() > room.bottom() + 1) at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
  }
  list_->setGeometry(QRect(at, size));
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

void NameBox::hideEvent(QHideEvent* e) {
  hideSuggestions();
  QLineEdit::hideEvent(e);
}

void NameBox::focusOutEvent(QFocusEvent* e) {
  if (!list_ || QApplication::focusWidget() != list_) hideSuggestions();
  QLineEdit::focusOutEvent(e);
}

bool NameBox::eventFilter(QObject* watched, QEvent* event) {
  if (list_ && watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      takeSuggestion();
      return true;
    }
  }
  return QLineEdit::eventFilter(watched, event);
}

}  // namespace sd::dictionary
