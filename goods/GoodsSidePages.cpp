/*
 * Describes the four side-record tables of a goods item and supplies the pages that edit them. The
 * descriptor functions build each description once and hand out the same object to every caller,
 * and the page constructors pass theirs to RecordPage, which does the listing and editing. The
 * page classes override its hooks only where their entry differs: what a new row starts with,
 * which extra widgets the panel holds, and what is refused. Both stock-unit users keep a callback
 * instead of a text, so they read the goods form at the moment they need it.
 */
#include "goods/GoodsSidePages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "basic/FlatLists.h"
#include "basic/PartnerWindows.h"
#include "core/db/Connections.h"
#include "core/dictionary/DictionaryPicker.h"
#include "core/dictionary/FieldForm.h"
#include "core/ui/Messages.h"
#include "goods/Goods.h"

namespace sd::goods {

using namespace Qt::StringLiterals;
using dictionary::FieldDescription;
using dictionary::RecordPageDescriptor;

namespace {

const QString kUnitsSql = u"select dwmc from sp_dwb order by dwmc"_s;

// Shared by the trade unit of a relation and the extra unit, so both take their items from the
// same unit dictionary. The entry is required and must be one of the items; a unit that is missing
// there has to be added through the picker first.
FieldDescription unitBox(const QString& label, const QString& column) {
  return {.kind = dictionary::FieldKind::Combo,
          .label = label,
          .column = column,
          .itemsSql = kUnitsSql,
          .itemsFailure = kUnitsFailed,
          .required = true,
          .picker = {nullptr, [] { dictionary::freePicker(basic::units()); }},
          .pickInto = [](QComboBox& c) { return dictionary::pickIntoCombo(basic::units(), c); },
          .mustBeItem = true};
}

// Customer and supplier goods differ in their words and columns only.
RecordPageDescriptor relationPage(const QString& caption, const QString& table, const QString& who,
                                  const QString& code, const QString& name, const QString& partNumber,
                                  const QString& layoutSuffix) {
  // Has no where clause yet, because the listing and the empty query each add their own. For
  // customers it reads "select a.*, b.wldwmc as khmc from sp_sp_khb a left join sp_wldwb b on
  // a.khbh = b.wldwbh". The left join keeps a relation whose partner record is gone; its name is
  // then null.
  const QString select = u"select a.*, b.wldwmc as "_s + name + u" from "_s + table +
                         u" a left join sp_wldwb b on a."_s + code + u" = b.wldwbh "_s;
  using data::FieldKind::Real;
  // The name is shown and filled in by the look-up, but it is absent from the stored columns: it
  // comes from the join and is no column to write. A repeated partner is put as a question here,
  // while the barcode and unit pages refuse a repeat.
  return {.caption = caption,
          .table = table,
          .keyColumn = u"spbh"_s,
          .selectSql = select + u"where a.spbh = ? order by a."_s + code,
          .emptySql = select + u"where 1 = 2"_s,
          .layoutKey = u"sp_sp_frm"_s + layoutSuffix,
          .columns = {{code, who + u"编号"_s, 60},
                      {name, who + u"名称"_s, 100},
                      {u"spdj"_s, u"单价"_s, 50, u"dj"_s, {}, Real},
                      {u"jydw"_s, u"交易单位"_s, 60},
                      {partNumber, who + u"料号"_s, 80},
                      {u"bz"_s, u"备注"_s, 200}},
          .fields = {{.kind = dictionary::FieldKind::Person,
                      .label = who + u"编号"_s,
                      .column = code,
                      .required = true,
                      .picker = basic::partnerFilterPicker(),
                      .nameColumn = name,
                      .lookUp = &basic::partnerLookUp,
                      .missingMessage = who + u"信息中没有这个"_s + who + u"编号!"_s,
                      .disabledMessage = u"这个"_s + who + u"编号已经被停用,不能再用!"_s},
                     {.kind = dictionary::FieldKind::Number, .label = u"单价"_s, .column = u"spdj"_s, .format = u"dj"_s,
                      .emptyIsZero = true},
                     unitBox(u"交易单位"_s, u"jydw"_s),
                     {.kind = dictionary::FieldKind::Text, .label = who + u"料号"_s, .column = partNumber},
                     {.kind = dictionary::FieldKind::Memo, .label = u"备注"_s, .column = u"bz"_s}},
          .storedColumns = {code, u"spdj"_s, u"jydw"_s, partNumber, u"bz"_s},
          .duplicateColumn = code,
          .duplicateQuestion = u"此"_s + who + u"已经与这个商品关联过了,是否还要关联?"_s};
}

}  // namespace

const RecordPageDescriptor& customerGoodsPage() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for any page that holds it.
  static const RecordPageDescriptor d = relationPage(u"客户--商品关联"_s, u"sp_sp_khb"_s, u"客户"_s, u"khbh"_s,
                                                     u"khmc"_s, u"khlh"_s, u"khspgl"_s);
  return d;
}

