#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/data/Paging.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/RelatedContains.h"
#include "core/grid/GridColumn.h"
#include "core/report/DefaultLayout.h"
#include "core/ui/ListCommand.h"

namespace sd::dictionary {

using ui::CommandRight;

// Master-data rows are listed newest first.
inline const QString kNewestFirst = QStringLiteral("id desc");
using ui::ListCommand;

// The code tree left of the grid: a hierarchical dictionary (root "0000")
// and the column of the master table that holds a node's code.
struct MasterTree {
  QString table;         // sp_bmb
  QString codeColumn;    // bmbh
  QString nameColumn;    // bmmc
  QString rootCaption;   // 部门信息
  QString filterColumn;  // bmbh of sp_ryb
};

// A quick-find box: its caption and the column it matches as part of the
// text; or, with `condition`, a condition of the program's own whose every
// "?" takes the box's text with "%" before and after it; or, with `related`,
// a column of related rows it matches as part of the text. `shortIndex`: the
// column has indexes over sp_short_grams(<column>::text) and its characters,
// which answer texts of one or two characters, and a trigram index, which
// answers longer texts whatever its statistics say
// (DictionaryStore::containsCondition).
struct QuickFindBox {
  QString caption;
  QString column;
  QString condition = {};
  bool shortIndex = false;
  // Instead of `column`, the column of related rows the text is looked for
  // in.
  RelatedContains related = {};
};

// A report of the print menu: its layout key and the captions of its print,
// design and restore entries, with the rights that show them.
struct MasterReport {
  QString key;             // sp_ry_frm
  QString printCaption;    // 人员打印
  QString designCaption;   // 人员设计
  QString restoreCaption;  // 人员设计(恢复初始报表)
  QString printRight;
  QString designRight;
  // The report prints the detail rows (MasterLines) instead of the list.
  bool ofLines = false;
};

// Detail rows shown in a tab under the grid for the list's current row
// (contacts of a partner, stock of a goods item): the rows of `table` whose
// `keyColumn` holds the current row's code, ordered by `orderColumn`; or the
// rows of `sql`, a statement of the program's own with one bound value (the
// code), whose form without rows is `noneSql`.
struct MasterLines {
  QString table;         // sp_wldw_lxrb
  QString keyColumn;     // wldwbh
  QString orderColumn;   // xm
  QString caption;       // 联系人: the tab, and the entry of the columns menu
  QString layoutSuffix;  // lxr: the grid-layout key is the list's form name + suffix
  QList<grid::GridColumn> columns;
  QString sql = {};
  QString noneSql = {};
  // "导出&C" also exports the page's grid under this name ("商品构造明细表";
  // with goods pictures on, with "(无默认图)" and "(有默认图)" after it).
  // Empty: the page is not exported.
  QString exportCaption = {};

  // The rows of one code (one bound value), and the statement that lists none.
  QString selectSql() const;
  QString emptySql() const;
};

// "导出&C" of a list whose rows are goods: while goods pictures are switched
// on the button drops down an export without and one with each row's default
// picture, each shown by its right; otherwise it exports at once.
struct MasterPictureExport {
  QString plainCaption;     // 商品信息(无默认图)
  QString picturesCaption;  // 商品信息(有默认图)
  QString plainRight;
  QString picturesRight;
  bool offered() const { return !picturesCaption.isEmpty(); }
};

// The entry form of a master-data member: the code box, the name box with
// its suggestions, then the boxes of the fields, `columns` label/box pairs a
// row. With automatic codes the code comes from `counter` (sp_lsh) with the
// prefix and width the code-numbering settings hold.
struct MasterEntry {
  QString codeLabel;  // 人员编号
  bool (*autoCodes)() = nullptr;
  QString counter = {};  // RYBH
  QString (*codePrefix)() = nullptr;
  int (*codeDigits)() = nullptr;
  int columns = 1;
  QList<FieldDescription> fields = {};
  // The rows carry creator and modifier stamps (cj_ and xg_): a new row gets
  // both at the server's time, a changed one the modifier stamp.
  bool stamped = false;
  // The captions of the boxes that are not required are blue (the required
  // ones are red either way).
  bool optionalCaptionsBlue = false;
  // The read-only boxes that show a picked name (a category's, a default
  // supplier's) are aqua.
  bool pickedNamesAqua = false;

