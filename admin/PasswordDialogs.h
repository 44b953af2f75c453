#pragma once

#include <QDialog>

class QLineEdit;

namespace sd::admin {

// The common frame of the password dialogs: read-only "操作员编号" and
// "操作员姓名", the password boxes (echo "*"), "确定&Y" and "退出&Q". Enter in
// any box runs "确定&Y"; Escape closes.
class PasswordDialogBase : public QDialog {
  Q_OBJECT
 public:
  void setOperator(const QString& code, const QString& name);
  QString operatorCode() const;

  // "确定&Y".
  virtual void confirm() = 0;

 protected:
  PasswordDialogBase(const QString& objectName, const QString& caption, const QStringList& boxLabels,
                     QWidget* parent);
  // The password boxes in the order of their labels.
  QLineEdit* box(int index) const { return boxes_.at(index); }

  void showEvent(QShowEvent* e) override;

 private:
  QLineEdit* code_;
  QLineEdit* name_;
  QList<QLineEdit*> boxes_;
};

// Tsp_mmsrjm_frm: the password of a new operator. Showing sets the status
// to 0; a confirmation puts the stored form into `storedForm` and raises the
// status; every close raises it once more, so 2 after the dialog means
// confirmed.
class NewOperatorPasswordDialog : public PasswordDialogBase {
  Q_OBJECT
 public:
  NewOperatorPasswordDialog(int& status, QString& storedForm, QWidget* parent = nullptr);
  void confirm() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  int& status_;
  QString& storedForm_;
};

// Tsp_mmxg_frm: the logged-in operator changes the own password.
class OwnPasswordDialog : public PasswordDialogBase {
  Q_OBJECT
 public:
  explicit OwnPasswordDialog(QWidget* parent = nullptr);
  void confirm() override;
};

// Tsp_mmxg03_frm: the administrator sets another operator's password.
class OperatorPasswordDialog : public PasswordDialogBase {
  Q_OBJECT
 public:
  explicit OperatorPasswordDialog(QWidget* parent = nullptr);
  void confirm() override;
};

}  // namespace sd::admin
