#pragma once

#include <QDialog>

class QLineEdit;

namespace sd::admin {

class CompanyInfoWindow;

// Tsp_gsxxfind_frm "查询公司信息": lists the companies whose columns contain
// the typed texts. It stays open after "确定&Y" and keeps its texts.
class CompanyInfoFilterDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CompanyInfoFilterDialog(CompanyInfoWindow* target, QWidget* parent = nullptr);

  QStringList texts() const;
  void setTexts(const QStringList& texts);
  void confirm();

 private:
  CompanyInfoWindow* target_;
  QList<QLineEdit*> boxes_;
};

}  // namespace sd::admin