  bool automatic() const { return autoCodes && autoCodes(); }
};

// What a master-data window family (list window, picker, entry form, filter
// dialog) is made of. Every name goes into SQL text or window identities; all
// of them are the program's own constants.
//
// The stem "sp_ry" names the list window Tsp_ry_frm (form name sp_ry_frm,
// also the grid-layout key of the list and the picker), the entry form
// Tsp_ryadd_frm, the filter dialog Tsp_ryfind_frm and the picker
// Tsp_ryselect_frm.
struct MasterDescriptor {
  QString stem;        // sp_ry
  QString caption;     // 人员信息
  QString action;      // jcxx_ryxx
  QString table;       // sp_ryb
  QString codeColumn;  // rybh
  QString nameColumn;  // ryxm
  QList<grid::GridColumn> columns;
  MasterTree tree;
  // The quick-find boxes; `focusBox` takes the focus when the window shows.
  QList<QuickFindBox> quickFind;
  int focusBox = 1;
  // The rights table of the list window; the picker applies only its
  // entries for `pickerGated` and offers its other commands to everyone.
  QList<CommandRight> rights;
  QList<ListCommand> pickerGated{ListCommand::Add, ListCommand::Edit, ListCommand::Delete};
  QList<MasterReport> reports;
  // The columns the list's default print holds, in the order of `columns`:
  // those its reader needs; empty: every column. The operator adds the
  // others in the designer.
  QStringList printedColumns = {};
  QString helpFolder;      // 基础信息\人员: the list's topic is folder\caption.htm
  QString entryHelpPage;   // 人员信息.htm: the entry form's topic in the same folder
  QString nameLabel;       // 人员姓名
  QString rightCode;       // 03a1f1: the form right code
  QString duplicateCodeMessage;  // a save that broke the code's unique index
  // What "修改&E" and "查看&V" say on an empty list, in the list and in the picker.
  QString emptyEditMessage = QStringLiteral("没有要修改的数据!");
  QString emptyViewMessage = QStringLiteral("没有要查看的数据!");
  QString pickerEmptyEditMessage = QStringLiteral("没有要修改的数据!");
  QString pickerEmptyViewMessage = QStringLiteral("没有要查看的数据!");
  // Rows of "最近&U" and of the opening; everything else lists without limit.
  int recentLimit = 100;
  int footerRows = 2;
  // The colour of the grid's titles (invalid: the style's own).
  QColor titleText = {};
  // Enter in the tree picks in the picker.
  bool treeEnterPicks = false;
  // The pages of detail rows under the grid, in tab order; the first one is
  // what a report "of lines" prints.
  QList<MasterLines> pages = {};
  // The entries of the "网格列&T" menu: the list's grid first, then each
  // page's grid ("上面网格", "下面网格"); empty: the caption, then the pages'
  // captions.
  QStringList columnsEntries = {};
  MasterPictureExport pictureExport = {};
  // The filter dialog's boxes (caption "查询" + caption unless
  // `filterCaption` names another; newest first).
  FilterDescription filter = {};
  QString filterCaption = {};
  // The entry form's boxes.
  MasterEntry entry = {};
  // Rows joined to other tables: the select list and from clause in which
  // the member's table carries `alias` ("select a.*, hh.spmc from sp_spgzb a
  // left join sp_spb hh on hh.spbh = a.spbh"); conditions then name their
  // columns with aliases. Empty: the table's own rows.
  QString joinedSelect = {};
  QString alias = {};
  // The commands of the design the member's windows do not have (a list
  // without recent rows or an import).
  QList<ListCommand> leftOut = {};
  // The column of the goods code that the goods information panel on the
  // right shows for the row clicked in any grid; empty: no panel.
  QString panelGoodsColumn = {};

  QString listClass() const { return QLatin1Char('T') + stem + QStringLiteral("_frm"); }
  QString listForm() const { return stem + QStringLiteral("_frm"); }
  QString entryClass() const { return QLatin1Char('T') + stem + QStringLiteral("add_frm"); }
  QString filterClass() const { return QLatin1Char('T') + stem + QStringLiteral("find_frm"); }
  QString filterForm() const { return stem + QStringLiteral("find_frm"); }
  QString pickerClass() const { return QLatin1Char('T') + stem + QStringLiteral("select_frm"); }
  QString pickerForm() const { return stem + QStringLiteral("select_frm"); }
  QString layoutKey() const { return listForm(); }
  QString listHelpTopic() const { return helpFolder + QLatin1Char('\\') + caption + QStringLiteral(".htm"); }
  bool hasLines() const { return !pages.isEmpty(); }
  QString pageLayoutKey(int page) const { return listForm() + pages.at(page).layoutSuffix; }

  QStringList fields() const;
  FilterTarget filterTarget() const {
    return {filterForm(), filterCaption.isEmpty() ? QStringLiteral("查询") + caption : filterCaption, table,
            kNewestFirst};
  }

  // "select * from <table> [where <condition>] order by id desc [limit n]",
  // newest first.
  QString selectSql(const QString& condition = {}, int limit = 0) const;
  // The newest recentLimit rows.
  QString recentSql() const;
  // How a long list of the rows is read, newest first, page by page.
  data::Paging paging() const;
  // The condition on the rows of a tree node and of every node below it (one
  // bound value: the node's code).
  QString subtreeCondition() const;

  // The grid title of a column (the field itself when it has none).
  QString columnTitle(const QString& field) const;
  // What the dictionary entry form is built on: names, captions, help, the
  // table the form writes and its name suggestions (name with code).
  DictionaryDescriptor entryDescriptor() const;

  // What the list prints while no layout is stored: the caption as title,
  // the printed columns with their captions (report::ownLayouts fits it to
  // the rows).
  report::ReportDescriptor reportDescriptor() const;
  // Its layout as a print of `rows` shows it (report::printedLayout).
  report::ReportLayout defaultReportLayout(const QAbstractItemModel* rows = nullptr) const;
  // The same for the first page of detail rows, with all of its columns.
  report::ReportDescriptor linesReportDescriptor() const;
};

}  // namespace sd::dictionary
