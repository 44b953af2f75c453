/*
 * Adds, changes or shows one company in a modal form whose mode, fixed at construction, decides
 * which buttons appear and whether the boxes are read-only. It works on the caller's RecordSet by
 * reference, so moving or saving here also moves that list's current row, and the RecordSet must
 * outlive the form. Values travel as a list in companyColumns() order: load() fills the boxes from
 * the current row, values() collects them, and save() passes them to company_store and then
 * requeries the rows.
 */
#include "admin/CompanyInfoEntryForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/HelpTopic.h"
#include "core/dictionary/NameBox.h"
#include "core/ui/Messages.h"

namespace sd::admin {

namespace {

const QString kConnectionLost = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// What the name box's F1 suggestions read.
const dictionary::DictionaryDescriptor& nameLookup() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for every form.
  static const dictionary::DictionaryDescriptor d = {.stem = QStringLiteral("sp_gsxx"),
                                                     .caption = QStringLiteral("公司信息设置"),
                                                     .table = QStringLiteral("sp_gsxxb"),
                                                     .nameColumn = QStringLiteral("gsmc"),
                                                     .nameLabel = QStringLiteral("公司名称"),
                                                     .suggestionWidth = 200};
  return d;
}

}  // namespace

CompanyInfoEntryForm::CompanyInfoEntryForm(CompanyEntryMode mode, data::RecordSet& callerRows, QWidget* parent)
    : QDialog(parent),
      mode_(mode),
      rows_(callerRows),
      remark_(new QPlainTextEdit),
      keep_(new QCheckBox(QStringLiteral("保存后保留数据"))),
      editNext_(new QCheckBox(QStringLiteral("继续修改下一笔"))),
      ok_(new QPushButton(QStringLiteral("确定&Y"))),
      previous_(new QPushButton(QStringLiteral("上一笔&F"))),
      next_(new QPushButton(QStringLiteral("下一笔&N"))) {
  setObjectName(QStringLiteral("Tsp_gsxxadd_frm"));
  auto* form = new QFormLayout;
  const QList<CompanyColumn>& columns = companyColumns();
  // The last column, bz, is left out because it gets the multi-line box below. With eight columns
  // the loop runs for i = 0 to 6 and boxes_ holds seven entries.
  for (qsizetype i = 0; i + 1 < columns.size(); ++i) {
    QLineEdit* box = nullptr;
    if (i == 0) {
      auto* name = new dictionary::NameBox(nameLookup(), this);
      // The name box reports Enter through its own signal, so it is not given the event filter the
      // other boxes use. The mode test must therefore be repeated here.
      connect(name, &dictionary::NameBox::enterPressed, this, [this] {
        if (mode_ != CompanyEntryMode::Look) save();
      });
      box = name;
    } else {
      box = new QLineEdit;
      box->installEventFilter(this);
    }
    box->setObjectName(columns[i].field);
    auto* label = new QLabel(columns[i].title);
    if (i == 0) label->setStyleSheet(QStringLiteral("color: red"));
    form->addRow(label, box);
    boxes_ << box;
  }
  remark_->setObjectName(QStringLiteral("bz"));
  form->addRow(columns.last().title, remark_);
  // Enter on a check box saves as well. The remark box is not watched, so Enter there still starts
  // a new line.
  for (QCheckBox* box : {keep_, editNext_}) box->installEventFilter(this);

  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  auto* help = new QPushButton(QStringLiteral("帮助&K"));
  // QDialog would otherwise let Enter press one of these buttons, for example in "look" mode,
  // where the event filter lets the key through.
  for (QPushButton* b : {ok_, quit, help, previous_, next_}) b->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, &CompanyInfoEntryForm::save);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this,
          [] { dictionary::openHelpTopic(QStringLiteral("系统设置\\公司信息设置.htm")); });
  connect(previous_, &QPushButton::clicked, this, &CompanyInfoEntryForm::previous);
  connect(next_, &QPushButton::clicked, this, &CompanyInfoEntryForm::next);
  auto* checks = new QHBoxLayout;
  checks->addWidget(keep_);
  checks->addWidget(editNext_);
  checks->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addWidget(previous_);
  buttons->addWidget(next_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(checks);
  layout->addLayout(buttons);

  const bool add = mode_ == CompanyEntryMode::Add;
  const bool look = mode_ == CompanyEntryMode::Look;
  setWindowTitle(add ? QStringLiteral("添加公司信息") : look ? QStringLiteral("查看公司信息") : QStringLiteral("修改公司信息"));
  ok_->setVisible(!look);
  keep_->setVisible(add);
  editNext_->setVisible(mode_ == CompanyEntryMode::Update);
  previous_->setVisible(look);
  next_->setVisible(look);
  if (look) {
    for (QLineEdit* box : boxes_) box->setReadOnly(true);
    remark_->setReadOnly(true);
  }
  // "Add" starts with empty boxes; the other modes need the caller's current row to be set before
  // the form is built.
  if (!add) load();
  updateMoveButtons();
  boxes_.first()->setFocus();
}

