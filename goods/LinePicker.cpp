/*
 * Runs a modal list from which goods are appended as lines to the caller's document. A descriptor
 * supplies the SQL pieces, columns and options, so one class serves several lists. The picker is a
 * global form that outlives a single use: runLinePicker() obtains it, sets the caller's context
 * and executes it. Opening, quick search, tree and filter dialog all read through list(), while
 * both pick commands append through pickGoods() to the context's target. The constructor ends with
 * setUp(), and its result in ready_ decides whether the picker may stay open.
 */
#include "goods/LinePicker.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/KindFilter.h"
#include "core/grid/CodeTrees.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/CommandBar.h"
#include "core/ui/Messages.h"
#include "core/ui/Reconnection.h"
#include "core/ui/WindowPlacement.h"
#include "goods/CustomColumns.h"
#include "goods/GoodsPanel.h"
#include "goods/GoodsPicker.h"
#include "goods/LatestLinePick.h"

namespace sd::goods {

using namespace Qt::StringLiterals;
using document::PickOutcome;
using ui::ListCommand;

namespace {

using ui::kConnectionLost;
const QString kListFailed = u"查询过程中出现错误!"_s;
// Code of the tree's root node, which stands for all classes.
const QString kRootCode = u"0000"_s;

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

LinePicker::LinePicker(const LinePickerDescriptor& descriptor, QWidget* parent)
    : QDialog(parent),
      d_(descriptor),
      reader_(rows_, [] { return db::accountSetConnection(); }),
      grid_(new grid::DataGrid(this)),
      tree_(new QTreeWidget(this)),
      continuous_(new QCheckBox(u"连续选择"_s, this)) {
  setObjectName(d_.className.mid(1));
  setWindowTitle(d_.caption);
  setSizeGripEnabled(true);

  rows_.setObjectName(u"ADOQuery1"_s);
  grid_->setObjectName(u"DBGridEh1"_s);
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setModel(&rows_);
  grid_->installEventFilter(this);
  // Stopped goods are red. The field is looked up by name for each row, and a list without it
  // keeps the normal colours.
  grid_->setRowColors([this](const QAbstractItemModel&, int row) {
    grid::RowColors colors;
    const int stopped = rows_.fieldIndex(u"spty"_s);
    if (stopped >= 0 && rows_.value(row, stopped).toString() == u"Y"_s) colors.text = Qt::red;
    return colors;
  });
  connect(grid_, &QAbstractItemView::doubleClicked, this, &LinePicker::pickRow);

  tree_->setObjectName(u"TreeView1"_s);
  tree_->setHeaderHidden(true);
  tree_->installEventFilter(this);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) { showSubtree(node); });

  QList<ListCommand> commands{ListCommand::All, ListCommand::Pick};
  if (d_.pickAll) commands << ListCommand::PickAll;
  commands << ListCommand::Find << ListCommand::Quit;
  bar_ = new ui::CommandBar(commands, this);
  connect(bar_, &ui::CommandBar::triggered, this, [this](ListCommand command) {
    switch (command) {
      case ListCommand::All: showAll(); break;
      case ListCommand::Pick: pickRow(); break;
      case ListCommand::PickAll: pickAllRows(); break;
      case ListCommand::Find: find(); break;
      case ListCommand::Quit: reject(); break;
      default: break;
    }
  });
  if (d_.goodsBrowsing) {
    goodsButton_ = new QToolButton(this);
    goodsButton_->setText(u"商品信息&B"_s);
    goodsButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar_->addWidget(goodsButton_);
    connect(goodsButton_, &QToolButton::clicked, this, &LinePicker::browseGoods);
  }
  bar_->addSpacing(12);
  continuous_->setChecked(continuousPick(d_.optionSection));
  // Connected to clicked, which only the user causes, so setting the box from the stored option
  // does not write it back.
  connect(continuous_, &QCheckBox::clicked, this, [this](bool ticked) { setContinuousPick(d_.optionSection, ticked); });
  bar_->addWidget(continuous_);
  // The boxes are kept in the order of the descriptor's search entries; quickFind() pairs them by
  // index.
  for (const LineSearchBox& s : d_.search) {
    bar_->addWidget(new QLabel(s.caption, this));
    auto* box = new QLineEdit(this);
    box->installEventFilter(this);
    bar_->addWidget(box);
    boxes_ << box;
  }
  if (!d_.search.isEmpty()) {
    findButton_ = new QPushButton(u"查询&Y"_s, this);
    // A push button in a dialog is an auto-default button otherwise and could be pressed by Enter
    // meant for another widget.
    findButton_->setAutoDefault(false);
    bar_->addWidget(findButton_);
    connect(findButton_, &QPushButton::clicked, this, &LinePicker::quickFind);
  }
  bar_->finish();

