/*
 * Lets the user choose the costing method and, for methods that use it, tick the document kinds in
 * a checklist. The constructor builds the widgets, then loads method and kinds from the database;
 * a change of the method text shows or hides the list and resizes the dialog. save() checks the
 * text, collects the ticks, writes both through saveCostingMethod and finally updates the
 * session's copy of the setting.
 */
#include "admin/CostingMethodDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/HelpTopic.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::admin {
namespace {

using namespace Qt::StringLiterals;

constexpr int kNameColumn = 0;
constexpr int kFlagColumn = 1;
constexpr int kCodeRole = Qt::UserRole;
constexpr int kWidth = 360;
constexpr int kHeightWithChecklist = 420;

}  // namespace

CostingMethodDialog::CostingMethodDialog(QWidget* parent)
    : QDialog(parent), method_(new QComboBox(this)), list_(new QTableWidget(0, 2, this)) {
  setObjectName(u"sp_spcbjsfs_frm"_s);
  setWindowTitle(u"商品成本计算方式"_s);
  // An editable box can show a stored text that is not in the list, but it also accepts free
  // typing, so save() has to check the text. NoInsert keeps typed texts from becoming entries.
  method_->setEditable(true);
  method_->setInsertPolicy(QComboBox::NoInsert);
  method_->addItems(costingMethods());
  list_->setHorizontalHeaderLabels({u"单据"_s, u"计算商品成本"_s});
  list_->verticalHeader()->hide();
  list_->setColumnWidth(kNameColumn, 160);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->installEventFilter(this);
  // The drop-down takes the keys itself and hands them to its edit box past
  // the filters, so both are watched.
  method_->installEventFilter(this);
  method_->lineEdit()->installEventFilter(this);
  // Each click on the name header reverses the order the indicator shows; clicks on the flag
  // column do nothing. Sorting moves whole rows, so a tick stays with its document.
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section != kNameColumn) return;
    const Qt::SortOrder order = list_->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    list_->sortItems(kNameColumn, order);
    list_->horizontalHeader()->setSortIndicatorShown(true);
    list_->horizontalHeader()->setSortIndicator(kNameColumn, order);
  });
  connect(method_, &QComboBox::currentTextChanged, this, &CostingMethodDialog::showChecklistForMethod);

  auto* buttons = new QHBoxLayout;
  auto* help = new QPushButton(u"帮助&K"_s, this);
  auto* ok = new QPushButton(u"确定&Y"_s, this);
  auto* quit = new QPushButton(u"退出&Q"_s, this);
  // Keeps Enter from pressing a button on its own, since the event filter already saves on Enter
  // in the method box.
  for (QPushButton* b : {help, ok, quit}) b->setAutoDefault(false);
  buttons->addWidget(help);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(quit);
  connect(help, &QPushButton::clicked, this,
          [this] { dictionary::openHelpTopic(u"系统设置\\"_s + windowTitle() + u".htm"_s); });
  connect(ok, &QPushButton::clicked, this, &CostingMethodDialog::save);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(u"商品成本计算方式"_s, this));
  layout->addWidget(method_);
  layout->addWidget(list_, 1);
  // Without the checklist the method stays under its caption.
  layout->addStretch(0);
  layout->addLayout(buttons);
  resize(kWidth, kHeightWithChecklist);

  // A failed read leaves ready_ unset by this block and closes the dialog. The reject is queued
  // with a zero timer because the constructor runs before the dialog is shown; rejecting at once
  // would not stop a later exec().
  try {
    const db::Connection conn = db::accountSetConnection();
    method_->setEditText(readCostingMethod(conn));
    for (const CostingKind& k : readCostingChecklist(conn)) {
      const int r = list_->rowCount();
      list_->insertRow(r);
      auto* name = new QTableWidgetItem(k.djmc);
      name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      // The code travels hidden with the name item, so save() can identify the kind whatever row
      // it has been sorted to.
      name->setData(kCodeRole, k.djh);
      auto* flag = new QTableWidgetItem;
      flag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      flag->setCheckState(k.recomputes ? Qt::Checked : Qt::Unchecked);
      list_->setItem(r, kNameColumn, name);
      list_->setItem(r, kFlagColumn, flag);
    }
    ready_ = true;
  } catch (const std::exception&) {
    ui::information(u"查询时出现错误,可能是数据库连接中断引起的!"_s);
    QTimer::singleShot(0, this, &QDialog::reject);
  }
  // Needed besides the signal: the box already shows the first method after addItems(), so loading
  // that same text changes nothing and no signal fires.
  showChecklistForMethod();
}

// Activating the layout makes sizeHint() take the new visibility into account. With the checklist
// the height is at least 420, so a dialog at 150 grows to 420 and one enlarged to 600 stays;
// without it the dialog shrinks to its hint.
void CostingMethodDialog::showChecklistForMethod() {
  const bool shown = methodUsesChecklist(method_->currentText());
  list_->setVisible(shown);
  // The dialog shrinks to the method alone and grows again for the checklist.
  layout()->activate();
  resize(width(), shown ? std::max(height(), kHeightWithChecklist) : sizeHint().height());
}

void CostingMethodDialog::save() {
  const QString method = method_->currentText();
  // An empty text passes this check and is saved as it is; any other text must match a listed
  // method exactly.
  if (!method.isEmpty() && !costingMethods().contains(method)) {
    ui::information(u"没有这个商品成本计算方式,请从下拉框中选择!"_s);
    method_->setFocus();
    return;
  }
  QList<CostingKind> kinds;
  for (int r = 0; r < list_->rowCount(); ++r) {
    kinds.append({list_->item(r, kNameColumn)->data(kCodeRole).toString(), list_->item(r, kNameColumn)->text(),
                  list_->item(r, kFlagColumn)->checkState() == Qt::Checked});
  }
  try {
    // For a method without a checklist the null pointer keeps the stored flags, so they are back
    // when a checklist method is chosen again.
    saveCostingMethod(db::accountSetConnection(), method, methodUsesChecklist(method) ? &kinds : nullptr);
  } catch (const std::exception& e) {
    ui::failure(u"保存数据时出现错误!"_s, e);
    return;
  }
  // Updated only after the database write succeeded, so a failed save leaves the running program
  // on the method it had.
  session::sysSettings().costingMethod = method;
  ui::information(u"数据保存成功!"_s);
  accept();
}

// Enter saves from the method box or its edit line, while in the checklist it passes on to the
// default handling. Escape closes the dialog from any watched widget. Returning true stops the key
// from being handled again.
bool CostingMethodDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((watched == method_ || watched == method_->lineEdit()) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      save();
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace sd::admin
