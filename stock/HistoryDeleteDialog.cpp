/*
 * Lets the user choose a last day, shows how many history rows exist, and passes the day to
 * deleteHistoryThrough once the question is answered yes. Each showing proposes a fresh date and
 * counts again. After a deletion the count comes from the result that call returned, not from a
 * second query. Counting and deleting both run directly in the slot or event handler, so the
 * window does not respond until they finish.
 */
#include "stock/HistoryDeleteDialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/ui/DateBox.h"
#include "core/ui/Messages.h"
#include "stock/HistoryCleanup.h"

namespace sd::stock {

using namespace Qt::StringLiterals;

HistoryDeleteDialog::HistoryDeleteDialog(QWidget* parent)
    : QDialog(parent),
      date_(new ui::DateBox(this)),
      count_(new QLineEdit(this)),
      ok_(new QPushButton(u"确定&Y"_s, this)) {
  setObjectName(u"sp_spkclslsdel_frm"_s);
  setWindowTitle(u"批量删除"_s);
  date_->setObjectName(u"DateTimePicker1"_s);
  date_->setCalendarPopup(true);
  date_->setDisplayFormat(u"yyyy-MM-dd"_s);
  count_->setObjectName(u"Edit1"_s);
  count_->setReadOnly(true);

  auto* lines = new QGridLayout;
  lines->addWidget(new QLabel(u"删除操作日期在"_s, this), 0, 0);
  lines->addWidget(date_, 0, 1);
  lines->addWidget(new QLabel(u"之前(含这天)的历史流水数据"_s, this), 0, 2);
  lines->addWidget(new QLabel(u"目前合计总共有"_s, this), 1, 0);
  lines->addWidget(count_, 1, 1);
  lines->addWidget(new QLabel(u"笔历史流水数据"_s, this), 1, 2);

  auto* quit = new QPushButton(u"退出&Q"_s, this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {ok_, quit}) {
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off, pressing
    // Enter in the date box cannot start a deletion.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(ok_, &QPushButton::clicked, this, &HistoryDeleteDialog::deleteRows);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lines);
  layout->addLayout(buttons);
}

void HistoryDeleteDialog::showEvent(QShowEvent* e) {
  // Shown on 31 March of a leap year, the box proposes 1 January. A day chosen at an earlier
  // showing is replaced.
  date_->setDate(QDate::currentDate().addDays(-90));
  date_->setFocus();
  showCount();
  QDialog::showEvent(e);
}

void HistoryDeleteDialog::showCount() {
  try {
    count_->setText(QString::number(historyRowCount(db::accountSetConnection())));
  } catch (const std::exception&) {
    // An empty box means the count is unknown, which keeps it apart from a real 0. The dialog
    // still opens.
    count_->clear();
  }
}

void HistoryDeleteDialog::deleteRows() {
  // While the box has focus, its typed text may not be a date value yet; without this step the
  // previous date would be used for the deletion.
  if (date_->hasFocus()) date_->interpretText();
  const QDate lastDay = date_->date();
  // Asked before anything is locked.
  if (!ui::confirm(u"批量删除可能要花费较长时间,请耐心等待,真的要批量删除数据吗?"_s, ui::Answer::No)) return;
  HistoryCleanup done;
  // Override cursors stack and cover the whole application, so this one is taken off exactly once
  // on either path, before the message box appears.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    done = deleteHistoryThrough(db::accountSetConnection(), lastDay);
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    ui::failure(u"删除数据时出现错误!"_s, e);
    return;
  }
  QApplication::restoreOverrideCursor();
  count_->setText(QString::number(done.remaining));
  ui::information(u"数据删除成功,目前剩下"_s + QString::number(done.remaining) + u"笔数据!"_s);
}

}  // namespace sd::stock
