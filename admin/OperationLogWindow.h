#pragma once

#include <QHash>

#include "admin/OperationLogQuery.h"
#include "core/data/RecordSet.h"
#include "core/ui/MdiChild.h"

class QToolButton;

namespace sd::grid {
class DataGrid;
}

namespace sd::admin {

class OperationLogFilterDialog;

// Tsp_czrz_frm "操作日志": the read-only list of logins and exits, newest
// first, with its filter dialog, export and grid columns.
class OperationLogWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  static inline const QString kClassName = QStringLiteral("Tsp_czrz_frm");
  static inline const QString kFormName = QStringLiteral("sp_czrz_frm");
  static inline const QString kCaption = QStringLiteral("操作日志");

  // The window with the newest entries, or nullptr after its message when
  // the layout or the rows cannot be read.
  static OperationLogWindow* create(QWidget* parent = nullptr);

  QToolButton* button(const QString& caption) const { return buttons_.value(caption); }
  grid::DataGrid* grid() const { return grid_; }
  data::RecordSet& rows() { return rows_; }

  // Reopens the list with a statement of the log; false after "查询过程中出现错误!".
  bool showQuery(const LogQuery& query);

  void showAll();
  void find();
  void exportRows();
  void editColumns();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit OperationLogWindow(QWidget* parent);
  bool setUp();
  void addButton(const QString& caption, void (OperationLogWindow::*slot)());

  data::RecordSet rows_;
  grid::DataGrid* grid_;
  QHash<QString, QToolButton*> buttons_;
  OperationLogFilterDialog* filter_ = nullptr;
};

}  // namespace sd::admin
