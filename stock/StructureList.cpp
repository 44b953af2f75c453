/*
 * Describes goods structures to the shared master-data design, which draws the list window and the
 * picker from it. structureDescriptor() holds the fixed part: columns, statements, rights, filter
 * and the page of components. StructureMember supplies the behaviour the design calls back for,
 * such as opening the entry form, colouring rows and deleting. The statements name the structure
 * table a and the joined goods hh, and the filter, the category tree and the quick find refer to
 * these aliases, so an alias must be changed in all of them together.
 */
#include "stock/StructureList.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/dictionary/CodeNumbering.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/document/windows/LineShape.h"
#include "core/session/Session.h"
#include "goods/CustomColumns.h"
#include "goods/LinePickerFilters.h"
#include "stock/StructureEntryForm.h"

namespace sd::stock {
namespace {

using namespace Qt::StringLiterals;
using dictionary::FilterItem;
using dictionary::FilterKind;
using ui::ListCommand;

// The common start of the right codes built by right(), and also the descriptor's own rightCode.
const QString kRights = u"06b8f4"_s;

// Puts a button's code between the common start and a closing z: right("k1") gives "06b8f4k1z".
QString right(const char* button) { return kRights + QString::fromLatin1(button) + u'z'; }

// The field names must match what structureSelect() returns: the goods' name, size, category,
// barcode and stopped flag come from the joined goods, the rest from the structure row itself.
QList<grid::GridColumn> structureColumns() {
  return {{u"gzbh"_s, u"构造编号"_s, 80},
          {u"spbh"_s, u"商品编号"_s, 80},
          {u"spmc"_s, u"商品名称"_s, 150},
          {u"spgg"_s, u"商品规格"_s, 80},
          {u"spflmc"_s, u"分类名称"_s, 80},
          grid::quantityColumn(u"sl"_s, u"数量"_s, 70),
          {u"spdwmc"_s, u"单位"_s, 50},
          {u"sptxm"_s, u"条码"_s, 100},
          {u"spty"_s, u"停用"_s, 40},
          {u"bz"_s, u"备注"_s, 150},
          {u"cj_rxm"_s, u"创建人"_s, 60},
          grid::dateTimeColumn(u"cj_rq"_s, u"创建日期"_s, 130),
          {u"xg_rxm"_s, u"修改人"_s, 60},
          grid::dateTimeColumn(u"xg_rq"_s, u"修改日期"_s, 130)};
}

// The structures with their parent's goods columns (the prices too, which
// the structure picker prices its lines by) and the user-defined goods
// columns shown in documents.
QString structureSelect() {
  // The left join keeps a structure in the list even when its goods code has no goods row; the hh
  // columns are then null. The custom column list is appended straight after the last column, so
  // it has to bring its own leading comma.
  return u"select a.*, hh.spmc, hh.sptxm, hh.spgg, hh.spflbh, hh.spflmc, hh.spty, hh.spcbj, hh.spjj, hh.spbj, "
         "hh.spzdbj, hh.sppfj, hh.spsj"_s +
         session::customColumnSelectList() + u" from sp_spgzb a left join sp_spb hh on hh.spbh = a.spbh"_s;
}

// Each column carries its alias because the condition runs against the joined statement, where a
// bare spbh would be ambiguous between the two tables.
dictionary::FilterDescription structureFilter() {
  return {.sections = {{.columns = 1,
                        .items = {{.kind = FilterKind::Equals, .label = u"构造编号"_s, .column = u"a.gzbh"_s},
                                  {.kind = FilterKind::Contains, .label = u"备注%"_s, .column = u"a.bz"_s},
                                  {.kind = FilterKind::Equals,
                                   .label = u"商品编号"_s,
                                   .column = u"a.spbh"_s,
                                   .picker = goods::goodsCodeFilterPicker()},
                                  {.kind = FilterKind::Contains, .label = u"商品名称%"_s, .column = u"hh.spmc"_s},
                                  goods::unitFilterItem(u"单位"_s, u"a.spdwmc"_s)}}}};
}

// Rows without the spty column count as not stopped, so the colouring also works on a record set
// that has not been given its fields yet.
bool stopped(const data::RecordSet& rows, int row) {
  return rows.hasField(u"spty"_s) && rows.value(row, u"spty"_s).toString() == u"Y"_s;
}

// The hooks of goods structures: the structure entry form in place of the
// design's, the numbering settings, stopped goods in red in both grids, the
// user-defined goods columns, and the components deleted with a structure.
class StructureMember final : public dictionary::MasterMember {
 public:
  const dictionary::MasterDescriptor& descriptor() const override { return structureDescriptor(); }
  // Structures are entered in a form of their own (openEntry).
  dictionary::EntryForm* createEntryForm(QWidget*) const override { return nullptr; }
  // Runs the entry form modally on the opener's rows, which the form uses to find the current
  // structure. The lines record set and the role are not needed, since the form has its own
  // component grid.
  void openEntry(const QString& mode, data::RecordSet& rows, data::RecordSet*, dictionary::MasterRole,
                 QWidget* parent) const override {
    StructureEntryForm form(mode, rows, parent);
    if (mode == dictionary::kLookMode) {
      // The screen less a margin, so that the list stays in sight behind it.
      if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // An available area of 1920 by 1040 gives a form of 1820 by 990.
        const QSize size = screen->availableGeometry().size();
        form.resize(size.width() - 100, size.height() - 50);
      }
    } else {
      form.setWindowState(Qt::WindowMaximized);
    }
    // prepare() has to come first and must succeed: it fills the form and shows its own message on
    // failure, and a form that failed must not be shown.
    if (form.prepare()) form.exec();
  }
  void openSettings(QWidget* parent) const override {
    dictionary::runCodeNumberingDialog(dictionary::CodeMember::Structures, parent);
  }
  // Colours the upper grid, the structures, by the stopped flag of the parent goods; extendBrowser
  // does the same for the components.
  grid::RowColors rowColors(const data::RecordSet& rows, int row) const override {
    grid::RowColors colors;
    if (stopped(rows, row)) colors.text = Qt::red;
    return colors;
  }
  QList<grid::GridColumn> extraColumns(const db::Connection& conn, dictionary::MasterRole) const override {
    return goods::customGridColumns(conn, true);
  }
  void extendBrowser(dictionary::MasterBrowser& browser) const override {
    // The lambda keeps this pointer and reads the flag each time a row is drawn, so the browser's
    // line record set must live as long as the grid uses the colours.
    data::RecordSet* lines = &browser.lines();
    browser.linesGrid()->setRowColors(
        [lines](const QAbstractItemModel&, int row) {
          grid::RowColors colors;
          if (stopped(*lines, row)) colors.text = Qt::red;
          return colors;
        });
  }
  // Deletes the components by structure code and then the structure by id. No transaction is
  // opened here: when the second step throws, undoing the first is up to the caller.
  void deleteRow(const db::Connection& conn, const data::RecordSet& rows, int row) const override {
    conn.exec(u"delete from sp_spgzjlb where gzbh = ?"_s, {rows.value(row, u"gzbh"_s)});
    // Exactly one row has to go. A count of 0 means that the structure was already removed
    // elsewhere, and the throw reports this instead of passing it off as a deletion.
    if (conn.exec(u"delete from sp_spgzb where id = ?"_s, {rows.value(row, u"id"_s)}) != 1) {
      throw db::DbError(u"structure deleted meanwhile"_s);
    }
  }
  // One value for the whole program run, handed out by reference so that the caller can change it
  // although the member is const.
  int& pickerStatus() const override {
    static int status = 0;
    return status;
  }
  // Nothing is kept here, because StructurePicker handles a pick in its own slot and appends the
  // lines itself.
  void storePick(const data::RecordSet&, int) const override {}
};

}  // namespace

