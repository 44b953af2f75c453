#include "core/ui/FileDialogTexts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QStyle>
#include <QTreeView>

namespace sd::ui {
namespace {

constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// The dialog's entries as they are, with the type and date columns written
// by the program.
class ChineseEntryTexts final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
    const QModelIndex entry = mapToSource(index);
    if (index.column() == kTypeColumn) {
      if (files->isDir(entry)) return QStringLiteral("文件夹");
      const QString suffix = files->fileInfo(entry).suffix();
      return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
    }
    if (index.column() == kDateColumn) return files->lastModified(entry).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return QIdentityProxyModel::data(index, role);
  }
};

// The detail list's date column as wide as a date with its time.
void showWholeDates(QFileDialog& dialog) {
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list) return;
  const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list) + 1);
  const int date = list->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + margins;
  list->header()->resizeSection(kDateColumn, std::max(list->header()->sectionSize(kDateColumn), date));
}

class FileDialogFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // A dialog of the desktop's own has no list of ours to change.
      if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->proxyModel()) {
        dialog->setProxyModel(new ChineseEntryTexts(dialog));
        showWholeDates(*dialog);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void installFileDialogTexts(QCoreApplication& app) { app.installEventFilter(new FileDialogFilter(&app)); }

}  // namespace sd::ui
