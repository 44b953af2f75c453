/*
 * Builds one text box per entry of companyColumns() and turns the typed texts into a statement
 * that the list window runs. Since boxes_ follows the column order, texts() can go straight to
 * company_store::filterSql, which pairs text and column by index.
 */
#include "admin/CompanyInfoFilterDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/CompanyInfoStore.h"
#include "admin/CompanyInfoWindow.h"

namespace sd::admin {

CompanyInfoFilterDialog::CompanyInfoFilterDialog(CompanyInfoWindow* target, QWidget* parent)
    : QDialog(parent), target_(target) {
  setObjectName(QStringLiteral("Tsp_gsxxfind_frm"));
  setWindowTitle(QStringLiteral("查询公司信息"));
  auto* form = new QFormLayout;
  for (const CompanyColumn& c : companyColumns()) {
    auto* box = new QLineEdit;
    box->setObjectName(c.title + QLatin1Char('%'));
    connect(box, &QLineEdit::returnPressed, this, &CompanyInfoFilterDialog::confirm);
    form->addRow(c.title + QLatin1Char('%'), box);
    boxes_ << box;
  }
  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  // Enter in a box already runs confirm(); an auto-default button would react to the same key.
  ok->setAutoDefault(false);
  quit->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &CompanyInfoFilterDialog::confirm);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

QStringList CompanyInfoFilterDialog::texts() const {
  QStringList list;
  for (const QLineEdit* box : boxes_) list << box->text();
  return list;
}

// A list shorter than the boxes empties the rest.
void CompanyInfoFilterDialog::setTexts(const QStringList& texts) {
  for (qsizetype i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(texts.value(i));
}

// The texts are bound as parameters, not placed in the statement. With all boxes empty there is no
// condition and all companies are listed. The result of showQuery() can be ignored because it
// shows its own message.
void CompanyInfoFilterDialog::confirm() {
  db::Params params;
  const QString sql = company_store::filterSql(texts(), params);
  target_->showQuery(sql, params);
}

}  // namespace sd::admin
