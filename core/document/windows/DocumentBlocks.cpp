/*
 * Fills a DocumentDescriptor from small option structs: the header's boxes, the columns of the
 * list's upper grid, the filter dialog and, for some kinds, the settings and message texts. Each
 * describe function first replaces the header, the grid columns and the filter sections and then
 * appends in order, so a caller's own additions have to come after it. The descriptor's pickers
 * are read during the call and must be set before it; describePartnerStock reads the kind as well.
 * Boxes, columns and filters meet through column names such as ckmc, the settings through suffixes
 * such as wldw.
 */
#include "core/document/windows/DocumentBlocks.h"

#include "core/data/SqlNames.h"
#include "core/document/windows/DocumentColumns.h"
#include "core/kinds/MoneySides.h"
#include "core/session/SystemSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using dictionary::FilterItem;
using dictionary::FilterKind;
using grid::GridColumn;
using R = HeaderRole;

// Handed over uncalled as a box's inUse or a filter's shown, so that the setting is asked when the
// window needs the answer and not when the descriptor is built.
bool severalCurrencies() { return session::sysSettings().multiCurrencyEnabled == 1; }
bool salesPerformance() { return session::sysSettings().salesPerformanceEnabled == 1; }

// The lists of the drop-downs, each read in name order.
ListSource listOf(const QString& table, const QString& column, bool (*pick)(QComboBox&), const QString& failure) {
  // Identifiers cannot be bound as parameters and go into the statement as text, so both names are
  // checked before they are joined in. For sp_ckb and ckmc the result is "select ckmc from sp_ckb
  // order by ckmc".
  data::requireSqlIdentifier(table);
  data::requireSqlIdentifier(column);
  return {.sql = u"select "_s + column + u" from "_s + table + u" order by "_s + column, .pick = pick, .failure = failure};
}

// The box shows the warehouse's name, while source names the column of its code. The caller gives
// both columns and the object name, so one header can hold an issuing warehouse (ckmc, ckbh) and a
// receiving one (rkckmc, rkckbh) side by side.
HeaderBox warehouseBox(const DocumentDescriptor& d, const QString& caption, const QString& column,
                       const QString& codeColumn, const QString& objectName) {
  return {.role = R::Warehouse,
          .caption = caption,
          .column = column,
          .objectName = objectName,
          .source = codeColumn,
          .list = listOf(u"sp_ckb"_s, u"ckmc"_s, d.pickers.warehouse, {})};
}

// The name (bmmc) is shown and the code (bmbh) is the source. The lookup takes the code as its one
// bound value and reads the name back, in the order code, name.
HeaderBox departmentBox(const DocumentDescriptor& d, const QString& caption, const QString& objectName) {
  return {.role = R::TreePicked,
          .caption = caption,
          .column = u"bmmc"_s,
          .objectName = objectName,
          .source = u"bmbh"_s,
          .picker = d.pickers.department,
          .lookup = u"select bmbh, bmmc from sp_bmb where bmbh = ? limit 1"_s};
}

// The object name is fixed, so a header has room for one listed block. The picker for several
// values is stored here although the box takes one value, because listedFilterItem reads it from
// the box.
HeaderBox listedBox(const ListedBlock& l) {
  return {.role = R::Listed,
          .caption = l.caption,
          .column = l.column,
          .objectName = u"ComboBox13"_s,
          .list = listOf(l.table, l.column, l.pick, l.failure),
          .picker = l.several,
          .pickCaption = l.severalCaption};
}

// Goes through the box so that the filter offers the same list, from the same checked statement,
// as the header does.
FilterItem listedFilter(const ListedBlock& l) { return listedFilterItem(listedBox(l), l.column); }

// Unlike the header's box, which takes one warehouse, this filter uses the picker for several. It
// compares names, so the column has to be a name column (ckmc or rkckmc), not a code.
FilterItem warehouseFilter(const DocumentDescriptor& d, const QString& caption, const QString& column) {
  return {.kind = FilterKind::KindList,
          .label = caption,
          .column = column,
          .itemsSql = u"select ckmc from sp_ckb order by ckmc"_s,
          .picker = d.pickers.warehouses,
          .pickCaption = u"多仓库"_s};
}

FilterItem numberFilter() {
  return {.kind = FilterKind::Equals, .label = u"单据编号"_s, .column = u"djbh"_s, .upperCase = true};
}

// The department and the departments below it in the tree.
FilterItem departmentFilter(const DocumentDescriptor& d, const QString& caption) {
  return {.kind = FilterKind::Subtree, .label = caption, .column = u"bmbh"_s, .picker = d.pickers.department};
}

// The code has a picker behind it, the name is typed; both must match exactly, unlike the
// partner's name, which is searched as a part of the text.
QList<FilterItem> handlerFilters(const DocumentDescriptor& d) {
  return {{.kind = FilterKind::Equals, .label = u"经办人编号"_s, .column = u"jbrbh"_s, .picker = d.pickers.person},
          {FilterKind::Equals, u"经办人姓名"_s, u"jbrxm"_s}};
}

QList<FilterItem> stampFilters() {
  return {{FilterKind::Flag, u"审核"_s, u"sfsh"_s, {u"Y"_s, u"N"_s}},
          {FilterKind::Flag, u"作废"_s, u"sfzf"_s, {u"Y"_s, u"N"_s}}};
}

