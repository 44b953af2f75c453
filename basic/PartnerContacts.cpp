#include "basic/PartnerContacts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "basic/PartnerStore.h"
#include "basic/Partners.h"
#include "core/db/Connections.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"
#include "core/ui/TextLength.h"

namespace sd::basic {
namespace {

QVariantMap contactValues(const data::RecordSet& rows, int row) {
  QVariantMap values;
  for (const QString& c : PartnerStore::contactColumns()) values.insert(c, rows.value(row, c));
  return values;
}

}  // namespace

PartnerContacts::PartnerContacts(QWidget* parent)
    : QWidget(parent),
      grid_(new grid::DataGrid(this)),
      add_(new QPushButton(QStringLiteral("添加&N"), this)),
      edit_(new QPushButton(QStringLiteral("修改&E"), this)),
      remove_(new QPushButton(QStringLiteral("删除&D"), this)),
      save_(new QPushButton(QStringLiteral("保存&S"), this)),
      cancel_(new QPushButton(QStringLiteral("取消&C"), this)),
      name_(new QLineEdit(this)),
      sex_(new QComboBox(this)),
      remark_(new QPlainTextEdit(this)) {
  grid_->setObjectName(QStringLiteral("DBGridEh1"));
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setModel(&rows_);
  sex_->setEditable(true);
  sex_->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
  remark_->setTabChangesFocus(true);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add_, edit_, remove_, save_, cancel_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();

  auto* boxes = new QGridLayout;
  const auto place = [&](int r, int c, const QString& caption, QWidget* box) {
    boxes->addWidget(new QLabel(caption, this), r, c * 2);
    boxes->addWidget(box, r, c * 2 + 1);
  };
  place(0, 0, QStringLiteral("姓名"), name_);
  const QList<QPair<QString, QString>> texts{{QStringLiteral("bm"), QStringLiteral("部门")},
                                             {QStringLiteral("zw"), QStringLiteral("职位")},
                                             {QStringLiteral("lxdh"), QStringLiteral("座机")},
                                             {QStringLiteral("shouji"), QStringLiteral("手机")},
                                             {QStringLiteral("wangwang"), QStringLiteral("旺旺")},
                                             {QStringLiteral("E_mail"), QStringLiteral("E_mail")}};
  static const int positions[][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}};
  for (int i = 0; i < texts.size(); ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(texts[i].first);
    texts_.append({texts[i].first, box});
    place(positions[i][0], positions[i][1], texts[i].second, box);
  }
  place(0, 3, QStringLiteral("性别"), sex_);
  boxes->addWidget(new QLabel(QStringLiteral("備注"), this), 2, 0);
  boxes->addWidget(remark_, 2, 1, 1, 7);
  remark_->setFixedHeight(40);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addLayout(boxes);
  layout->addWidget(grid_, 1);

  QMap<QString, QWidget*> typed{
      {QStringLiteral("xm"), name_}, {QStringLiteral("xb"), sex_}, {QStringLiteral("bz"), remark_}};
  for (const auto& t : texts_) typed.insert(t.first, t.second);
  ui::limitLengths(partnersDescriptor().pages.first().table, typed);

  name_->installEventFilter(this);
  sex_->installEventFilter(this);
  for (const auto& t : texts_) t.second->installEventFilter(this);
  connect(add_, &QPushButton::clicked, this, &PartnerContacts::add);
  connect(edit_, &QPushButton::clicked, this, &PartnerContacts::edit);
  connect(remove_, &QPushButton::clicked, this, &PartnerContacts::remove);
  connect(save_, &QPushButton::clicked, this, &PartnerContacts::post);
  connect(cancel_, &QPushButton::clicked, this, &PartnerContacts::cancel);
  connect(&rows_, &data::RecordSet::currentRowChanged, this, [this] {
    if (!editing_) showCurrent();
  });

  // The grid's columns and their saved layout; a failed layout is reported
  // and the form opens all the same.
  const dictionary::MasterDescriptor& d = partnersDescriptor();
  QList<data::Field> fields{{QStringLiteral("id"), data::FieldKind::Integer},
                            {QStringLiteral("wldwbh"), data::FieldKind::Text}};
  QStringList shown;
  for (const grid::GridColumn& c : d.pages.first().columns) {
    fields.append({c.field, data::FieldKind::Text});
    rows_.setCaption(c.field, c.title);
    shown << c.field;
  }
  rows_.setFields(fields);
  grid_->setColumns(shown);
  for (const grid::GridColumn& c : d.pages.first().columns) grid_->setFieldWidth(c.field, c.width);
  grid_->setFooterRowCount(2);
  bool laidOut = false;
  try {
    laidOut = grid::loadGridLayout(db::accountSetConnection(), d.pageLayoutKey(0), *grid_, false);
  } catch (const std::exception&) {
  }
  if (!laidOut) ui::information(grid::kGridLayoutFailed);
  grid::setGridSorting(*grid_, QString(), QStringLiteral("ado"), true);
  grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), false);
  setEditing(false);
}

