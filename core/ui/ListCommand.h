#pragma once

#include <QList>
#include <QString>

namespace sd::ui {

// The toolbar commands of the list windows and pickers, with their captions.
enum class ListCommand {
  Recent,      // "最近&U"
  All,         // "全部&A"
  Import,      // "导入&R"
  Add,         // "添加&N"
  Edit,        // "修改&E"
  Delete,      // "删除&D"
  Pick,        // "选中&S" (pickers)
  Find,        // "查询&F"
  View,        // "查看&V"
  Print,       // "打印&P", a drop-down menu
  Export,      // "导出&C"
  Settings,    // "设置&H"
  Columns,     // "网格列&T"
  Help,        // "帮助&K"
  Quit,        // "退出&Q"
  Audit,       // "审核&W" (document lists)
  Unaudit,     // "反审&X"
  Void,        // "作废&R"
  Unfinished,  // "未完成&B" (source-document pickers)
  PickAll,     // "选中全部&C"
  Complete,    // "完成&H"
  BatchDelete, // "批量删除&A" (the stock history)
};

// The caption of a command's button; its "&" letter is the Alt shortcut.
QString commandCaption(ListCommand command);

// A right code and the commands it shows to an operator other than the
// administrator. A command several rights show is shown when any is held.
struct CommandRight {
  QString code;
  QList<ListCommand> shows;
};

// What becomes of a command whose right the operator lacks: its button is
// hidden, or it stays in sight, greyed.
enum class WithoutRight { Hidden, Disabled };

}  // namespace sd::ui
