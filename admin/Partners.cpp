/*
 * Describes the partners to the shared dictionary windows, partly as data and partly as hooks. The
 * descriptor carries the table, columns, rights, reports and contact lines, while PartnersMember
 * supplies the behaviour that plain data cannot express. The hooks read their values by field name
 * from the rows handed to them, so names in the column list, the hooks and the descriptor have to
 * agree. Descriptors and member are built on first use and last until the program ends; the member
 * keeps no state of its own, as a pick goes into the record of partnerPick().
 */
#include "admin/Partners.h"

#include "admin/PartnerEntryForm.h"
#include "admin/PartnerFilterDialog.h"
#include "admin/PartnerImport.h"
#include "admin/PartnerStore.h"
#include "admin/PartnerWindows.h"
#include "core/dictionary/CodeNumbering.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/session/SystemSettings.h"

namespace sd::admin {
namespace {

using namespace Qt::StringLiterals;
using dictionary::MasterCommand;

// The hooks of partners: the entry form, filter and import, the code-numbering
// settings, the currency and staff columns that follow the system switches,
// the row colours of the trading state, the goods that keep a partner, its
// contacts deleted with it, the picked partner.
class PartnersMember final : public dictionary::MasterMember {
 public:
  const dictionary::MasterDescriptor& descriptor() const override { return partnersDescriptor(); }
  dictionary::EntryForm* createEntryForm(QWidget* parent) const override { return new PartnerEntryForm(parent); }
  dictionary::MasterFilter* createFilter() const override { return new PartnerFilterDialog; }
  void importRows(data::RecordSet& target, QWidget* parent) const override { runPartnerImport(target, parent); }
  void openSettings(QWidget* parent) const override {
    dictionary::runCodeNumberingDialog(dictionary::CodeMember::Partners, parent);
  }
  void adjustGrid(grid::DataGrid& grid) const override {
    // A setting other than 1 counts as a single currency. The frozen count is changed in that case
    // alone, and then just for grids of four or more columns; otherwise it stays as the grid had
    // it.
    if (session::sysSettings().multiCurrencyEnabled != 1) {
      grid.setColumnShown(u"bbmc"_s, false);
      if (grid.columns().size() > 3) grid.setFrozenColumns(2);
    }
    grid::hideStaffColumns(grid);
  }
  grid::RowColors rowColors(const data::RecordSet& rows, int row) const override {
    grid::RowColors colors;
    const QString state = rows.value(row, u"jyzt"_s).toString();
    if (state == u"成交"_s) colors.text = Qt::blue;
    if (state == u"终止"_s) colors.text = Qt::green;
    // Tested last so that it overrides the trading state: a partner in state 成交 with ty "Y" ends
    // up red, not blue. A row that meets none of the three tests keeps the default colours.
    if (rows.value(row, u"ty"_s).toString() == u"Y"_s) colors.text = Qt::red;
    return colors;
  }
  QString deleteRefusal(const db::Connection& conn, const data::RecordSet& rows, int row) const override {
    // The text is the reason shown for refusing; an empty string lets the deletion go on.
    return PartnerStore(conn).namedByGoods(rows.value(row, u"wldwbh"_s).toString()) ? kPartnerNamedByGoods : QString();
  }
  void deleteRow(const db::Connection& conn, const data::RecordSet& rows, int row) const override {
    // The contacts are found by the partner's code, so they go along with the partner instead of
    // staying behind under a code that no longer exists. Both steps use the connection passed in,
    // so a transaction open on it covers them together. The base call has to stay, as this hook
    // itself removes just the contacts.
    PartnerStore(conn).removeContacts(rows.value(row, u"wldwbh"_s).toString());
    dictionary::MasterMember::deleteRow(conn, rows, row);
  }
  // Returned by reference, so a status written by the picker lands directly in the shared pick
  // record.
  int& pickerStatus() const override { return partnerPick().pickerStatus; }
  void storePick(const data::RecordSet& rows, int row) const override {
    PartnerPick& p = partnerPick();
    const auto text = [&](const QString& field) { return rows.value(row, field).toString(); };
    // Pairs a field name with the address of its target in the pick record. All the targets are
    // overwritten on each pick, so nothing from an earlier partner remains, and numbers such as zk
    // and hsl arrive as text. The department code bmbh is not among the list columns, so the query
    // behind the rows has to deliver it as well. A further field needs a member in PartnerPick and
    // a pair here.
    for (auto [field, target] : std::initializer_list<std::pair<QString, QString*>>{
             {u"wldwbh"_s, &p.wldwbh}, {u"wldwmc"_s, &p.wldwmc}, {u"dz"_s, &p.dz},       {u"dh"_s, &p.dh},
             {u"cz"_s, &p.cz},         {u"shouji"_s, &p.shouji}, {u"wangwang"_s, &p.wangwang},
             {u"E_mail"_s, &p.E_mail}, {u"hsl"_s, &p.hsl},       {u"jzfs"_s, &p.jzfs},   {u"bbmc"_s, &p.bbmc},
             {u"zrbh"_s, &p.zrbh},     {u"zrxm"_s, &p.zrxm},     {u"kfybh"_s, &p.kfybh}, {u"kfyxm"_s, &p.kfyxm},
             {u"gdybh"_s, &p.gdybh},   {u"gdyxm"_s, &p.gdyxm},   {u"ywybh"_s, &p.ywybh}, {u"ywyxm"_s, &p.ywyxm},
             {u"bmbh"_s, &p.bmbh},     {u"bmmc"_s, &p.bmmc},     {u"yb"_s, &p.yb},       {u"zk"_s, &p.zk}}) {
      *target = text(field);
    }
  }
};

QList<dictionary::MasterColumn> partnerColumns() {
  QList<dictionary::MasterColumn> columns;
  // A column without a format passes an empty one; the numeric columns (discount, headcount,
  // capital, tax rate) pass "common".
  const auto add = [&](const QString& field, const QString& title, int width, const QString& format = {}) {
    columns.append({field, title, width, format});
  };
  add(u"wldwbh"_s, u"往来单位编号"_s, 80);
  add(u"wldwmc"_s, u"往来单位名称"_s, 150);
  add(u"flmc"_s, u"分类名称"_s, 80);
  add(u"dz"_s, u"地址"_s, 150);
  add(u"dh"_s, u"座机"_s, 90);
  add(u"shouji"_s, u"手机"_s, 90);
  add(u"cz"_s, u"传真"_s, 90);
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
  // rowColors() reads this field and ty by name, and compares their stored text exactly.
  add(u"jyzt"_s, u"交易状态"_s, 60);
  add(u"jzfs"_s, u"结帐方式"_s, 70);
  add(u"hsl"_s, u"税率(%)"_s, 60, u"common"_s);
  // adjustGrid() hides this column by its field name when multiple currencies are off.
  add(u"bbmc"_s, u"交易币别"_s, 60);
  add(u"zcrq"_s, u"注册日期"_s, 80);
  add(u"kfrq"_s, u"开发日期"_s, 80);
  add(u"cjrq"_s, u"成交日期"_s, 80);
  add(u"zzrq"_s, u"终止日期"_s, 80);
  // The four salesperson slots have unrelated field names: zrbh is slot 1, kfybh slot 2, gdybh
  // slot 3 and ywybh slot 4, each followed by its name column. The titles carry the numbers.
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
  add(u"dr"_s, u"出货单打印单价与金额"_s, 60);
  add(u"ty"_s, u"停用"_s, 40);
  add(u"bz"_s, u"备注"_s, 150);
  add(u"cj_rxm"_s, u"创建人"_s, 60);
  add(u"cj_rq"_s, u"创建日期"_s, 130);
  add(u"xg_rxm"_s, u"修改人"_s, 60);
  add(u"xg_rq"_s, u"修改日期"_s, 130);
  return columns;
}

}  // namespace

const dictionary::MasterDescriptor& partnersDescriptor() {
  // Built once, on the first call. Designated initializers must follow the order in which
  // MasterDescriptor declares its members, so a new entry cannot go just anywhere. The right codes
  // all extend rightCode; 03a2f1k5z and 03a2f1k6z both lead to Print, and both reports name the
  // same two codes, so a changed code has to be changed in each place. The contact lines hang on
  // the partner through wldwbh, which is also the code column.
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
      .rights = {{u"03a2f1k1z"_s, {MasterCommand::Import, MasterCommand::Add}},
                 {u"03a2f1k2z"_s, {MasterCommand::Edit}},
                 {u"03a2f1k3z"_s, {MasterCommand::Delete}},
                 {u"03a2f1k4z"_s,
                  {MasterCommand::Recent, MasterCommand::All, MasterCommand::Find, MasterCommand::View}},
                 {u"03a2f1k5z"_s, {MasterCommand::Print}},
                 {u"03a2f1k6z"_s, {MasterCommand::Print}},
                 {u"03a2f1k7z"_s, {MasterCommand::Export}},
                 {u"03a2f1k8z"_s, {MasterCommand::Settings}},
                 {u"03a2f1k9z"_s, {MasterCommand::Columns}}},
      .reports = {{u"sp_wldw_frm"_s, u"往来单位打印"_s, u"往来单位设计"_s, u"往来单位设计(恢复初始报表)"_s, u"03a2f1k5z"_s,
                   u"03a2f1k6z"_s},
                  {u"sp_wldw_frmlxr"_s, u"往来单位-联系人打印"_s, u"往来单位-联系人设计"_s,
                   u"往来单位-联系人设计(恢复初始报表)"_s, u"03a2f1k5z"_s, u"03a2f1k6z"_s, true}},
      .helpFolder = u"基础信息\\往来单位"_s,
      .entryHelpPage = u"往来单位信息.htm"_s,
      .nameLabel = u"往来单位名称"_s,
      .rightCode = u"03a2f1"_s,
      .duplicateCodeMessage = u"已经存在这个往来单位编号,请输入另外一个!"_s,
      .treeEnterPicks = true,
      .lines = {.table = u"sp_wldw_lxrb"_s,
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
                            {u"bz"_s, u"备注"_s, 150}}},
  };
  return d;
}

const dictionary::DictionaryDescriptor& partnerEntryDescriptor() {
  // Derived from the partner descriptor rather than written out again, so a change there reaches
  // the entry form too. The call also makes sure that the other static exists first.
  static const dictionary::DictionaryDescriptor d = partnersDescriptor().entryDescriptor();
  return d;
}

const dictionary::MasterMember& partnersMember() {
  // One shared object is enough because the hooks are const and the class has no fields. Callers
  // may keep the reference.
  static const PartnersMember member;
  return member;
}

}  // namespace sd::admin
