#include "stock/StructurePicker.h"

#include <QCheckBox>
#include <QHBoxLayout>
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

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/db/Connections.h"
#include "core/dictionary/GlobalForms.h"
#include "core/document/StockCostPrice.h"
#include "core/grid/CodeTrees.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/session/SystemSettings.h"
#include "core/ui/CommandBar.h"
#include "core/ui/ListCommand.h"
#include "core/ui/Messages.h"
#include "core/ui/Reconnection.h"
#include "core/ui/WindowPlacement.h"
#include "goods/CustomColumns.h"
#include "goods/GoodsPanel.h"
#include "goods/GoodsPicker.h"
#include "stock/StructureExplosion.h"

namespace sd::stock {

using namespace Qt::StringLiterals;
using ui::ListCommand;

namespace {

const QString kClassName = u"Tsp_spgzselect_frm"_s;
const QString kOptionSection = u"spgz"_s;
const QString kListFailed = u"查询过程中出现错误!"_s;
const QString kRootCode = u"0000"_s;

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The goods columns of a structure row and of a component row: the names,
// the category, the barcode, the stopped flag and the six prices.
const QString kGoodsColumns =
    u"hh.spmc, hh.sptxm, hh.spgg, hh.spflbh, hh.spflmc, hh.spty, hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, "
    "hh.spsj"_s;

QList<grid::GridColumn> goodsColumns() {
  const auto price = [](const QString& f, const QString& t) { return grid::priceColumn(f, t); };
  return {{u"spbh"_s, u"商品编号"_s, 60},
          {u"spmc"_s, u"商品名称"_s, 150},
          {u"spgg"_s, u"商品规格"_s, 80},
          {u"spdwmc"_s, u"单位"_s, 60},
          grid::quantityColumn(u"sl"_s, u"数量"_s, 60),
          {u"spflmc"_s, u"分类名称"_s, 80},
          {u"sptxm"_s, u"条码"_s, 100},
          {u"spty"_s, u"停用"_s, 40},
          price(u"spcbj"_s, u"成本价"_s),
          price(u"spjj"_s, u"进价"_s),
          price(u"spbj"_s, u"报价"_s),
          price(u"spzdbj"_s, u"最低报价"_s),
          price(u"sppfj"_s, u"批发价"_s),
          price(u"spsj"_s, u"零售价"_s),
          {u"bz"_s, u"备注"_s, 150}};
}

// The columns of a row that are no goods values a line takes.
const QStringList kNotGoods = {u"id"_s, u"gzbh"_s, u"sl"_s, u"spdwmc"_s, u"bz"_s, u"spty"_s};

StructureRow structureRow(const data::RecordSet& rows, int row) {
  StructureRow s;
  for (const QString& field : rows.fieldNames()) {
    if (!kNotGoods.contains(field, Qt::CaseInsensitive)) s.goods.insert(field, rows.value(row, field));
  }
  s.unit = rows.value(row, u"spdwmc"_s).toString();
  s.quantity = rows.value(row, u"sl"_s).toDouble();
  return s;
}

bool stoppedGoods(const data::RecordSet& rows, int row) {
  return rows.value(row, u"spty"_s).toString().compare(u"Y"_s, Qt::CaseInsensitive) == 0;
}

// The stock cost price in the named warehouse; a price that cannot be had
// says why and gives none.
CostPriceLookup costIn(const QString& warehouseName) {
  return [warehouseName](const QString& code) -> std::optional<double> {
    const document::CostPriceAnswer answer = document::stockCostPrice(db::accountSetConnection(), warehouseName, code);
    if (!answer.message.isEmpty()) {
      ui::information(answer.message);
      return std::nullopt;
    }
    return data::parseNumber(answer.price);
  };
}

}  // namespace

StructureQuantityPrompt::StructureQuantityPrompt(const QString& defaultQuantity, QWidget* parent)
    : QDialog(parent), box_(new QLineEdit(defaultQuantity, this)), confirm_(new QPushButton(u"确定&Y"_s, this)) {
  setObjectName(u"sp_slselect_frm"_s);
  setWindowTitle(u"请输入数量"_s);
  box_->setObjectName(u"Edit1"_s);
  auto* quit = new QPushButton(u"退出&Q"_s, this);
  confirm_->setAutoDefault(false);
  quit->setAutoDefault(false);
  connect(confirm_, &QPushButton::clicked, this, &StructureQuantityPrompt::confirm);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(box_, &QLineEdit::returnPressed, this, &StructureQuantityPrompt::confirm);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(u"商品数量"_s, this));
  row->addWidget(box_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(confirm_);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  box_->setFocus();
}

void StructureQuantityPrompt::confirm() {
  const QString text = box_->text().trimmed();
  const auto refuse = [this](const QString& message) {
    ui::information(message);
    box_->setFocus();
  };
  if (text.isEmpty()) return refuse(u"商品数量不能为空!"_s);
  const std::optional<double> number = data::parseNumber(text);
  if (!number) return refuse(u"您输入的不是小数类型的商品数量!"_s);
  const QString rewritten = data::formatNumber(*number, session::sysSettings().qtyFormat);
  box_->setText(rewritten);
  const double value = data::parseNumber(rewritten).value_or(*number);
  if (value < 0) return refuse(u"商品数量不能小于零!"_s);
  quantity_ = value;
  accept();
}

StructurePicker::StructurePicker(QWidget* parent)
    : QDialog(parent),
      grid_(new grid::DataGrid(this)),
      componentGrid_(new grid::DataGrid(this)),
      tree_(new QTreeWidget(this)),
      continuous_(new QCheckBox(u"连续选择"_s, this)) {
  setObjectName(kClassName.mid(1));
  setWindowTitle(u"商品构造表"_s);
  setSizeGripEnabled(true);

  structures_.setObjectName(u"ADOQuery1"_s);
  components_.setObjectName(u"ADOQuery2"_s);
  grid_->setObjectName(u"DBGridEh1"_s);
  componentGrid_->setObjectName(u"DBGridEh2"_s);
  const auto redWhenStopped = [](const QAbstractItemModel& model, int row) {
    grid::RowColors colors;
    const auto& rows = static_cast<const data::RecordSet&>(model);
    if (stoppedGoods(rows, row)) colors.text = Qt::red;
    return colors;
  };
  for (auto [g, rows] : {std::pair{grid_, &structures_}, std::pair{componentGrid_, &components_}}) {
    g->setReadOnly(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setModel(rows);
    g->installEventFilter(this);
    g->setRowColors(redWhenStopped);
  }
  connect(grid_, &QAbstractItemView::doubleClicked, this, &StructurePicker::pickStructure);
  connect(&structures_, &data::RecordSet::currentRowChanged, this, [this] {
    try {
      loadComponents();
    } catch (const std::exception&) {
      ui::information(u"加载商品构造表记录时出现错误!"_s);
    }
  });

  tree_->setObjectName(u"TreeView1"_s);
  tree_->setHeaderHidden(true);
  tree_->installEventFilter(this);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) { showSubtree(node); });

