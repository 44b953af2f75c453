#include "core/dictionary/FilterDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/data/SqlNames.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/FlagBox.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {

FilterDialog::FilterDialog(const DictionaryDescriptor& descriptor, QList<FilterField> fields, QWidget* parent)
    : QDialog(parent), d_(descriptor), fields_(std::move(fields)) {
  setObjectName(d_.filterForm());
  setWindowTitle(d_.filterCaption());
  auto* layout = new QVBoxLayout(this);
  for (const FilterField& f : fields_) {
    layout->addWidget(new QLabel(f.label, this));
    QLineEdit* edit = nullptr;
    if (f.items.isEmpty()) {
      edit = new QLineEdit(this);
      layout->addWidget(edit);
    } else {
      auto* flag = new FlagBox(f.items, this);
      layout->addWidget(flag);
      edit = flag->lineEdit();
    }
    edit->installEventFilter(this);
    boxes_ << edit;
  }
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("确定&Y"), this);
  auto* quit = new QPushButton(QStringLiteral("退出&Q"), this);
  for (QPushButton* b : {ok_, quit}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &FilterDialog::apply);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

bool FilterDialog::conditions(QStringList& where, QVariantList& params) {
  for (int i = 0; i < fields_.size(); ++i) {
    const QString text = boxes_[i]->text();
    if (text.isEmpty()) continue;
    if (fields_[i].items.isEmpty()) {
      where << DictionaryStore::containsCondition(fields_[i].column);
    } else {
      data::requireSqlIdentifier(fields_[i].column);
      where << fields_[i].column + QStringLiteral(" = ?");
    }
    params << text;
  }
  return true;
}

void FilterDialog::apply() {
  if (!targetQuery) return;
  QStringList where;
  QVariantList params;
  if (!conditions(where, params)) return;
  try {
    targetQuery->setQuery(db::accountSetConnection(), d_.selectSql(where.join(QStringLiteral(" and "))), params);
    targetQuery->open();
  } catch (const db::DbError& e) {
    ui::warning(e.text());
  }
}

bool FilterDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && boxes_.contains(qobject_cast<QLineEdit*>(watched))) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      apply();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace sd::dictionary
