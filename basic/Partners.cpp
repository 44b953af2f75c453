/*
 * Describes partners to the general master-data classes: the list columns, filter, entry fields,
 * rights, reports and contacts page all come from one descriptor that is built on first use.
 * PartnersMember adds the behaviour a description cannot hold, such as colouring rows, refusing a
 * deletion and storing a pick. Because the descriptor is built only once, whatever depends on a
 * system setting is given as a function and read when it is called. The partner import and
 * PartnerEntryForm work from the same descriptor, so a change to its table, code column or counter
 * reaches them too.
 */
#include "basic/Partners.h"

#include "basic/Currencies.h"
#include "basic/FlatLists.h"
#include "basic/PartnerEntryForm.h"
#include "basic/PartnerImport.h"
#include "basic/PartnerStore.h"
#include "basic/PartnerWindows.h"
#include "basic/PersonnelWindows.h"
#include "basic/TreeDictionaries.h"
#include "core/db/Connections.h"
#include "core/dictionary/CodeNumbering.h"
#include "core/dictionary/DictionaryPicker.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/session/SystemSettings.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;
using ui::ListCommand;

// The hooks of partners: the entry form, filter and import, the code-numbering
// settings, the currency and staff columns that follow the system switches,
// the row colours of the trading state, the goods that keep a partner, its
// contacts deleted with it, the picked partner.
class PartnersMember final : public dictionary::MasterMember {
 public:
  const dictionary::MasterDescriptor& descriptor() const override { return partnersDescriptor(); }
  dictionary::EntryForm* createEntryForm(QWidget* parent) const override { return new PartnerEntryForm(parent); }
  void importRows(data::RecordSet& target, QWidget* parent) const override { runPartnerImport(target, parent); }
  void openSettings(QWidget* parent) const override {
    dictionary::runCodeNumberingDialog(dictionary::CodeMember::Partners, parent);
  }
  void adjustGrid(grid::DataGrid& grid) const override {
    // Without multiple currencies the currency column is hidden and the first two columns are
    // frozen, which are code and name in the order of partnerColumns(). A grid of three columns or
    // fewer keeps its frozen columns unchanged.
    if (session::sysSettings().multiCurrencyEnabled != 1) {
      grid.setColumnShown(u"bbmc"_s, false);
      if (grid.columns().size() > 3) grid.setFrozenColumns(2);
    }
    grid::hideStaffColumns(grid);
  }
  grid::RowColors rowColors(const data::RecordSet& rows, int row) const override {
    grid::RowColors colors;
    const QString state = rows.value(row, u"jyzt"_s).toString();
    // The tests run from weakest to strongest and the last match wins: a partner in state 成交 is
    // blue, but red once it is stopped. A partner that matches none of them, such as one in state
    // 未成交, keeps the default colour.
    if (state == u"成交"_s) colors.text = Qt::blue;
    if (state == u"终止"_s) colors.text = Qt::green;
    if (rows.value(row, u"ty"_s).toString() == u"Y"_s) colors.text = Qt::red;
    return colors;
  }
  QString deleteRefusal(const db::Connection& conn, const data::RecordSet& rows, int row) const override {
    // An empty text means that no goods name the partner and nothing speaks against deleting it.
    return PartnerStore(conn).namedByGoods(rows.value(row, u"wldwbh"_s).toString()) ? kPartnerNamedByGoods : QString();
  }
  void deleteRow(const db::Connection& conn, const data::RecordSet& rows, int row) const override {
    // Contacts are tied to the partner by its code alone. If they stayed behind, a partner created
    // later with the same code would show them as its own. Both deletions use the caller's
    // connection, so they belong to the same transaction.
    PartnerStore(conn).removeContacts(rows.value(row, u"wldwbh"_s).toString());
    dictionary::MasterMember::deleteRow(conn, rows, row);
  }
  // Handed out by reference, so a status set through it lands directly in the record that callers
  // of pickPartner() read.
  int& pickerStatus() const override { return partnerPick().pickerStatus; }
  void storePick(const data::RecordSet& rows, int row) const override {
    // A pick rewrites all the text members, so nothing of an earlier pick remains. A text member
    // added to PartnerPick also needs a line in this table, or it stays empty.
    PartnerPick& p = partnerPick();
    const auto text = [&](const QString& field) { return rows.value(row, field).toString(); };
    for (auto [field, target] : std::initializer_list<std::pair<QString, QString*>>{{u"wldwbh"_s, &p.wldwbh},
                                                                                    {u"wldwmc"_s, &p.wldwmc},
                                                                                    {u"dz"_s, &p.dz},
                                                                                    {u"dh"_s, &p.dh},
                                                                                    {u"cz"_s, &p.cz},
                                                                                    {u"shouji"_s, &p.shouji},
                                                                                    {u"wangwang"_s, &p.wangwang},
                                                                                    {u"E_mail"_s, &p.E_mail},
                                                                                    {u"hsl"_s, &p.hsl},
                                                                                    {u"jzfs"_s, &p.jzfs},
                                                                                    {u"bbmc"_s, &p.bbmc},
                                                                                    {u"zrbh"_s, &p.zrbh},
                                                                                    {u"zrxm"_s, &p.zrxm},
                                                                                    {u"kfybh"_s, &p.kfybh},
                                                                                    {u"kfyxm"_s, &p.kfyxm},
                                                                                    {u"gdybh"_s, &p.gdybh},
                                                                                    {u"gdyxm"_s, &p.gdyxm},
                                                                                    {u"ywybh"_s, &p.ywybh},
                                                                                    {u"ywyxm"_s, &p.ywyxm},
                                                                                    {u"bmbh"_s, &p.bmbh},
                                                                                    {u"bmmc"_s, &p.bmmc},
                                                                                    {u"yb"_s, &p.yb},
                                                                                    {u"zk"_s, &p.zk}}) {
      *target = text(field);
    }
  }
};

