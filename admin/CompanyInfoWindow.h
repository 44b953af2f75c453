#pragma once

#include <QHash>

#include "core/data/RecordSet.h"
#include "core/ui/MdiChild.h"

class QToolButton;

namespace sd::grid {
class DataGrid;
}

namespace sd::admin {

class CompanyInfoFilterDialog;

// Tsp_gsxx_frm "公司信息设置": the companies whose letterhead the documents
// and reports print, with their entry form and filter dialog.
class CompanyInfoWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  static inline const QString kClassName = QStringLiteral("Tsp_gsxx_frm");
  static inline const QString kFormName = QStringLiteral("sp_gsxx_frm");
  static inline const QString kCaption = QStringLiteral("公司信息设置");

  // The window with the first companies, or nullptr after its message when
  // the layout or the rows cannot be read.
  static CompanyInfoWindow* create(QWidget* parent = nullptr);

  QToolButton* button(const QString& caption) const { return buttons_.value(caption); }
  grid::DataGrid* grid() const { return grid_; }
  data::RecordSet& rows() { return rows_; }

  // Reopens the list with a statement on sp_gsxxb; false after its message.
  bool showQuery(const QString& sql, const db::Params& params = {});

  void showAll();
  void add();
  void edit();
  void view();
  void remove();
  void find();
  void editColumns();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit CompanyInfoWindow(QWidget* parent);
  bool setUp();
  void openEntryForm(int mode);

  data::RecordSet rows_;
  grid::DataGrid* grid_;
  QHash<QString, QToolButton*> buttons_;
  CompanyInfoFilterDialog* filter_ = nullptr;
};

}  // namespace sd::admin
