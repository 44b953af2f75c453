/*
 * Lists database instances in a read-only grid, with the start programs' output and the office
 * engine's service line beneath. Both constructors end in build, which copies the rows into the
 * record set behind the grid, adds the lower widgets and chooses the first window size. From then
 * on fitEngineColumn, called on show and on resize, gives the "sjkglxt" column the width the other
 * columns leave. Only the constructor without rows looks at the computer itself, and it does so
 * before the window can appear.
 */
#include "server/InstanceListDialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/platform/LocalEngine.h"
#include "core/startup/LocalInstances.h"
#include "core/ui/ButtonRow.h"
#include "server/InstanceScan.h"

namespace sd::server {
namespace {

// The engine's text at the least.
constexpr int kEngineWidth = 141;

}  // namespace

// The scan starts instances that are down and waits for each program it runs, so making this
// dialog can block for a long time. The engine is asked about other computers after the scan;
// unless it accepts them, `services` stays empty and build hides the service line.
InstanceListDialog::InstanceListDialog(QWidget* parent) : QDialog(parent) {
  const QList<InstanceRow> rows = scanInstances(startup::localInstances());
  std::optional<platform::ServiceManager> services;
  if (platform::LocalEngine().acceptsOtherComputers()) services = platform::ServiceManager::ofThisComputer();
  build(rows, services);
}

// Takes the rows as they are: nothing is scanned or started here.
InstanceListDialog::InstanceListDialog(const QList<InstanceRow>& rows, QWidget* parent,
                                       const std::optional<platform::ServiceManager>& services)
    : QDialog(parent) {
  build(rows, services);
}

void InstanceListDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  fitEngineColumn();
}

void InstanceListDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  fitEngineColumn();
  // Once the grid has taken its size.
  QTimer::singleShot(0, this, &InstanceListDialog::fitEngineColumn);
}

// The null check covers an event that arrives before build has made the grid. With the other
// columns at 449 and a viewport of 850 the column becomes 401 wide; with a viewport of 500 only 51
// is left, so it stays at 141 and the columns together are wider than the viewport.
void InstanceListDialog::fitEngineColumn() {
  if (!grid_) return;
  int others = 0;
  for (const QString& field : grid_->columns()) {
    if (field != QLatin1String("sjkglxt") && grid_->isColumnShown(field)) others += grid_->fieldWidth(field);
  }
  const int room = grid_->viewport()->width() - others;
  const int width = std::max(kEngineWidth, room);
  // Setting the width only when it differs makes repeated calls for an unchanged viewport do
  // nothing.
  if (grid_->fieldWidth(QStringLiteral("sjkglxt")) != width) grid_->setFieldWidth(QStringLiteral("sjkglxt"), width);
}