const RecordPageDescriptor& supplierGoodsPage() {
  static const RecordPageDescriptor d = relationPage(u"供应商--商品关联"_s, u"sp_sp_gysb"_s, u"供应商"_s,
                                                     u"gysbh"_s, u"gysmc"_s, u"gyslh"_s, u"gysspgl"_s);
  return d;
}

const RecordPageDescriptor& barcodePage() {
  static const RecordPageDescriptor d{
      .caption = u"多条码"_s,
      .table = u"sp_sp_txmb"_s,
      .keyColumn = u"spbh"_s,
      .selectSql = u"select * from sp_sp_txmb where spbh = ? order by sptxm"_s,
      .emptySql = u"select * from sp_sp_txmb where 1 = 2"_s,
      .layoutKey = u"sp_sp_frmdtxm"_s,
      .columns = {{u"sptxm"_s, u"条码"_s, 200}},
      .fields = {{.kind = dictionary::FieldKind::Text, .label = u"条码"_s, .column = u"sptxm"_s, .required = true}},
      .storedColumns = {u"sptxm"_s},
      .duplicateColumn = u"sptxm"_s,
      .duplicateRefusal = u"此条码%1已经与这个商品关联过了!"_s};
  return d;
}

const RecordPageDescriptor& unitPage() {
  using data::FieldKind::Real;
  // Both sides of the unit equation follow the same rule: required and marked positive.
  const auto quantity = [](const QString& label, const QString& column) {
    return FieldDescription{.kind = dictionary::FieldKind::Number,
                            .label = label,
                            .column = column,
                            .required = true,
                            .format = u"sl"_s,
                            .positive = true};
  };
  // A local of its own, since only this box has the word "等于" in front of it.
  FieldDescription second = quantity(u"数量2"_s, u"sntwo"_s);
  second.before = u"等于"_s;
  static const RecordPageDescriptor d{
      .caption = u"多单位"_s,
      .table = u"sp_sp_dwb"_s,
      .keyColumn = u"spbh"_s,
      .selectSql = u"select * from sp_sp_dwb where spbh = ? order by dwmc"_s,
      .emptySql = u"select * from sp_sp_dwb where 1 = 2"_s,
      .layoutKey = u"sp_sp_frmddw"_s,
      .columns = {{u"snone"_s, u"数量1"_s, 60, u"sl"_s, {}, Real},
                  {u"dwmc"_s, u"单位"_s, 100},
                  {u"sntwo"_s, u"数量2"_s, 60, u"sl"_s, {}, Real}},
      .fields = {quantity(u"数量1"_s, u"snone"_s), unitBox(u"单位"_s, u"dwmc"_s), second},
      .storedColumns = {u"dwmc"_s, u"snone"_s, u"sntwo"_s},
      .duplicateColumn = u"dwmc"_s,
      .duplicateRefusal = u"此单位已经与这个商品关联过了!"_s,
      // "1 箱 等于 24 个": the stock unit follows the second quantity.
      .boxColumns = dictionary::FieldForm::kOneLine};
  return d;
}

RelationPage::RelationPage(const RecordPageDescriptor& d, StockUnit stockUnit, QWidget* parent)
    : RecordPage(d, parent), stockUnit_(std::move(stockUnit)) {}

// Runs for a new row, so the unit is the one in the goods form at that moment. It is only a
// suggestion and can be changed before posting.
void RelationPage::presetNew() {
  if (auto* unit = qobject_cast<QComboBox*>(box(u"jydw"_s))) unit->setEditText(stockUnit_());
}