QLineEdit* PartnerContacts::box(const QString& column) const {
  for (const auto& t : texts_) {
    if (t.first == column) return t.second;
  }
  return nullptr;
}

void PartnerContacts::load(const db::Connection& conn, const QString& partnerCode) {
  removedIds_.clear();
  const dictionary::MasterDescriptor& d = partnersDescriptor();
  if (partnerCode.isEmpty()) {
    rows_.setQuery(conn, d.pages.first().emptySql());
  } else {
    rows_.setQuery(conn, d.pages.first().selectSql(), {partnerCode});
  }
  rows_.open();
  setEditing(false);
  showCurrent();
}

void PartnerContacts::clear() {
  removedIds_.clear();
  while (rows_.rowCount() > 0) rows_.removeRows(0, rows_.rowCount());
  setEditing(false);
  showCurrent();
}

void PartnerContacts::setEditing(bool editing) {
  editing_ = editing;
  add_->setEnabled(!editing);
  edit_->setEnabled(!editing);
  remove_->setEnabled(!editing);
  save_->setEnabled(editing);
  cancel_->setEnabled(editing);
  name_->setReadOnly(!editing);
  for (const auto& t : texts_) t.second->setReadOnly(!editing);
  sex_->setEnabled(editing);
  remark_->setReadOnly(!editing);
  grid_->setEnabled(!editing);
}

void PartnerContacts::showCurrent() {
  const int row = rows_.currentRow();
  const auto text = [&](const QString& column) { return row >= 0 ? rows_.value(row, column).toString() : QString(); };
  name_->setText(text(QStringLiteral("xm")));
  for (const auto& t : texts_) t.second->setText(text(t.first));
  sex_->setCurrentText(text(QStringLiteral("xb")));
  remark_->setPlainText(text(QStringLiteral("bz")));
}

void PartnerContacts::add() {
  adding_ = true;
  rows_.setCurrentRow(rows_.appendRow());
  showCurrent();
  setEditing(true);
  name_->setFocus();
}

void PartnerContacts::edit() {
  if (rows_.rowCount() == 0 || rows_.currentRow() < 0) {
    ui::information(QStringLiteral("没有要修改的数据!"));
    return;
  }
  adding_ = false;
  setEditing(true);
  name_->setFocus();
}

void PartnerContacts::remove() {
  const int row = rows_.currentRow();
  if (rows_.rowCount() == 0 || row < 0) {
    ui::information(QStringLiteral("没有要删除的数据!"));
    return;
  }
  if (!ui::confirm(QStringLiteral("真的要删除这条数据吗?"), ui::Answer::Yes, ui::kInformationTitle)) return;
  const QVariant id = rows_.value(row, QStringLiteral("id"));
  if (!id.isNull()) removedIds_ << id;
  rows_.removeRows(row, 1);
  showCurrent();
}

bool PartnerContacts::refuse(const QString& message, QWidget* box) {
  ui::information(message);
  box->setFocus();
  return false;
}

bool PartnerContacts::post() {
  if (!editing_) return false;
  const QString name = name_->text();
  if (name.trimmed().isEmpty()) return refuse(QStringLiteral("姓名不能为空!"), name_);
  if (name.contains(QStringLiteral("【")) || name.contains(QStringLiteral("】"))) {
    return refuse(QStringLiteral("姓名不能有特殊字符【或】!"), name_);
  }
  const QString sex = sex_->currentText();
  if (!sex.isEmpty() && sex_->findText(sex, Qt::MatchExactly) < 0) {
    return refuse(QStringLiteral("没有这个性别,请从下拉框中选择!"), sex_);
  }
  const int row = rows_.currentRow();
  rows_.setValue(row, QStringLiteral("xm"), name);
  for (const auto& t : texts_) rows_.setValue(row, t.first, t.second->text());
  rows_.setValue(row, QStringLiteral("xb"), sex);
  rows_.setValue(row, QStringLiteral("bz"), remark_->toPlainText());
  setEditing(false);
  return true;
}

void PartnerContacts::cancel() {
  if (!editing_) return;
  if (adding_) rows_.removeRows(rows_.currentRow(), 1);
  adding_ = false;
  setEditing(false);
  showCurrent();
}

void PartnerContacts::saveTo(const db::Connection& conn, const QString& partnerCode, bool insertAll) const {
  const PartnerStore store(conn);
  if (!insertAll) {
    for (const QVariant& id : removedIds_) store.removeContact(id);
  }
  for (int r = 0; r < rows_.rowCount(); ++r) {
    const QVariant id = rows_.value(r, QStringLiteral("id"));
    if (insertAll || id.isNull()) {
      store.insertContact(partnerCode, contactValues(rows_, r));
    } else if (rows_.rowState(r) != data::RowState::Unchanged) {
      store.updateContact(id, contactValues(rows_, r));
    }
  }
}

bool PartnerContacts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && editing_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      post();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sd::basic
