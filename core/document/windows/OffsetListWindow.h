#pragma once

#include <QList>
#include <QVariantMap>
#include <optional>

#include "core/document/windows/DocumentBrowser.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/OffsetDescriptor.h"
#include "core/ui/ListCommand.h"
#include "core/ui/MdiChild.h"

class QAction;
class QToolButton;

namespace sd::ui {
class CommandBar;
}

namespace sd::document {

// The list of the advance vouchers of an offset kind (Tsp_yscysgl_frm,
// caption "预收冲应收管理"): the audited, not void advances in the upper grid,
// the offset lines of the current one below. It adds, edits and posts no
// voucher; it offsets one ("冲款&E", the offset form in "update"), shows an
// offset ("查看&V", double click), marks a voucher used up ("完成&B") and
// deletes an offset ("删除&D"), besides "最近&U" (the newest 100), "全部&A",
// "未完成&R" (every voucher not used up), the filter, print, export,
// settings (the after-save action), grid columns and help. It opens on the
// newest 100 vouchers not used up, and draws those used up in blue.
//
// Rights, for an operator other than the administrator: right("k1") offset,
// k2 complete, k3 delete, k4 the lists, filter and view, k5 print and k6
// design, k7 export, k8 settings, k9 grid columns.
class OffsetListWindow : public ui::MdiChild, public DocumentHost {
  Q_OBJECT
 public:
  explicit OffsetListWindow(const OffsetDescriptor& offset, QWidget* parent = nullptr);
  ~OffsetListWindow() override;

  bool isReady() const { return ready_; }
  QToolButton* button(ui::ListCommand command) const;
  grid::DataGrid& headerGrid() const { return browser_->headerGrid(); }
  grid::DataGrid& linesGrid() const { return browser_->linesGrid(); }
  data::RecordSet& lines() { return browser_->lines(); }

  // DocumentHost.
  data::RecordSet& headerRows() override { return browser_->rows(); }
  data::RecordSet* currentLines() override { return browser_->currentLines(); }
  // The print of the current voucher; without offset lines it leaves out
  // the layout's objects about them (YMemo500 to YMemo508).
  void printDocument() override;
  void auditDocument() override {}

  void run(ui::ListCommand command);
  void showRecent();      // "最近&U"
  void showAll();         // "全部&A"
  void showUnfinished();  // "未完成&R"
  void offsetVoucher();   // "冲款&E"
  void markComplete();    // "完成&B"
  void removeOffset();    // "删除&D"
  void find();            // "查询&F"
  void view();            // "查看&V"
  void designReport();
  void restoreReport();
  void openSettings();    // "设置&H"
  void editColumns(bool lines);
  void help();

 private:
  void buildMenus();
  // The current voucher read again, refused as `empty` when there is none
  // and by advanceRefusal; answers the row read, none after a refusal.
  std::optional<QVariantMap> checkedCurrent(const QString& empty, bool refuseUnfinished);
  void refreshCurrent();
  // The current voucher's lines, read when they are not loaded yet; null
  // after the message of a failed read.
  const data::RecordSet* linesToPrint();

  const OffsetDescriptor& o_;
  DocumentBrowser* browser_;
  ui::CommandBar* bar_ = nullptr;
  bool ready_ = false;
};

}  // namespace sd::document
