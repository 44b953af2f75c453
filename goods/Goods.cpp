/*
 * Describes the goods dictionary as data and hooks for the generic master browser. goodsDescriptor
 * joins the columns, lower pages, filter, rights and entry fields, and GoodsMember adds what needs
 * code: pictures, red rows, deletion and the storing of a pick. Descriptors, member and pick
 * record are function-local statics, built on the first call and kept until the program ends. A
 * pick travels from the picker's row through storePick into the record of goodsPick, where a later
 * pick overwrites it.
 */
#include "goods/Goods.h"

#include <QComboBox>
#include <QDir>
#include <QTabWidget>

#include "basic/FlatLists.h"
#include "basic/PartnerWindows.h"
#include "basic/TreeDictionaries.h"
#include "core/db/Connections.h"
#include "core/dictionary/DictionaryPicker.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/grid/DataGrid.h"
#include "core/pictures/PictureBox.h"
#include "core/pictures/PicturePaths.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/GoodsEntryForm.h"
#include "goods/GoodsFilter.h"
#include "goods/GoodsPick.h"
#include "goods/GoodsSidePages.h"
#include "goods/GoodsImport.h"
#include "goods/GoodsPictures.h"
#include "goods/GoodsSettingsDialog.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;
using dictionary::FieldDescription;
using dictionary::MasterLines;
using ui::ListCommand;

// Prices and stock quantities come from the grid's shared helpers, so a change made there reaches
// this list too. The discount is a plain number in the common format without a sum, and the two
// dates give no format but must say DateTime.
QList<grid::GridColumn> goodsColumns() {
  using data::FieldKind::DateTime;
  using data::FieldKind::Real;
  const auto price = [](const QString& f, const QString& t) { return grid::priceColumn(f, t); };
  const auto quantity = [](const QString& f, const QString& t) { return grid::quantityColumn(f, t); };
  return {{u"spbh"_s, u"商品编号"_s, 60},
          {u"spmc"_s, u"商品名称"_s, 150},
          {u"spgg"_s, u"商品规格"_s, 80},
          {u"spflmc"_s, u"分类名称"_s, 80},
          {u"spdwmc"_s, u"库存单位"_s, 60},
          price(u"spcbj"_s, u"成本价"_s),
          price(u"spjj"_s, u"进价"_s),
          price(u"spbj"_s, u"报价"_s),
          price(u"spzdbj"_s, u"最低报价"_s),
          price(u"sppfj"_s, u"批发价"_s),
          price(u"spsj"_s, u"零售价"_s),
          quantity(u"spkcxx"_s, u"库存下限"_s),
          quantity(u"spkcsx"_s, u"库存上限"_s),
          quantity(u"sphlkcl"_s, u"合理库存量"_s),
          {u"mrgysbh"_s, u"默认供应商编号"_s, 85},
          {u"mrgysmc"_s, u"默认供应商名称"_s, 120},
          {u"spzk"_s, u"折扣(0到1)"_s, 60, u"common"_s, {}, Real},
          {u"spbdz"_s, u"不打折"_s, 40},
          {u"spty"_s, u"停用"_s, 40},
          {u"sptxm"_s, u"条码"_s, 100},
          {u"spms"_s, u"商品描述"_s, 250},
          {u"spbz"_s, u"备注"_s, 150},
          {u"cj_rxm"_s, u"创建人"_s, 50},
          {u"cj_rq"_s, u"创建日期"_s, 110, {}, {}, DateTime},
          {u"xg_rxm"_s, u"修改人"_s, 50},
          {u"xg_rq"_s, u"修改日期"_s, 110, {}, {}, DateTime}};
}