// The three boxes that partner and internal headers start with. Callers assign the result to
// d.header, which drops boxes put there earlier.
QList<HeaderBox> leadBoxes(const QString& date) {
  return {{R::Date, date, u"kdrq"_s, u"DateTimePicker1"_s},
          {R::HandlerCode, u"经办人编号"_s, u"jbrbh"_s, u"Edit1"_s},
          {R::HandlerName, u"经办人姓名"_s, u"jbrxm"_s, u"Edit2"_s}};
}

QList<GridColumn> leadColumns(const QString& date) {
  return {grid::numberColumn(u"djbh"_s, u"单据编号"_s), grid::dateTimeColumn(u"kdrq"_s, date, 70)};
}

// The partner's boxes and the salespersons' names and codes.
void addPartner(DocumentDescriptor& d, const PartnerHeader& h) {
  // A partner field is kept in the document under the same column name the partner has it under,
  // so column serves as both column and source.
  const auto field = [](const QString& caption, const QString& column, const QString& objectName, int span = 1) {
    return HeaderBox{R::PartnerField, caption, column, objectName, column, span};
  };
  HeaderBox code{R::PartnerCode, h.partner + u"编号"_s, u"wldwbh"_s, u"Edit3"_s};
  HeaderBox telephone = field(u"座机"_s, u"dh"_s, u"Edit51"_s);
  // On rows of their own: the code, name, address and postcode; the
  // telephones and fax.
  code.newRow = telephone.newRow = h.rowsByBlock;
  // The order of appending is the order of the boxes. The name spans 3 and the address 2, since
  // their texts run longer than a code or a telephone number.
  d.header << code << field(h.partner + u"名称"_s, u"wldwmc"_s, u"Edit4"_s, 3)
           << field(u"地址"_s, u"dz"_s, u"Edit50"_s, 2) << field(u"邮编"_s, u"yb"_s, u"Edit31"_s) << telephone
           << field(u"手机"_s, u"shouji"_s, u"Edit32"_s) << field(u"传真"_s, u"cz"_s, u"Edit52"_s);
  if (h.discount) d.header << field(u"折扣"_s, u"zk"_s, u"Edit35"_s);
  if (!h.salespersons) return;
  const struct {
    const char16_t* caption;
    const char16_t* name;
    const char16_t* code;
  } people[] = {{u"业务员1", u"zrxm", u"zrbh"},    {u"业务员2", u"kfyxm", u"kfybh"}, {u"业务员3", u"gdyxm", u"gdybh"},
                {u"业务员4", u"ywyxm", u"ywybh"}, {u"所属部门", u"bmmc", u"bmbh"}};
  // Numbers the object names in table order: the first name box becomes Edit311 and the
  // department, the fifth, Edit315. A row inserted in the middle would shift the names of those
  // after it.
  int at = 311;
  for (const auto& p : people) {
    HeaderBox name = field(QString::fromUtf16(p.caption), QString::fromUtf16(p.name), u"Edit"_s + QString::number(at++));
    // Name and code carry the same condition, so that a document never keeps a salesperson's code
    // while the name is out of use, or the reverse.
    name.inUse = salesPerformance;
    // The code has neither caption nor object name: it travels with the partner's data so that the
    // document stores the key next to the name shown.
    HeaderBox code{R::PartnerKey, {}, QString::fromUtf16(p.code), {}, QString::fromUtf16(p.code)};
    code.inUse = salesPerformance;
    d.header << name << code;
  }
}

void addContact(DocumentDescriptor& d, bool newRow) {
  HeaderBox contact{R::Contact, u"联系人"_s, u"lxr_xm"_s, u"ComboBox51"_s};
  contact.newRow = newRow;
  // The document keeps the contact's fields with the prefix lxr_, which sets lxr_shouji apart from
  // the partner's own shouji. The last value of each box is the contact's column without the
  // prefix.
  d.header << contact << HeaderBox{R::ContactField, u"部门"_s, u"lxr_bm"_s, u"Edit56"_s, u"bm"_s}
           << HeaderBox{R::ContactField, u"座机"_s, u"lxr_lxdh"_s, u"Edit58"_s, u"lxdh"_s}
           << HeaderBox{R::ContactField, u"手机"_s, u"lxr_shouji"_s, u"Edit36"_s, u"shouji"_s};
}

void addTerms(DocumentDescriptor& d) {
  // The box stays in the descriptor even when the account set works with one currency; inUse
  // decides about it later. Callers therefore need no test of their own.
  HeaderBox currency{.role = R::Currency,
                     .caption = u"交易币别"_s,
                     .column = u"bbmc"_s,
                     .objectName = u"ComboBox93"_s,
                     .list = listOf(u"sp_bbyhlb"_s, u"bbmc"_s, d.pickers.currency,
                                    u"添加交易币别时出现错误,可能是数据库连接中断引起的!"_s),
                     .inUse = severalCurrencies};
  d.header << HeaderBox{R::TaxRate, u"税率(%)"_s, u"hsl"_s, u"Edit91"_s}
           << HeaderBox{.role = R::Settlement,
                        .caption = u"结帐方式"_s,
                        .column = u"jzfs"_s,
                        .objectName = u"ComboBox92"_s,
                        .list = listOf(u"sp_jzfsb"_s, u"jzfs"_s, d.pickers.settlement,
                                       u"添加结帐方式时出现错误,可能是数据库连接中断引起的!"_s)}
           << currency;
}

