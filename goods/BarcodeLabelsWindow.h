#pragma once

#include "core/data/RecordSet.h"
#include "core/ui/ListCommand.h"
#include "core/ui/MdiChild.h"
#include "goods/BarcodeLabels.h"
#include "goods/BarcodeLabelsSettings.h"

class QMenu;

namespace sd::ui {
class CommandBar;
}
namespace sd::grid {
class DataGrid;
}

namespace sd::goods {

class GoodsPanel;
class LabelCellDelegate;

// "条码信息" (Tsp_txmxx_frm), opened by the main-window action jcxx_txmxx: a
// list of labels (goods item, barcode, unit, price, copies) held in memory
// while the window is open, filled through the goods picker in label mode,
// edited in the grid (price, copies, unit and barcode; see
// LabelCellDelegate) and printed through the report layout "sp_txmxx_frm",
// one label per copy, with the barcode, the barcode or else the goods code,
// or the goods code. The goods information panel beside the grid shows the
// current label's goods.
//
// Label picks take their copies and price source from the window's own
// settings (sp_kdszb "txmxx_sl", "txmxx_dj"), read when the window opens
// and again after "设置&H" stored them; other windows' picks never change
// them.
//
// Rights, for operators other than the administrator: "03a3f8k5z" the three
// print entries, "03a3f8k6z" design and restore, "03a3f8k7z" and
// "03a3f8k8z" the export without and with pictures, "03a3f8k9z" "设置&H",
// "03a3f8l1z" "网格列&T". Adding and deleting labels need none.
class BarcodeLabelsWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  explicit BarcodeLabelsWindow(QWidget* parent = nullptr);
  ~BarcodeLabelsWindow() override;

  // False when the set-up failed (its message was shown; the window closes).
  bool isReady() const { return ready_; }

  data::RecordSet& labels() { return labels_; }
  data::RecordSet& printList() { return printList_; }
  grid::DataGrid& grid() const { return *grid_; }
  GoodsPanel* panel() const { return panel_; }
  ui::CommandBar& commands() const { return *bar_; }
  QMenu* printMenu() const { return printMenu_; }
  // Null while goods pictures are switched off ("导出&C" exports at once).
  QMenu* exportMenu() const { return exportMenu_; }
  const LabelSettings& settings() const { return settings_; }
  LabelCellDelegate* unitCells() const { return unitCells_; }

  // The arguments of the next label pick.
  document::PickContext pickContext();

  void addGoods();   // "添加商品信息&N"
  void deleteRow();  // "删行&D"
  void deleteAll();  // "删除全部&A"
  void print(LabelPrint how);
  void design();   // "条码设计"
  void restore();  // "条码设计(恢复初始报表)"
  // "导出&C": `title` names the file proposed.
  void exportLabels(bool withPictures, const QString& title);
  void openSettings();  // "设置&H"
  void editColumns();   // "网格列&T"
  void help();          // "帮助&K"

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildCommands();
  void buildGrid();
  bool setUp();
  void run(ui::ListCommand command);

  data::RecordSet labels_;
  data::RecordSet printList_;
  ui::CommandBar* bar_ = nullptr;
  QMenu* printMenu_ = nullptr;
  QMenu* exportMenu_ = nullptr;
  grid::DataGrid* grid_ = nullptr;
  LabelCellDelegate* unitCells_ = nullptr;
  GoodsPanel* panel_ = nullptr;
  LabelSettings settings_;
  bool usedPicker_ = false;
  bool ready_ = false;
};

}  // namespace sd::goods