QList<grid::GridColumn> partnerColumns() {
  QList<grid::GridColumn> columns;
  // The format is left empty for texts and dates; "common" marks the numeric columns, such as
  // discount, head count and tax rate.
  const auto add = [&](const QString& field, const QString& title, int width, const QString& format = {}) {
    columns.append({field, title, width, format});
  };
  // Code and name have to stay the first two columns, because adjustGrid() freezes two columns by
  // position.
  add(u"wldwbh"_s, u"往来单位编号"_s, 80);
  add(u"wldwmc"_s, u"往来单位名称"_s, 150);
  add(u"flmc"_s, u"分类名称"_s, 80);
  add(u"dz"_s, u"地址"_s, 150);
  // Numbers one dials show whole.
  columns << grid::codeColumn(u"dh"_s, u"座机"_s, 90) << grid::codeColumn(u"shouji"_s, u"手机"_s, 90)
          << grid::codeColumn(u"cz"_s, u"传真"_s, 90);
  add(u"wangwang"_s, u"旺旺"_s, 80);
  add(u"E_mail"_s, u"E_mail"_s, 100);
  add(u"yb"_s, u"邮编"_s, 60);
  add(u"zk"_s, u"折扣(0到1)"_s, 70, u"common"_s);
  add(u"qyxz"_s, u"企业性质"_s, 70);
  add(u"qygm"_s, u"企业规模"_s, 70);
  add(u"dgrs"_s, u"大概人数"_s, 60, u"common"_s);
  add(u"zczj"_s, u"注册资金"_s, 70, u"common"_s);
  add(u"dqmc"_s, u"所在地区"_s, 80);
  add(u"hymc"_s, u"所属行业"_s, 80);
  add(u"wldwly"_s, u"往来单位来源"_s, 80);
  add(u"jyzt"_s, u"交易状态"_s, 60);
  add(u"jzfs"_s, u"结帐方式"_s, 70);
  add(u"hsl"_s, u"税率(%)"_s, 60, u"common"_s);
  add(u"bbmc"_s, u"交易币别"_s, 60);
  add(u"zcrq"_s, u"注册日期"_s, 80);
  add(u"kfrq"_s, u"开发日期"_s, 80);
  add(u"cjrq"_s, u"成交日期"_s, 80);
  add(u"zzrq"_s, u"终止日期"_s, 80);
  // The numbers in these titles follow the slot order zr, kf, gd, yw, the same one that
  // partnerEntry() uses for its labels.
  add(u"zrbh"_s, u"业务员1编号"_s, 70);
  add(u"zrxm"_s, u"业务员1姓名"_s, 70);
  add(u"kfybh"_s, u"业务员2编号"_s, 70);
  add(u"kfyxm"_s, u"业务员2姓名"_s, 70);
  add(u"gdybh"_s, u"业务员3编号"_s, 70);
  add(u"gdyxm"_s, u"业务员3姓名"_s, 70);
  add(u"ywybh"_s, u"业务员4编号"_s, 70);
  add(u"ywyxm"_s, u"业务员4姓名"_s, 70);
  add(u"bmmc"_s, u"所属部门"_s, 80);
  add(u"jycp"_s, u"经营产品"_s, 150);
  // This title is worded positively and the column shows the stored letter, so Y reads as "prices
  // are printed". The entry form's tick box for the same column is worded as "not printed" and
  // therefore stores the letters reversed.
  add(u"dr"_s, u"出货单打印单价与金额"_s, 60);
  add(u"ty"_s, u"停用"_s, 40);
  add(u"bz"_s, u"备注"_s, 150);
  add(u"cj_rxm"_s, u"创建人"_s, 60);
  add(u"cj_rq"_s, u"创建日期"_s, 130);
  add(u"xg_rxm"_s, u"修改人"_s, 60);
  add(u"xg_rq"_s, u"修改日期"_s, 130);
  return columns;
}