void addMoney(DocumentDescriptor& d, const MoneyBlock& m) {
  // The kind's own word for the method goes into the failure message and the noun, while the
  // caption stays the general one. An empty method falls back to the caption's word, so the
  // message never has a gap in it.
  const QString method = m.method.isEmpty() ? u"支付方式"_s : m.method;
  d.header << HeaderBox{.role = R::PaymentMethod,
                        .caption = u"支付方式"_s,
                        .column = u"zffs"_s,
                        .objectName = u"ComboBox67"_s,
                        .list = listOf(u"sp_zffsb"_s, u"zffs"_s, d.pickers.paymentMethod,
                                       u"添加"_s + method + u"时出现错误,可能是数据库连接中断引起的!"_s),
                        .noun = method}
           << HeaderBox{.role = R::Account,
                        .caption = u"帐户名称"_s,
                        .column = u"zhmc"_s,
                        .objectName = u"ComboBox68"_s,
                        .list = listOf(u"sp_zhxxb"_s, u"zhmc"_s, d.pickers.account,
                                       u"添加帐户名称时出现错误,可能是数据库连接中断引起的!"_s)}
           << HeaderBox{R::PaidNow, m.amount, u"cxyje"_s, u"Edit70"_s};
}

}  // namespace

// Shared by the partner and the voucher lists. The discount and salesperson columns follow the
// same two flags as the boxes of addPartner, so a caller should pass both functions the same
// values; otherwise the grid and the header differ.
QList<GridColumn> partnerDetailColumns(const PartnerHeader& h) {
  QList<GridColumn> c = {{u"dz"_s, u"地址"_s, 120}, {u"yb"_s, u"邮编"_s, 40}, {u"dh"_s, u"座机"_s, 100},
                         {u"shouji"_s, u"手机"_s, 100}};
  if (h.discount) c << grid::commonColumn(u"zk"_s, u"折扣"_s, 40);
  c << GridColumn{u"cz"_s, u"传真"_s, 100};
  if (h.salespersons) {
    c << GridColumn{u"zrxm"_s, u"业务员1"_s, 60} << GridColumn{u"kfyxm"_s, u"业务员2"_s, 60}
      << GridColumn{u"gdyxm"_s, u"业务员3"_s, 60} << GridColumn{u"ywyxm"_s, u"业务员4"_s, 60}
      << GridColumn{u"bmmc"_s, u"所属部门"_s, 60};
  }
  return c << GridColumn{u"lxr_xm"_s, u"联系人"_s, 60} << GridColumn{u"lxr_bm"_s, u"部门"_s, 60}
           << GridColumn{u"lxr_lxdh"_s, u"座机"_s, 100} << GridColumn{u"lxr_shouji"_s, u"手机"_s, 100};
}

