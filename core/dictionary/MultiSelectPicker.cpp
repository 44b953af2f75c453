/*
 * Lets the user tick names in a two-column table and turns the ticks into one filter string. The
 * constructor builds the widgets and loads the names; the mark buttons all go through setMarks,
 * and value reads the marks back in the table's present row order. Picking stores that string in
 * the descriptor's result field, from which pickKindFilter copies it to the caller. The dialog is
 * shared by class name and reused, so its marks last until it is freed.
 */
#include "core/dictionary/MultiSelectPicker.h"

#include <QComboBox>

#include "core/dictionary/GlobalForms.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data/SqlNames.h"
#include "core/db/Connections.h"
#include "core/dictionary/KindFilter.h"

namespace sd::dictionary {
namespace {

constexpr int kNameColumn = 0;
constexpr int kMarkColumn = 1;

// A missing cell counts as not ticked.
bool ticked(const QTableWidgetItem* item) { return item && item->checkState() == Qt::Checked; }

// A name sorts as the grids sort text: Chinese collation, letter case ignored.
class NameItem final : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  bool operator<(const QTableWidgetItem& other) const override {
    // Built once and kept, since a sort calls this comparison many times.
    static const QCollator collator = [] {
      QCollator c{QLocale(QLocale::Chinese, QLocale::China)};
      c.setCaseSensitivity(Qt::CaseInsensitive);
      return c;
    }();
    return collator.compare(text(), other.text()) < 0;
  }
};

}  // namespace

MultiSelectPicker::MultiSelectPicker(const MultiSelectDescriptor& descriptor, QWidget* parent)
    : PickerDialog(descriptor.pickerStatus(), parent),
      d_(descriptor),
      include_(new QRadioButton(QStringLiteral("包含"), this)),
      exclude_(new QRadioButton(QStringLiteral("不包含"), this)),
      list_(new QTableWidget(0, 2, this)) {
  // Drops the first letter of the class name: Tsp_find_ck_select_frm gives sp_find_ck_select_frm.
  setObjectName(d_.className.mid(1));
  setWindowTitle(d_.caption);
  // Radio buttons with the same parent exclude each other, so exactly one of the two stays checked
  // and value needs to ask only exclude_.
  include_->setChecked(true);

  auto* choice = new QHBoxLayout;
  choice->addWidget(include_);
  choice->addWidget(exclude_);
  auto* marks = new QHBoxLayout;
  const auto addButton = [this](QHBoxLayout* row, const QString& text, void (MultiSelectPicker::*slot)()) {
    auto* b = new QPushButton(text, this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of them.
    b->setAutoDefault(false);
    row->addWidget(b);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  QList<QWidget*> tabOrder = {include_, exclude_};
  tabOrder << addButton(marks, QStringLiteral("全选"), &MultiSelectPicker::tickAll);
  tabOrder << addButton(marks, QStringLiteral("全空"), &MultiSelectPicker::untickAll);
  tabOrder << addButton(marks, QStringLiteral("反选"), &MultiSelectPicker::invert);

  list_->setObjectName(QStringLiteral("DBGridEh1"));
  list_->setHorizontalHeaderLabels({d_.nameLabel, QStringLiteral("选择")});
  list_->setColumnWidth(kNameColumn, 124);
  list_->setColumnWidth(kMarkColumn, 31);
  // The names take the width the marks leave, as the box grows with its window.
  list_->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  list_->verticalHeader()->hide();
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Key presses in the list reach eventFilter before the table handles them.
  list_->installEventFilter(this);
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section != kNameColumn) return;
    // Each click turns the last order round. order_ starts as ascending, so the first click sorts
    // descending and the second ascending.
    sortByName(order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
  });

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("确定&Y"), this);
  auto* quit = new QPushButton(QStringLiteral("退出&Q"), this);
  for (QPushButton* b : {ok, quit}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(ok, &QPushButton::clicked, this, &PickerDialog::pick);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  // Tab goes down the dialog as it reads: the choice, the mark buttons, the
  // list, then 确定 and 退出.
  tabOrder << list_ << ok << quit;
  // Links each widget to the one before it, hence the start at 1: eight widgets take seven calls.
  for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addLayout(marks);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(220, 360);
  // Comes last because load fills list_ and needs its columns in place.
  load();
}

