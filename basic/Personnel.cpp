/*
 * Describes personnel to the generic master-data windows, partly as data and partly as hooks. One
 * static descriptor holds the table, columns, rights, filter and entry fields, and the entry
 * form's descriptor is derived from it. The member object adds what data alone cannot express by
 * passing work on to PersonEntryForm, runPersonImport() and the shared record behind personPick().
 */
#include "basic/Personnel.h"

#include "basic/PersonEntryForm.h"
#include "basic/TreeDictionaries.h"
#include "basic/PersonImport.h"
#include "basic/PersonnelWindows.h"
#include "core/dictionary/CodeNumbering.h"
#include "core/session/SystemSettings.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;
using ui::ListCommand;
using enum dictionary::FilterKind;

// The hooks of personnel: its entry form and filter, the import and the
// code-numbering settings, disabled persons in red, the picked person.
class PersonnelMember final : public dictionary::MasterMember {
 public:
  const dictionary::MasterDescriptor& descriptor() const override { return personnelDescriptor(); }
  dictionary::EntryForm* createEntryForm(QWidget* parent) const override { return new PersonEntryForm(parent); }
  void importRows(data::RecordSet& target, QWidget* parent) const override { runPersonImport(target, parent); }
  void openSettings(QWidget* parent) const override {
    dictionary::runCodeNumberingDialog(dictionary::CodeMember::Persons, parent);
  }
  // Only the text colour is set, and only for "Y"; with "N", an empty or any other value the row
  // keeps the default colours.
  grid::RowColors rowColors(const data::RecordSet& rows, int row) const override {
    grid::RowColors colors;
    if (rows.value(row, u"ryty"_s).toString() == u"Y"_s) colors.text = Qt::red;
    return colors;
  }
  // Hands out a reference into the shared pick record, so a status written through it is seen by
  // everyone who reads personPick().
  int& pickerStatus() const override { return personPick().pickerStatus; }
  // Copies the row's values as text, so the pick no longer depends on the list's rows afterwards;
  // a null column becomes an empty string.
  void storePick(const data::RecordSet& rows, int row) const override {
    PersonPick& pick = personPick();
    pick.rybh = rows.value(row, u"rybh"_s).toString();
    pick.ryxm = rows.value(row, u"ryxm"_s).toString();
    pick.rybm = rows.value(row, u"rybm"_s).toString();
    pick.ryzw = rows.value(row, u"ryzw"_s).toString();
  }
};

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The numbering entries are functions rather than values: they read the settings each time they
// are called, so a changed prefix or width takes effect without rebuilding the descriptor. The
// counter "RYBH" is the one PersonImport and PersonStore::nextCode() also draw on; a different
// name here would split the numbering into separate series.
const dictionary::MasterDescriptor& personnelDescriptor() {
  // The department is kept twice in a person's row: bmbh holds its code, used by the tree, the
  // subtree filter and the exists check, while rybm holds its name, shown in the list. The entry
  // field therefore names both columns, and the import writes both as well. In the rights, one
  // code can cover several commands, as with Import and Add, and Print is listed under two codes,
  // the same two that the report entry names.
  static const dictionary::MasterDescriptor d{
      .stem = u"sp_ry"_s,
      .caption = u"人员信息"_s,
      .action = u"jcxx_ryxx"_s,
      .table = u"sp_ryb"_s,
      .codeColumn = u"rybh"_s,
      .nameColumn = u"ryxm"_s,
      .columns = {{u"rybh"_s, u"人员编号"_s, 60},
                  {u"ryxm"_s, u"人员姓名"_s, 60},
                  {u"rybm"_s, u"所在部门"_s, 60},
                  {u"ryzw"_s, u"职位名称"_s, 60},
                  {u"ryty"_s, u"停用"_s, 40},
                  {u"rybz"_s, u"备注"_s, 150}},
      .tree = {u"sp_bmb"_s, u"bmbh"_s, u"bmmc"_s, u"部门信息"_s, u"bmbh"_s},
      .quickFind = {{u"人员编号%"_s, u"rybh"_s}, {u"人员姓名%"_s, u"ryxm"_s}},
      .focusBox = 1,
      .rights = {{u"03a1f1k1z"_s, {ListCommand::Import, ListCommand::Add}},
                 {u"03a1f1k2z"_s, {ListCommand::Edit}},
                 {u"03a1f1k3z"_s, {ListCommand::Delete}},
                 {u"03a1f1k4z"_s,
                  {ListCommand::Recent, ListCommand::All, ListCommand::Find, ListCommand::View}},
                 {u"03a1f1k5z"_s, {ListCommand::Print}},
                 {u"03a1f1k6z"_s, {ListCommand::Print}},
                 {u"03a1f1k7z"_s, {ListCommand::Export}},
                 {u"03a1f1k8z"_s, {ListCommand::Settings}},
                 {u"03a1f1k9z"_s, {ListCommand::Columns}}},
      .reports = {{u"sp_ry_frm"_s, u"人员打印"_s, u"人员设计"_s, u"人员设计(恢复初始报表)"_s, u"03a1f1k5z"_s,
                   u"03a1f1k6z"_s}},
      .helpFolder = u"基础信息\\人员"_s,
      .entryHelpPage = u"人员信息.htm"_s,
      .nameLabel = u"人员姓名"_s,
      .rightCode = u"03a1f1"_s,
      .duplicateCodeMessage = u"已经存在这个人员编号,请输入另外一个!"_s,
      .emptyEditMessage = u"没有数据!"_s,
      .emptyViewMessage = u"没有数据!"_s,
      .pickerEmptyEditMessage = u"没有要修改的数据!"_s,
      .pickerEmptyViewMessage = u"没有数据!"_s,
      .filter = {.sections = {{.items = {
                     {Contains, u"人员编号%"_s, u"rybh"_s},
                     {Contains, u"人员姓名%"_s, u"ryxm"_s},
                     {.kind = Subtree,
                      .label = u"所在部门"_s,
                      .column = u"bmbh"_s,
                      .picker = basic::treeFilterPicker<basic::TreeDictionary::Departments>()},
                     {Contains, u"职位名称%"_s, u"ryzw"_s},
                     {.kind = Combo, .label = u"停用"_s, .column = u"ryty"_s, .items = {u"Y"_s, u"N"_s}, .editable = false},
                     {Contains, u"备注%"_s, u"rybz"_s},
                 }}}},
      .entry = {.codeLabel = u"人员编号"_s,
                .autoCodes = [] { return session::sysSettings().personAutoNumber == 1; },
                .counter = u"RYBH"_s,
                .codePrefix = [] { return session::sysSettings().personNumberPrefix; },
                .codeDigits = [] { return session::sysSettings().personNumberDigits; },
                .fields = {{.kind = dictionary::FieldKind::Pick,
                            .label = u"所在部门"_s,
                            .column = u"bmbh"_s,
                            .name = u"departmentBox"_s,
                            .picker = basic::treeFilterPicker<basic::TreeDictionary::Departments>(),
                            .nameColumn = u"rybm"_s,
                            .existsSql = u"select 1 from sp_bmb where bmbh = ?"_s},
                           {.kind = dictionary::FieldKind::Text, .label = u"职位名称"_s, .column = u"ryzw"_s, .name = u"positionBox"_s},
                           {.kind = dictionary::FieldKind::Flag, .label = u"停用"_s, .column = u"ryty"_s, .name = u"disabledBox"_s},
                           {.kind = dictionary::FieldKind::Memo, .label = u"备注"_s, .column = u"rybz"_s, .name = u"remarkBox"_s}}},
  };
  return d;
}

// Derived from the list's descriptor, so table, captions and fields are maintained in one place.
// The result is stored in a static because callers receive a reference.
const dictionary::DictionaryDescriptor& personEntryDescriptor() {
  static const dictionary::DictionaryDescriptor d = personnelDescriptor().entryDescriptor();
  return d;
}

// One shared object is enough, as the member has no fields of its own; the pick lives in
// personPick().
const dictionary::MasterMember& personnelMember() {
  static const PersonnelMember member;
  return member;
}

}  // namespace sd::basic