// An option left empty or false drops its box, its grid column and its filter together. The three
// parts below test the same options, each in its own order, so a new option usually needs a line
// in every part.
void describePartnerHeader(DocumentDescriptor& d, const PartnerHeader& h) {
  // Boxes.
  d.header = leadBoxes(h.date);
  if (!h.warehouse.isEmpty()) d.header << warehouseBox(d, h.warehouse, u"ckmc"_s, u"ckbh"_s, u"ComboBox120"_s);
  if (!h.department.isEmpty()) d.header << departmentBox(d, h.department, u"Edit122"_s);
  if (h.listed) d.header << listedBox(*h.listed);
  if (h.partnerNumber) d.header << HeaderBox{R::Text, h.partner + u"单号"_s, u"wldwdh"_s, h.partnerNumberBox};
  if (!h.deposit.isEmpty()) d.header << HeaderBox{R::Deposit, h.deposit, u"sxdj"_s, u"Edit77"_s};
  // Payment and arrival dates share the role DueDate and are told apart by column (fkqx, jhdhrq)
  // and object name. Either, both or none may be present.
  if (!h.dueDate.isEmpty()) d.header << HeaderBox{R::DueDate, h.dueDate, u"fkqx"_s, u"DateTimePicker3"_s};
  if (!h.plannedArrival.isEmpty()) {
    d.header << HeaderBox{R::DueDate, h.plannedArrival, u"jhdhrq"_s, u"DateTimePicker4"_s};
  }
  d.header << HeaderBox{R::Number, u"单据编号"_s, u"djbh"_s, u"Edit6"_s, {}, 2};
  // Works on the box appended just above, so nothing may be appended between the two lines.
  d.header.last().plainCaption = !h.boldNumberCaption;
  addPartner(d, h);
  addContact(d, h.rowsByBlock);
  addTerms(d);
  // With rows by block the remark takes a single span, otherwise 3. The row's number of pairs is
  // changed only in the first case and keeps its earlier value in the other.
  d.header << HeaderBox{R::Text, u"备注"_s, u"bz"_s, u"Edit10"_s, {}, h.rowsByBlock ? 1 : 3};
  if (h.rowsByBlock) d.headerPairs = 8;
  if (h.money) addMoney(d, *h.money);

  // The list's upper grid.
  d.headerColumns = leadColumns(h.date);
  if (!h.warehouse.isEmpty()) d.headerColumns << GridColumn{u"ckmc"_s, h.warehouse, 80};
  if (h.listed) d.headerColumns << GridColumn{h.listed->column, h.listed->caption, 80};
  d.headerColumns << grid::codeColumn(u"wldwbh"_s, h.partner + u"编号"_s, 85)
                  << GridColumn{u"wldwmc"_s, h.partner + u"名称"_s, 120} << grid::amountColumn(u"ze"_s, u"总额"_s)
                  << GridColumn{u"bbmc"_s, u"交易币别"_s, 60} << grid::commonColumn(u"hsl"_s, u"税率(%)"_s)
                  << GridColumn{u"jzfs"_s, u"结帐方式"_s, 60};
  // Built once and placed at one of two spots: behind the settlement method, or behind the money
  // columns. The two conditions exclude each other, so the column cannot appear twice.
  const GridColumn partnerNumber = grid::numberColumn(u"wldwdh"_s, h.partner + u"单号"_s);
  if (h.partnerNumber && h.partnerNumberWithTerms) d.headerColumns << partnerNumber;
  if (!h.department.isEmpty()) d.headerColumns << GridColumn{u"bmmc"_s, h.department, 60};
  if (!h.plannedArrival.isEmpty()) d.headerColumns << grid::dateTimeColumn(u"jhdhrq"_s, h.plannedArrival, 80);
  if (!h.dueDate.isEmpty()) d.headerColumns << grid::dateTimeColumn(u"fkqx"_s, h.dueDate, 70);
  if (!h.deposit.isEmpty()) d.headerColumns << grid::amountColumn(u"sxdj"_s, h.deposit);
  // The money columns come with the money boxes, plus the voucher number (cwdh), which is shown in
  // the list but has no box in the header.
  if (h.money) {
    d.headerColumns << GridColumn{u"zffs"_s, u"支付方式"_s, 60} << GridColumn{u"zhmc"_s, u"帐户名称"_s, 60}
                    << grid::amountColumn(u"cxyje"_s, h.money->amount)
                    << grid::numberColumn(u"cwdh"_s, h.money->voucherNumber);
  }
  if (h.partnerNumber && !h.partnerNumberWithTerms) d.headerColumns << partnerNumber;
  d.headerColumns << partnerDetailColumns(h) << stampColumns() << GridColumn{u"bz"_s, u"备注"_s, 150};

  // The filter dialog.
  QList<FilterItem> items = {numberFilter(), {FilterKind::Contains, u"备注%"_s, u"bz"_s}};
  const QList<FilterItem> partner = {
      {.kind = FilterKind::Equals, .label = h.partner + u"编号"_s, .column = u"wldwbh"_s, .picker = d.pickers.partner},
      {FilterKind::Contains, h.partner + u"名称%"_s, u"wldwmc"_s}};
  items += partner;
  // Changes the order of the tab key, not the places: number and remark still stand first in the
  // dialog, while the focus starts at the partner's code. The names have to be columns of the
  // items below.
  if (h.partnerFiltersTabbedFirst) d.filter.tabOrder = {u"wldwbh"_s, u"wldwmc"_s, u"djbh"_s, u"bz"_s};
  items << handlerFilters(d);
  if (!h.department.isEmpty()) items << departmentFilter(d, h.department);
  const FilterItem currency{.kind = FilterKind::Combo,
                            .label = u"交易币别"_s,
                            .column = u"bbmc"_s,
                            .itemsSql = u"select bbmc from sp_bbyhlb order by bbmc"_s,
                            .editable = h.typedFilterLists,
                            .shown = severalCurrencies};
  items << FilterItem{FilterKind::Combo, u"结帐方式"_s, u"jzfs"_s, {}, u"select jzfs from sp_jzfsb order by jzfs"_s,
                      h.typedFilterLists};
  // Three orders come out of the two flags. With neither set the currency precedes the stamps;
  // currencyFilterAfterStamps swaps them; stampFiltersLast moves the stamps behind the warehouse,
  // listed and partner number filters, and then they follow the currency whatever the other flag
  // says.
  if (!h.currencyFilterAfterStamps) items << currency;
  if (!h.stampFiltersLast) items << stampFilters();
  if (h.currencyFilterAfterStamps) items << currency;
  if (!h.warehouse.isEmpty()) items << warehouseFilter(d, h.warehouse, u"ckmc"_s);
  if (h.listed) items << listedFilter(*h.listed);
  if (h.partnerNumber) items << FilterItem{FilterKind::Contains, h.partner + u"单号%"_s, u"wldwdh"_s};
  if (h.stampFiltersLast) items << stampFilters();
  items << FilterItem{FilterKind::DateRange, h.date, u"kdrq"_s};
  if (!h.plannedArrival.isEmpty()) items << FilterItem{FilterKind::DateRange, h.plannedArrival, u"jhdhrq"_s};
  if (!h.dueDate.isEmpty()) items << FilterItem{FilterKind::DateRange, h.dueDate, u"fkqx"_s};
  d.filter.sections = {{4, items}};
}

