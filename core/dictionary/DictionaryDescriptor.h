#pragma once

#include <QList>
#include <QString>

namespace sd::dictionary {

// One column of a dictionary's list and picker grid.
struct DictionaryColumn {
  QString field;
  QString title;
  int width = 100;
  // Number format kind of setDisplayFormat ("common"); empty: none.
  QString format = {};
};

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
  QString rightCode;   // 03a5f1: the right codes are this + "k1z" ... "k4z"
  QString emptyNameMessage;      // 支付方式不能为空!
  QString duplicateNameMessage;  // 已经存在这个支付方式,请输入另外一个!
  QString helpFolder;  // 基础信息\财务
  QString helpPage;    // 支付方式.htm: the entry form's help page
  // The grid's columns; none listed: the name column alone, 150 wide.
  QList<DictionaryColumn> columns = {};
  // ORDER BY of the list; empty: the name column.
  QString orderBy = {};
  // Width of the suggestion list's name column.
  int suggestionWidth = 90;
  // A code column the suggestion list shows beside the name, with its title;
  // empty: the name alone.
  QString suggestionCode = {};
  QString suggestionCodeTitle = {};
  // Rows of the list when it opens (the first in order); "全部&A" lists all.
  int listLimit = 100;
  // Columns that stay in place when the grid scrolls sideways.
  int frozenColumns = 0;
  // The operator may lay the grid's columns out: the list window gets
  // "网格列&T" (right k5z), and the list window and the picker load their
  // saved layouts under their form names at set-up.
  bool columnsButton = false;
  // The picker has "帮助&K" too (before "退出&Q").
  bool pickerHelp = false;
  // The picker's size when first shown.
  int pickerWidth = 420;
  int pickerHeight = 445;

  QString listClass() const { return QLatin1Char('T') + stem + QStringLiteral("_frm"); }
  QString listForm() const { return stem + QStringLiteral("_frm"); }
  QString entryClass() const { return QLatin1Char('T') + stem + QStringLiteral("add_frm"); }
  QString entryForm() const { return stem + QStringLiteral("add_frm"); }
  QString filterClass() const { return QLatin1Char('T') + stem + QStringLiteral("find_frm"); }
  QString filterForm() const { return stem + QStringLiteral("find_frm"); }
  QString pickerClass() const { return QLatin1Char('T') + stem + QStringLiteral("select_frm"); }
  QString pickerForm() const { return stem + QStringLiteral("select_frm"); }
  QString layoutKey() const { return listForm(); }

  // The right code of a button: k 1 add, 2 edit, 3 delete, 4 all, find and
  // view, 5 grid columns.
  QString right(int k) const { return rightCode + QLatin1Char('k') + QString::number(k) + QLatin1Char('z'); }

  QList<DictionaryColumn> gridColumns() const;
  QString orderByText() const { return orderBy.isEmpty() ? nameColumn : orderBy; }

  // "添加支付方式", "修改支付方式", "查看支付方式" for the modes.
  QString entryCaption(const QString& mode) const;
  // "查询支付方式".
  QString filterCaption() const { return QStringLiteral("查询") + caption; }
  // Help topics: folder "\" page.
  QString listHelpTopic() const { return helpFolder + QLatin1Char('\\') + caption + QStringLiteral(".htm"); }
  QString entryHelpTopic() const { return helpFolder + QLatin1Char('\\') + helpPage; }

  // "select * from <table> order by <name>", the first listLimit rows when limited.
  QString listSql(bool limited) const;
  // "select * from <table> [where <condition>] order by <name>".
  QString selectSql(const QString& condition) const;
};

}  // namespace sd::dictionary