// In the stock page the inner join lists just the warehouses with a stock record for the item,
// largest quantity first, and the alias sumkcsl must stay equal to the column's field name. Its
// second statement takes no parameter and returns the same two columns without rows. The customer
// and supplier pages borrow only their statements, so a field added to those needs a column here;
// barcodes and units take over the columns as well.
QList<MasterLines> goodsPages() {
  using data::FieldKind::Real;
  return {
      {.caption = u"库存信息"_s,
       .layoutSuffix = u"kcxx"_s,
       .columns = {{u"ckmc"_s, u"仓库名称"_s, 150}, {u"sumkcsl"_s, u"库存数量"_s, 100, u"sl"_s, u"sum"_s, Real, true}},
       .sql = u"select a.ckmc, b.kcsl as sumkcsl from sp_ckb a join sp_spkcb b on a.ckbh = b.ckbh "
              "where b.spbh = ? order by b.kcsl desc"_s,
       .noneSql = u"select a.ckmc, b.kcsl as sumkcsl from sp_ckb a join sp_spkcb b on a.ckbh = b.ckbh "
                  "where 1 = 2"_s},
      {.caption = u"客户--商品关联"_s,
       .layoutSuffix = u"khspgl"_s,
       .columns = {{u"khbh"_s, u"客户编号"_s, 60},
                   {u"khmc"_s, u"客户名称"_s, 120},
                   {u"spdj"_s, u"单价"_s, 50, u"dj"_s, {}, Real},
                   {u"jydw"_s, u"交易单位"_s, 60},
                   {u"khlh"_s, u"客户料号"_s, 100},
                   {u"bz"_s, u"备注"_s, 120}},
       .sql = customerGoodsPage().selectSql,
       .noneSql = customerGoodsPage().emptySql},
      {.caption = u"供应商--商品关联"_s,
       .layoutSuffix = u"gysspgl"_s,
       .columns = {{u"gysbh"_s, u"供应商编号"_s, 60},
                   {u"gysmc"_s, u"供应商名称"_s, 120},
                   {u"spdj"_s, u"单价"_s, 50, u"dj"_s, {}, Real},
                   {u"jydw"_s, u"交易单位"_s, 60},
                   {u"gyslh"_s, u"供应商料号"_s, 100},
                   {u"bz"_s, u"备注"_s, 120}},
       .sql = supplierGoodsPage().selectSql,
       .noneSql = supplierGoodsPage().emptySql},
      {.caption = u"多条码"_s,
       .layoutSuffix = u"dtxm"_s,
       .columns = barcodePage().columns,
       .sql = barcodePage().selectSql,
       .noneSql = barcodePage().emptySql},
      {.caption = u"多单位"_s,
       .layoutSuffix = u"ddw"_s,
       .columns = unitPage().columns,
       .sql = unitPage().selectSql,
       .noneSql = unitPage().emptySql},
  };
}

