#include "core/ui/BoxRow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QPushButton>

namespace sd::ui {

namespace {

// The list a box opens while the operator types: as it opens, and again on
// every letter, the name he typed whole, else the first name it offers, is
// current (highlighted, the box keeping his text), so that Enter and Tab
// take it; Down and Up move from it as before. Tab (and Shift+Tab) then go
// on as from the box itself, to the next box or, in a grid, to the next
// cell. The list is never narrower than the longest name it offers.
class TypedList final : public QObject {
 public:
  static constexpr QLatin1String kName{"typedList"};

  explicit TypedList(QComboBox* combo) : QObject(combo), combo_(combo), completer_(combo->completer()) {
    setObjectName(kName);
    QAbstractItemView* list = completer_->popup();
    // Installed after the completer's own filter, this one hears the list's
    // events first.
    list->installEventFilter(this);
    // The names offered again while the list is open (a further letter).
    const QAbstractItemModel* offered = completer_->completionModel();
    connect(offered, &QAbstractItemModel::modelReset, this, [this] { offer(false); });
    connect(offered, &QAbstractItemModel::layoutChanged, this, [this] { offer(false); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!completer_ || watched != completer_->popup()) return false;
    if (event->type() == QEvent::Show) {
      offer(true);
    } else if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      if (enter && completer_->popup()->currentIndex().isValid()) {
        // The name, and nothing else: the typed text is neither kept nor
        // added to the list, and the box keeps the focus.
        take();
        completer_->popup()->hide();
        return true;
      }
      const bool leaves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
      if (leaves && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        take();
        completer_->popup()->hide();
        // The key goes on to the box, as if no list had been open.
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
        if (combo_) QCoreApplication::sendEvent(combo_, &again);
        return true;
      }
    }
    return false;
  }

 private:
  void offer(bool opening) {
    if (!completer_ || !combo_) return;
    QAbstractItemView* list = completer_->popup();
    // A list the operator does not see is left alone (its box filled, say).
    if (!opening && !list->isVisible()) return;
    const QAbstractItemModel* offered = list->model();
    const int column = completer_->completionColumn();
    if (!offered || offered->rowCount() == 0) return;
    QModelIndex chosen = offered->index(0, column);
    const QString typed = combo_->lineEdit() ? combo_->lineEdit()->text() : QString();
    for (int row = 0; row < offered->rowCount(); ++row) {
      const QModelIndex at = offered->index(row, column);
      if (at.data(completer_->completionRole()).toString().compare(typed, completer_->caseSensitivity()) == 0) {
        chosen = at;
        break;
      }
    }
    {
      // Made current unheard by the completer, which would otherwise put the
      // name in the box while the operator is still typing.
      const QSignalBlocker quiet(completer_);
      list->setCurrentIndex(chosen);
    }
    list->scrollTo(chosen);
    int width = list->sizeHintForColumn(column) + 2 * list->frameWidth();
    if (offered->rowCount() > completer_->maxVisibleItems()) {
      width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    }
    list->setMinimumWidth(width);
  }

  // Puts the current name of the list in the box, as Enter does.
  void take() {
    if (!completer_ || !combo_) return;
    const QModelIndex current = completer_->popup()->currentIndex();
    if (!current.isValid()) return;
    const QString name = current.data(completer_->completionRole()).toString();
    const int row = combo_->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (row >= 0) combo_->setCurrentIndex(row);
    if (combo_->currentText() != name) combo_->setEditText(name);
  }

  QPointer<QComboBox> combo_;
  QPointer<QCompleter> completer_;
};

}  // namespace

void listOpensWhileTyping(QComboBox* combo) {
  combo->setMaxVisibleItems(kListRows);
  if (!combo->isEditable()) return;
  combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
  combo->completer()->setMaxVisibleItems(kListRows);
  if (!combo->findChild<QObject*>(TypedList::kName, Qt::FindDirectChildrenOnly)) new TypedList(combo);
}

void keepReadableWidth(QLineEdit* box, const QString& usual) {
  constexpr int kFrameAndMargins = 8;
  const int needed = box->fontMetrics().horizontalAdvance(usual.isEmpty() ? QString(8, QLatin1Char('0')) : usual);
  box->setMinimumWidth(std::max(box->minimumSizeHint().width(), needed + kFrameAndMargins));
}

namespace {

QString usualValueOf(const QString& column) {
  if (column.endsWith(QLatin1String("bh"), Qt::CaseInsensitive)) return QStringLiteral("SP00000000");
  if (column.endsWith(QLatin1String("mc"), Qt::CaseInsensitive)) return QStringLiteral("汉字汉字汉字汉字汉字");
  return {};
}

}  // namespace

void fitUsualValue(QWidget* box, const QString& column) {
  const QString usual = usualValueOf(column);
  if (!box || usual.isEmpty()) return;
  // The frame and the text margins of a line box; a drop-down adds its arrow.
  int room = QFontMetrics(box->font()).horizontalAdvance(usual) + 12;
  if (qobject_cast<QComboBox*>(box)) room += box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
  box->setMinimumWidth(std::max(box->minimumWidth(), room));
}

QPushButton* pickerButton(QWidget* parent, const QString& caption) {
  auto* button = new QPushButton(caption.isEmpty() ? QStringLiteral("▼") : caption, parent);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoDefault(false);
  if (caption.isEmpty()) {
    button->setToolTip(QStringLiteral("选择"));
    button->setFixedWidth(24);
  } else {
    // A small button, no taller than a caption line needs.
    constexpr int kFrame = 6;
    button->setFixedHeight(button->fontMetrics().height() + kFrame);
  }
  return button;
}

QWidget* boxRow(QWidget* parent, std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget(parent);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  for (QWidget* w : widgets) {
    w->setParent(row);
    const bool fixed = qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w);
    if (auto* box = qobject_cast<QLineEdit*>(w)) keepReadableWidth(box);
    line->addWidget(w, fixed ? 0 : 1);
  }
  return row;
}

}  // namespace sd::ui
