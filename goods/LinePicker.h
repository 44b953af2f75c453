#pragma once

#include <QDialog>
#include <QList>

#include "core/data/PagedReader.h"
#include "core/data/RecordSet.h"
#include "core/document/LinePick.h"
#include "core/ui/ListCommand.h"
#include "goods/LinePickerDescriptor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sd::ui {
class CommandBar;
}
namespace sd::grid {
class DataGrid;
}

namespace sd::goods {

class GoodsPanel;

// A line picker: a modal window listing rows that hold goods (a partner's
// goods records, goods below their stock limit, stock rows) and turning the
// current row into a line of the caller's lines by the line-pick protocol.
//
// Across the top "全部&A", "选中&S", "选中全部&C" and "商品信息&B" (where
// the descriptor offers them), "查询&F", "退出&Q", then "连续选择" and the
// quick-search boxes with "查询&Y"; the goods-category tree on the left, the
// read-only list in the middle and the goods information panel on the right.
//
// Listing: the opening list holds the first rows only (all of an optional
// partner's rows); "全部&A", a tree node (the root: everything), the quick
// search and the filter dialog list without a limit. Every list keeps the
// descriptor's restrictions (the partner, outside a filter that has a box of
// its own for it; the caller's warehouse outside the filter).
//
// Picking ("选中&S", a double click or Enter in the list): an empty list
// and stopped goods are refused with a message; the context's line kind
// says which line is appended (none for a kind the picker does not append);
// then the picker closes unless "连续选择" is ticked (its state is kept in
// the picker options under the descriptor's section). A refused or failed
// pick keeps it open. "选中全部&C" picks every row from the first the same
// way, passing over stopped goods; the first row that fails stops it with
// its message ("添加商品编号<code>时出现错误!"), the lines added before
// staying, and only a whole run may close the picker. Closing only hides
// the picker and frees its filter dialog.
class LinePicker : public QDialog {
  Q_OBJECT
 public:
  explicit LinePicker(const LinePickerDescriptor& descriptor, QWidget* parent = nullptr);
  ~LinePicker() override;

  const LinePickerDescriptor& descriptor() const { return d_; }
  // False when the list could not be set up; the picker then closes at once.
  bool isReady() const { return ready_; }

  // The arguments of the next showing: the pick context (its lineKind says
  // which lines a pick appends; a typed barcode is never used) and, for a
  // partner's goods, the partner's code. A partner other than the one the
  // list shows lists the opening rows of the new partner.
  void setContext(const document::PickContext& context, const QString& partnerCode = {});
  const document::PickContext& context() const { return context_; }
  const QString& partnerCode() const { return partner_; }

  data::RecordSet& rows() { return rows_; }
  grid::DataGrid& grid() const { return *grid_; }
  QTreeWidget& tree() const { return *tree_; }
  QCheckBox* continuousBox() const { return continuous_; }
  QLineEdit* searchBox(int index) const { return boxes_.value(index); }
  QToolButton* button(ui::ListCommand command) const;
  QToolButton* goodsButton() const { return goodsButton_; }
  GoodsPanel* panel() const { return panel_; }

  void showOpening();                       // the opening list
  void showAll();                           // "全部&A"
  void quickFind();                         // "查询&Y"
  void showSubtree(QTreeWidgetItem* node);  // a double click on a tree node
  void find();                              // "查询&F"
  void browseGoods();                       // "商品信息&B"
  void pickRow();                           // "选中&S"
  void pickAllRows();                       // "选中全部&C"
  // Hides the column of the latest lines' discount: picks then take the
  // discount 1.
  void hideDiscounts();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool setUp();
  // Whether a list holds the caller's partner (the filter's may not).
  bool narrowsToPartner(bool fromFilter) const;
  // The statement of the rows with these conditions besides the
  // descriptor's own (the filter's lists without the caller's warehouse);
  // `limit` 0 lists every row.
  void list(QStringList where, QVariantList params, bool fromFilter, int limit);
  document::GoodsValues rowValues(int row) const;
  // One goods row into the caller's lines as the context's line kind says
  // (nothing for a kind this picker does not append). Throws db::DbError.
  document::PickOutcome pickGoods(const document::GoodsValues& goods);
  void closeRule();

  const LinePickerDescriptor& d_;
  document::PickContext context_;
  QString partner_;
  QString listedPartner_;
  bool listed_ = false;
  bool ready_ = false;
  QString customSelect_;
  data::RecordSet rows_;
  data::PagedReader reader_;
  ui::CommandBar* bar_ = nullptr;
  grid::DataGrid* grid_;
  QTreeWidget* tree_;
  QCheckBox* continuous_;
  QList<QLineEdit*> boxes_;
  QPushButton* findButton_ = nullptr;
  QToolButton* goodsButton_ = nullptr;
  GoodsPanel* panel_ = nullptr;
};

// The picker of a descriptor from its form variable, created on first use,
// and its freeing by the form that used it.
LinePicker& obtainLinePicker(const LinePickerDescriptor& descriptor);
void freeLinePicker(const LinePickerDescriptor& descriptor);

// What an entry form does from the picker's menu entry: shows the picker
// (created on first use) modally with the form's pick context and partner;
// the picked lines are in the context's target afterwards. A picker of a
// partner's goods (its partner not optional) refuses an empty partner with the message of the caller's
// kind of document (line kind 2: the partner stock documents) and shows
// nothing; the answer says whether it was shown. A caller whose lines hide
// discounts hides the picker's latest discounts too.
bool runLinePicker(const LinePickerDescriptor& descriptor, const document::PickContext& context,
                   const QString& partnerCode = {}, bool discountsShown = true);

}  // namespace sd::goods