  bar_ = new ui::CommandBar({ListCommand::All, ListCommand::Pick, ListCommand::Quit}, this);
  connect(bar_, &ui::CommandBar::triggered, this, [this](ListCommand command) {
    switch (command) {
      case ListCommand::All: showAll(); break;
      case ListCommand::Pick: pickStructure(); break;
      case ListCommand::Quit: reject(); break;
      default: break;
    }
  });
  bar_->addSpacing(12);
  continuous_->setChecked(goods::continuousPick(kOptionSection));
  connect(continuous_, &QCheckBox::clicked, this,
          [](bool ticked) { goods::setContinuousPick(kOptionSection, ticked); });
  bar_->addWidget(continuous_);
  for (const QString& caption : {u"构造编号%"_s, u"商品编号%"_s, u"商品名称%"_s}) {
    bar_->addWidget(new QLabel(caption, this));
    auto* box = new QLineEdit(this);
    box->installEventFilter(this);
    bar_->addWidget(box);
    boxes_ << box;
  }
  auto* find = new QPushButton(u"查询&Y"_s, this);
  find->setAutoDefault(false);
  bar_->addWidget(find);
  connect(find, &QPushButton::clicked, this, &StructurePicker::quickFind);
  bar_->finish();

  auto* tabs = new QTabWidget(this);
  tabs->addTab(componentGrid_, u"商品构造明细"_s);
  auto* lists = new QSplitter(Qt::Vertical, this);
  lists->addWidget(grid_);
  lists->addWidget(tabs);
  auto* split = new QSplitter(this);
  split->addWidget(tree_);
  split->addWidget(lists);
  auto* panel = new goods::GoodsPanel(this);
  split->addWidget(panel);
  panel->setVisible(goods::GoodsPanel::enabled());
  split->setStretchFactor(1, 1);
  split->setSizes({180, 600, 260});
  connect(grid_, &QAbstractItemView::clicked, this, [this, panel] { goods::followGoodsLine(*panel, structures_); });
  connect(componentGrid_, &QAbstractItemView::clicked, this,
          [this, panel] { goods::followGoodsLine(*panel, components_); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  layout->addWidget(split, 1);
  ready_ = setUp();
}

StructurePicker::~StructurePicker() = default;

QToolButton* StructurePicker::button(ListCommand command) const { return bar_->button(command); }

bool StructurePicker::setUp() {
  db::Connection conn;
  QList<grid::GridColumn> custom;
  try {
    conn = db::accountSetConnection();
    customSelect_ = goods::customColumnSelectList(conn);
    custom = goods::customGridColumns(conn, true);
    for (const grid::GridColumn& c : custom) customFields_ << c.field;
    QList<grid::GridColumn> columns{{u"gzbh"_s, u"构造编号"_s, 80}};
    columns << goodsColumns() << custom;
    grid::setGridColumns(structures_, *grid_, columns);
    grid::setGridColumns(components_, *componentGrid_, goodsColumns() << custom);
    grid_->setFooterRowCount(1);
    componentGrid_->setFooterRowCount(1);
  } catch (const std::exception&) {
    ui::information(ui::kConnectionLost);
    return false;
  }
  // The list window's layouts, with the columns it shows.
  if (!grid::loadGridLayout(conn, u"sp_spgz_frm"_s, *grid_, false) ||
      !grid::loadGridLayout(conn, u"sp_spgz_frmmx"_s, *componentGrid_, false)) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  try {
    for (const grid::GridColumn& c : goodsColumns()) {
      if (c.format.isEmpty()) continue;
      if (!grid::setDisplayFormat(structures_, c.format, c.field) ||
          !grid::setDisplayFormat(components_, c.format, c.field)) {
        throw std::runtime_error("format");
      }
    }
    grid::fillCodeTree(u"商品分类信息"_s, u"flbh"_s, u"flmc"_s, *tree_,
                       conn.query(u"select * from sp_flb order by flbh"_s));
    tree_->setCurrentItem(tree_->topLevelItem(0));
    tree_->expandAll();
    grid::setGridSorting(*grid_, QString(), u"ado"_s, true);
    grid::setGridSorting(*componentGrid_, QString(), u"ado"_s, true);
    if (!grid::setListFooters(*grid_, custom) || !grid::setListFooters(*componentGrid_, custom)) {
      throw std::runtime_error("footer");
    }
  } catch (const std::exception&) {
    ui::information(ui::kConnectionLost);
    return false;
  }
  showOpening();
  return true;
}

void StructurePicker::setTargets(document::LineTarget& parent, document::LineTarget& components) {
  parentTarget_ = &parent;
  componentTarget_ = &components;
}

void StructurePicker::list(const QStringList& where, const QVariantList& params, int limit) {
  QString sql = u"select a.id, a.gzbh, a.spbh, a.spdwmc, a.sl, a.bz, "_s + kGoodsColumns + customSelect_ +
                u" from sp_spgzb a left join sp_spb hh on hh.spbh = a.spbh"_s;
  if (!where.isEmpty()) sql += u" where ("_s + where.join(u") and ("_s) + u')';
  sql += u" order by a.id desc"_s;
  if (limit > 0) sql += u" limit "_s + QString::number(limit);
  ui::readList(kListFailed, [&] {
    structures_.setQuery(db::accountSetConnection(), sql, params);
    structures_.open();
    listedStructure_.clear();
    if (structures_.rowCount() > 0) structures_.setCurrentRow(0);
    loadComponents();
  });
}

void StructurePicker::loadComponents() {
  const int row = structures_.currentRow();
  const QString code =
      row >= 0 && row < structures_.rowCount() ? structures_.value(row, u"gzbh"_s).toString() : QString();
  if (code == listedStructure_ && components_.isOpen()) return;
  components_.setQuery(
      db::accountSetConnection(),
      u"select b.id, b.spbh, b.spdwmc, b.sl, b.bz, "_s + kGoodsColumns + customSelect_ +
          u" from sp_spgzjlb b left join sp_spb hh on hh.spbh = b.spbh where b.gzbh = ? order by b.id"_s,
      {code});
  components_.open();
  listedStructure_ = code;
}

void StructurePicker::showOpening() { list({}, {}, 100); }

void StructurePicker::showAll() { list({}, {}, 0); }

void StructurePicker::quickFind() {
  static const QStringList conditions = {u"a.gzbh like ?"_s, u"a.spbh like ?"_s, u"hh.spmc like ?"_s};
  QStringList where;
  QVariantList params;
  for (int i = 0; i < boxes_.size(); ++i) {
    const QString text = boxes_[i]->text();
    if (text.isEmpty()) continue;
    where << conditions[i];
    // Codes are matched from their start, names anywhere.
    params << (i == 2 ? u"%"_s : QString()) + text + u"%"_s;
  }
  list(where, params, 0);
}

void StructurePicker::showSubtree(QTreeWidgetItem* node) {
  if (!node) return;
  const QString code = grid::nodeCode(node);
  if (code == kRootCode) {
    showAll();
  } else {
    list({u"hh.spflbh like ? || '%'"_s}, {code}, 0);
  }
}

void StructurePicker::pickStructure() {
  if (structures_.rowCount() == 0) {
    ui::information(u"没有选定数据!"_s);
    return;
  }
  const int row = structures_.currentRow() >= 0 ? structures_.currentRow() : 0;
  if (stoppedGoods(structures_, row)) {
    ui::information(document::kGoodsStopped);
    return;
  }
  try {
    // The components as they are now, stopped goods included.
    structures_.setCurrentRow(row);
    listedStructure_.clear();
    loadComponents();
  } catch (const std::exception&) {
    ui::information(u"查询明细信息时出现错误!"_s);
    return;
  }
  for (int c = 0; c < components_.rowCount(); ++c) {
    if (stoppedGoods(components_, c)) {
      ui::information(u"商品编号"_s + components_.value(c, u"spbh"_s).toString() + u"已经停用!"_s);
      return;
    }
  }
  const QString defaultQuantity =
      parentTarget_ ? parentTarget_->pickContext(parentTarget_->lineMode()).defaultQuantity : u"0"_s;
  StructureQuantityPrompt prompt(defaultQuantity, this);
  if (prompt.exec() != QDialog::Accepted || !prompt.quantity()) return;  // no quantity: the picker stays
  explode(row, *prompt.quantity());
  if (!continuous_->isChecked()) reject();
}

void StructurePicker::explode(int row, double quantity) {
  if (!parentTarget_ || !componentTarget_) return;
  const document::PickContext parent = parentTarget_->pickContext(parentTarget_->lineMode());
  const document::PickContext parts = componentTarget_->pickContext(componentTarget_->lineMode());
  QList<StructureRow> components;
  for (int c = 0; c < components_.rowCount(); ++c) components << structureRow(components_, c);
  const QString parentCode = structures_.value(row, u"spbh"_s).toString();
  std::optional<ExplodedLines> lines;
  try {
    lines = explodeStructure(structureRow(structures_, row), components, quantity, parent.priceSource,
                             costIn(parent.warehouseName), costIn(parts.warehouseName));
  } catch (const std::exception& e) {
    ui::failure(u"添加商品编号"_s + parentCode + u"时出现错误!"_s, e);
    return;
  }
  if (!lines) return;  // a stock cost price said why it could not be had
  if (!parentTarget_->appendLine(lines->parent)) return;
  for (const QVariantMap& line : lines->components) {
    if (!componentTarget_->appendLine(line)) return;  // the lines before it stay
  }
}

void StructurePicker::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  ui::fitToScreen(*this, 100, 100);
  if (!ready_) {
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  boxes_.first()->setFocus();
}

bool StructurePicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool box = boxes_.contains(qobject_cast<QLineEdit*>(watched));
    if (key == Qt::Key_Escape && (watched == grid_ || watched == componentGrid_ || watched == tree_ || box)) {
      reject();
      return true;
    }
    if (isEnter(key) && box) {
      quickFind();
      return true;
    }
    if (isEnter(key) && watched == grid_) {
      pickStructure();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

StructurePicker& obtainStructurePicker() {
  return dictionary::obtainGlobalForm<StructurePicker>(kClassName, [] { return new StructurePicker; });
}

void freeStructurePicker() { dictionary::freeGlobalForm(kClassName); }

document::OtherPick structurePick(const QString& caption, document::DocumentTarget& form, int parentSet,
                                  int componentSet) {
  document::LineTarget* parent = &form.lineTargetOf(parentSet);
  document::LineTarget* components = &form.lineTargetOf(componentSet);
  return {.caption = caption,
          .run =
              [parent, components] {
                try {
                  StructurePicker& picker = obtainStructurePicker();
                  picker.setTargets(*parent, *components);
                  picker.exec();
                } catch (const std::exception&) {
                  // A picker that cannot be shown adds nothing.
                }
              },
          .release = freeStructurePicker,
          .postsOwnLines = true};
}

}  // namespace sd::stock
