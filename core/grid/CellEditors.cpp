#include "core/grid/CellEditors.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "core/ui/BoxRow.h"

namespace sd::grid {

namespace {

// Selects the whole text of a list cell's editor as it is shown, after the
// cell's value was put in it: the key that opened it, or the first the
// operator types, replaces the value, as in a cell of figures.
class WholeTextSelected final : public QObject {
 public:
  explicit WholeTextSelected(QComboBox* box) : QObject(box), box_(box) { box->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_ && event->type() == QEvent::Show && box_->lineEdit()) box_->lineEdit()->selectAll();
    return false;
  }

 private:
  QComboBox* box_;
};

}  // namespace

QComboBox* newListCellEditor(QWidget* parent, const QStringList& items, int maxLength) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(items);
  ui::listOpensWhileTyping(box);
  if (maxLength > 0) box->lineEdit()->setMaxLength(maxLength);
  new WholeTextSelected(box);
  return box;
}

}  // namespace sd::grid
