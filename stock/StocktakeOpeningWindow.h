#pragma once

#include "core/data/RecordSet.h"
#include "core/ui/MdiChild.h"

class QToolButton;

namespace sd::grid {
class DataGrid;
}

namespace sd::stock {

// The window that opens and closes warehouses for stocktaking
// (Tsp_pdkqygb_frm, "盘点开启与关闭"): the first 100 warehouses by name
// ("全部&A" all of them) with their flag sfpd; "开启盘点&N" writes "Y" and
// "关闭盘点&E" "N" on the current warehouse after a question, refusing one
// already so. Only "Y" counts as open. The window writes nothing else; a new
// stocktake can be started only for an open warehouse. Escape in the grid
// closes the window.
class StocktakeOpeningWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  explicit StocktakeOpeningWindow(QWidget* parent = nullptr);

  // Reads the first warehouses; false (with the message shown) when that
  // fails, and the window closes.
  bool setUp();

  data::RecordSet& warehouses() { return rows_; }
  grid::DataGrid* grid() const { return grid_; }
  QToolButton* allButton() const { return all_; }
  QToolButton* openButton() const { return open_; }
  QToolButton* closeButton() const { return close_; }

  void showAll();           // "全部&A"
  void setOpen(bool open);  // "开启盘点&N", "关闭盘点&E"

 private:
  data::RecordSet rows_;
  grid::DataGrid* grid_;
  QToolButton* all_;
  QToolButton* open_;
  QToolButton* close_;
};

QWidget* createStocktakeOpeningWindow();

}  // namespace sd::stock