dictionary::MasterEntry goodsEntry() {
  // Code, name, size (规格) and barcode on the first line; the stock
  // unit, the category and the six prices on the second; the limits, the
  // reasonable stock and the default supplier on the third; the discount
  // with its two ticks on the fourth; description and remark side by side.
  const auto lineStart = [](FieldDescription f) {
    // Sets the flag on a finished field, as number() has no argument for it; the parameter is a
    // copy, so a temporary can be passed.
    f.newLine = true;
    return f;
  };
  // Prices and stock limits differ only in these four texts. The discount is written out below
  // because it needs a maximum of 1 and does not set emptyIsZero.
  const auto number = [](const QString& label, const QString& column, const QString& name, const QString& format) {
    return FieldDescription{.kind = dictionary::FieldKind::Number,
                            .label = label,
                            .column = column,
                            .name = name,
                            .format = format,
                            .emptyIsZero = true};
  };
  // The numbering settings are lambdas because this entry ends up in a static descriptor: values
  // read here would stay as they were on the first call, whereas a lambda reads sysSettings each
  // time it runs. The unit must be one of the names that itemsSql delivers, while the category is
  // kept as its code and has its own existence query on sp_flb. The supplier goes through
  // partnerLookUp, with separate messages for a missing and a disabled code.
  return {.codeLabel = u"商品编号"_s,
          .autoCodes = [] { return session::sysSettings().goodsAutoNumber == 1; },
          .counter = u"SPBH"_s,
          .codePrefix = [] { return session::sysSettings().goodsNumberPrefix; },
          .codeDigits = [] { return session::sysSettings().goodsNumberDigits; },
          .columns = 4,
          .fields = {{.kind = dictionary::FieldKind::Text, .label = u"商品规格"_s, .column = u"spgg"_s, .name = u"Edit3"_s},
                     {.kind = dictionary::FieldKind::Text,
                      .label = u"条码"_s,
                      .column = u"sptxm"_s,
                      .name = u"Edit89"_s},
                     {.kind = dictionary::FieldKind::Combo,
                      .label = u"库存单位"_s,
                      .column = u"spdwmc"_s,
                      .name = u"ComboBox1"_s,
                      .buttonName = u"SpeedButton3"_s,
                      .itemsSql = u"select dwmc from sp_dwb order by dwmc"_s,
                      .itemsFailure = kUnitsFailed,
                      .required = true,
                      .picker = {nullptr, [] { dictionary::freePicker(basic::units()); }},
                      .pickInto = [](QComboBox& c) { return dictionary::pickIntoCombo(basic::units(), c); },
                      .mustBeItem = true,
                      .listRows = 20,
                      .newLine = true},
                     {.kind = dictionary::FieldKind::Pick,
                      .label = u"分类名称"_s,
                      .column = u"spflbh"_s,
                      .name = u"Edit12"_s,
                      .buttonName = u"SpeedButton4"_s,
                      .picker = basic::treeFilterPicker<basic::TreeDictionary::GoodsCategories>(),
                      .nameColumn = u"spflmc"_s,
                      .existsSql = u"select 1 from sp_flb where flbh = ?"_s},
                     number(u"成本价"_s, u"spcbj"_s, u"Edit7"_s, u"dj"_s),
                     number(u"进价"_s, u"spjj"_s, u"Edit8"_s, u"dj"_s),
                     number(u"报价"_s, u"spbj"_s, u"Edit15"_s, u"dj"_s),
                     number(u"最低报价"_s, u"spzdbj"_s, u"Edit16"_s, u"dj"_s),
                     number(u"批发价"_s, u"sppfj"_s, u"Edit17"_s, u"dj"_s),
                     number(u"零售价"_s, u"spsj"_s, u"Edit9"_s, u"dj"_s),
                     lineStart(number(u"库存下限"_s, u"spkcxx"_s, u"Edit6"_s, u"sl"_s)),
                     number(u"库存上限"_s, u"spkcsx"_s, u"Edit5"_s, u"sl"_s),
                     number(u"合理库存量"_s, u"sphlkcl"_s, u"Edit85"_s, u"sl"_s),
                     {.kind = dictionary::FieldKind::Person,
                      .label = u"默认供应商编号"_s,
                      .column = u"mrgysbh"_s,
                      .name = u"Edit86"_s,
                      .buttonName = u"SpeedButton6"_s,
                      .nameBoxName = u"Edit87"_s,
                      .picker = basic::partnerFilterPicker(),
                      .nameColumn = u"mrgysmc"_s,
                      .lookUp = &basic::partnerLookUp,
                      .missingMessage = u"供应商信息中没有这个默认供应商编号!"_s,
                      .disabledMessage = u"这个默认供应商编号已经被停用,不能再用!"_s,
                      .nameLabel = u"默认供应商名称"_s},
                     {.kind = dictionary::FieldKind::Number,
                      .label = u"折扣(0到1)"_s,
                      .column = u"spzk"_s,
                      .name = u"Edit88"_s,
                      .maximum = 1,
                      .format = u"common"_s,
                      .newLine = true},
                     {.kind = dictionary::FieldKind::Flag, .label = u"不打折"_s, .column = u"spbdz"_s, .name = u"CheckBox2"_s},
                     {.kind = dictionary::FieldKind::Flag, .label = u"停用"_s, .column = u"spty"_s, .name = u"CheckBox1"_s},
                     {.kind = dictionary::FieldKind::Memo,
                      .label = u"商品描述"_s,
                      .column = u"spms"_s,
                      .name = u"Memo4"_s,
                      .newLine = true},
                     {.kind = dictionary::FieldKind::Memo, .label = u"备注"_s, .column = u"spbz"_s, .name = u"Memo1"_s}},
          .stamped = true,
          .optionalCaptionsBlue = true,
          .pickedNamesAqua = true};
}

