#pragma once

#include <QDialog>

#include <optional>

#include "core/data/RecordSet.h"
#include "core/platform/EngineService.h"

class QLabel;
class QPlainTextEdit;

namespace sd::grid {
class DataGrid;
}

namespace sd::server {

struct InstanceRow;

// "检测已安装的数据库实例与端口号" (Tsp_sqlserver_frm): the database instances of
// this computer that answer, with their ports, releases and editions, found
// while the dialog is made (scanInstances). Titles sort; the first column's
// footer counts the rows. Why an instance did not start is noted in its row
// in Chinese; the starting program's own words are shown below the list.
// When this computer's engine was installed for the office, a line below
// the list says how it runs: as a service that starts with the computer
// (and whether it runs now), or only when this tool starts it.
class InstanceListDialog : public QDialog {
  Q_OBJECT
 public:
  explicit InstanceListDialog(QWidget* parent = nullptr);
  // With the rows given (tests); with `services`, the office engine's line
  // as that service manager tells it.
  InstanceListDialog(const QList<InstanceRow>& rows, QWidget* parent,
                     const std::optional<platform::ServiceManager>& services = std::nullopt);

  grid::DataGrid* grid() const { return grid_; }
  // Below the list: what the programs that were to start instances printed,
  // each under its instance's name; hidden when they all started.
  QPlainTextEdit* toolText() const { return toolText_; }
  // How the office's engine runs; hidden when there is none.
  QLabel* serviceText() const { return serviceText_; }
  data::RecordSet* rows() { return &rows_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build(const QList<InstanceRow>& rows, const std::optional<platform::ServiceManager>& services);
  // The engine's text takes the room the other columns leave.
  void fitEngineColumn();

  data::RecordSet rows_;
  grid::DataGrid* grid_ = nullptr;
  QPlainTextEdit* toolText_ = nullptr;
  QLabel* serviceText_ = nullptr;
};

}  // namespace sd::server
