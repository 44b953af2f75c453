#pragma once

#include <QList>
#include <QString>

#include "core/dictionary/FieldDescription.h"
#include "core/dictionary/FilterDescription.h"
#include "core/grid/GridColumn.h"
#include "core/ui/ListCommand.h"

namespace sd::dictionary {

// The entry form's modes, as the opener hands them over in `entryMode`.
inline const QString kAddMode = QStringLiteral("add");
inline const QString kUpdateMode = QStringLiteral("update");
inline const QString kLookMode = QStringLiteral("look");

// What a dictionary's windows (list window, entry form, filter dialog,
// picker) are made of. Every name below goes into SQL text or window
// identities; all of them are the program's own constants.
//
// The windows' names derive from the stem: "sp_zffs" gives the list window
// Tsp_zffs_frm (form name sp_zffs_frm, also its grid-layout key), the entry
// form Tsp_zffsadd_frm, the filter dialog Tsp_zffsfind_frm and the picker
// Tsp_zffsselect_frm.
struct DictionaryDescriptor {
  QString stem;      // sp_zffs
  QString caption;   // 支付方式: list window and picker
  QString action;    // jcxx_zffs: the main-window action that opens the list
  QString table;     // sp_zffsb
  QString nameColumn;  // zffs: the name the documents copy
  QString nameLabel;   // 支付方式: label of the name box, title of the name column
  bool nameLabelRed = false;  // the entry form shows the name box's label in red, as a required box's
  QString rightCode;   // 03a5f1: the right codes are this + "k1z" ... "k4z"
  QString emptyNameMessage;      // 支付方式不能为空!
  QString duplicateNameMessage;  // 已经存在这个支付方式,请输入另外一个!
  QString helpFolder;  // 基础信息\财务
  QString helpPage;    // 支付方式.htm: the entry form's help page
  // The grid's columns; none listed: the name column alone, 150 wide.
  QList<grid::GridColumn> columns = {};
  // What the entry form's caption names after "添加", "修改", "查看"; empty:
  // the caption.
  QString entryNoun = {};
  // The entry form's boxes under the name box.
  QList<FieldDescription> fields = {};
  // ORDER BY of the list; empty: the name column.
  QString orderBy = {};
  // Width of the suggestion list's name column.
  int suggestionWidth = 90;
  // A code column the suggestion list shows beside the name, with its title;
  // empty: the name alone.
  QString suggestionCode = {};
  QString suggestionCodeTitle = {};
  // Rows of the list when it opens (the first in order), 0 for all;
  // "全部&A" lists all.
  int listLimit = 100;
  // Columns that stay in place when the grid scrolls sideways.
  int frozenColumns = 0;
  // The operator may lay the grid's columns out: the list window gets
  // "网格列&T" (right k5z), and the list window and the picker load their
  // saved layouts under their form names at set-up.
  bool columnsButton = false;
  // The picker has "帮助&K" too (before "退出&Q").
  bool pickerHelp = false;
  // The list window's commands, in order; none listed: "全部&A", "添加&N",
  // "修改&E", "删除&D", "查询&F", "查看&V", ["网格列&T"], "帮助&K", "退出&Q".
  QList<ui::ListCommand> commands = {};
  // The rights that show the list window's commands; none listed: k1z add,
  // k2z edit, k3z delete, k4z all, find and view, k5z grid columns.
  QList<ui::CommandRight> rights = {};
  // The filter dialog's boxes; none listed: the name as a part.
  FilterDescription filter = {};
  // The filter dialog's caption; empty: "查询" + caption.
  QString filterTitle = {};
  // Footer rows of the list's grid; 0 leaves the grid's own.
  int footerRows = 0;
  // The picker's size when first shown.
  int pickerWidth = 420;
  int pickerHeight = 445;
  // The key the list's grid layout is kept under; empty: the list's form name.
  QString gridLayoutKey = {};
  // The list window's help page; empty: the caption + ".htm".
  QString listHelpPage = {};
  // The question "删除&D" asks; empty: "真的要删除这条数据吗?".
  QString deleteQuestion = {};
  // What a failed write of the entry form's row says; empty: the message of
  // any failed save, "保存数据时出现错误!".
  QString rowSaveFailedMessage = {};
  // What a failed delete says, the database's cause on the next line; empty:
  // the cause alone.
  QString deleteFailedMessage = {};

  QString listClass() const { return QLatin1Char('T') + stem + QStringLiteral("_frm"); }
  QString listForm() const { return stem + QStringLiteral("_frm"); }
  QString entryClass() const { return QLatin1Char('T') + stem + QStringLiteral("add_frm"); }
  QString entryForm() const { return stem + QStringLiteral("add_frm"); }
  QString filterClass() const { return QLatin1Char('T') + stem + QStringLiteral("find_frm"); }
  QString filterForm() const { return stem + QStringLiteral("find_frm"); }
  QString pickerClass() const { return QLatin1Char('T') + stem + QStringLiteral("select_frm"); }
  QString pickerForm() const { return stem + QStringLiteral("select_frm"); }
  QString layoutKey() const { return gridLayoutKey.isEmpty() ? listForm() : gridLayoutKey; }

  // The right code of a button: k 1 add, 2 edit, 3 delete, 4 all, find and
  // view, 5 grid columns.
  QString right(int k) const { return rightCode + QLatin1Char('k') + QString::number(k) + QLatin1Char('z'); }

  QList<grid::GridColumn> gridColumns() const;
  QString orderByText() const { return orderBy.isEmpty() ? nameColumn : orderBy; }

  // "添加支付方式", "修改支付方式", "查看支付方式" for the modes.
  QString entryCaption(const QString& mode) const;
  // "查询支付方式".
  QString filterCaption() const { return filterTitle.isEmpty() ? QStringLiteral("查询") + caption : filterTitle; }
  // The commands of the list window or of the picker, and the rights table.
  QList<ui::ListCommand> listCommands(bool picker) const;
  QList<ui::CommandRight> rightsTable() const;
  // The filter dialog's boxes and what it lists.
  FilterDescription filterDescription() const;
  FilterTarget filterTarget() const;
  // Help topics: folder "\" page.
  QString listHelpTopic() const {
    return helpFolder + QLatin1Char('\\') + (listHelpPage.isEmpty() ? caption + QStringLiteral(".htm") : listHelpPage);
  }
  QString entryHelpTopic() const { return helpFolder + QLatin1Char('\\') + helpPage; }

  // "select * from <table> order by <name>", the first listLimit rows when
  // limited (and listLimit is not 0).
  QString listSql(bool limited) const;
  // "select * from <table> [where <condition>] order by <name>".
  QString selectSql(const QString& condition) const;
};

}  // namespace sd::dictionary