BarcodePage::BarcodePage(QWidget* parent) : RecordPage(barcodePage(), parent) {}

// Adds the box for several barcodes under the ordinary one and hides it until add() needs it.
void BarcodePage::builtPanel() {
  lines_ = new QPlainTextEdit(panel());
  lines_->setObjectName(u"Memo20"_s);
  // Without this the Tab key would put a tab character into the barcodes instead of leaving the
  // box.
  lines_->setTabChangesFocus(true);
  panel()->layout()->addWidget(lines_);
  showLines(false);
}

// Keeps exactly one of the two barcode boxes visible. It uses both without a check, so the panel
// must have been built.
void BarcodePage::showLines(bool shown) {
  lines_->setVisible(shown);
  box(u"sptxm"_s)->setVisible(!shown);
}

void BarcodePage::add() {
  RecordPage::add();
  // The box keeps its text between uses; barcodes of the previous adding would otherwise be
  // offered again.
  lines_->clear();
  showLines(true);
  lines_->setFocus();
}

// Changing a row goes through the base class. Adding appends the rows here instead, so the empty
// and duplicate checks are made in this method. With "A", an empty line, " A " and "B" typed and
// no rows yet, A is added, the second A is skipped with a message and B is added.
bool BarcodePage::post() {
  if (!adding()) {
    const bool posted = RecordPage::post();
    if (posted) showLines(false);
    return posted;
  }
  QStringList barcodes;
  for (const QString& line : lines_->toPlainText().split(QLatin1Char('\n'))) {
    if (!line.trimmed().isEmpty()) barcodes << line.trimmed();
  }
  // Shows the cleaned list, so after a refusal the box no longer holds lines of blanks.
  lines_->setPlainText(barcodes.join(QLatin1Char('\n')));
  if (barcodes.isEmpty()) return refuse(u"条码不能为空!"_s, lines_);
  for (const QString& barcode : barcodes) {
    // Checked just before each append, so a barcode repeated within the typed list meets its own
    // earlier row.
    if (findRow(u"sptxm"_s, barcode, -1) >= 0) {
      ui::information(u"此条码"_s + barcode + u"已经与这个商品关联过了,将跳过!"_s);
      continue;
    }
    rows().setValue(rows().appendRow(), u"sptxm"_s, barcode);
  }
  setEditing(false);
  showLines(false);
  // There is a last row even when every barcode was skipped, since a skipped one was found among
  // the rows.
  rows().setCurrentRow(rows().rowCount() - 1);
  showCurrent();
  return true;
}

void BarcodePage::cancel() {
  RecordPage::cancel();
  showLines(false);
}

UnitPage::UnitPage(StockUnit stockUnit, QWidget* parent)
    : RecordPage(unitPage(), parent), stockUnit_(std::move(stockUnit)) {}

// The label starts with the remembered unit because showStockUnit() may have run before the panel
// existed. It takes the first free grid column, and the stretch on the column after it keeps the
// boxes together at the left.
void UnitPage::builtPanel() {
  label_ = new QLabel(shownUnit_, panel());
  QFont bold = label_->font();
  bold.setBold(true);
  label_->setFont(bold);
  QGridLayout* boxes = boxGrid();
  const int after = boxes->columnCount();
  boxes->addWidget(label_, 1, after);
  boxes->setColumnStretch(after + 1, 1);
}

void UnitPage::showStockUnit() {
  shownUnit_ = stockUnit_();
  if (label_) label_->setText(shownUnit_);
}

// Most of the entry is the unit and the second quantity: for "1 箱 等于 24 个" the 1 is already there
// and typing starts at the unit.
void UnitPage::presetNew() {
  if (auto* first = qobject_cast<QLineEdit*>(box(u"snone"_s))) first->setText(u"1"_s);
  if (QWidget* unit = box(u"dwmc"_s)) unit->setFocus();
}

// Compares with the form's current unit, not with the label's text, which changes only when
// showStockUnit() is called.
bool UnitPage::checkRow() {
  auto* unit = qobject_cast<QComboBox*>(box(u"dwmc"_s));
  if (unit && unit->currentText() == stockUnit_()) {
    return refuse(u"这个单位是商品的库存单位,没有必要再添加!"_s, unit);
  }
  return true;
}

}  // namespace sd::goods
