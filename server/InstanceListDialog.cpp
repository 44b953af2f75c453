#include "server/InstanceListDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/startup/LocalInstances.h"
#include "core/ui/ButtonRow.h"
#include "server/InstanceScan.h"

namespace sd::server {

InstanceListDialog::InstanceListDialog(QWidget* parent) : QDialog(parent) {
  build(scanInstances(startup::localInstances()));
}

InstanceListDialog::InstanceListDialog(const QList<InstanceRow>& rows, QWidget* parent) : QDialog(parent) {
  build(rows);
}

void InstanceListDialog::build(const QList<InstanceRow>& rows) {
  setObjectName(QStringLiteral("sp_sqlserver_frm"));
  setWindowTitle(QStringLiteral("检测已安装的数据库实例与端口号"));

  grid_ = new grid::DataGrid;
  const QList<grid::GridColumn> columns = {
      {QStringLiteral("fwq"), QStringLiteral("实例名"), 150},
      {QStringLiteral("dkh"), QStringLiteral("端口号"), 39},
      {QStringLiteral("bdmc"), QStringLiteral("补丁名称"), 52},
      {QStringLiteral("sjkglxt"), QStringLiteral("数据库管理系统"), 141},
      {QStringLiteral("bbmc"), QStringLiteral("版本名称"), 120},
      {QStringLiteral("bz"), QStringLiteral("备注"), 88},
  };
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
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setFooterRowCount(2);
  grid::setGridSorting(*grid_, QString(), QStringLiteral("ado"), true);
  grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), true);

  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  QHBoxLayout* buttons = ui::buttonRow({}, {quit});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  resize(860, 320);
}

}  // namespace sd::server