void MultiSelectPicker::load() {
  try {
    QStringList names;
    // A fixed list keeps its own order and needs no database; otherwise the names come from the
    // table, sorted by the database.
    if (d_.items) {
      names = d_.items();
    } else {
      data::requireSqlIdentifier(d_.table);
      data::requireSqlIdentifier(d_.nameColumn);
      const db::Rows rows = db::accountSetConnection().query(QStringLiteral("select ") + d_.nameColumn +
                                                             QStringLiteral(" from ") + d_.table +
                                                             QStringLiteral(" order by ") + d_.nameColumn);
      for (const db::Row& row : rows) names << row.value(0).toString();
    }
    for (const QString& text : std::as_const(names)) {
      const int r = list_->rowCount();
      list_->insertRow(r);
      auto* name = new NameItem(text);
      // Without the editable flag the name cannot be typed over; the mark cell below adds only the
      // user-checkable flag.
      name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      auto* mark = new QTableWidgetItem;
      mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      mark->setCheckState(Qt::Unchecked);
      mark->setBackground(palette().button());
      // The table takes ownership of both items. Every row gets both cells, which setMarks and
      // value rely on when they use them without a null check.
      list_->setItem(r, kNameColumn, name);
      list_->setItem(r, kMarkColumn, mark);
    }
  } catch (const std::exception&) {
    // The list keeps what was loaded.
  }
  if (list_->rowCount() > 0) list_->setCurrentCell(0, kMarkColumn);
}

// Passes each row's present mark to the function and stores its answer, so one loop serves all
// three buttons: with marks on, off, on, invert leaves off, on, off.
void MultiSelectPicker::setMarks(const std::function<bool(bool)>& mark) {
  for (int r = 0; r < list_->rowCount(); ++r) {
    QTableWidgetItem* item = list_->item(r, kMarkColumn);
    item->setCheckState(mark(ticked(item)) ? Qt::Checked : Qt::Unchecked);
  }
}

void MultiSelectPicker::tickAll() {
  setMarks([](bool) { return true; });
}

void MultiSelectPicker::untickAll() {
  setMarks([](bool) { return false; });
}

void MultiSelectPicker::invert() {
  setMarks([](bool was) { return !was; });
}

void MultiSelectPicker::sortByName(Qt::SortOrder order) {
  order_ = order;
  // Sorting moves whole rows, so each mark stays with its name. value follows the new order from
  // then on.
  list_->sortItems(kNameColumn, order);
  // The table's automatic sorting is not switched on, so the header's arrow has to be set by hand.
  list_->horizontalHeader()->setSortIndicatorShown(true);
  list_->horizontalHeader()->setSortIndicator(kNameColumn, order);
}

QString MultiSelectPicker::value() const {
  QStringList names;
  for (int r = 0; r < list_->rowCount(); ++r) {
    if (ticked(list_->item(r, kMarkColumn))) names << list_->item(r, kNameColumn)->text();
  }
  // The ticked names and the include/exclude choice are combined by kindFilterString; names left
  // unticked are not passed on.
  return kindFilterString(names, exclude_->isChecked());
}

void MultiSelectPicker::storePick() {
  if (list_->rowCount() > 0) list_->setCurrentCell(0, kMarkColumn);
  // resultField returns a reference, so this writes straight into the result record that
  // pickKindFilter reads.
  d_.resultField() = value();
}

void MultiSelectPicker::showEvent(QShowEvent* e) {
  // The dialog is reused, so the current cell may be anywhere from the last use; each showing
  // starts again at the first row's mark.
  if (list_->rowCount() > 0) list_->setCurrentCell(0, kMarkColumn);
  PickerDialog::showEvent(e);
}

bool MultiSelectPicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      pick();
      // True ends the event here, so the table does not handle the key as well.
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return PickerDialog::eventFilter(watched, event);
}

bool pickKindFilter(const MultiSelectDescriptor& d, QString& value) {
  // The function creating the picker is needed only when no instance exists under this class name.
  // The picker keeps a reference to the descriptor, which must therefore outlive it.
  auto& picker = obtainGlobalForm<MultiSelectPicker>(d.className, [&d] { return new MultiSelectPicker(d); });
  // When the picker was not confirmed, the caller's value stays as it was.
  if (!runPicker(picker)) return false;
  value = d.resultField();
  return true;
}

bool pickKindFilter(const MultiSelectDescriptor& d, QComboBox& combo) {
  QString value;
  if (!pickKindFilter(d, value)) return false;
  // setEditText changes only the text of an editable combo box; no list entry is selected or
  // added.
  combo.setEditText(value);
  return true;
}

// Drops the marks, order and choice with the dialog; the next use builds a new one and loads the
// names again.
void freeKindFilterPicker(const MultiSelectDescriptor& d) { freeGlobalForm(d.className); }

}  // namespace sd::dictionary
