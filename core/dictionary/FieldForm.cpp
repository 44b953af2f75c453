#include "core/dictionary/FieldForm.h"

#include <QGridLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/db/Connections.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {
namespace {

QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }

}  // namespace

// A box's text as it is stored: an empty box gives an empty text, not NULL.
QString storedText(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

namespace {

}  // namespace

FieldForm::FieldForm(QList<FieldDescription> fields, QWidget* form, QGridLayout* grid, int columns, int first)
    : QObject(form), fields_(std::move(fields)) {
  int at = first;
  for (const FieldDescription& f : fields_) {
    auto* label = new QLabel(f.kind == FieldKind::Flag ? QString() : f.label, form);
    if (f.required) label->setStyleSheet(QStringLiteral("color: red"));
    QWidget* box = build(f, form);
    if (columns <= 0) {
      grid->addWidget(label, at * 2, 0);
      grid->addWidget(box, at * 2 + 1, 0);
    } else {
      grid->addWidget(label, at / columns, (at % columns) * 2, f.kind == FieldKind::Memo ? Qt::AlignTop : Qt::Alignment());
      grid->addWidget(box, at / columns, (at % columns) * 2 + 1);
    }
    ++at;
  }
}

QWidget* FieldForm::build(const FieldDescription& f, QWidget* form) {
  QWidget* box = nullptr;
  QWidget* shown = nullptr;
  switch (f.kind) {
    case FieldKind::Memo: {
      auto* memo = new QPlainTextEdit(form);
      memo->setTabChangesFocus(true);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      box = shown = memo;
      break;
    }
    case FieldKind::Flag:
      box = shown = new QCheckBox(f.label, form);
      box->installEventFilter(this);
      break;
    case FieldKind::Combo: {
      auto* combo = new QComboBox(form);
      combo->setEditable(f.editable);
      combo->addItem(QString());
      combo->addItems(f.items);
      if (!f.itemsSql.isEmpty()) {
        // A dictionary that cannot be read leaves its names out.
        try {
          for (const db::Row& row : db::accountSetConnection().query(f.itemsSql)) combo->addItem(row.value(0).toString());
        } catch (const std::exception&) {
        }
      }
      combo->installEventFilter(this);
      box = shown = combo;
      break;
    }
    case FieldKind::Date: {
      auto* row = new QWidget(form);
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      auto* tick = new QCheckBox(row);
      auto* date = new QDateEdit(QDate::currentDate(), row);
      tick->setObjectName(f.objectName() + QStringLiteral("Tick"));
      date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
      date->setCalendarPopup(true);
      date->installEventFilter(this);
      line->addWidget(tick);
      line->addWidget(date, 1);
      ticks_.insert(f.column, tick);
      box = date;
      shown = row;
      break;
    }
    case FieldKind::Pick: {
      auto* row = new QWidget(form);
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(0);
      auto* name = new QLineEdit(row);
      name->setReadOnly(true);
      name->installEventFilter(this);
      auto* button = new QPushButton(QStringLiteral("▼"), row);
      button->setObjectName(f.objectName() + QStringLiteral("Button"));
      button->setAutoDefault(false);
      button->setFixedWidth(28);
      line->addWidget(name);
      line->addWidget(button);
      connect(button, &QPushButton::clicked, this, [this, &f] { choose(f); });
      box = name;
      shown = row;
      break;
    }
    default:
      box = shown = new QLineEdit(form);
      box->installEventFilter(this);
      break;
  }
  box->setObjectName(f.objectName());
  boxes_.insert(f.column, box);
  return shown;
}

void FieldForm::choose(const FieldDescription& f) {
  if (f.picker.release && !used_.contains(f.picker.release)) used_ << f.picker.release;
  QString code;
  QString name;
  if (!f.picker.pick || !f.picker.pick(code, name)) return;
  codes_[f.column] = code;
  static_cast<QLineEdit*>(box(f.column))->setText(name);
}

void FieldForm::releasePickers() {
  for (void (*release)() : std::exchange(used_, {})) release();
}

void FieldForm::load(const data::RecordSet& rows, int row) {
  for (const FieldDescription& f : fields_) {
    const QVariant v = rows.value(row, f.column);
    QWidget* w = box(f.column);
    switch (f.kind) {
      case FieldKind::Memo: static_cast<QPlainTextEdit*>(w)->setPlainText(v.toString()); break;
      case FieldKind::Flag: static_cast<QCheckBox*>(w)->setChecked(v.toString() == f.onValue); break;
      case FieldKind::Combo: static_cast<QComboBox*>(w)->setCurrentText(v.toString()); break;
      case FieldKind::Date:
        static_cast<QCheckBox*>(tick(f.column))->setChecked(!v.isNull());
        if (!v.isNull()) static_cast<QDateEdit*>(w)->setDate(v.toDate());
        break;
      case FieldKind::Pick:
        codes_[f.column] = v.toString();
        static_cast<QLineEdit*>(w)->setText(rows.value(row, f.nameColumn).toString());
        break;
      case FieldKind::Number: {
        static_cast<QLineEdit*>(w)->setText(v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15));
        break;
      }
      default: static_cast<QLineEdit*>(w)->setText(v.toString()); break;
    }
  }
}