// The header of documents without a partner. The issuing warehouse is always there; a receiving
// warehouse, a listed block, a department and a hint are added when given. Category and total give
// no box here, just a grid column and, for the category, a filter.
void describeInternalHeader(DocumentDescriptor& d, const InternalHeader& h) {
  d.header = leadBoxes(h.date);
  d.header << warehouseBox(d, h.warehouse, u"ckmc"_s, u"ckbh"_s, u"ComboBox120"_s);
  if (!h.receivingWarehouse.isEmpty()) {
    d.header << warehouseBox(d, h.receivingWarehouse, u"rkckmc"_s, u"rkckbh"_s, u"ComboBox121"_s);
  }
  if (h.listed) d.header << listedBox(*h.listed);
  const bool department = !h.department.isEmpty();
  if (department) d.header << departmentBox(d, h.department, u"Edit25"_s);
  d.header << HeaderBox{R::Number, u"单据编号"_s, u"djbh"_s, u"Edit6"_s}
           << HeaderBox{R::Text, u"备注"_s, u"bz"_s, u"Edit10"_s, {}, 3};
  if (!h.hint.isEmpty()) d.header << HeaderBox{R::Hint, h.hint, {}, u"hintLabel"_s};

  d.headerColumns = leadColumns(h.date) << GridColumn{u"ckmc"_s, h.warehouse, 80};
  if (!h.receivingWarehouse.isEmpty()) d.headerColumns << GridColumn{u"rkckmc"_s, h.receivingWarehouse, 80};
  if (h.listed) d.headerColumns << GridColumn{h.listed->column, h.listed->caption, 80};
  if (department) d.headerColumns << GridColumn{u"bmmc"_s, h.department, 80};
  if (!h.category.isEmpty()) d.headerColumns << GridColumn{u"spflmc"_s, h.category, 80};
  if (!h.total.isEmpty()) d.headerColumns << grid::amountColumn(u"ze"_s, h.total);
  d.headerColumns << stampColumns() << GridColumn{u"bz"_s, u"备注"_s, 150};

  // With a department the first row reads number, remark, department and
  // warehouse.
  QList<FilterItem> items = {numberFilter(), {FilterKind::Contains, u"备注%"_s, u"bz"_s}};
  if (department) items << departmentFilter(d, h.department) << warehouseFilter(d, h.warehouse, u"ckmc"_s);
  items << handlerFilters(d) << stampFilters();
  // The grid shows the category's name (spflmc), but the filter works on its code (spflbh), since
  // a subtree is searched by code, as with the department.
  if (!h.category.isEmpty()) {
    items << FilterItem{
        .kind = FilterKind::Subtree, .label = h.category, .column = u"spflbh"_s, .picker = d.pickers.goodsCategory};
  }
  // The counterpart of the department case above: the two tests are opposites, so the issuing
  // warehouse is filtered exactly once.
  if (!department) items << warehouseFilter(d, h.warehouse, u"ckmc"_s);
  if (!h.receivingWarehouse.isEmpty()) items << warehouseFilter(d, h.receivingWarehouse, u"rkckmc"_s);
  if (h.listed) items << listedFilter(*h.listed);
  items << FilterItem{FilterKind::DateRange, h.date, u"kdrq"_s};
  d.filter.sections = {{4, items}};
}

// Builds on describePartnerHeader and adds lines, settings and texts. The order of the settings
// list is the order of writing and checking, and shownAfter moves an item on the screen alone. The
// three arrangements differ in just the places of the warehouse and the quantity.
void describePartnerStock(DocumentDescriptor& d, const PartnerStockHeader& h) {
  const QString partner = u"往来单位"_s;
  // The filter's settlement methods and currencies take a typed text too.
  describePartnerHeader(d, {.date = h.date,
                            .warehouse = h.warehouse,
                            .listed = h.listed,
                            .partner = partner,
                            .partnerNumber = h.partnerNumber,
                            .typedFilterLists = true,
                            .rowsByBlock = h.rowsByBlock,
                            .boldNumberCaption = true});
  // The shape is held by address, so stockLines has to return an object that outlives the
  // descriptor.
  d.lines = {DocumentLines{.shape = &stockLines()}};
  const SettingItem warehouse{SettingKind::Warehouse, u"ckmc"_s, h.warehouse};
  QList<SettingItem> items = {{SettingKind::Handler, u"jbr"_s, u"经办人"_s}};
  // partner, contact, tax rate, settlement method, currency
  QList<SettingItem> partnerItems = partnerSettingItems(partner);
  QList<SettingItem> lineItems = lineSettingItems(false);
  // Relies on lineSettingItems putting the quantity first. Written order is jbr, ckmc, wldw, lxr
  // and so on, with sl behind the currency; on the screen sl moves up between wldw and lxr.
  if (h.defaults == PartnerStockDefaults::QuantityAfterPartner) {
    items << warehouse;
    lineItems.first().shownAfter = u"wldw"_s;
  } else if (h.defaults == PartnerStockDefaults::WarehouseAndQuantityAfterPartner) {
    // Written and checked with the warehouse after the handler; shown with
    // the warehouse and then the quantity after the partner.
    SettingItem shownWarehouse = warehouse;
    shownWarehouse.shownAfter = u"wldw"_s;
    items << shownWarehouse;
    // The quantity hangs on the warehouse, which itself hangs on the partner, so the screen reads
    // jbr, wldw, ckmc, sl, lxr. Anchoring both to wldw would leave their order to chance.
    lineItems.first().shownAfter = u"ckmc"_s;
  } else {
    // Written and checked with the warehouse first and the quantity after
    // the category; shown with the warehouse after the partner and the
    // quantity after the tax rate.
    SettingItem shownWarehouse = warehouse;
    shownWarehouse.shownAfter = u"lxr"_s;
    items << shownWarehouse;
    lineItems.first().shownAfter = u"hsl"_s;
  }
  items << partnerItems;
  if (h.listed) items << SettingItem{SettingKind::Listed, h.listed->column, h.listed->caption};
  d.settings = items << lineItems << SettingItem{SettingKind::Cursor, u"gbwz"_s, u"光标位置"_s}
                     << SettingItem{SettingKind::AfterSave, u"bcwdjh"_s, u"保存完单据后"_s};
  // Replaces all the texts at once, so the meaning of a negative quantity has to be set after it.
  // That meaning is the opposite of the kind's direction: with a sign above 0 a negative quantity
  // stands for goods going out.
  d.texts = stockPostingTexts(d.kind->sign);
  d.texts.negativeQuantityMeaning = d.kind->sign > 0 ? u"代表商品出库的意思"_s : u"代表商品入库的意思"_s;
}

