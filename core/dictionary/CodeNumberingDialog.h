#pragma once

#include <QDialog>

#include "core/db/Connection.h"
#include "core/dictionary/CodeNumbering.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sd::dictionary {

// "设置" (Tsp_rysz_frm and its siblings): the member's check box, "编号前缀"
// and "编号流水号位数" (shown only while the box is ticked), "确定&Y" and
// "退出&Q". Enter in the check box or a box saves; Escape closes. It can
// also serve as a page of another dialog (closesAfterSave false).
class CodeNumberingDialog : public QDialog {
  Q_OBJECT
 public:
  CodeNumberingDialog(CodeMember member, db::Connection conn, QWidget* parent = nullptr);

  // Reads the stored state into the boxes; false (after "出现错误,可能是数据库
  // 连接中断引起的!") when that failed, and the dialog is not to be shown.
  bool load();
  // "确定&Y": checks, saves, says "数据保存成功!" and closes (a page stays); a refusal puts
  // the focus into its box, a failed save says "保存数据时出现错误!" and the
  // dialog stays open.
  void save();

  CodeNumberingState state() const;

  // A dialog placed as a page of a larger settings dialog stays open after a
  // save; its "退出&Q" and Escape still reject it (the host closes with it).
  bool closesAfterSave = true;

  QCheckBox* autoBox() const { return auto_; }
  QLineEdit* prefixBox() const { return prefix_; }
  QLineEdit* widthBox() const { return width_; }

 private:
  void showBoxes(bool shown);

  const CodeNumberingMember& m_;
  db::Connection conn_;
  QCheckBox* auto_;
  QLabel* prefixLabel_;
  QLineEdit* prefix_;
  QLabel* widthLabel_;
  QLineEdit* width_;
  QPushButton* ok_;
};

}  // namespace sd::dictionary
