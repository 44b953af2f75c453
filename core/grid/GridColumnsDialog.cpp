/*
 * Lets the operator reorder, resize, show and hide the columns of a target grid through a working
 * list that is edited in a grid of its own. Showing the dialog fills the list from the target; the
 * buttons then change only the list, until confirming checks it, stores it as layout text and
 * applies it to the target, in that order. The row order of the list is the column order.
 * Restoring deletes the stored layout and leaves the target as it is. The target is held weakly,
 * since it can be destroyed while the dialog lives.
 */
#include "core/grid/GridColumnsDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/grid/DataGrid.h"
#include "core/grid/ExportHook.h"
#include "core/grid/GridDelegate.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"

namespace sd::grid {
namespace {

const QString kZdbh = QStringLiteral("zdbh");
const QString kZdReport = QStringLiteral("zd_report");
const QString kZdmc = QStringLiteral("zdmc");
const QString kZdkd = QStringLiteral("zdkd");
const QString kCheckbox = QStringLiteral("checkbox");
constexpr int kLargestWidth = 999;

// The width column: picked from 30, 40 ... 400 or typed. A refused width is
// named after the edit has closed and the editor opens again with the text
// typed.
class WidthDelegate : public GridDelegate {
 public:
  explicit WidthDelegate(DataGrid* grid) : GridDelegate(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // This override replaces the base createEditor, so the read-only check has to be made again
    // here.
    if (!grid()->canEdit(index)) return nullptr;
    Q_UNUSED(option);
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    for (int width = 30; width <= 400; width += 10) box->addItem(QString::number(width));
    return box;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    // After a refusal the editor shows the refused text instead of the stored width. Clearing
    // makes the text null again, so the next ordinary edit starts from the model's value.
    box->setEditText(retry_.isNull() ? index.data(Qt::EditRole).toString() : retry_);
    retry_.clear();
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QString typed = static_cast<QComboBox*>(editor)->currentText().trimmed();
    // The check runs before the conversion below, so toInt cannot fail there: "120" is stored as
    // the integer 120, while "12.5" stores nothing and the cell keeps its old width.
    const QString refusal = GridColumnsDialog::widthRefusal(typed);
    if (refusal.isEmpty()) {
      model->setData(index, typed.toInt());
      return;
    }
    // A persistent index follows its row if rows are inserted or removed before the timer fires,
    // and turns invalid if the row itself goes.
    const QPersistentModelIndex at(index);
    QPointer<DataGrid> view(grid());
    // The zero timer lets the closing editor finish before a message opens. With the grid as
    // context the call is dropped if the grid dies first; the pointer is tested again after the
    // message, because the grid can go while that is open. The delegate is the grid's child, so a
    // live grid also means retry_ can still be written.
    QTimer::singleShot(0, grid(), [this, view, at, typed, refusal] {
      ui::information(refusal);
      if (!view || !at.isValid()) return;
      retry_ = typed;
      view->setCurrentIndex(at);
      view->edit(at);
    });
  }

