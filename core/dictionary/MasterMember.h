#pragma once

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"
#include "core/dictionary/MasterDescriptor.h"
#include "core/grid/DataGrid.h"

class QWidget;

namespace sd::dictionary {

class EntryForm;
class MasterBrowser;

// Which window the browser serves.
//   List:   "最近&U" "全部&A" "导入&R" "添加&N" "修改&E" "删除&D" "查询&F" "查看&V"
//           "打印&P" "导出&C" "设置&H" "网格列&T" "帮助&K" "退出&Q"
//   Picker: "最近&U" "全部&A" "添加&N" "修改&E" "删除&D" "选中&S" "查询&F"
//           "查看&V" "退出&Q"
// Both have the quick-find boxes with "查询&Y" after the buttons.
enum class MasterRole { List, Picker };

// One member of the master-data design (personnel, business partners): its
// descriptor and the hooks for what is its own. The generic windows
// (MasterListWindow, MasterPicker) call nothing else. Members live for the
// whole program.
class MasterMember {
 public:
  virtual ~MasterMember() = default;

  virtual const MasterDescriptor& descriptor() const = 0;

  // A new entry form; the opener sets entryMode and callerQuery and frees it.
  virtual EntryForm* createEntryForm(QWidget* parent) const = 0;
  // "添加&N", "修改&E" and "查看&V": opens the entry form in `mode` over the
  // window's rows (standing on the current one; `lines` the rows of the first
  // page of detail rows, null without pages), shown modally, and frees it.
  // The default is the design's entry form (createEntryForm, then
  // prepareEntryForm); a member whose rows are entered in a form of another
  // design opens that one.
  virtual void openEntry(const QString& mode, data::RecordSet& rows, data::RecordSet* lines, MasterRole role,
                         QWidget* parent) const;

  // "导入&R": imports rows into the table and shows them in `target`.
  virtual void importRows(data::RecordSet& target, QWidget* parent) const {
    Q_UNUSED(target);
    Q_UNUSED(parent);
  }
  // "设置&H": the member's settings dialog.
  virtual void openSettings(QWidget* parent) const { Q_UNUSED(parent); }

  // Colours of a row of the grid.
  virtual grid::RowColors rowColors(const data::RecordSet& rows, int row) const {
    Q_UNUSED(rows);
    Q_UNUSED(row);
    return {};
  }

  // Columns the grid of a list or picker shows after the descriptor's
  // (user-defined columns).
  virtual QList<grid::GridColumn> extraColumns(const db::Connection& conn, MasterRole role) const {
    Q_UNUSED(conn);
    Q_UNUSED(role);
    return {};
  }
  // Prepares an entry form the list or picker opens, after its mode and
  // rows are set (a picker's look view shows less).
  virtual void prepareEntryForm(EntryForm& form, MasterRole role) const {
    Q_UNUSED(form);
    Q_UNUSED(role);
  }
  // Adds what is the member's own to a new browser (pages, widgets, signal
  // connections); runs at the end of its construction.
  virtual void extendBrowser(MasterBrowser& browser) const { Q_UNUSED(browser); }

  // Hides the columns a switch of the system settings leaves out; runs after
  // the saved layout is loaded and after the grid-column dialog.
  virtual void adjustGrid(grid::DataGrid& grid) const { Q_UNUSED(grid); }

  // Why the row may not be deleted (the message shown), or empty; asked
  // before the delete question.
  virtual QString deleteRefusal(const db::Connection& conn, const data::RecordSet& rows, int row) const {
    Q_UNUSED(conn);
    Q_UNUSED(rows);
    Q_UNUSED(row);
    return {};
  }
  // Deletes the row inside the deleting transaction; the default deletes the
  // table's row by its id and nothing else.
  virtual void deleteRow(const db::Connection& conn, const data::RecordSet& rows, int row) const;
  // After the deleting transaction committed: what lives outside the
  // database (picture files); its failures are the member's own.
  virtual void rowDeleted(const QString& code) const { Q_UNUSED(code); }

  // The picker's result record: its status counter, and the copy of a row.
  virtual int& pickerStatus() const = 0;
  virtual void storePick(const data::RecordSet& rows, int row) const = 0;
};

}  // namespace sd::dictionary