// The header of money vouchers, built on its own and not through describePartnerHeader, because
// number, original number, type and order have no counterpart there. It shares the partner and
// contact boxes and takes the discount but no salespersons.
void describeVoucherHeader(DocumentDescriptor& d, const VoucherHeader& h) {
  const QString partner = u"往来单位"_s;
  const auto listed = [](const QString& caption, const QString& column, const QString& objectName, ListSource list) {
    return HeaderBox{.role = R::Listed, .caption = caption, .column = column, .objectName = objectName, .list = list};
  };
  d.header = {{R::Date, h.date, u"kdrq"_s, u"DateTimePicker1"_s},
              {R::Number, u"单据编号"_s, u"djbh"_s, u"Edit6"_s},
              {R::HandlerCode, u"经办人编号"_s, u"jbrbh"_s, u"Edit1"_s},
              {R::HandlerName, u"经办人姓名"_s, u"jbrxm"_s, u"Edit2"_s},
              {R::Text, u"原始单号"_s, u"ysdh"_s, u"Edit77"_s}};
  addPartner(d, {.date = h.date, .partner = partner, .discount = true});
  addContact(d, false);
  // Payment method and account are plain listed boxes here, without the roles PaymentMethod and
  // Account that addMoney gives them. The type comes from fixed items instead of a table and
  // accepts other text as well. The total is typed and required, and shown while the voucher has
  // no lines. The order number appears only for the first type; value(0) gives an empty string
  // when the list of types is empty, where at(0) would not be allowed.
  d.header << listed(u"支付方式"_s, u"zffs"_s, u"ComboBox67"_s,
                     listOf(u"sp_zffsb"_s, u"zffs"_s, d.pickers.paymentMethod,
                            u"添加支付方式时出现错误,可能是数据库连接中断引起的!"_s))
           << listed(u"帐户名称"_s, u"zhmc"_s, u"ComboBox68"_s,
                     listOf(u"sp_zhxxb"_s, u"zhmc"_s, d.pickers.account,
                            u"添加帐户名称时出现错误,可能是数据库连接中断引起的!"_s))
           << listed(h.type, u"lx"_s, u"ComboBox75"_s, {.items = h.types, .anyText = true})
           << HeaderBox{.role = R::Currency,
                        .caption = u"交易币别"_s,
                        .column = u"bbmc"_s,
                        .objectName = u"ComboBox93"_s,
                        .list = listOf(u"sp_bbyhlb"_s, u"bbmc"_s, d.pickers.currency,
                                       u"添加交易币别时出现错误,可能是数据库连接中断引起的!"_s),
                        .inUse = severalCurrencies}
           << HeaderBox{.role = R::TypedTotal,
                        .caption = u"总额"_s,
                        .column = u"ze"_s,
                        .objectName = u"Edit7"_s,
                        .shownWhen = {.lines = LinesCondition::None},
                        .required = true}
           << HeaderBox{.role = R::Text,
                        .caption = h.order,
                        .column = u"dddh"_s,
                        .objectName = u"Edit76"_s,
                        .shownWhen = {.column = u"lx"_s, .values = {h.types.value(0)}},
                        .numberPick = h.orderPick}
           << HeaderBox{R::Text, u"备注"_s, u"bz"_s, u"Edit10"_s, {}, 3};

  // The listed settings are told apart by their suffixes, which here equal the columns of their
  // boxes (zffs, zhmc, lx).
  d.settings = {{SettingKind::Handler, u"jbr"_s, u"经办人"_s},
                {SettingKind::Partner, u"wldw"_s, partner},
                {SettingKind::Contact, u"lxr"_s, u"联系人"_s},
                {SettingKind::Listed, u"zffs"_s, u"支付方式"_s},
                {SettingKind::Listed, u"zhmc"_s, u"帐户名称"_s},
                {SettingKind::Listed, u"lx"_s, h.type},
                {SettingKind::Currency, u"bbmc"_s, u"交易币别"_s},
                {SettingKind::AfterSave, u"bcwdjh"_s, u"保存完单据后"_s}};

  // The discount flag repeats the one given to addPartner above, so that the list has a column for
  // the box zk.
  d.headerColumns = leadColumns(h.date)
                    << grid::codeColumn(u"wldwbh"_s, partner + u"编号"_s, 85) << GridColumn{u"wldwmc"_s, partner + u"名称"_s, 120}
                    << GridColumn{u"lx"_s, h.type, 60} << grid::amountColumn(u"ze"_s, u"总额"_s)
                    << GridColumn{u"bbmc"_s, u"交易币别"_s, 60} << GridColumn{u"zffs"_s, u"支付方式"_s, 60}
                    << GridColumn{u"zhmc"_s, u"帐户名称"_s, 60} << grid::numberColumn(u"ysdh"_s, u"原始单号"_s)
                    << partnerDetailColumns({.discount = true}) << stampColumns()
                    << grid::numberColumn(u"dddh"_s, h.order) << GridColumn{u"djlx"_s, u"单据类型"_s, 60}
                    << grid::numberColumn(u"yddh"_s, u"源单单号"_s) << GridColumn{u"bz"_s, u"备注"_s, 150};

  d.filter.sections = {
      {4, voucherFilterItems(d, {.date = h.date, .order = h.order, .type = h.type, .types = h.types, .capitals = true})}};
  d.filter.listsOpenWhileTyping = true;
}