 private:
  // Refused text waiting for the reopened editor; mutable because the delegate's editor methods
  // are const.
  mutable QString retry_;
};

}  // namespace

GridColumnsDialog::GridColumnsDialog(const db::Connection& conn, DataGrid* targetGrid, const QString& layoutKey,
                                     const QString& layoutTitle, QWidget* parent)
    : QDialog(parent), conn_(conn), target_(targetGrid), layoutKey_(layoutKey), layoutTitle_(layoutTitle) {
  setObjectName(QStringLiteral("sp_xslsz_frm"));
  setWindowTitle(QStringLiteral("网格列"));
  list_.setObjectName(QStringLiteral("ClientDataSet1"));
  list_.setFields({{kZdbh, data::FieldKind::Text},
                   {kZdReport, data::FieldKind::Text},
                   {kZdmc, data::FieldKind::Text},
                   {kZdkd, data::FieldKind::Integer},
                   {kCheckbox, data::FieldKind::Boolean}});
  list_.setEditable(true);
  list_.setCaption(kZdbh, QStringLiteral("列编号"));
  list_.setCaption(kZdReport, QStringLiteral("报表列(设计报表时用到)"));
  list_.setCaption(kZdmc, QStringLiteral("列名称"));
  list_.setCaption(kZdkd, QStringLiteral("列宽度"));
  list_.setCaption(kCheckbox, QStringLiteral("显示(选中则显示)"));

  // Created without a parent; adding it to the layout below makes it a child of the dialog.
  grid_ = new DataGrid;
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->setModel(&list_);
  grid_->setColumns({kZdReport, kZdmc, kZdkd, kCheckbox});
  grid_->setFieldWidth(kZdReport, 200);
  grid_->setFieldWidth(kZdmc, 150);
  grid_->setFieldWidth(kZdkd, 80);
  grid_->setFieldWidth(kCheckbox, 100);
  grid_->setColumnReadOnly(kZdReport, true);
  grid_->setColumnReadOnly(kZdmc, true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setFooterRowCount(2);
  grid_->setColumnDelegate(kZdkd, new WidthDelegate(grid_));

  auto* restore = new QPushButton(QStringLiteral("恢复初始&M"));
  auto* exportButton = new QPushButton(QStringLiteral("导出&C"));
  upButton_ = new QPushButton(QStringLiteral("上移&S"));
  downButton_ = new QPushButton(QStringLiteral("下移&X"));
  auto* all = new QPushButton(QStringLiteral("全选&B"));
  auto* invert = new QPushButton(QStringLiteral("反选&F"));
  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  // Read once, here: a hook connected after the dialog is built does not enable the button.
  exportButton->setEnabled(bool(exportHook()));

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {restore, exportButton, upButton_, downButton_, all, invert, ok, quit}) {
    // Otherwise Enter in the dialog could press one of these buttons, as QDialog does with
    // auto-default ones.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  resize(640, 480);

  // Every button stores the row being edited first.
  const auto run = [this](void (GridColumnsDialog::*action)()) {
    // Captures by value, since the connected slot outlives this call of run.
    return [this, action] {
      commitEdit();
      (this->*action)();
    };
  };
  connect(restore, &QPushButton::clicked, this, run(&GridColumnsDialog::restoreInitial));
  connect(upButton_, &QPushButton::clicked, this, run(&GridColumnsDialog::moveUp));
  connect(downButton_, &QPushButton::clicked, this, run(&GridColumnsDialog::moveDown));
  connect(all, &QPushButton::clicked, this, run(&GridColumnsDialog::selectAll));
  connect(invert, &QPushButton::clicked, this, run(&GridColumnsDialog::invertSelection));
  connect(ok, &QPushButton::clicked, this, run(&GridColumnsDialog::confirm));
  // Connected straight to reject, without run, so leaving calls no commitEdit and stores no
  // layout.
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(exportButton, &QPushButton::clicked, this, [this] {
    commitEdit();
    // Tested again at the click, as calling an empty std::function throws.
    if (exportHook()) exportHook()(*grid_, QStringLiteral("网格列"));
  });
  connect(&list_, &data::RecordSet::currentRowChanged, this, &GridColumnsDialog::updateMoveButtons);
}

// The grid uses list_ as its model. Members are destroyed before the QDialog base deletes its
// children, so without this the grid would outlive its model.
GridColumnsDialog::~GridColumnsDialog() { delete grid_; }

// Accepts 0 to 999 inclusive, ignoring spaces around the number. Empty text, "12.5", "-1" and a
// number too large for an int get the first message; "1000" gets the second.
QString GridColumnsDialog::widthRefusal(const QString& typed) {
  bool ok = false;
  const int width = typed.trimmed().toInt(&ok);
  if (!ok || width < 0) return QStringLiteral("必须为不能小于零的整数类型的列宽度!");
  if (width > kLargestWidth) return QStringLiteral("列宽度不能大于999!");
  return {};
}

// Filling on show means changes left unconfirmed from an earlier showing are dropped.
void GridColumnsDialog::showEvent(QShowEvent* e) {
  reload();
  QDialog::showEvent(e);
}

void GridColumnsDialog::reload() {
  while (list_.rowCount() > 0) list_.removeRows(0, list_.rowCount());
  // With the target gone the list stays empty, and confirming then stops at the check for a shown
  // column.
  if (target_) {
    const QString dataset = target_->model() ? target_->model()->objectName() : QString();
    for (const QString& field : target_->columns()) {
      QString title = target_->columnTitle(field);
      const qsizetype bar = title.indexOf(QLatin1Char('|'));
      // Joins a two-level title into one text by dropping its first bar: "a|b" is listed as "ab".
      if (bar >= 0) title.remove(bar, 1);
      // The field name in zdbh is what confirm later uses to find the column, so it is kept
      // although the grid does not show it. The report expression for field f of model m reads
      // [m."f"].
      list_.appendRow({{kZdbh, field},
                       {kZdReport, QStringLiteral("[%1.\"%2\"]").arg(dataset, field)},
                       {kZdmc, title},
                       {kZdkd, target_->fieldWidth(field)},
                       {kCheckbox, target_->isColumnShown(field)}});
    }
  }
  list_.setCurrentRow(0);
  setGridSorting(*grid_, kZdkd + QLatin1Char(',') + kCheckbox, QStringLiteral("cli"), true);
  setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), false);
  updateMoveButtons();
}

