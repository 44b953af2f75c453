#pragma once

#include <QDialog>
#include <QPointer>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"

class QPushButton;

namespace sd::grid {

class DataGrid;

// "网格列" (Tsp_xslsz_frm): the operator's column layout of a grid. One row
// per column of the target grid (shown and hidden, in display order) with its
// report expression, title, width (30 to 400 from the list, or typed up to
// 999) and whether it is shown. "确定&Y" stores the layout under the key and
// applies it to the grid at once; "恢复初始&M" deletes the stored layout, so
// the window opens in its design layout the next time.
//
//   GridColumnsDialog dialog(db::accountSetConnection(), grid, formName + suffix, windowTitle());
//   dialog.exec();
//   // then re-apply what the window hides by rule
class GridColumnsDialog : public QDialog {
  Q_OBJECT
 public:
  GridColumnsDialog(const db::Connection& conn, DataGrid* targetGrid, const QString& layoutKey,
                    const QString& layoutTitle, QWidget* parent = nullptr);
  ~GridColumnsDialog() override;

  DataGrid* targetGrid() const { return target_; }
  const QString& layoutKey() const { return layoutKey_; }
  const QString& layoutTitle() const { return layoutTitle_; }
  // The working list (ClientDataSet1): zdbh, zd_report, zdmc, zdkd, checkbox.
  data::RecordSet& list() { return list_; }
  DataGrid& grid() { return *grid_; }

  // Fills the list from the target grid, as showing the dialog does.
  void reload();

  // The buttons.
  void restoreInitial();   // "恢复初始&M"
  void moveUp();           // "上移&S"
  void moveDown();         // "下移&X"
  void selectAll();        // "全选&B"
  void invertSelection();  // "反选&F"
  void confirm();          // "确定&Y"

  // The width an edit may store; a refused one is named by the returned
  // message (empty when the width is good).
  static QString widthRefusal(const QString& typed);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void updateMoveButtons();
  void commitEdit();

  db::Connection conn_;
  QPointer<DataGrid> target_;
  QString layoutKey_;
  QString layoutTitle_;
  data::RecordSet list_;
  DataGrid* grid_;
  QPushButton* upButton_;
  QPushButton* downButton_;
};

}  // namespace sd::grid
