/*
 * Describes two list windows, the company details and the operation log, as data instead of as
 * window classes. Each descriptor names a table with its columns, filters and rights; a ListMember
 * wraps it, and registerSystemLists() registers a factory that opens the shared
 * DictionaryListWindow on that member. Descriptors and members are function-local statics: they
 * are built on first use and stay until the program ends, which the references and pointers handed
 * around depend on.
 */
#include "admin/SystemLists.h"

#include "basic/PersonnelWindows.h"
#include "core/dictionary/DictionaryListWindow.h"
#include "core/dictionary/ListMember.h"
#include "core/ui/WindowRegistry.h"

namespace sd::admin {
namespace {

using namespace Qt::StringLiterals;
using enum dictionary::FilterKind;
using ui::ListCommand;

// Describes an editable list. The name column gsmc has its own label and messages and is therefore
// not among .fields, while the other columns are repeated there. A new column has to be entered
// separately in .columns, .fields and .filter to be listed, edited and searched.
const dictionary::DictionaryDescriptor& companyInfo() {
  using dictionary::FieldKind;
  // Builds the six text fields, which differ only in label and column. The memo field is written
  // out below because its kind differs, but it carries the same emptyIsNull.
  const auto text = [](const QString& label, const QString& column) {
    return dictionary::FieldDescription{.kind = FieldKind::Text, .label = label, .column = column, .emptyIsNull = true};
  };
  // Designated initializers must follow the member order of DictionaryDescriptor, so a new entry
  // cannot go just anywhere. In .rights one code can cover several commands: 09a2f4z stands with
  // All, Find and View, 09a2f1z with Add alone.
  static const dictionary::DictionaryDescriptor d{
      .stem = u"sp_gsxx"_s,
      .caption = u"公司信息设置"_s,
      .action = u"xtsz_gsxx"_s,
      .table = u"sp_gsxxb"_s,
      .nameColumn = u"gsmc"_s,
      .nameLabel = u"公司名称"_s,
      .nameLabelRed = true,
      .emptyNameMessage = u"公司名称不能为空!"_s,
      .duplicateNameMessage = u"已经存在这个公司名称,请输入另外一个!"_s,
      .helpFolder = u"系统设置"_s,
      .helpPage = u"公司信息设置.htm"_s,
      .columns = {{u"gsmc"_s, u"公司名称"_s, 200},
                  {u"frdb"_s, u"法人代表"_s, 60},
                  {u"lxdh"_s, u"联系电话"_s, 100},
                  {u"gscz"_s, u"公司传真"_s, 100},
                  {u"gsdz"_s, u"公司地址"_s, 150},
                  {u"yzbm"_s, u"公司邮编"_s, 100},
                  {u"gswz"_s, u"公司网址"_s, 100},
                  {u"bz"_s, u"备注"_s, 100}},
      .entryNoun = u"公司信息"_s,
      .fields = {text(u"法人代表"_s, u"frdb"_s),
                 text(u"联系电话"_s, u"lxdh"_s),
                 text(u"公司传真"_s, u"gscz"_s),
                 text(u"公司地址"_s, u"gsdz"_s),
                 text(u"公司邮编"_s, u"yzbm"_s),
                 text(u"公司网址"_s, u"gswz"_s),
                 {.kind = FieldKind::Memo, .label = u"备注"_s, .column = u"bz"_s, .emptyIsNull = true}},
      .suggestionWidth = 200,
      .frozenColumns = 2,
      .columnsButton = true,
      .rights = {{u"09a2f1z"_s, {ListCommand::Add}},
                 {u"09a2f2z"_s, {ListCommand::Edit}},
                 {u"09a2f3z"_s, {ListCommand::Delete}},
                 {u"09a2f4z"_s, {ListCommand::All, ListCommand::Find, ListCommand::View}},
                 {u"09a2f5z"_s, {ListCommand::Columns}}},
      .filter = {.sections = {{.items = {{Contains, u"公司名称%"_s, u"gsmc"_s},
                                         {Contains, u"法人代表%"_s, u"frdb"_s},
                                         {Contains, u"联系电话%"_s, u"lxdh"_s},
                                         {Contains, u"公司传真%"_s, u"gscz"_s},
                                         {Contains, u"公司地址%"_s, u"gsdz"_s},
                                         {Contains, u"公司邮编%"_s, u"yzbm"_s},
                                         {Contains, u"公司网址%"_s, u"gswz"_s},
                                         {Contains, u"备注%"_s, u"bz"_s}}}}},
      .filterTitle = u"查询公司信息"_s,
      .footerRows = 2,
  };
  return d;
}

// Describes a list without entry fields; its .commands leave out Add, Edit and Delete. The
// descending id order puts the highest number on top. The using declaration stays inside the
// function because companyInfo() uses the same short name for dictionary::FieldKind.
const dictionary::DictionaryDescriptor& operationLog() {
  using data::FieldKind;
  // Help and Quit are offered as commands but have no entry in .rights, whereas All and Find share
  // one code. personFilterPicker() is called once, when this static is first built.
  static const dictionary::DictionaryDescriptor d{
      .stem = u"sp_czrz"_s,
      .caption = u"操作日志"_s,
      .action = u"xtsz_czrz"_s,
      .table = u"sp_czrzb"_s,
      .helpFolder = u"系统设置"_s,
      .columns = {{u"id"_s, u"自动编号"_s, 70, {}, {}, FieldKind::Integer},
                  {u"czrq"_s, u"操作日期"_s, 120, {}, {}, FieldKind::DateTime},
                  {u"czybh"_s, u"操作员编号"_s, 80},
                  {u"czyxm"_s, u"操作员姓名"_s, 80},
                  {u"nrms"_s, u"内容描述"_s, 250},
                  {u"jsjmc"_s, u"计算机名称"_s, 80},
                  {u"ipdz"_s, u"IP地址"_s, 110}},
      .orderBy = u"id desc"_s,
      .frozenColumns = 2,
      .columnsButton = true,
      .commands = {ListCommand::All, ListCommand::Find, ListCommand::Export, ListCommand::Columns, ListCommand::Help,
                   ListCommand::Quit},
      .rights = {{u"09a6f1z"_s, {ListCommand::All, ListCommand::Find}},
                 {u"09a6f2z"_s, {ListCommand::Export}},
                 {u"09a6f3z"_s, {ListCommand::Columns}}},
      .filter = {.sections = {{.items = {{.kind = Equals,
                                          .label = u"操作员编号"_s,
                                          .column = u"czybh"_s,
                                          .picker = basic::personFilterPicker()},
                                         {Equals, u"操作员姓名"_s, u"czyxm"_s},
                                         {.kind = Contains,
                                          .label = u"内容描述%"_s,
                                          .column = u"nrms"_s,
                                          .upperCase = true},
                                         {Contains, u"计算机名称%"_s, u"jsjmc"_s},
                                         {Contains, u"IP地址%"_s, u"ipdz"_s},
                                         {DateRange, u"操作日期"_s, u"czrq"_s}}}},
                 .dates = dictionary::FilterDates::ThisYear},
      .filterTitle = u"查询"_s,
      .footerRows = 2,
  };
  return d;
}

}  // namespace

// Each call returns the same object, so its address can be kept.
const dictionary::DictionaryMember& companyInfoMember() {
  static const dictionary::ListMember member(companyInfo());
  return member;
}

const dictionary::DictionaryMember& operationLogMember() {
  static const dictionary::ListMember member(operationLog());
  return member;
}

void registerSystemLists() {
  // Calling both member functions here already builds both descriptors, at registration and not at
  // the first opening.
  for (const dictionary::DictionaryMember* m : {&companyInfoMember(), &operationLogMember()}) {
    // The lambda copies the pointer m, not a reference to the loop variable, which is gone when a
    // window is opened later; the static member it points to is still there.
    ui::registerWindow(m->descriptor().listClass(), [m] { return new dictionary::DictionaryListWindow(*m); });
  }
}

}  // namespace sd::admin