CompanyValues CompanyInfoEntryForm::values() const {
  CompanyValues list;
  for (const QLineEdit* box : boxes_) list << box->text();
  list << remark_->toPlainText();
  return list;
}

// value() yields an empty string past the end of the list, so a short list blanks the remaining
// boxes and an empty one clears the form. The remark sits at index boxes_.size(), right after the
// line boxes.
void CompanyInfoEntryForm::setValues(const CompanyValues& values) {
  for (qsizetype i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(values.value(i));
  remark_->setPlainText(values.value(boxes_.size()));
}

void CompanyInfoEntryForm::load() {
  const int row = rows_.currentRow();
  CompanyValues list;
  for (const CompanyColumn& c : companyColumns()) list << (row >= 0 ? rows_.value(row, c.field).toString() : QString());
  setValues(list);
}

void CompanyInfoEntryForm::clear() { setValues({}); }

// With three rows, row 0 enables only "next" and row 2 only "previous"; without a current row (-1)
// both are disabled.
void CompanyInfoEntryForm::updateMoveButtons() {
  previous_->setEnabled(rows_.currentRow() > 0);
  next_->setEnabled(rows_.currentRow() >= 0 && rows_.currentRow() + 1 < rows_.rowCount());
}

void CompanyInfoEntryForm::previous() {
  if (rows_.currentRow() > 0) rows_.setCurrentRow(rows_.currentRow() - 1);
  load();
  updateMoveButtons();
}

void CompanyInfoEntryForm::next() {
  if (rows_.currentRow() + 1 < rows_.rowCount()) rows_.setCurrentRow(rows_.currentRow() + 1);
  load();
  updateMoveButtons();
}

// Writes the form through company_store, then decides by mode and check boxes whether to close,
// stay or move on. Every path that returns early on a failed or refused write leaves the typed
// values in place.
void CompanyInfoEntryForm::save() {
  const bool add = mode_ == CompanyEntryMode::Add;
  const int row = rows_.currentRow();
  const qint64 id = add || row < 0 ? 0 : rows_.value(row, QStringLiteral("id")).toLongLong();
  const QString storedName = add || row < 0 ? QString() : rows_.value(row, QStringLiteral("gsmc")).toString();
  qint64 written = 0;
  try {
    written = company_store::save(db::accountSetConnection(), mode_, id, storedName, values());
  } catch (const db::DbError&) {
    ui::information(QStringLiteral("保存数据时出现错误!"));
    return;
  }
  // Zero means the store refused the values and has already shown why, so the form just returns to
  // the name box.
  if (written == 0) {
    boxes_.first()->setFocus();
    return;
  }
  // The requery may put the row elsewhere, since the list is sorted by name, or drop it when a
  // filter no longer matches. It is therefore looked up again by id. An error here comes after the
  // write has succeeded, so it is reported and the flow continues as after a normal save.
  try {
    rows_.requery();
    const int at = rows_.findRow(QStringLiteral("id"), written);
    if (at >= 0) rows_.setCurrentRow(at);
  } catch (const db::DbError&) {
    ui::information(kConnectionLost);
  }
  if (add) {
    if (!ui::confirm(QStringLiteral("还要添加数据吗?"))) return accept();
    // Kept values let the user enter a similar company by changing a few boxes; the name must
    // still change, because the store refuses one that exists.
    if (!keep_->isChecked()) clear();
    boxes_.first()->setFocus();
    return;
  }
  if (!editNext_->isChecked()) return accept();
  ui::information(QStringLiteral("数据保存成功!"));
  // Checked against the position after the requery: with five rows and current row 4, 4 + 1 >= 5
  // ends the series and closes the form.
  if (rows_.currentRow() + 1 >= rows_.rowCount()) {
    ui::information(QStringLiteral("已经是最后一笔数据了!"));
    return accept();
  }
  next();
}

// Saves on Enter from the watched line and check boxes and swallows the key, so the dialog does
// not handle it a second time.
bool CompanyInfoEntryForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)->key()) &&
      mode_ != CompanyEntryMode::Look) {
    save();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace sd::admin
