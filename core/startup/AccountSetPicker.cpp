/*
 * Lists the account sets in a grid and turns the chosen row into the open AccountSet connection.
 * Showing the window calls reload(), which notes in listOpen_ whether the list could be read;
 * accept() needs that flag to tell a failed read from an empty list. Once connected, accept()
 * saves the choice, sets done_, emits chosen() and closes. closeEvent() emits abandoned() unless
 * done_ is set.
 */
#include "core/startup/AccountSetPicker.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/platform/SettingsStore.h"
#include "core/startup/AccountSets.h"
#include "core/startup/ServerSettings.h"
#include "core/ui/Messages.h"
#include "core/ui/WindowManagerHints.h"

namespace sd::startup {

// CustomizeWindowHint drops the default title-bar buttons, leaving the title and the close box
// asked for here. The settings are held by reference and must outlive the window.
AccountSetPicker::AccountSetPicker(platform::SettingsStore& settings, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      settings_(settings) {
  setObjectName(QStringLiteral("sp_zt_select_frm"));
  setWindowTitle(QStringLiteral("数据库信息"));
  // Closing deletes the window, so whoever keeps a pointer to it needs one that notices this.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(449, 230);
  // Only the close box: said to the window manager as well.
  ui::tellWindowManagerTitleBar(this);

  grid_ = new QTableWidget(0, 3);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setHorizontalHeaderLabels(
      {QStringLiteral("数据库中文名"), QStringLiteral("数据库英文名"), QStringLiteral("备注")});
  grid_->setColumnWidth(0, 100);
  grid_->setColumnWidth(1, 100);
  grid_->setColumnWidth(2, 200);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();

  dontShow_ = new QCheckBox(QStringLiteral("下次启动不显示"));
  dontShow_->setObjectName(QStringLiteral("CheckBox1"));
  dontShow_->setChecked(settings_.contains(QStringLiteral("Showing")) &&
                        settings_.value(QStringLiteral("Showing")) == QStringLiteral("N"));

  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  auto* other = new QPushButton(QStringLiteral("连接其它服务器&F"));
  for (QPushButton* b : {ok, quit, other}) b->setFlat(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(dontShow_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(quit);
  buttons->addWidget(other);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);

  // The row and column of the signal are dropped; accept() reads the current row, which the double
  // click has set.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &AccountSetPicker::accept);
  connect(ok, &QPushButton::clicked, this, &AccountSetPicker::accept);
  connect(quit, &QPushButton::clicked, this, &QWidget::close);
  connect(other, &QPushButton::clicked, this, [this] {
    // Hidden, not closed: closing would delete the window and emit abandoned().
    hide();
    Q_EMIT otherServer();
  });
}

// Reading on show means that a hidden picker shown again after a change of server lists the new
// server's sets.
void AccountSetPicker::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  reload();
}

void AccountSetPicker::reload() {
  // Emptied first, so that a failed read leaves no old rows to choose from.
  grid_->setRowCount(0);
  listOpen_ = false;
  QList<AccountSet> sets;
  try {
    sets = listAccountSets(db::masterConnection());
    listOpen_ = true;
  } catch (const std::exception&) {
    return;  // the grid stays empty
  }
  grid_->setRowCount(static_cast<int>(sets.size()));
  for (int r = 0; r < sets.size(); ++r) {
    grid_->setItem(r, 0, new QTableWidgetItem(sets[r].ztmc));
    grid_->setItem(r, 1, new QTableWidgetItem(sets[r].sjkmc));
    grid_->setItem(r, 2, new QTableWidgetItem(sets[r].bz));
  }
  // Names and database names are shown whole: a column only grows past its
  // designed width when a listed value needs it.
  for (const int column : {0, 1}) {
    // Fitting to the contents can also shrink the column, and the maximum undoes that: a fitted
    // width of 60 becomes 100, one of 160 stays.
    grid_->resizeColumnToContents(column);
    grid_->setColumnWidth(column, std::max(100, grid_->columnWidth(column)));
  }
  if (sets.isEmpty()) return;
  // The last row is the fallback when no name was saved or the saved one is no longer listed.
  int row = static_cast<int>(sets.size()) - 1;
  if (settings_.contains(QStringLiteral("Initial Catalog"))) {
    const QString last = settings_.value(QStringLiteral("Initial Catalog"));
    for (int r = 0; r < sets.size(); ++r) {
      // The comparison uses the shown name, not the database name, because accept() saves column 0
      // under this key.
      if (sets[r].ztmc == last) {
        row = r;
        break;
      }
    }
  }
  grid_->selectRow(row);
}

void AccountSetPicker::accept() {
  // Tested before the row count, since a failed read leaves the grid empty too and would get the
  // wrong message.
  if (!listOpen_) {
    ui::information(QStringLiteral("没有要选择的数据库,可能数据库连接中断引起的!"));
    return;
  }
  const int row = grid_->currentRow();
  if (grid_->rowCount() == 0 || row < 0) {
    ui::information(QStringLiteral("您还没有创建数据库,请先使用数据库管理工具创建数据库!"));
    return;
  }
  try {
    // Opened before anything is saved, so a failure leaves the settings untouched and the window
    // open for another choice. Column 1 holds the database name.
    db::openConnection(db::ConnectionRole::AccountSet,
                       connectionParams(serverConn(), grid_->item(row, 1)->text()));
  } catch (const std::exception&) {
    ui::information(QStringLiteral("数据库连接失败!"));
    return;
  }
  settings_.setValue(QStringLiteral("Initial Catalog"), grid_->item(row, 0)->text());
  settings_.setValue(QStringLiteral("Showing"),
                     dontShow_->isChecked() ? QStringLiteral("N") : QStringLiteral("Y"));
  // Must be set before close(), or closeEvent() would emit abandoned() after chosen().
  done_ = true;
  Q_EMIT chosen();
  close();
}

// A plain QWidget lacks the Escape and Return handling of a QDialog, so both keys are dealt with
// here.
void AccountSetPicker::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
  } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    accept();
  } else {
    QWidget::keyPressEvent(e);
  }
}

void AccountSetPicker::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  // Covers the quit button, the close box and Escape alike, as they all end in a close without a
  // choice.
  if (!done_) Q_EMIT abandoned();
}

}  // namespace sd::startup
