/*
 * Lays out the start page as a reminder box of fixed height above a painted backdrop that takes
 * the rest. The constructor shows the box to an administrator when reminderWanted says so. The
 * tick box writes the reminder file at each click, which counts when a page is next built; the
 * close button hides the box on this page alone and leaves the file as it is.
 */
#include "core/ui/StartPage.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/platform/SettingsStore.h"

namespace sd::ui {
namespace {

// The decorative lower part of the page.
class Backdrop : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0xe8, 0xf3, 0xec));
    g.setColorAt(1, QColor(0xc9, 0xe2, 0xd2));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x1f, 0x6f, 0x3f));
    QFont f = font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Tavrel进销存管理系统"));
  }
};

QLabel* bold(const QString& text) {
  auto* l = new QLabel(text);
  l->setStyleSheet(QStringLiteral("font-weight: bold;"));
  return l;
}

}  // namespace

QString StartPage::reminderFile() {
  return platform::SettingsStore::defaultFolder() + QStringLiteral("/tx.txt");
}

bool StartPage::reminderWanted() {
  QFile f(reminderFile());
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  // Just the first line counts, without surrounding space or regard to case: " y" asks for the
  // reminder, while "N" or an empty file does not.
  const QString first = QString::fromUtf8(f.readLine()).trimmed();
  return first.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
}

StartPage::StartPage(QAction* setupAction, bool administrator, QWidget* parent)
    : MdiChild(QStringLiteral("Tsp_zjm_frm"), QStringLiteral("sp_zjm_frm"), parent) {
  setWindowTitle(QStringLiteral("主界面"));

  reminder_ = new QGroupBox(QStringLiteral("提醒"));
  reminder_->setFixedHeight(81);
  // The widgets start without a parent; the layouts hand them to reminder_ once the rows are
  // joined to its box.
  auto* setup = new QToolButton;
  setup->setAutoRaise(true);
  setup->setStyleSheet(QStringLiteral("color: #0000ff;"));
  if (setupAction) setup->setDefaultAction(setupAction);
  alwaysShow_ = new QCheckBox(QStringLiteral("始终显示此提醒"));
  // Ticked to match the file: the reminder is shown only when that is missing or says "Y".
  alwaysShow_->setChecked(true);
  auto* hide = new QToolButton;
  hide->setAutoRaise(true);
  hide->setText(QStringLiteral("×"));
  hide->setToolTip(QStringLiteral("关闭提醒"));
  hide->setFixedSize(16, 16);

  auto* top = new QHBoxLayout;
  top->addWidget(bold(QStringLiteral("本软件自带有少量用于演示的数据,方便操作员测试、熟悉软件功能。")));
  top->addStretch();
  top->addWidget(hide);
  auto* row = new QHBoxLayout;
  row->addWidget(setup);
  row->addWidget(new QLabel(QStringLiteral("也可以通过单击菜单[系统设置]-->[系统初始设置]打开")));
  row->addStretch();
  row->addWidget(alwaysShow_);
  // Three close lines fill the group's 81 pixels.
  auto* box = new QVBoxLayout(reminder_);
  box->setContentsMargins(6, 0, 6, 2);
  box->setSpacing(0);
  box->addLayout(top);
  box->addWidget(bold(QStringLiteral("第一次使用本软件,请先点击下面的系统初始设置界面,在里面根据您的具体需求进行设置!")));
  box->addLayout(row);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(reminder_);
  layout->addWidget(new Backdrop, 1);

  reminder_->setVisible(administrator && reminderWanted());

  // clicked comes from the operator alone, so the setChecked above or one made by the program
  // writes no file.
  connect(alwaysShow_, &QCheckBox::clicked, this, [](bool on) {
    QFile f(reminderFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      f.write(on ? "Y\n" : "N\n");
    }
  });
  connect(hide, &QToolButton::clicked, reminder_, &QWidget::hide);
}

}  // namespace sd::ui