// With none the condition is 1 = 2 and the statement has no placeholder, so it must be run without
// a bound value; otherwise exactly one, the structure code, is needed. Both forms return the same
// columns, so a grid can be laid out from the empty one.
QString structureLinesSql(bool none) {
  return u"select a.id, a.gzbh, a.spbh, hh.spmc, hh.spgg, hh.spflmc, a.sl, a.spdwmc, a.bz, hh.sptxm, hh.spty"_s +
         session::customColumnSelectList() +
         u" from sp_spgzjlb a left join sp_spb hh on hh.spbh = a.spbh where "_s +
         (none ? u"1 = 2"_s : u"a.gzbh = ?"_s) + u" order by a.id"_s;
}

// Built once, at the first call, and then shared. The custom goods columns inside joinedSelect and
// the page's statements are therefore those the session had at that moment, and later changes to
// them do not reach this descriptor.
const dictionary::MasterDescriptor& structureDescriptor() {
  // Some commands stand under two rights: Print under k5 and k6, which the report entry splits
  // into printing and designing, and Export under k7 and k8, which pictureExport assigns to its
  // two entries in the same order. A changed code must be changed in both places.
  static const dictionary::MasterDescriptor d{
      .stem = u"sp_spgz"_s,
      .caption = u"商品构造表"_s,
      .action = u"kcgl_spgzb"_s,
      .table = u"sp_spgzb"_s,
      .codeColumn = u"gzbh"_s,
      .nameColumn = u"spbh"_s,
      .columns = structureColumns(),
      .tree = {u"sp_flb"_s, u"flbh"_s, u"flmc"_s, u"商品分类信息"_s, u"hh.spflbh"_s},
      .quickFind = {{.caption = u"构造编号%"_s, .column = u"a.gzbh"_s},
                    {.caption = u"商品编号%"_s, .column = u"a.spbh"_s},
                    {.caption = u"商品名称%"_s, .column = u"hh.spmc"_s}},
      .focusBox = 0,
      .rights = {{right("k1"), {ListCommand::Add}},
                 {right("k2"), {ListCommand::Edit}},
                 {right("k3"), {ListCommand::Delete}},
                 {right("k4"), {ListCommand::All, ListCommand::Find, ListCommand::View}},
                 {right("k5"), {ListCommand::Print}},
                 {right("k6"), {ListCommand::Print}},
                 {right("k7"), {ListCommand::Export}},
                 {right("k8"), {ListCommand::Export}},
                 {right("k9"), {ListCommand::Settings}},
                 {right("l1"), {ListCommand::Columns}}},
      // The picker's browsing needs the list's right as well.
      .pickerGated = {ListCommand::All, ListCommand::Add, ListCommand::Edit, ListCommand::Delete, ListCommand::Find,
                      ListCommand::View},
      .reports = {{.key = u"sp_spgz_frm"_s,
                   .printCaption = u"商品构造表打印"_s,
                   .designCaption = u"商品构造表设计"_s,
                   .restoreCaption = u"商品构造表设计(恢复初始报表)"_s,
                   .printRight = right("k5"),
                   .designRight = right("k6"),
                   .ofLines = true}},
      .helpFolder = u"库存管理\\组装与拆卸"_s,
      .entryHelpPage = u"商品构造表.htm"_s,
      .nameLabel = u"商品编号"_s,
      .rightCode = kRights,
      .duplicateCodeMessage = u"已经存在这个构造编号,请输入另外一个!"_s,
      .pages = {{.caption = u"商品构造明细"_s,
                 .layoutSuffix = u"mx"_s,
                 .columns = document::structureLines().listColumns,
                 .sql = structureLinesSql(),
                 .noneSql = structureLinesSql(true),
                 .exportCaption = u"商品构造明细表"_s}},
      .columnsEntries = {u"上面网格"_s, u"下面网格"_s},
      .pictureExport = {u"商品构造表(无默认图)"_s, u"商品构造表(有默认图)"_s, right("k7"), right("k8")},
      .filter = structureFilter(),
      .filterCaption = u"查询"_s,
      .joinedSelect = structureSelect(),
      .alias = u"a"_s,
      .leftOut = {ListCommand::Recent, ListCommand::Import},
      .panelGoodsColumn = u"spbh"_s,
  };
  return d;
}

// A single shared instance, used by the list and by StructurePicker alike. It holds no fields, so
// sharing it is limited to the status value of pickerStatus().
const dictionary::MasterMember& structureMember() {
  static const StructureMember member;
  return member;
}

}  // namespace sd::stock