// These two are plain functions because the shown members of filter items and entry fields take a
// function pointer. The setting is thus read at each call and not frozen into the descriptor.
bool multiCurrency() { return session::sysSettings().multiCurrencyEnabled == 1; }
bool salesPerformance() { return session::sysSettings().salesPerformanceEnabled == 1; }

// "查询往来单位信息": conditions on almost every column, the salesperson's
// code and name matched in any one of the four salesperson slots.
dictionary::FilterDescription partnerFilter() {
  using enum dictionary::FilterKind;
  using basic::TreeDictionary;
  // Both lists go into the anyOf members of the salesperson conditions below. A code entered there
  // finds a partner whether the person stands in zrbh or in ywybh.
  const QStringList slotCodes{u"zrbh"_s, u"kfybh"_s, u"gdybh"_s, u"ywybh"_s};
  const QStringList slotNames{u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s};
  // The labels speak of names, but the condition is on the code column: 分类名称 filters on flbh and
  // 所在地区 on dqbh.
  const auto tree = [](const QString& label, const QString& column, dictionary::FilterPicker picker,
                       bool (*shown)() = nullptr) {
    return dictionary::FilterItem{.kind = Subtree, .label = label, .column = column, .picker = picker, .shown = shown};
  };
  // The choices come either from a fixed list or from a statement. Fixed lists serve columns
  // without a dictionary table, such as qyxz; the statement serves those with one, such as jzfs
  // from sp_jzfsb.
  const auto combo = [](const QString& label, const QString& column, const QStringList& items,
                        const QString& itemsSql = {}, bool (*shown)() = nullptr) {
    return dictionary::FilterItem{
        .kind = Combo, .label = label, .column = column, .items = items, .itemsSql = itemsSql, .shown = shown};
  };
  // The default of -1 stands for no upper limit. Only the discount sets one here, with 1.
  const auto range = [](const QString& label, const QString& column, const QString& unit, double maximum = -1) {
    return dictionary::FilterItem{
        .kind = NumberRange, .label = label, .column = column, .unit = unit, .maximum = maximum};
  };
  // Matches a person's code exactly, unlike the name conditions beside it, which use Contains.
  const auto person = [](const QString& label, const QString& column) {
    return dictionary::FilterItem{.kind = Equals, .label = label, .column = column, .picker = personFilterPicker()};
  };
  const auto dates = [](const QString& label, const QString& column) {
    return dictionary::FilterItem{DateRange, label, column};
  };
  // The currency condition is tied to multiCurrency, and the salesperson and department conditions
  // to salesPerformance, so the filter offers just what the switched-on functions use. The other
  // conditions carry no such test.
  return {.sections = {
              {.columns = 2,
               .items = {{Contains, u"往来单位编号%"_s, u"wldwbh"_s},
                         {Contains, u"往来单位名称%"_s, u"wldwmc"_s},
                         tree(u"分类名称"_s, u"flbh"_s, basic::treeFilterPicker<TreeDictionary::PartnerCategories>()),
                         {Contains, u"地址%"_s, u"dz"_s},
                         {Contains, u"邮编%"_s, u"yb"_s},
                         combo(u"企业性质"_s, u"qyxz"_s, {u"私营企业"_s, u"国营企业"_s, u"合资企业"_s, u"外资企业"_s}),
                         {Contains, u"座机%"_s, u"dh"_s},
                         {Contains, u"传真%"_s, u"cz"_s},
                         range(u"大概人数"_s, u"dgrs"_s, u"人"_s),
                         range(u"注册资金"_s, u"zczj"_s, u"万"_s),
                         tree(u"所在地区"_s, u"dqbh"_s, basic::treeFilterPicker<TreeDictionary::Regions>()),
                         combo(u"企业规模"_s, u"qygm"_s, {u"小型企业"_s, u"中型企业"_s, u"大型企业"_s}),
                         tree(u"所属行业"_s, u"hybh"_s, basic::treeFilterPicker<TreeDictionary::Industries>()),
                         combo(u"往来单位来源"_s, u"wldwly"_s, {}, u"select wldwly from sp_wldwlyb order by wldwly"_s),
                         combo(u"交易状态"_s, u"jyzt"_s, {u"未成交"_s, u"成交"_s, u"终止"_s}),
                         combo(u"结帐方式"_s, u"jzfs"_s, {}, u"select jzfs from sp_jzfsb order by jzfs"_s),
                         range(u"税率(%)"_s, u"hsl"_s, {}),
                         {Contains, u"经营产品%"_s, u"jycp"_s},
                         {Contains, u"备注%"_s, u"bz"_s},
                         combo(u"停用"_s, u"ty"_s, {u"Y"_s, u"N"_s}),
                         range(u"折扣(0到1)"_s, u"zk"_s, {}, 1),
                         {Contains, u"手机%"_s, u"shouji"_s},
                         {Contains, u"旺旺%"_s, u"wangwang"_s},
                         {Contains, u"E_mail%"_s, u"E_mail"_s},
                         combo(u"交易币别"_s, u"bbmc"_s, {}, u"select bbmc from sp_bbyhlb order by bbmc"_s,
                               &multiCurrency)}},
              {.columns = 3,
               .items = {dates(u"注册日期"_s, u"zcrq"_s),
                         person(u"创建人编号"_s, u"cj_rbh"_s),
                         {Contains, u"创建人姓名%"_s, u"cj_rxm"_s},
                         dates(u"开发日期"_s, u"kfrq"_s),
                         person(u"修改人编号"_s, u"xg_rbh"_s),
                         {Contains, u"修改人姓名%"_s, u"xg_rxm"_s},
                         dates(u"成交日期"_s, u"cjrq"_s),
                         {.kind = Equals,
                          .label = u"业务员编号"_s,
                          .column = u"ywybh"_s,
                          .picker = personFilterPicker(),
                          .anyOf = slotCodes,
                          .shown = &salesPerformance},
                         {.kind = Contains,
                          .label = u"业务员姓名%"_s,
                          .column = u"ywyxm"_s,
                          .anyOf = slotNames,
                          .shown = &salesPerformance},
                         dates(u"终止日期"_s, u"zzrq"_s),
                         tree(u"所属部门"_s, u"bmbh"_s, basic::treeFilterPicker<TreeDictionary::Departments>(),
                              &salesPerformance),
                         dates(u"创建日期"_s, u"cj_rq"_s),
                         dates(u"修改日期"_s, u"xg_rq"_s)}}}};
}