void GridColumnsDialog::commitEdit() { grid_->commitEdit(); }

void GridColumnsDialog::updateMoveButtons() {
  const int row = list_.currentRow();
  // With five rows, row 0 can only go down and row 4 only up; a negative row disables both
  // buttons.
  upButton_->setEnabled(row > 0);
  downButton_->setEnabled(row >= 0 && row < list_.rowCount() - 1);
}

void GridColumnsDialog::moveUp() {
  const int row = list_.currentRow();
  if (row <= 0) return;
  list_.swapRows(row, row - 1);
  // The current row follows the moved column, so repeated clicks carry the same column further.
  list_.setCurrentRow(row - 1);
  updateMoveButtons();
}

void GridColumnsDialog::moveDown() {
  const int row = list_.currentRow();
  // Guards direct calls too, since the method is public and does not rely on the button being
  // disabled.
  if (row < 0 || row >= list_.rowCount() - 1) return;
  list_.swapRows(row, row + 1);
  list_.setCurrentRow(row + 1);
  updateMoveButtons();
}

void GridColumnsDialog::selectAll() {
  const int column = list_.fieldIndex(kCheckbox);
  for (int row = 0; row < list_.rowCount(); ++row) list_.setValue(row, column, true);
  list_.setCurrentRow(0);
}

void GridColumnsDialog::invertSelection() {
  const int column = list_.fieldIndex(kCheckbox);
  for (int row = 0; row < list_.rowCount(); ++row) {
    // A null value reads as false and so becomes shown.
    list_.setValue(row, column, !list_.value(row, column).toBool());
  }
  list_.setCurrentRow(0);
}

void GridColumnsDialog::confirm() {
  QList<LayoutEntry> entries;
  int shown = 0;
  const int width = list_.fieldIndex(kZdkd);
  for (int row = 0; row < list_.rowCount(); ++row) {
    // An empty width would otherwise read as 0. The return comes before anything is stored or
    // applied.
    if (list_.isNull(row, width)) {
      ui::information(QStringLiteral("计算列时出现错误!"));
      return;
    }
    const LayoutEntry e{list_.value(row, kZdbh).toString(), list_.value(row, width).toInt(),
                        list_.value(row, kCheckbox).toBool()};
    if (e.shown) ++shown;
    entries.append(e);
  }
  // Hidden columns are stored as well, but a layout with none shown is refused.
  if (shown == 0) {
    ui::information(QStringLiteral("显示的列至少要1项!"));
    return;
  }
  try {
    // Stored before the grid is touched: if this throws, the grid keeps its columns and the dialog
    // stays open for another try.
    saveGridLayout(conn_, layoutKey_, layoutTitle_, layoutText(entries));
  } catch (const std::exception& e) {
    ui::failure(QStringLiteral("保存数据时出现错误!"), e);
    return;
  }
  // The layout is already stored at this point; only applying it is impossible.
  if (!target_) {
    ui::information(QStringLiteral("处理显示的列时出现错误!"));
    return;
  }
  // Columns are moved with nothing frozen, and the freeze is decided afresh afterwards.
  target_->setFrozenColumns(0);
  for (int i = 0; i < entries.size(); ++i) {
    target_->setColumnShown(entries[i].field, entries[i].shown);
    target_->setOperatorWidth(entries[i].field, entries[i].width);
    // The position counts hidden columns too: for A, hidden B and C, column C goes to position 2.
    // Going in ascending order builds the layout from the left.
    target_->moveColumnTo(entries[i].field, i);
  }
  // Four or more shown columns freeze two; with three or fewer none stay frozen, whatever was
  // frozen before.
  if (target_->shownColumnCount() > 3) target_->setFrozenColumns(2);
  accept();
}

void GridColumnsDialog::restoreInitial() {
  // Any answer but Yes leaves the stored layout alone.
  if (ui::question(QStringLiteral("将会恢复到第一次使用系统时的网格列吗,真的要恢复吗?"), ui::Buttons::YesNo,
                   ui::Answer::No, ui::kInformationTitle) != ui::Answer::Yes) {
    return;
  }
  try {
    deleteGridLayout(conn_, layoutKey_);
  } catch (const std::exception& e) {
    ui::failure(QStringLiteral("恢复初始网格列时出现错误!"), e);
    return;
  }
  ui::information(QStringLiteral("已成功恢复初始网格列,请关闭界面:") + layoutTitle_ +
                  QStringLiteral(",然后再打开即可!"));
  // Closes without applying the list, so the target keeps its present columns until its window is
  // opened again.
  reject();
}

}  // namespace sd::grid
