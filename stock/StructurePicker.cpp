/*
 * Lets the user pick a structure, asks for a quantity and appends the exploded lines to two line
 * sets of a document. pickStructure reads the chosen structure again, refuses stopped goods, runs
 * the quantity prompt and hands over to explode, which prices the lines through explodeStructure
 * and appends them. The picker is one shared form, so setTargets has to name the two line sets
 * before it is run; structurePick does both in that order.
 */
#include "stock/StructurePicker.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/db/Connections.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/document/StockCostPrice.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"
#include "goods/GoodsPicker.h"
#include "stock/StructureExplosion.h"
#include "stock/StructureList.h"

namespace sd::stock {

using namespace Qt::StringLiterals;

namespace {

// Names the setting that holds the continuous pick tick; the constructor reads and writes it under
// this same name.
const QString kOptionSection = u"spgz"_s;

// The goods columns of a structure row and of a component row: the names,
// the category, the barcode, the stopped flag and the six prices.
const QString kGoodsColumns =
    u"hh.spmc, hh.sptxm, hh.spgg, hh.spflbh, hh.spflmc, hh.spty, hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, "
    "hh.spsj"_s;

// The columns of a row that are no goods values a line takes.
const QStringList kNotGoods = {u"id"_s, u"gzbh"_s, u"sl"_s, u"spdwmc"_s, u"bz"_s, u"spty"_s};

// Takes over every field not listed in kNotGoods as a goods value, so user-defined columns come
// along without being named. Unit and quantity are left out of the map because they belong to the
// structure and travel in their own members.
StructureRow structureRow(const data::RecordSet& rows, int row) {
  StructureRow s;
  for (const QString& field : rows.fieldNames()) {
    if (!kNotGoods.contains(field, Qt::CaseInsensitive)) s.goods.insert(field, rows.value(row, field));
  }
  s.unit = rows.value(row, u"spdwmc"_s).toString();
  s.quantity = rows.value(row, u"sl"_s).toDouble();
  return s;
}

// Accepts y as well as Y; a null or empty flag means the goods are in use.
bool stoppedGoods(const data::RecordSet& rows, int row) {
  return rows.value(row, u"spty"_s).toString().compare(u"Y"_s, Qt::CaseInsensitive) == 0;
}

// The stock cost price in the named warehouse; a price that cannot be had
// says why and gives none, and an empty one is an error of the line.
CostPriceLookup costIn(const QString& warehouseName) {
  // The warehouse name is captured by value, since the lookup is called after costIn has returned.
  return [warehouseName](const QString& code) -> std::optional<double> {
    const document::CostPriceAnswer answer = document::stockCostPrice(db::accountSetConnection(), warehouseName, code);
    // The reason is shown here and the empty answer ends the explosion without a second message.
    // The throw below is silent instead, and is reported later with the goods code.
    if (!answer.message.isEmpty()) {
      ui::information(answer.message);
      return std::nullopt;
    }
    const std::optional<double> price = data::parseNumber(answer.price);
    if (!price) throw std::runtime_error("no stock cost price");
    return price;
  };
}

QString lineFailed(const QString& code) { return u"添加商品编号"_s + code + u"时出现错误!"_s; }

}  // namespace

StructureQuantityPrompt::StructureQuantityPrompt(const QString& defaultQuantity, QWidget* parent)
    : QDialog(parent), box_(new QLineEdit(defaultQuantity, this)), confirm_(new QPushButton(u"确定&Y"_s, this)) {
  setObjectName(u"sp_slselect_frm"_s);
  setWindowTitle(u"请输入数量"_s);
  box_->setObjectName(u"Edit1"_s);
  auto* quit = new QPushButton(u"退出&Q"_s, this);
  // Without this, Enter in the box would both run confirm through returnPressed and click the
  // dialog's automatic default button.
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

// Checks the text in steps and closes the dialog only when all of them pass. Each refusal leaves
// the dialog open with the focus in the box and quantity_ untouched.
void StructureQuantityPrompt::confirm() {
  const QString text = box_->text().trimmed();
  const auto refuse = [this](const QString& message) {
    ui::information(message);
    box_->setFocus();
  };
  if (text.isEmpty()) return refuse(u"商品数量不能为空!"_s);
  const std::optional<double> number = data::parseNumber(text);
  if (!number) return refuse(u"您输入的不是小数类型的商品数量!"_s);
  // The number is put into the quantity format, shown, and read back, so the accepted value is the
  // one in the box. With a format of two decimals, 1.234 becomes 1.23.
  const QString rewritten = data::formatNumber(*number, session::sysSettings().qtyFormat);
  box_->setText(rewritten);
  const double value = data::parseNumber(rewritten).value_or(*number);
  // Tested after the rewriting, so a tiny negative number that the format turns into zero passes.
  // Zero itself is allowed.
  if (value < 0) return refuse(u"商品数量不能小于零!"_s);
  quantity_ = value;
  accept();
}

StructurePicker::StructurePicker(QWidget* parent)
    : MasterPicker(structureMember(), parent), continuous_(new QCheckBox(u"连续选择"_s, this)) {
  dictionary::MasterBrowser& b = browser();
  // The base class has already connected its own pick to this signal; left in place, it would run
  // as well as pickStructure for the same request.
  disconnect(&b, &dictionary::MasterBrowser::pickRequested, this, &PickerDialog::pick);
  connect(&b, &dictionary::MasterBrowser::pickRequested, this, &StructurePicker::pickStructure);
  continuous_->setChecked(goods::continuousPick(kOptionSection));
  // clicked fires for the user's clicks only, so setting the stored state above does not write it
  // back.
  connect(continuous_, &QCheckBox::clicked, this,
          [](bool ticked) { goods::setContinuousPick(kOptionSection, ticked); });
  b.addSearchWidget(continuous_);
}

StructurePicker::~StructurePicker() = default;

// Keeps plain pointers without owning them: both line sets must outlive any pick made while they
// are set.
void StructurePicker::setTargets(document::LineTarget& parent, document::LineTarget& components) {
  parentTarget_ = &parent;
  componentTarget_ = &components;
}

// Fills structure_ and components_ for one structure id. structure_ has to be opened first,
// because the component query is bound to the code found in it. Reading by id here means that the
// pick does not depend on how old the browser's rows are.
void StructurePicker::readPick(const QVariant& id) {
  const db::Connection conn = db::accountSetConnection();
  const QString custom = session::customColumnSelectList();
  structure_.setQuery(conn,
                      u"select a.id, a.gzbh, a.spbh, a.spdwmc, a.sl, a.bz, "_s + kGoodsColumns + custom +
                          u" from sp_spgzb a left join sp_spb hh on hh.spbh = a.spbh where a.id = ?"_s,
                      {id});
  structure_.open();
  components_.setQuery(
      conn,
      u"select b.id, b.spbh, b.spdwmc, b.sl, b.bz, "_s + kGoodsColumns + custom +
          u" from sp_spgzjlb b left join sp_spb hh on hh.spbh = b.spbh where b.gzbh = ? order by b.id"_s,
      {structure_.rowCount() > 0 ? structure_.value(0, u"gzbh"_s) : QVariant(QString())});
  components_.open();
}

// All checks run before the prompt, so a refused structure appends nothing to either line set.
void StructurePicker::pickStructure() {
  data::RecordSet& rows = browser().rows();
  if (rows.rowCount() == 0) {
    ui::information(u"没有选定数据!"_s);
    return;
  }
  // Without a current row the first one is taken; the list is known not to be empty here.
  const int row = rows.currentRow() >= 0 ? rows.currentRow() : 0;
  try {
    // The structure and its components as they are now, stopped goods
    // included.
    readPick(rows.value(row, u"id"_s));
  } catch (const std::exception&) {
    ui::information(u"查询明细信息时出现错误!"_s);
    return;
  }
  // The list still showed the structure, but it has been deleted since.
  if (structure_.rowCount() == 0) {
    ui::information(u"没有选定数据!"_s);
    return;
  }
  if (stoppedGoods(structure_, 0)) {
    ui::information(document::kGoodsStopped);
    return;
  }
  // A single stopped component refuses the whole structure, and the message names the first one
  // found.
  for (int c = 0; c < components_.rowCount(); ++c) {
    if (stoppedGoods(components_, c)) {
      ui::information(u"商品编号"_s + components_.value(c, u"spbh"_s).toString() + u"已经停用!"_s);
      return;
    }
  }
  // The parent side's line set proposes the quantity, as the number entered is the number of
  // parent units.
  const QString defaultQuantity =
      parentTarget_ ? parentTarget_->pickContext(parentTarget_->lineMode()).defaultQuantity : u"0"_s;
  StructureQuantityPrompt prompt(defaultQuantity, this);
  if (prompt.exec() != QDialog::Accepted || !prompt.quantity()) return;  // no quantity: the picker stays
  // An explosion that stopped leaves the picker open.
  if (explode(*prompt.quantity()) && !continuous_->isChecked()) reject();
}

// Prices all lines before appending any, so a parent that cannot be priced leaves both line sets
// unchanged. Answers true only when every line was priced and appended; pickStructure closes the
// picker on that answer unless continuous pick is ticked.
bool StructurePicker::explode(double quantity) {
  if (!parentTarget_ || !componentTarget_) return false;
  const document::PickContext parent = parentTarget_->pickContext(parentTarget_->lineMode());
  const document::PickContext parts = componentTarget_->pickContext(componentTarget_->lineMode());
  QList<StructureRow> components;
  for (int c = 0; c < components_.rowCount(); ++c) components << structureRow(components_, c);
  const QString parentCode = structure_.value(0, u"spbh"_s).toString();
  std::optional<ExplodedLines> lines;
  try {
    // The parent side's price source applies to both sides, while each side takes stock cost
    // prices from its own warehouse.
    lines = explodeStructure(structureRow(structure_, 0), components, quantity, parent.priceSource,
                             costIn(parent.warehouseName), costIn(parts.warehouseName));
  } catch (const std::exception& e) {
    // Only an error on the parent's side arrives here from a cost lookup, since explodeStructure
    // catches those of the components.
    ui::failure(lineFailed(parentCode), e);
    return false;
  }
  if (!lines) return false;  // the parent's stock cost price said why it could not be had
  // The lines priced before a component's stock cost price failed stay.
  if (!parentTarget_->appendLine(lines->parent)) return false;
  for (const QVariantMap& line : lines->components) {
    if (!componentTarget_->appendLine(line)) return false;  // the lines before it stay
  }
  // Told after the lines are in. If the third of five components throws, the parent and the first
  // two stay, this names the third, and the false answer keeps the picker open.
  if (!lines->failedComponent.isEmpty()) ui::information(lineFailed(lines->failedComponent));
  return lines->complete;
}

// Creation and release use the same pickerClass() key; with different keys freeStructurePicker
// would not find the form.
StructurePicker& obtainStructurePicker() {
  return dictionary::obtainGlobalForm<StructurePicker>(structureDescriptor().pickerClass(),
                                                       [] { return new StructurePicker; });
}

void freeStructurePicker() { dictionary::freeGlobalForm(structureDescriptor().pickerClass()); }

// Builds the document's menu entry for this picker from two line set numbers of the form.
document::OtherPick structurePick(const QString& caption, document::DocumentTarget& form, int parentSet,
                                  int componentSet) {
  // The addresses are resolved now and captured by the action below, so the document form must
  // outlive the entry.
  document::LineTarget* parent = &form.lineTargetOf(parentSet);
  document::LineTarget* components = &form.lineTargetOf(componentSet);
  return {.caption = caption,
          .run =
              [parent, components] {
                // The targets are set on each run, because another document may have used the
                // shared picker in between.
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