// The voucher's filter items without a section, so that another list can use them with other
// options. An empty type leaves out the type filter. Capitals apply to the order and source
// numbers alone; the document's own number is always put in upper case by numberFilter.
QList<FilterItem> voucherFilterItems(const DocumentDescriptor& d, const VoucherFilter& f) {
  const QString partner = u"往来单位"_s;
  QList<FilterItem> items = {numberFilter(), {FilterKind::Contains, u"备注%"_s, u"bz"_s},
                             {.kind = FilterKind::Equals, .label = partner + u"编号"_s, .column = u"wldwbh"_s,
                              .picker = d.pickers.partner},
                             {FilterKind::Contains, partner + u"名称%"_s, u"wldwmc"_s}};
  // The drop-downs take typed text too.
  items << handlerFilters(d)
        << FilterItem{FilterKind::Combo, u"支付方式"_s, u"zffs"_s, {}, u"select zffs from sp_zffsb order by zffs"_s, true}
        << FilterItem{FilterKind::Combo, u"帐户名称"_s, u"zhmc"_s, {}, u"select zhmc from sp_zhxxb order by zhmc"_s, true}
        << FilterItem{FilterKind::Contains, u"原始单号%"_s, u"ysdh"_s};
  if (!f.type.isEmpty()) items << FilterItem{FilterKind::Combo, f.type, u"lx"_s, f.types, {}, true};
  items << FilterItem{.kind = FilterKind::Equals, .label = f.order, .column = u"dddh"_s, .upperCase = f.capitals}
        << FilterItem{.kind = FilterKind::Contains, .label = u"源单单号%"_s, .column = u"yddh"_s, .upperCase = f.capitals}
        << FilterItem{FilterKind::Combo, u"单据类型"_s, u"djlx"_s, {u"手动生成"_s, u"自动生成"_s, u"自动转手动"_s}, {}, true}
        << FilterItem{.kind = FilterKind::Combo,
                      .label = u"交易币别"_s,
                      .column = u"bbmc"_s,
                      .itemsSql = u"select bbmc from sp_bbyhlb order by bbmc"_s,
                      .editable = true,
                      .shown = severalCurrencies};
  if (f.stamps) items << stampFilters();
  return items << FilterItem{FilterKind::DateRange, f.date, u"kdrq"_s};
}

// Without a picker for several values the filter is a drop-down that accepts listed values only.
// With one it becomes a KindList that keeps the same statement and adds the picker, its caption
// and upper case. The column is a separate argument, as it may differ from the box's.
FilterItem listedFilterItem(const HeaderBox& box, const QString& column) {
  FilterItem item{.kind = FilterKind::Combo,
                  .label = box.caption,
                  .column = column,
                  .itemsSql = box.list.sql,
                  .editable = false};
  if (!box.picker.pick) return item;
  item.kind = FilterKind::KindList;
  item.upperCase = true;
  item.picker = box.picker;
  item.pickCaption = box.pickCaption;
  return item;
}

// The suffixes are what shownAfter refers to: renaming wldw, lxr or hsl here would leave the
// quantity or the warehouse without its anchor.
QList<SettingItem> partnerSettingItems(const QString& partner) {
  return {{SettingKind::Partner, u"wldw"_s, partner},
          {SettingKind::Contact, u"lxr"_s, u"联系人"_s},
          {SettingKind::TaxRate, u"hsl"_s, u"税率(%)"_s},
          {SettingKind::Settlement, u"jzfs"_s, u"结帐方式"_s},
          {SettingKind::Currency, u"bbmc"_s, u"交易币别"_s}};
}

// The quantity has to stay first, since callers reach it through first() to set its place on the
// screen.
QList<SettingItem> lineSettingItems(bool discount) {
  QList<SettingItem> items{{SettingKind::Quantity, u"sl"_s, u"数量"_s}, {SettingKind::Price, u"dj"_s, u"单价"_s}};
  if (discount) items << SettingItem{SettingKind::Discount, u"zk"_s, u"折扣"_s};
  return items;
}