  QWidget* centre = grid_;
  if (!d_.pageCaption.isEmpty()) {
    auto* tabs = new QTabWidget(this);
    tabs->addTab(grid_, d_.pageCaption);
    centre = tabs;
  }
  auto* split = new QSplitter(this);
  split->addWidget(tree_);
  split->addWidget(centre);
  panel_ = new GoodsPanel(this);
  split->addWidget(panel_);
  panel_->setVisible(GoodsPanel::enabled());
  split->setStretchFactor(1, 1);
  split->setSizes({180, 600, 260});
  // The panel follows clicks on the grid; moving the current row by keyboard does not come through
  // here.
  connect(grid_, &QAbstractItemView::clicked, this, [this] { followGoodsLine(*panel_, rows_); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  layout->addWidget(split, 1);
  // Must stay last, since it fills the grid and the tree and may already list the rows.
  ready_ = setUp();
}

// The filter dialog's callback holds this picker, so the dialog must not outlive it.
LinePicker::~LinePicker() { dictionary::freeGlobalForm(d_.filterClass); }

QToolButton* LinePicker::button(ListCommand command) const { return bar_->button(command); }

// Each failure shows its own message and answers false; the picker then exists but closes as soon
// as it is shown. The columns must be in the grid before the saved layout, sorting and footers are
// applied to them.
bool LinePicker::setUp() {
  db::Connection conn;
  QList<grid::GridColumn> columns = d_.columns;
  try {
    conn = db::accountSetConnection();
    customSelect_ = customColumnSelectList(conn);
    // The user-defined columns go behind the descriptor's own, which lets the footer step below
    // cut them out again by position.
    columns << customGridColumns(conn, true);
    grid::setGridColumns(rows_, *grid_, columns);
    grid_->setFooterRowCount(d_.footerRows);
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    return false;
  }
  // Without a layout key there is nothing saved to load, so the first two columns are simply
  // frozen.
  if (d_.layoutKey.isEmpty()) {
    grid_->setFrozenColumns(2);
  } else if (!grid::loadGridLayout(conn, d_.layoutKey, *grid_, false)) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  try {
    for (const grid::GridColumn& c : columns) {
      if (!c.format.isEmpty() && !grid::setDisplayFormat(rows_, c.format, c.field)) throw std::runtime_error("format");
    }
    grid::fillCodeTree(u"商品分类信息"_s, u"flbh"_s, u"flmc"_s, *tree_,
                       conn.query(u"select * from sp_flb order by flbh"_s));
    tree_->setCurrentItem(tree_->topLevelItem(0));
    tree_->expandAll();
    grid::setGridSorting(*grid_, QString(), u"ado"_s, true);
    // With 8 descriptor columns and 3 user-defined ones, mid(8) passes just the last 3.
    bool footers = grid::setListFooters(*grid_, columns.mid(d_.columns.size()));
    if (footers && !d_.sumColumn.isEmpty()) {
      footers = grid::setGridFooter(*grid_, u"合计"_s, d_.sumColumn, grid::displayFormatOf(u"sl"_s), false);
    }
    if (!footers) throw std::runtime_error("footer");
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    return false;
  }
  // A list that depends on neither a partner nor the showing opens once.
  if (d_.partnerCondition.isEmpty() && !d_.reloadOnShow) showOpening();
  return true;
}

// Called before each showing. A list bound to a partner is read again only if it was never read or
// the partner changed: after partner 001 a second use for 001 keeps the rows, one for 002 reads
// anew.
void LinePicker::setContext(const document::PickContext& context, const QString& partnerCode) {
  context_ = context;
  // A barcode typed in the caller is not the barcode of these lines.
  context_.barcode.clear();
  partner_ = partnerCode;
  if (ready_ && !d_.partnerCondition.isEmpty() && (!listed_ || listedPartner_ != partner_)) showOpening();
}

// The filter dialog may have its own partner entry, and then the entry decides instead of the
// caller's partner. An optional partner narrows only when one is given; a required one narrows
// even when its code is empty.
bool LinePicker::narrowsToPartner(bool fromFilter) const {
  if (d_.partnerCondition.isEmpty()) return false;
  if (fromFilter && !d_.partnerFilterKey.isEmpty()) return false;
  return !d_.partnerOptional || !partner_.isEmpty();
}

// Placeholders are filled by position, so the values must be gathered in the order of the
// conditions: partner, warehouse, then the search's own. A limit of 0 means no limit. Rows from
// the filter dialog skip the caller's warehouse condition.
void LinePicker::list(QStringList where, QVariantList params, bool fromFilter, int limit) {
  QStringList all;
  QVariantList values;
  if (!d_.condition.isEmpty()) all << d_.condition;
  if (narrowsToPartner(fromFilter)) {
    all << d_.partnerCondition;
    values << partner_;
  }
  if (!fromFilter && !d_.warehouseCondition.isEmpty() && !context_.warehouseName.isEmpty()) {
    all << d_.warehouseCondition;
    values << context_.warehouseName;
  }
  values << params;
  const LinePickerDescriptor& d = d_;
  const QString select = u"select "_s + d_.selectList + customSelect_ + u" from "_s;
  // The reader keeps this function and can call it after list() has returned, so the select text
  // and conditions are captured by value. The descriptor is a member of the picker and may be
  // referred to.
  const auto statement = [&d, select, all](const QStringList& more, int rows) {
    const QStringList conditions = all + more;
    // Each condition gets its own brackets, so an "or" inside one cannot swallow its neighbours:
    // two conditions give " where (a) and (b)".
    const QString whereText =
        conditions.isEmpty() ? QString() : u" where ("_s + conditions.join(u") and ("_s) + u')';
    QString sql = select;
    if (d.latest.key.isEmpty()) {
      sql += d.from + whereText;
    } else {
      // Reads only the newest line of each group. The conditions stand inside the inner query, so
      // it is the newest among the matching lines: of matching ids 5 and 9 in one group, 9 is kept
      // and joined to its details.
      sql += u"(select max("_s + d.latest.key + u") as id from "_s + d.from + whereText + u" group by "_s +
             d.latest.groupBy + u") as h "_s + d.latest.join;
    }
    sql += u" order by "_s + d.orderBy;
    if (rows > 0) sql += u" limit "_s + QString::number(rows);
    return sql;
  };
  // A reading that lost the connection offers to connect again and reads anew.
  ui::readList(kListFailed, [&] {
    reader_.open({statement, where, values, limit}, d_.paging);
    // Set after the reading, so one that throws is not remembered as the list of this partner.
    listed_ = true;
    listedPartner_ = partner_;
  });
}

// With an optional partner given the limit is 0; without one the whole list would be meant, so the
// opening limit applies.
void LinePicker::showOpening() {
  // An optional partner's rows are listed whole.
  list({}, {}, false, d_.partnerOptional && narrowsToPartner(false) ? 0 : d_.openingLimit);
}

void LinePicker::showAll() { list({}, {}, false, 0); }

// Empty boxes add no condition, and with all of them empty everything is listed. Each condition
// builder appends its own values to params, which keeps values and placeholders in step.
void LinePicker::quickFind() {
  QStringList where;
  QVariantList params;
  for (int i = 0; i < boxes_.size() && i < d_.search.size(); ++i) {
    const QString text = boxes_[i]->text();
    if (text.isEmpty()) continue;
    const LineSearchBox& box = d_.search[i];
    where << (box.related.isEmpty() ? dictionary::DictionaryStore::patternCondition(box.condition, text, params)
                                    : box.related.condition(text, params));
  }
  list(where, params, false, 0);
}

// A class includes its subclasses because their codes begin with its code: "01" also finds "0102".
// The condition uses the alias hh, which the descriptor's SQL has to provide.
void LinePicker::showSubtree(QTreeWidgetItem* node) {
  if (!node) return;
  const QString code = grid::nodeCode(node);
  if (code == kRootCode) {
    showAll();
  } else {
    list({u"hh.spflbh like ? || '%'"_s}, {code}, false, 0);
  }
}

// The dialog is kept while the picker is open, so a second find still shows the earlier entries.
// Only a newly created one is filled from the caller's context.
void LinePicker::find() {
  try {
    bool created = false;
    auto& filter = dictionary::obtainGlobalForm<dictionary::FilterDialog>(d_.filterClass, [this, &created] {
      created = true;
      auto* dialog = new dictionary::FilterDialog(d_.filter, {d_.filterClass.mid(1), u"查询"_s, {}, {}}, this);
      return dialog;
    });
    filter.pickerFind = true;
    // Set on every find. A warehouse text that cannot be parsed stops the search before anything
    // is read.
    filter.listRows = [this, dialog = &filter](const QStringList& where, const QVariantList& params) {
      // A warehouse value of several names must be written as the picker writes it.
      if (QLineEdit* box = d_.warehouseFilterKey.isEmpty() ? nullptr : dialog->textBox(d_.warehouseFilterKey)) {
        QString condition;
        QVariantList values;
        // Called only to test the text; the condition and values it writes are not used.
        if (!dictionary::kindFilterCondition(d_.warehouseFilterKey, box->text(), &condition, &values)) {
          ui::information(u"仓库名称不规范!"_s);
          return;
        }
      }
      list(where, params, true, 0);
    };
    // A new dialog starts with the caller's partner and warehouse.
    if (created && !d_.partnerFilterKey.isEmpty()) {
      if (QLineEdit* box = filter.textBox(d_.partnerFilterKey)) box->setText(partner_);
    }
    if (created && !d_.warehouseFilterKey.isEmpty()) {
      if (QLineEdit* box = filter.textBox(d_.warehouseFilterKey)) box->setText(context_.warehouseName);
      if (QPushButton* several = filter.pickButton(d_.warehouseFilterKey)) {
        several->setText(u"多仓库"_s);
        // The new caption may need another width than the one the button was laid out with.
        several->setFixedWidth(several->sizeHint().width());
      }
    }
    filter.exec();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void LinePicker::browseGoods() {
  try {
    // Frees a goods picker left from another use, so that browsing starts with a new one; it is
    // freed again afterwards, also when browsing failed.
    freeGoodsPicker();
    GoodsPicker& picker = obtainGoodsPicker(document::PickMode::Browse);
    picker.setContext({.mode = document::PickMode::Browse});
    picker.exec();
  } catch (const std::exception&) {
    // Browsing never ends the pick.
  }
  freeGoodsPicker();
  try {
    // Goods may have been changed while browsing, so the rows are read again with the same
    // conditions.
    if (listed_) rows_.requery();
  } catch (const std::exception&) {
    ui::information(kListFailed);
  }
}

// Takes every field of the row, including those without a visible column, since the pick needs
// more than the grid shows.
document::GoodsValues LinePicker::rowValues(int row) const {
  document::GoodsValues goods;
  for (const QString& field : rows_.fieldNames()) goods.insert(field, rows_.value(row, field));
  return goods;
}

// Chooses how the line is made. A descriptor with a price column takes the price of that earlier
// line; otherwise the ordinary pick computes it, with the row's quantity and partner terms where
// the descriptor asks for them.
PickOutcome LinePicker::pickGoods(const document::GoodsValues& goods) {
  const std::optional<document::PickMode> mode =
      d_.lineKinds.contains(context_.lineKind) ? document::lineKindMode(context_.lineKind) : std::nullopt;
  if (!mode) return {};  // a kind this picker does not append
  if (!d_.linePrice.isEmpty()) {
    // A hidden discount must not slip into the document: without the column the line gets discount
    // 1.
    const bool discounts = !d_.lineDiscount.isEmpty() && grid_->isColumnShown(d_.lineDiscount);
    return pickLatestLine(context_, goods, d_.linePrice, discounts ? d_.lineDiscount : QString(), d_.lineUnit);
  }
  document::PickContext pick = context_;
  pick.mode = *mode;
  if (!d_.lineQuantity.isEmpty()) pick.defaultQuantity = goods.value(d_.lineQuantity).toString();
  std::optional<document::PartnerTerms> terms;
  if (d_.partnerTerms) {
    const QVariant unit = goods.value(u"jydw"_s);
    // A missing unit becomes an empty text and a missing price becomes 0.
    terms = document::PartnerTerms{unit.isNull() ? QString() : unit.toString(), goods.value(u"spdj"_s).toDouble()};
  }
  return document::pickLine(pick, goods, db::accountSetConnection(), terms);
}

void LinePicker::pickRow() {
  if (rows_.rowCount() == 0) {
    ui::information(u"没有选中数据!"_s);
    return;
  }
  // Without a current row the first one is picked; the list is known not to be empty here.
  const document::GoodsValues goods = rowValues(rows_.currentRow() >= 0 ? rows_.currentRow() : 0);
  if (goods.value(u"spty"_s).toString() == u"Y"_s) {
    ui::information(document::kGoodsStopped);
    return;
  }
  try {
    const PickOutcome outcome = pickGoods(goods);
    if (outcome.kind != PickOutcome::Kind::Written) {
      ui::information(outcome.message);
      return;
    }
  } catch (const std::exception& e) {
    ui::failure(document::kPickFailed, e);
    return;
  }
  closeRule();
}

// Stopped goods are passed over silently, unlike in a single pick. The first failure ends the run
// and leaves the picker open, so the user can see how far it came.
void LinePicker::pickAllRows() {
  if (rows_.rowCount() == 0) {
    ui::information(u"没有选中数据!"_s);
    return;
  }
  // The list is read in portions, so the rest must be fetched first or only the rows loaded so far
  // would be added.
  if (!reader_.readAll()) {
    ui::information(kListFailed);
    return;
  }
  for (int row = 0; row < rows_.rowCount(); ++row) {
    const document::GoodsValues goods = rowValues(row);
    if (goods.value(u"spty"_s).toString() == u"Y"_s) continue;
    const QString failed = u"添加商品编号"_s + goods.value(u"spbh"_s).toString() + u"时出现错误!"_s;
    try {
      const PickOutcome outcome = pickGoods(goods);
      if (outcome.kind == PickOutcome::Kind::Written) continue;
      // A line that could not be made names its goods; a lookup that
      // failed (the stock cost price) says so itself.
      ui::information(outcome.message == document::kPickFailed ? failed : outcome.message);
    } catch (const std::exception& e) {
      ui::failure(failed, e);
    }
    return;  // the lines added so far stay
  }
  closeRule();
}

// Besides hiding the column, this makes pickGoods() pass no discount. The frozen columns are
// released during the change and set to two afterwards.
void LinePicker::hideDiscounts() {
  if (d_.lineDiscount.isEmpty() || !grid_->hasColumn(d_.lineDiscount)) return;
  grid_->setFrozenColumns(0);
  grid_->setColumnShown(d_.lineDiscount, false);
  grid_->setFrozenColumns(2);
}

// The lines are already in the target by now, so closing by reject() takes nothing back.
void LinePicker::closeRule() {
  if (!continuous_->isChecked()) reject();
}

// Frees the filter dialog at each closing, so the next use creates one with the new caller's
// partner and warehouse.
void LinePicker::done(int result) {
  dictionary::freeGlobalForm(d_.filterClass);
  QDialog::done(result);
}

void LinePicker::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  ui::fitToScreen(*this, 100, 100);
  if (!ready_) {
    // A picker whose list could not be set up closes again at once.
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  // Comes after setContext(), so the reading uses the new partner and warehouse.
  if (d_.reloadOnShow) showOpening();
  if (QLineEdit* box = searchBox(d_.focusBox)) {
    box->setFocus();
  } else {
    grid_->setFocus();
  }
}

// Handles the keys before the widgets do. Returning true ends the key press here; an Enter in a
// search box would otherwise go on to the dialog.
bool LinePicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool box = boxes_.contains(qobject_cast<QLineEdit*>(watched));
    if (key == Qt::Key_Escape && (watched == grid_ || watched == tree_ || box)) {
      reject();
      return true;
    }
    if (isEnter(key) && box) {
      quickFind();
      return true;
    }
    if (isEnter(key) && watched == grid_) {
      pickRow();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Pickers are kept by class name, so a later call with the same name gets the existing one, still
// holding its previous context and rows.
LinePicker& obtainLinePicker(const LinePickerDescriptor& descriptor) {
  return dictionary::obtainGlobalForm<LinePicker>(descriptor.className,
                                                  [&descriptor] { return new LinePicker(descriptor); });
}

void freeLinePicker(const LinePickerDescriptor& descriptor) { dictionary::freeGlobalForm(descriptor.className); }

// False means only that a required partner is missing. True does not say that a line was added;
// the caller has to look at its target for that.
bool runLinePicker(const LinePickerDescriptor& descriptor, const document::PickContext& context,
                   const QString& partnerCode, bool discountsShown) {
  if (!descriptor.partnerCondition.isEmpty() && !descriptor.partnerOptional && partnerCode.trimmed().isEmpty()) {
    ui::information(context.lineKind == 2 ? descriptor.stockEmptyPartnerMessage : descriptor.emptyPartnerMessage);
    return false;
  }
  try {
    LinePicker& picker = obtainLinePicker(descriptor);
    // Once hidden for a caller, the discounts stay hidden for the picker's life.
    if (!discountsShown) picker.hideDiscounts();
    // Must precede exec(), since showing the picker may already read the list for this context.
    picker.setContext(context, partnerCode);
    picker.exec();
  } catch (const std::exception&) {
    // A picker that cannot be shown adds nothing.
  }
  return true;
}

}  // namespace sd::goods