bool personLookUp(const QString& code, QString& name, bool& disabled) {
  const auto row =
      db::accountSetConnection().queryOne(u"select ryxm, ryty from sp_ryb where rybh = ? limit 1"_s, {code});
  // An unknown code returns false and leaves name and disabled untouched. For a known one,
  // disabled is true only when ryty holds exactly "Y"; a NULL there reads as an empty text and
  // counts as active.
  if (!row) return false;
  name = row->value(0).toString();
  disabled = row->value(1).toString() == u"Y"_s;
  return true;
}

// The partner entry form: three boxes a line, the salesperson group beside
// them; hidden boxes keep their stored values.
dictionary::MasterEntry partnerEntry() {
  using dictionary::FieldDescription;
  using enum dictionary::FieldKind;
  using basic::TreeDictionary;
  const auto text = [](const QString& label, const QString& column) {
    return FieldDescription{.kind = Text, .label = label, .column = column};
  };
  const auto date = [](const QString& label, const QString& column) {
    return FieldDescription{.kind = Date, .label = label, .column = column};
  };
  // As in the filter, -1 means no upper limit. The limits of 1000 for the tax rate and 1 for the
  // discount are repeated in PartnerImport::checkRow, so both places must change together.
  const auto number = [](const QString& label, const QString& column, const QString& unit, double maximum = -1) {
    return FieldDescription{
        .kind = Number, .label = label, .column = column, .maximum = maximum, .unit = unit, .format = u"common"_s};
  };
  // A field of this kind covers two columns, the code in column and its name in nameColumn, for
  // example flbh and flmc. The existence statement has one placeholder, which stands for the code.
  const auto tree = [](const QString& label, const QString& column, const QString& nameColumn,
                       dictionary::FilterPicker picker, const QString& existsSql, const QString& group = {},
                       bool (*shown)() = nullptr) {
    return FieldDescription{.kind = Pick,
                            .label = label,
                            .column = column,
                            .picker = picker,
                            .nameColumn = nameColumn,
                            .existsSql = existsSql,
                            .group = group,
                            .shown = shown};
  };
  const auto combo = [](const QString& label, const QString& column, const QStringList& items) {
    return FieldDescription{.kind = Combo, .label = label, .column = column, .items = items};
  };
  // The picker pair has no pick function here, only the one that frees the picker, because
  // choosing goes through pickInto, which works directly on the combo box. With mustBeItem these
  // fields are meant for listed entries only, in line with the import, which refuses an unlisted
  // source, settlement method or currency.
  const auto dictionaryCombo = [](const QString& label, const QString& column, const QString& itemsSql,
                                  bool (*pickInto)(QComboBox&), void (*release)(), bool (*shown)() = nullptr) {
    return FieldDescription{.kind = Combo,
                            .label = label,
                            .column = column,
                            .itemsSql = itemsSql,
                            .picker = {nullptr, release},
                            .pickInto = pickInto,
                            .mustBeItem = true,
                            .shown = shown};
  };
  // Fields with this same caption form one group. PartnerEntryForm::staffGroup() takes the first
  // group of the form, so a new group placed ahead of this one would be returned in its place.
  const QString staff = u"客户的销售业绩分配"_s;
  // The partner's code and name are not in this list; their labels are given by codeLabel below
  // and nameLabel in the descriptor. The dr flag sets its values explicitly because its caption is
  // negative: ticking "not printed" stores N, and leaving it unticked stores Y.
  QList<FieldDescription> fields{
      tree(u"分类名称"_s, u"flbh"_s, u"flmc"_s, basic::treeFilterPicker<TreeDictionary::PartnerCategories>(),
           u"select 1 from sp_wldwflb where flbh = ?"_s),
      text(u"邮编"_s, u"yb"_s),
      text(u"地址"_s, u"dz"_s),
      text(u"座机"_s, u"dh"_s),
      text(u"手机"_s, u"shouji"_s),
      text(u"传真"_s, u"cz"_s),
      date(u"注册日期"_s, u"zcrq"_s),
      combo(u"企业性质"_s, u"qyxz"_s, {u"私营企业"_s, u"国营企业"_s, u"合资企业"_s, u"外资企业"_s}),
      combo(u"企业规模"_s, u"qygm"_s, {u"小型企业"_s, u"中型企业"_s, u"大型企业"_s}),
      number(u"大概人数"_s, u"dgrs"_s, u"人"_s),
      number(u"注册资金"_s, u"zczj"_s, u"万"_s),
      date(u"开发日期"_s, u"kfrq"_s),
      tree(u"所在地区"_s, u"dqbh"_s, u"dqmc"_s, basic::treeFilterPicker<TreeDictionary::Regions>(),
           u"select 1 from sp_dqb where dqbh = ?"_s),
      tree(u"所属行业"_s, u"hybh"_s, u"hymc"_s, basic::treeFilterPicker<TreeDictionary::Industries>(),
           u"select 1 from sp_hyb where hybh = ?"_s),
      dictionaryCombo(
          u"往来单位来源"_s, u"wldwly"_s, u"select wldwly from sp_wldwlyb order by wldwly"_s,
          [](QComboBox& c) { return dictionary::pickIntoCombo(partnerSources(), c); },
          [] { dictionary::freePicker(partnerSources()); }),
      combo(u"交易状态"_s, u"jyzt"_s, {u"未成交"_s, u"成交"_s, u"终止"_s}),
      date(u"成交日期"_s, u"cjrq"_s),
      dictionaryCombo(
          u"结帐方式"_s, u"jzfs"_s, u"select jzfs from sp_jzfsb order by jzfs"_s,
          [](QComboBox& c) { return dictionary::pickIntoCombo(settlementMethods(), c); },
          [] { dictionary::freePicker(settlementMethods()); }),
      number(u"税率(%)"_s, u"hsl"_s, {}, 1000),
      number(u"折扣(0到1)"_s, u"zk"_s, {}, 1),
      dictionaryCombo(
          u"交易币别"_s, u"bbmc"_s, u"select bbmc from sp_bbyhlb order by bbmc"_s, &pickCurrencyIntoCombo,
          [] { dictionary::freePicker(currencyMember()); }, &multiCurrency),
      {.kind = Flag, .label = u"停用"_s, .column = u"ty"_s},
      date(u"终止日期"_s, u"zzrq"_s),
      text(u"旺旺"_s, u"wangwang"_s),
      text(u"E_mail"_s, u"E_mail"_s),
      {.kind = Flag, .label = u"出货单不打印单价与金额"_s, .column = u"dr"_s, .onValue = u"N"_s, .offValue = u"Y"_s},
      {.kind = Memo, .label = u"经营产品"_s, .column = u"jycp"_s},
      {.kind = Memo, .label = u"备注"_s, .column = u"bz"_s}};
  // The two lists are read in parallel, so a code and its name must have the same index. The order
  // must also match kSlotCodes in PartnerEntryForm.cpp, which finds the boxes by slot number.
  const QStringList slotCodes{u"zrbh"_s, u"kfybh"_s, u"gdybh"_s, u"ywybh"_s};
  const QStringList slotNames{u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s};
  // Slots count from 0 and labels from 1: slot 0 becomes 业务员1 over zrbh and zrxm, slot 3 becomes
  // 业务员4 over ywybh and ywyxm. The limit of 4 has to equal the length of both lists.
  for (int slot = 0; slot < 4; ++slot) {
    fields << FieldDescription{.kind = Person,
                               .label = u"业务员"_s + QString::number(slot + 1),
                               .column = slotCodes[slot],
                               .picker = personFilterPicker(),
                               .nameColumn = slotNames[slot],
                               .lookUp = &personLookUp,
                               .group = staff,
                               .shown = &salesPerformance};
  }
  // The department joins the salesperson group and shares its switch, but it is an ordinary picked
  // field: its code is checked by existsSql, whereas a salesperson goes through personLookUp,
  // which also reports whether the person is stopped.
  fields << tree(u"所属部门"_s, u"bmbh"_s, u"bmmc"_s, basic::treeFilterPicker<TreeDictionary::Departments>(),
                 u"select 1 from sp_bmb where bmbh = ?"_s, staff, &salesPerformance);
  // Numbering mode, prefix and digits are functions, so a change in the settings takes effect
  // without rebuilding the descriptor. The import reads the counter, prefix and digits from this
  // same entry, so imported and typed partners are numbered by one scheme.
  return {.codeLabel = u"往来单位编号"_s,
          .autoCodes = [] { return session::sysSettings().partnerAutoNumber == 1; },
          .counter = u"WLDWBH"_s,
          .codePrefix = [] { return session::sysSettings().partnerNumberPrefix; },
          .codeDigits = [] { return session::sysSettings().partnerNumberDigits; },
          .columns = 3,
          .fields = fields,
          .stamped = true};
}

}  // namespace

