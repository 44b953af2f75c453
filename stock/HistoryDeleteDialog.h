#pragma once

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace sd::stock {

// The batch delete of the stock history, Tsp_spkclslsdel_frm "批量删除": the
// date line "删除操作日期在" [date] "之前(含这天)的历史流水数据" (90 days
// before today at each showing) and the count line "目前合计总共有" [count]
// "笔历史流水数据". "确定&Y" asks, then deletes through deleteHistoryThrough
// and reports "数据删除成功,目前剩下" + count + "笔数据!"; the dialog stays
// open. A failure says "删除数据时出现错误!" and deletes nothing.
class HistoryDeleteDialog : public QDialog {
  Q_OBJECT
 public:
  explicit HistoryDeleteDialog(QWidget* parent = nullptr);

  QDateEdit* dateBox() const { return date_; }
  QLineEdit* countBox() const { return count_; }
  QPushButton* okButton() const { return ok_; }

  void deleteRows();  // "确定&Y"

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void showCount();

  QDateEdit* date_;
  QLineEdit* count_;
  QPushButton* ok_;
};

}  // namespace sd::stock
