#pragma once

#include <QDialog>

namespace sd::dictionary {
class NameBox;
}

namespace sd::admin {

// Tsp_jsadd_frm "添加角色": the name of a new role. "确定&Y" refuses an empty
// name and a name that exists, else stores the role without rights and
// closes accepted (name() holds it). F1 in the box lists up to five stored
// names containing its text, F2 hides them.
class RoleAddDialog : public QDialog {
  Q_OBJECT
 public:
  explicit RoleAddDialog(QWidget* parent = nullptr);

  QString name() const;
  dictionary::NameBox* nameBox() const { return box_; }
  void confirm();

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  dictionary::NameBox* box_;
};

}  // namespace sd::admin
