#pragma once

#include <QString>

#include "core/dictionary/DictionaryDescriptor.h"

namespace sd::dictionary {

// The table that copies a tree entry's name beside its code (partners, goods,
// persons): renaming an entry rewrites `nameColumn` where `codeColumn` equals
// the entry's code; an entry whose subtree any `codeColumn` begins with cannot
// be deleted.
struct TreeUserTable {
  QString table;       // sp_wldwb
  QString codeColumn;  // dqbh
  QString nameColumn;  // dqmc
};

// What a tree dictionary's windows (list window and picker) are made of:
// regions, industries, partner categories, goods categories, departments.
// Every name below goes into SQL text or window identities; all of them are
// the program's own constants.
//
// The windows' names derive from the stem: "sp_dq" gives the list window
// Tsp_dq_frm (form sp_dq_frm) and the picker Tsp_dqselect_frm.
struct TreeDescriptor {
  QString stem;        // sp_dq
  QString caption;     // 地区信息: both windows, and the label of the tree's root
  QString action;      // jcxx_dqxx: the main-window action that opens the list
  QString table;       // sp_dqb
  QString codeColumn;  // dqbh
  QString nameColumn;  // dqmc
  QString nameLabel;   // 地区名称: label of the name box, title of the lookup column
  QString rightCode;   // 03a2f2: k1z add sibling and child, k2z rename, k3z delete
  QString emptyNameMessage;       // 地区名称不能为空!
  QString tooDeepMessage;         // 地区的级别太多,不符合实际,本次操作失败!
  QString duplicateNameQuestion;  // 已经存在这个地区名称,继续保存吗?
  QString tooManyMessage;         // 地区数太多,不符合实际,本次操作失败!
  QString rowGoneMessage;         // 您选中的地区信息可能被删除掉了,请重新打开此界面!
  QString inUseMessage;           // 这个地区已经有往来单位信息了,不能删除!
  TreeUserTable users;            // where the name is copied and the code used
  QString helpFolder;             // 基础信息\往来单位

  QString listClass() const { return QLatin1Char('T') + stem + QStringLiteral("_frm"); }
  QString listForm() const { return stem + QStringLiteral("_frm"); }
  QString pickerClass() const { return QLatin1Char('T') + stem + QStringLiteral("select_frm"); }
  QString pickerForm() const { return stem + QStringLiteral("select_frm"); }

  // The right code of a button: k 1 add, 2 rename, 3 delete.
  QString right(int k) const { return rightCode + QLatin1Char('k') + QString::number(k) + QLatin1Char('z'); }
  // The list window's help page: folder "\" caption ".htm".
  QString helpTopic() const { return helpFolder + QLatin1Char('\\') + caption + QStringLiteral(".htm"); }

  // The flat view of the table the name box's lookup list reads.
  DictionaryDescriptor lookupDescriptor() const;
};

// Messages every tree dictionary shares.
inline const QString kTreeRootSiblingMessage = QStringLiteral("第一项只能添加子级!");
inline const QString kTreeRootRenameMessage = QStringLiteral("第一项不能修改!");
inline const QString kTreeDeleteQuestion = QStringLiteral("指定的数据与它的子级都将被删除,真的要删除吗?");
inline const QString kTreeSaveFailed = QStringLiteral("保存数据时出现错误!");
inline const QString kTreeSetUpFailed = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

}  // namespace sd::dictionary