const dictionary::MasterDescriptor& partnersDescriptor() {
  // Built on the first call and shared from then on, so references to it stay valid until the
  // program ends. The contacts page finds its rows by wldwbh and orders them by xm. Printing is
  // listed under two right codes, the same two that each report names. The contact columns here
  // are for display and have an order of their own, independent of PartnerStore::contactColumns().
  static const dictionary::MasterDescriptor d{
      .stem = u"sp_wldw"_s,
      .caption = u"往来单位信息"_s,
      .action = u"jcxx_wldwxx"_s,
      .table = u"sp_wldwb"_s,
      .codeColumn = u"wldwbh"_s,
      .nameColumn = u"wldwmc"_s,
      .columns = partnerColumns(),
      .tree = {u"sp_wldwflb"_s, u"flbh"_s, u"flmc"_s, u"往来单位分类"_s, u"flbh"_s},
      .quickFind = {{u"往来单位编号%"_s, u"wldwbh"_s}, {u"往来单位名称%"_s, u"wldwmc"_s}},
      .focusBox = 1,
      .rights = {{u"03a2f1k1z"_s, {ListCommand::Import, ListCommand::Add}},
                 {u"03a2f1k2z"_s, {ListCommand::Edit}},
                 {u"03a2f1k3z"_s, {ListCommand::Delete}},
                 {u"03a2f1k4z"_s, {ListCommand::Recent, ListCommand::All, ListCommand::Find, ListCommand::View}},
                 {u"03a2f1k5z"_s, {ListCommand::Print}},
                 {u"03a2f1k6z"_s, {ListCommand::Print}},
                 {u"03a2f1k7z"_s, {ListCommand::Export}},
                 {u"03a2f1k8z"_s, {ListCommand::Settings}},
                 {u"03a2f1k9z"_s, {ListCommand::Columns}}},
      .reports = {{u"sp_wldw_frm"_s, u"往来单位打印"_s, u"往来单位设计"_s, u"往来单位设计(恢复初始报表)"_s,
                   u"03a2f1k5z"_s, u"03a2f1k6z"_s},
                  {u"sp_wldw_frmlxr"_s, u"往来单位-联系人打印"_s, u"往来单位-联系人设计"_s,
                   u"往来单位-联系人设计(恢复初始报表)"_s, u"03a2f1k5z"_s, u"03a2f1k6z"_s, true}},
      // Who the partner is and how to reach it.
      .printedColumns = {u"wldwbh"_s, u"wldwmc"_s, u"flmc"_s, u"dz"_s, u"dh"_s, u"shouji"_s, u"cz"_s,
                         u"E_mail"_s, u"yb"_s, u"jzfs"_s},
      .helpFolder = u"基础信息\\往来单位"_s,
      .entryHelpPage = u"往来单位信息.htm"_s,
      .nameLabel = u"往来单位名称"_s,
      .rightCode = u"03a2f1"_s,
      .duplicateCodeMessage = u"已经存在这个往来单位编号,请输入另外一个!"_s,
      .treeEnterPicks = true,
      .pages = {{.table = u"sp_wldw_lxrb"_s,
                .keyColumn = u"wldwbh"_s,
                .orderColumn = u"xm"_s,
                .caption = u"联系人"_s,
                .layoutSuffix = u"lxr"_s,
                .columns = {{u"xm"_s, u"姓名"_s, 70},
                            {u"bm"_s, u"部门"_s, 70},
                            {u"zw"_s, u"职位"_s, 70},
                            {u"xb"_s, u"性别"_s, 40},
                            {u"lxdh"_s, u"座机"_s, 90},
                            {u"shouji"_s, u"手机"_s, 90},
                            {u"wangwang"_s, u"旺旺"_s, 80},
                            {u"E_mail"_s, u"E_mail"_s, 100},
                            {u"bz"_s, u"备注"_s, 150}}}},
      .filter = partnerFilter(),
      .entry = partnerEntry(),
  };
  return d;
}

const dictionary::DictionaryDescriptor& partnerEntryDescriptor() {
  // Derived once from the full descriptor and kept static, so the reference passed to the base
  // class of PartnerEntryForm outlives each form. Changes to the entry belong in
  // partnersDescriptor(), from which this one is made.
  static const dictionary::DictionaryDescriptor d = partnersDescriptor().entryDescriptor();
  return d;
}

const dictionary::MasterMember& partnersMember() {
  // The member holds no data of its own, so one constant object is enough. The list window and the
  // calls that obtain and free the picker all pass this same object.
  static const PartnersMember member;
  return member;
}

}  // namespace sd::basic