// The hooks of goods: the entry form, import and settings, disabled goods in
// red, the user-defined columns, the side records deleted with an item and
// its picture folder afterwards, the delete refused while anything names it.
class GoodsMember final : public dictionary::MasterMember {
 public:
  const dictionary::MasterDescriptor& descriptor() const override { return goodsDescriptor(); }
  dictionary::EntryForm* createEntryForm(QWidget* parent) const override { return new GoodsEntryForm(parent); }
  void importRows(data::RecordSet& target, QWidget* parent) const override { runGoodsImport(target, parent); }
  void openSettings(QWidget* parent) const override { openGoodsSettings(parent); }
  // The pictures of the current goods: the page "高清图" after the data pages
  // and the default picture at their right. They load on a click in the
  // grid or when their page is shown, never while moving with the keys.
  void extendBrowser(dictionary::MasterBrowser& browser) const override {
    QTabWidget* tabs = browser.lowerTabs();
    // Serves as the context of the three connections below, so they end when it is destroyed.
    auto* pictures = new GoodsPictures(&browser, {.addressPages = true});
    pictures->pages()->setObjectName(u"PageControl2"_s);
    const int tab = tabs->addTab(pictures->pages(), u"高清图"_s);
    pictures->defaultBox()->setFixedSize(234, 232);
    browser.setLowerSide(pictures->defaultBox());
    pictures->setPagesShown([tabs, pictures] { return tabs->currentWidget() == pictures->pages(); });
    // Read once here for each browser. Switched off, the page and the box still exist and are only
    // hidden, so the slots below need no null checks.
    const bool shown = session::sysSettings().picturesEnabled != 0;
    tabs->setTabVisible(tab, shown);
    pictures->defaultBox()->setVisible(shown);
    dictionary::MasterBrowser* b = &browser;
    // Asks the rows at call time, so each slot gets the row that is current then. With no current
    // row it gives an empty code, which replaces that of the item before.
    const auto currentCode = [b] {
      const int row = b->rows().currentRow();
      return row >= 0 ? b->rows().value(row, u"spbh"_s).toString() : QString();
    };
    // This slot only passes on the code; the two below do the loading. They set the code again
    // first, so that a load does not depend on this slot having run.
    QObject::connect(&b->rows(), &data::RecordSet::currentRowChanged, pictures, [pictures, currentCode] {
      pictures->setCode(currentCode());
    });
    QObject::connect(&b->grid(), &QAbstractItemView::clicked, pictures, [pictures, currentCode] {
      pictures->setCode(currentCode());
      pictures->loadDefault();
      pictures->loadShownPage();
    });
    QObject::connect(tabs, &QTabWidget::currentChanged, pictures, [pictures, tabs, currentCode] {
      // currentChanged also reports a move to the data pages, which must load nothing.
      if (tabs->currentWidget() != pictures->pages()) return;
      pictures->setCode(currentCode());
      pictures->loadDefault();
      pictures->loadShownPage();
    });
  }
  // The list shows every user-defined column; a picker leaves out those not
  // shown in documents.
  QList<grid::GridColumn> extraColumns(const db::Connection& conn, dictionary::MasterRole role) const override {
    return customGridColumns(conn, role == dictionary::MasterRole::Picker);
  }
  grid::RowColors rowColors(const data::RecordSet& rows, int row) const override {
    grid::RowColors colors;
    if (rows.value(row, u"spty"_s).toString() == u"Y"_s) colors.text = Qt::red;
    return colors;
  }
  QString deleteRefusal(const db::Connection& conn, const data::RecordSet& rows, int row) const override {
    // Asks the database and not the loaded rows, which may be older than another user's document.
    // An empty text means there is no objection.
    return conn.scalar(u"select sp_goods_in_use(?)"_s, {rows.value(row, u"spbh"_s)}).toBool() ? kGoodsInUse : QString();
  }
  // Removes the records that hang on the goods code in five side tables, then the item itself by
  // its id. Nothing here begins a transaction, so the caller has to hold one: otherwise the throw
  // at the end would leave the side records deleted.
  void deleteRow(const db::Connection& conn, const data::RecordSet& rows, int row) const override {
    const QVariant code = rows.value(row, u"spbh"_s);
    for (const QString& table : {u"sp_sp_khb"_s, u"sp_sp_gysb"_s, u"sp_sp_gqtb"_s, u"sp_sp_txmb"_s, u"sp_sp_dwb"_s}) {
      conn.exec(u"delete from "_s + table + u" where spbh = ?"_s, {code});
    }
    // The statement must hit exactly one row. When another user was quicker it hits none, and the
    // throw keeps that from passing as a success.
    if (conn.exec(u"delete from sp_spb where id = ?"_s, {rows.value(row, u"id"_s)}) != 1) {
      throw db::DbError(u"商品信息已经被其他用户删除"_s, QString());
    }
  }
  void rowDeleted(const QString& code) const override {
    // Only the item's own folder under the picture folder goes; a code that
    // would name anything else names no folder.
    const QString root = pictures::pictureStoreFolder(session::sysSettings().pictureRootFolder);
    const QString folder = pictures::goodsPictureFolder(session::sysSettings().pictureRootFolder, code);
    // The tests belong together: QDir takes an empty path as the current directory, and the last
    // comparison keeps the picture root itself, with the folders of the other items, from being
    // removed.
    if (!folder.isEmpty() && pictures::isInsideFolder(folder, root) && QDir(folder) != QDir(root)) {
      QDir(folder).removeRecursively();
    }
  }
  // The picker's look view leaves out what a picking operator does not see.
  void prepareEntryForm(dictionary::EntryForm& form, dictionary::MasterRole role) const override {
    if (role != dictionary::MasterRole::Picker) return;
    // The hook receives the base type, so the cast also sorts out a form of another class. In a
    // mode other than kLookMode a picker's form keeps its normal view.
    if (auto* goods = qobject_cast<GoodsEntryForm*>(&form); goods && form.entryMode == dictionary::kLookMode) {
      goods->setPickerView(true);
    }
  }
  // Returned by reference, so what a caller writes goes straight into the shared pick record.
  int& pickerStatus() const override { return goodsPick().pickerStatus; }
  // Copies thirteen fields of the picked row into the shared record as text. Each pick writes them
  // all, so nothing of the item picked before stays in them; pickerStatus is left alone.
  void storePick(const data::RecordSet& rows, int row) const override {
    GoodsPick& p = goodsPick();
    const auto text = [&](const QString& field) {
      const QVariant v = rows.value(row, field);
      // A missing price must differ from a price of zero: null gives an empty text, 0 gives "0".
      return v.isNull() ? QString() : v.toString();
    };
    // Pairs a field name with the address of its place in the record; a further field needs its
    // own pair to be filled. The list's type is spelled out because the loop cannot deduce it from
    // nested braces.
    for (auto [field, target] : std::initializer_list<std::pair<QString, QString*>>{
             {u"spbh"_s, &p.spbh},     {u"spmc"_s, &p.spmc},   {u"spflbh"_s, &p.spflbh}, {u"spflmc"_s, &p.spflmc},
             {u"spgg"_s, &p.spgg},     {u"sptxm"_s, &p.sptxm}, {u"spdwmc"_s, &p.spdwmc}, {u"spcbj"_s, &p.spcbj},
             {u"spjj"_s, &p.spjj},     {u"spbj"_s, &p.spbj},   {u"spzdbj"_s, &p.spzdbj}, {u"sppfj"_s, &p.sppfj},
             {u"spsj"_s, &p.spsj}}) {
      *target = text(field);
    }
  }
};

}  // namespace