// Puts the settings in their written order: handler, the kind's own boxes, partner, lines with
// discount, voucher if named, cursor, after saving. AfterPartner alters just where the quantity is
// shown, so with no boxes the screen reads jbr, wldw, sl, lxr.
QList<SettingItem> partnerKindSettings(const QString& partner, const QList<SettingItem>& boxes,
                                       const QString& voucher, QuantityDefault quantity) {
  QList<SettingItem> partnerItems = partnerSettingItems(partner);
  QList<SettingItem> lineItems = lineSettingItems(true);
  if (quantity == QuantityDefault::AfterPartner) lineItems.first().shownAfter = u"wldw"_s;
  QList<SettingItem> items =
      QList<SettingItem>{{SettingKind::Handler, u"jbr"_s, u"经办人"_s}} + boxes + partnerItems + lineItems;
  if (!voucher.isEmpty()) items << SettingItem{SettingKind::Voucher, u"cw"_s, voucher};
  return items << SettingItem{SettingKind::Cursor, u"gbwz"_s, u"光标位置"_s}
               << SettingItem{SettingKind::AfterSave, u"bcwdjh"_s, u"保存完单据后"_s};
}

// Auditing moves the stock in the direction of the sign, while taking the audit back and voiding
// both move it the other way. With a sign of 1 the audit question says 增加 and the other two say
// 减少; a sign of 0 or below turns all three round.
DocumentTexts stockPostingTexts(int sign) {
  const QString more = u"增加"_s;
  const QString less = u"减少"_s;
  const bool in = sign > 0;
  return {.auditQuestion = u"审核过后,商品的库存数量将会相应的"_s + (in ? more : less) +
                           u",单据将不能修改与删除,真的要审核吗?"_s,
          .unauditQuestion = u"反审过后,商品的库存数量将会相应的"_s + (in ? less : more) +
                             u",单据将可以修改与删除,真的要反审吗?"_s,
          .voidQuestion = u"作废过后,商品的库存数量将会相应的"_s + (in ? less : more) +
                          u",单据将不能反审与删除,真的要作废吗?"_s};
}

// For kinds that have a money side only, as the pointer is dereferenced directly. The values are
// in member order: amount caption, voucher number caption, method. If the kind's word were 付款, the
// amount caption would read 付款金额.
MoneyBlock moneyBlock(const DocumentKind& kind) {
  const MoneySide& side = *moneySideOf(kind);
  return {moneyWord(kind) + u"金额"_s, side.name + u"号"_s, side.method};
}

// Fills in the paid texts and leaves the others as they are, so it can follow stockPostingTexts on
// the same object but not precede an assignment of its result.
void addPaidTexts(DocumentTexts& texts, const DocumentKind& kind, bool negativeTotals) {
  const QString money = moneyWord(kind);
  const QString abnormal = money + u"金额不正常,"_s + money + u"金额应为"_s;
  texts.paidNotAboveTotal = abnormal + u"不大于单据总额的正数或零!"_s;
  texts.paidNotNumber = u"您输入的不是小数类型的"_s + money + u"金额!"_s;
  // Kinds whose totals cannot be negative stop here, with the two remaining texts untouched; the
  // money side is needed only beyond this point.
  if (!negativeTotals) return;
  texts.paidNotBelowTotal = abnormal + u"不小于单据总额的负数或零!"_s;
  const MoneySide& side = *moneySideOf(kind);
  // A negative amount reverses the kind's own direction: where the kind's sign is already negative
  // it means the side's ordinary money, otherwise the money going back.
  texts.negativeAmountMeaning = u"代表"_s + (moneySign(kind) < 0 ? side.money : side.back) + u"的意思"_s;
}

QList<SettingItem> internalKindSettings(const QList<SettingItem>& boxes, bool quantity,
                                        const QList<SettingItem>& afterQuantity) {
  QList<SettingItem> items = QList<SettingItem>{{SettingKind::Handler, u"jbr"_s, u"经办人"_s}} + boxes;
  // The items shown after the quantity are written and checked before it.
  items << afterQuantity;
  if (quantity) {
    SettingItem sl{SettingKind::Quantity, u"sl"_s, u"数量"_s};
    // Moves the quantity up on the screen to the last box, ahead of the items written before it.
    // With one box ckmc and one later item X the list is written jbr, ckmc, X, sl and shown jbr,
    // ckmc, sl, X. Without boxes there is no anchor, and the quantity stays behind those items.
    if (!afterQuantity.isEmpty() && !boxes.isEmpty()) sl.shownAfter = boxes.last().suffix;
    items << sl;
  }
  return items << SettingItem{SettingKind::Price, u"dj"_s, u"单价"_s}
               << SettingItem{SettingKind::Cursor, u"gbwz"_s, u"光标位置"_s}
               << SettingItem{SettingKind::AfterSave, u"bcwdjh"_s, u"保存完单据后"_s};
}

// The message is captured by value, so the check can outlive the argument. The codes are compared,
// not the names.
HeaderCheck differentWarehouses(const QString& message) {
  return [message](const QVariantMap& values) -> std::optional<HeaderRefusal> {
    const QString issuing = values.value(u"ckbh"_s).toString();
    // A document without an issuing warehouse passes, so two empty codes do not count as the same
    // warehouse. With 01 and 02 it passes too; with 01 on both sides it is refused, and the
    // refusal names rkckmc, the column of the receiving box, since the code has no box of its own.
    if (issuing.isEmpty() || issuing != values.value(u"rkckbh"_s).toString()) return std::nullopt;
    return HeaderRefusal{message, u"rkckmc"_s};
  };
}

}  // namespace sd::document