void InstanceListDialog::build(const QList<InstanceRow>& rows,
                               const std::optional<platform::ServiceManager>& services) {
  setObjectName(QStringLiteral("sp_sqlserver_frm"));
  setWindowTitle(QStringLiteral("检测已安装的数据库实例与端口号"));

  grid_ = new grid::DataGrid;
  // The port, the release and the edition are what an administrator reads
  // off this list: they show whole; the engine's text takes the room left.
  const QList<grid::GridColumn> columns = {
      {QStringLiteral("fwq"), QStringLiteral("实例名"), 150},
      {.field = QStringLiteral("dkh"), .title = QStringLiteral("端口号"), .width = 39, .holds = grid::Holds::Figure},
      {.field = QStringLiteral("bdmc"), .title = QStringLiteral("补丁名称"), .width = 52, .holds = grid::Holds::Figure},
      {QStringLiteral("sjkglxt"), QStringLiteral("数据库管理系统"), kEngineWidth},
      {.field = QStringLiteral("bbmc"), .title = QStringLiteral("版本名称"), .width = 120, .holds = grid::Holds::Code},
      {QStringLiteral("bz"), QStringLiteral("备注"), 88},
  };
  // The field names tie three places together: the columns above, the rows appended below and the
  // width code that singles out "sjkglxt". Rename a field in all of them.
  grid_->setModel(&rows_);
  grid::setGridColumns(rows_, *grid_, columns);
  for (const InstanceRow& r : rows) {
    rows_.appendRow({{QStringLiteral("fwq"), r.fwq},
                     {QStringLiteral("dkh"), r.dkh},
                     {QStringLiteral("bdmc"), r.bdmc},
                     {QStringLiteral("sjkglxt"), r.sjkglxt},
                     {QStringLiteral("bbmc"), r.bbmc},
                     {QStringLiteral("bz"), r.bz}});
  }
  // Why an instance did not start or answer is read whole.
  int notes = 0;
  // The scan ends each note in a space; trimming keeps that space out of the measured width.
  for (const InstanceRow& r : rows) notes = std::max(notes, grid_->fontMetrics().horizontalAdvance(r.bz.trimmed()));
  if (notes > 0) {
    // Room around the text: the style's margin plus one on both sides, and 6 more. With a margin
    // of 2 that is 2 * 3 + 6 = 12, so a note 200 wide gives a column of 212. A short note keeps
    // the 88 set above, and a very long one stops at 600.
    const int cell = 2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1) + 6;
    grid_->setFieldWidth(QStringLiteral("bz"), std::clamp(notes + cell, 88, 600));
  }
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setFooterRowCount(2);
  grid::setGridSorting(*grid_, QString(), QStringLiteral("ado"), true);
  grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), true);

  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  QHBoxLayout* buttons = ui::buttonRow({}, {quit});
  QStringList said;
  // Only instances whose start program left some output add a block here. With none, the box is
  // hidden and the window opens at the lower of its two heights.
  for (const InstanceRow& r : rows) {
    if (!r.tool.isEmpty()) said << r.fwq + QStringLiteral(" 启动时的提示:\n") + r.tool;
  }
  toolText_ = new QPlainTextEdit(said.join(QStringLiteral("\n\n")));
  toolText_->setObjectName(QStringLiteral("tool_MEMO"));
  toolText_->setReadOnly(true);
  toolText_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  toolText_->setVisible(!said.isEmpty());
  serviceText_ = new QLabel;
  serviceText_->setObjectName(QStringLiteral("service_LBL"));
  serviceText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (services) {
    bool runs = false;
    // The engine's row is found by name; if no row carries that name, it is reported as not
    // running.
    for (const InstanceRow& r : rows) {
      if (r.fwq == startup::privateEngineName()) runs = r.answered;
    }
    serviceText_->setText(startup::privateEngineName() + QStringLiteral("(办公室共用实例)的启动方式:") +
                          platform::engineServiceStatus(*services, runs));
  }
  serviceText_->setVisible(services.has_value());
  auto* layout = new QVBoxLayout(this);
  // Spare height is shared three to one between grid and text box; while the box is hidden the
  // grid gets all of it.
  layout->addWidget(grid_, 3);
  layout->addWidget(toolText_, 1);
  layout->addWidget(serviceText_);
  layout->addLayout(buttons);
  // As wide as its columns and the engine's longest text, within the screen.
  int wanted = 2 * grid_->frameWidth() + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
               layout->contentsMargins().left() + layout->contentsMargins().right();
  if (!grid_->verticalHeader()->isHidden()) wanted += grid_->verticalHeader()->sizeHint().width();
  for (const QString& field : grid_->columns()) {
    if (field != QLatin1String("sjkglxt")) wanted += grid_->fieldWidth(field);
  }
  // The engine's column is measured from its text rather than its current width, which
  // fitEngineColumn changes to suit the window.
  int engine = kEngineWidth;
  const int margin = 2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1) + 6;
  for (const InstanceRow& r : rows) engine = std::max(engine, grid_->fontMetrics().horizontalAdvance(r.sjkglxt) + margin);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the limit is the wanted width itself, so nothing is cut.
  const int room = screen ? screen->availableGeometry().width() : wanted + engine;
  // std::clamp needs its lower bound not to exceed the upper one, hence the inner max: a screen
  // 800 wide gives the range 860 to 860. On a screen 1920 wide, a wanted 1000 stays 1000.
  resize(std::clamp(wanted + engine, 860, std::max(860, room)), said.isEmpty() ? 320 : 440);
}

}  // namespace sd::server