// What the helpers deliver on the first call stays for the program's run, so a value that may
// change later has to be given as a function, as goodsEntry does for the numbering.
const dictionary::MasterDescriptor& goodsDescriptor() {
  // Print and export rights stand in two places: two codes share one list command in rights, and
  // reports or pictureExport names the same codes again to tell them apart. A code changed in one
  // place has to be changed in the other. The tree's last name, spflbh, is the goods column that
  // holds the category code flbh of sp_flb.
  static const dictionary::MasterDescriptor d{
      .stem = u"sp_sp"_s,
      .caption = u"商品信息"_s,
      .action = u"jcxx_spxx"_s,
      .table = u"sp_spb"_s,
      .codeColumn = u"spbh"_s,
      .nameColumn = u"spmc"_s,
      .columns = goodsColumns(),
      .tree = {u"sp_flb"_s, u"flbh"_s, u"flmc"_s, u"商品分类信息"_s, u"spflbh"_s},
      .quickFind = {{.caption = u"商品编号%"_s, .column = u"spbh"_s, .shortIndex = true},
                    {.caption = u"商品名称%"_s, .column = u"spmc"_s, .shortIndex = true},
                    {.caption = u"条码%"_s, .column = u"sptxm"_s, .related = kBarcodeSearch}},
      .focusBox = 1,
      .rights = {{u"03a3f1k1z"_s, {ListCommand::Import, ListCommand::Add}},
                 {u"03a3f1k2z"_s, {ListCommand::Edit}},
                 {u"03a3f1k3z"_s, {ListCommand::Delete}},
                 {u"03a3f1k4z"_s, {ListCommand::Recent, ListCommand::All, ListCommand::Find, ListCommand::View}},
                 {u"03a3f1k5z"_s, {ListCommand::Print}},
                 {u"03a3f1k6z"_s, {ListCommand::Print}},
                 {u"03a3f1k7z"_s, {ListCommand::Export}},
                 {u"03a3f1k8z"_s, {ListCommand::Export}},
                 {u"03a3f1k9z"_s, {ListCommand::Settings}},
                 {u"03a3f1l1z"_s, {ListCommand::Columns}}},
      .reports = {{u"sp_sp_frm"_s, u"商品打印"_s, u"商品设计"_s, u"商品设计(恢复初始报表)"_s, u"03a3f1k5z"_s,
                   u"03a3f1k6z"_s}},
      .helpFolder = u"基础信息\\商品"_s,
      .entryHelpPage = u"商品信息.htm"_s,
      .nameLabel = u"商品名称"_s,
      .rightCode = u"03a3f1"_s,
      .duplicateCodeMessage = u"已经存在这个商品编号,请输入另外一个!"_s,
      .footerRows = 2,
      .titleText = grid::kTitleText,
      .pages = goodsPages(),
      .pictureExport = {u"商品信息(无默认图)"_s, u"商品信息(有默认图)"_s, u"03a3f1k7z"_s, u"03a3f1k8z"_s},
      .filter = goodsFilter(),
      .entry = goodsEntry(),
  };
  return d;
}

const dictionary::DictionaryDescriptor& goodsEntryDescriptor() {
  // The name suggestions of the entry form: the name 142 wide, the code 80.
  static const dictionary::DictionaryDescriptor d = [] {
    // The lambda changes a copy, which lets the static stay const and leaves the width in the
    // goods descriptor as it was.
    dictionary::DictionaryDescriptor entry = goodsDescriptor().entryDescriptor();
    entry.suggestionWidth = 142;
    return entry;
  }();
  return d;
}

// One object serves all callers, which works because GoodsMember has no fields: the hooks keep
// their state in the browser, its slots or goodsPick.
const dictionary::MasterMember& goodsMember() {
  static const GoodsMember member;
  return member;
}

// The reference stays valid but its contents do not: the next storePick replaces them, so a caller
// takes what it needs before another picker runs.
GoodsPick& goodsPick() {
  static GoodsPick record;
  return record;
}

}  // namespace sd::goods