void FieldForm::clear() {
  codes_.clear();
  for (const FieldDescription& f : fields_) {
    QWidget* w = box(f.column);
    switch (f.kind) {
      case FieldKind::Memo: static_cast<QPlainTextEdit*>(w)->clear(); break;
      case FieldKind::Flag: static_cast<QCheckBox*>(w)->setChecked(false); break;
      case FieldKind::Combo: static_cast<QComboBox*>(w)->setCurrentIndex(0); break;
      case FieldKind::Date: static_cast<QCheckBox*>(tick(f.column))->setChecked(false); break;
      default: static_cast<QLineEdit*>(w)->clear(); break;
    }
  }
}

QVariantMap FieldForm::values() const {
  QVariantMap v;
  for (const FieldDescription& f : fields_) {
    const QWidget* w = box(f.column);
    QString text;
    switch (f.kind) {
      case FieldKind::Memo: text = static_cast<const QPlainTextEdit*>(w)->toPlainText(); break;
      case FieldKind::Flag: v.insert(f.column, static_cast<const QCheckBox*>(w)->isChecked() ? f.onValue : f.offValue); continue;
      case FieldKind::Combo: text = static_cast<const QComboBox*>(w)->currentText(); break;
      case FieldKind::Date:
        v.insert(f.column, static_cast<const QCheckBox*>(tick(f.column))->isChecked()
                               ? QVariant(static_cast<const QDateEdit*>(w)->date())
                               : QVariant(QMetaType::fromType<QDate>()));
        continue;
      case FieldKind::Pick: {
        const QString name = static_cast<const QLineEdit*>(w)->text();
        v.insert(f.column, storedText(name.isEmpty() ? QString() : codes_.value(f.column)));
        v.insert(f.nameColumn, storedText(name));
        continue;
      }
      case FieldKind::Number: {
        text = static_cast<const QLineEdit*>(w)->text().trimmed();
        v.insert(f.column, text.isEmpty() ? QVariant(QMetaType::fromType<double>()) : QVariant(text.toDouble()));
        continue;
      }
      default: text = static_cast<const QLineEdit*>(w)->text(); break;
    }
    v.insert(f.column, text.isEmpty() && f.emptyIsNull ? nullText() : QVariant(storedText(text)));
  }
  return v;
}

bool FieldForm::check() const {
  const QVariantMap v = values();
  for (const FieldDescription& f : fields_) {
    QString refusal;
    const QVariant value = v.value(f.column);
    if (f.required && (value.isNull() || value.toString().isEmpty())) {
      refusal = f.label + QStringLiteral("不能为空!");
    } else if (f.kind == FieldKind::Pick && !f.existsSql.isEmpty() && !v.value(f.nameColumn).toString().isEmpty()) {
      if (!db::accountSetConnection().queryOne(f.existsSql, {codes_.value(f.column)})) {
        refusal = QStringLiteral("没有这个") + f.label + QStringLiteral("!");
      }
    } else if (f.kind == FieldKind::Number) {
      const QString text = static_cast<const QLineEdit*>(box(f.column))->text().trimmed();
      bool ok = true;
      const double number = text.toDouble(&ok);
      if (text.isEmpty()) {
        ok = true;
      } else if (!ok) {
        refusal = QStringLiteral("您输入的不是小数类型的") + f.label + QStringLiteral("!");
      } else if (number < f.minimum) {
        refusal = f.minimum == 0 ? f.label + QStringLiteral("不能小于零!")
                                 : f.label + QStringLiteral("不能小于") + QString::number(f.minimum) + QStringLiteral("!");
      } else if (f.maximum >= 0 && number > f.maximum) {
        refusal = f.label + QStringLiteral("不能大于") + QString::number(f.maximum) + QStringLiteral("!");
      }
    }
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      box(f.column)->setFocus();
      return false;
    }
  }
  return true;
}

bool FieldForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Q_EMIT enterPressed();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace sd::dictionary
