/*
 * Lets the user edit one dictionary's numbering in a check box and two text boxes, on top of
 * readCodeNumbering, validateCodeNumbering and saveCodeNumbering. load() has to fill the boxes
 * before the dialog is shown; state() turns them back into a CodeNumberingState, which save()
 * checks and stores. The check box's toggled signal shows or hides the text boxes with their
 * labels.
 */
#include "core/dictionary/CodeNumberingDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {

CodeNumberingDialog::CodeNumberingDialog(CodeMember member, db::Connection conn, QWidget* parent)
    : QDialog(parent), m_(codeNumberingMember(member)), conn_(std::move(conn)) {
  // Drops the leading T: Tsp_rysz_frm gives the object name sp_rysz_frm.
  setObjectName(m_.className.mid(1));
  setWindowTitle(QStringLiteral("设置"));

  auto_ = new QCheckBox(m_.checkCaption);
  auto_->setObjectName(QStringLiteral("CheckBox1"));
  prefixLabel_ = new QLabel(QStringLiteral("编号前缀"));
  prefix_ = new QLineEdit;
  prefix_->setObjectName(QStringLiteral("Edit1"));
  widthLabel_ = new QLabel(QStringLiteral("编号流水号位数"));
  width_ = new QLineEdit;
  width_->setObjectName(QStringLiteral("Edit2"));
  connect(auto_, &QCheckBox::toggled, this, &CodeNumberingDialog::showBoxes);

  ok_ = new QPushButton(QStringLiteral("确定&Y"));
  ok_->setDefault(true);  // Enter in the check box or a box
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  // Push buttons in a QDialog are auto-default and take Enter while they have the focus; with this
  // off, Enter stays with ok_.
  quit->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, &CodeNumberingDialog::save);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);

  auto* boxes = new QGridLayout;
  boxes->addWidget(prefixLabel_, 0, 0);
  boxes->addWidget(prefix_, 0, 1);
  boxes->addWidget(widthLabel_, 1, 0);
  boxes->addWidget(width_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(auto_);
  layout->addLayout(boxes);
  layout->addStretch();
  layout->addLayout(buttons);
}

void CodeNumberingDialog::showBoxes(bool shown) {
  for (QWidget* w : {static_cast<QWidget*>(prefixLabel_), static_cast<QWidget*>(prefix_),
                     static_cast<QWidget*>(widthLabel_), static_cast<QWidget*>(width_)}) {
    w->setVisible(shown);
  }
}

bool CodeNumberingDialog::load() {
  CodeNumberingState state;
  try {
    state = readCodeNumbering(conn_, m_.member);
  } catch (const std::exception& e) {
    ui::databaseFailure(ui::kConnectionLost, e);
    return false;
  }
  auto_->setChecked(state.automatic);
  // toggled fires only on a change. A new check box starts unticked, so loading an unticked state
  // emits nothing, and without this call the text boxes would stay visible.
  showBoxes(state.automatic);
  prefix_->setText(state.prefix);
  width_->setText(state.width);
  return true;
}

CodeNumberingState CodeNumberingDialog::state() const {
  return {auto_->isChecked(), prefix_->text(), width_->text()};
}

void CodeNumberingDialog::save() {
  // Brings the hidden boxes in step with what saveCodeNumbering stores for an unticked state. On a
  // page that stays open, ticking again then starts from no prefix and width 5, not from abandoned
  // text.
  if (!auto_->isChecked()) {
    prefix_->clear();
    width_->setText(QStringLiteral("5"));
  }
  const CodeNumberingProblem problem = validateCodeNumbering(state());
  if (!problem.message.isEmpty()) {
    ui::information(problem.message);
    (problem.box == CodeNumberingProblem::Box::Prefix ? prefix_ : width_)->setFocus();
    return;
  }
  try {
    saveCodeNumbering(conn_, m_.member, state());
  } catch (const std::exception& e) {
    ui::failure(QStringLiteral("保存数据时出现错误!"), e);
    return;
  }
  ui::information(QStringLiteral("数据保存成功!"));
  if (closesAfterSave) accept();
}

void runCodeNumberingDialog(CodeMember member, QWidget* parent) {
  CodeNumberingDialog dialog(member, db::accountSetConnection(), parent);
  // A failed load() has already told the user, so the dialog is dropped without being shown.
  if (dialog.load()) dialog.exec();
}

}  // namespace sd::dictionary
