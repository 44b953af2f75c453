/*
 * Opens Qt's own file dialog on a temporary folder and compares the type and date columns of its
 * detail list with the expected texts. Both installers run on the application before the dialog is
 * built. The test then waits for the list to fill and looks up each entry by its name, so the sort
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>

#include "core/ui/FileDialogTexts.h"
#include "core/ui/QtTranslations.h"

namespace sd::ui {
namespace {

// The file dialogs list a folder's entries with Chinese types and whole
// dates in the program's own format, which Qt's translations leave in
// English.
TEST(FileDialogTexts, TypesAndDatesOfTheListAreChinese) {
  installQtTranslations(*QCoreApplication::instance());
  installFileDialogTexts(*QCoreApplication::instance());
  QTemporaryDir dir;
  // Together the entries give each type text once: a folder, a file with a suffix and a file
  // without one.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("备份")));
  for (const char* name : {"账套.bak", "说明"}) {
    QFile file(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QFileDialog dialog(nullptr, QStringLiteral("恢复"), dir.path());
  // A native dialog would have no tree view to find below.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.show();
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_TRUE(list);
  QElapsedTimer waited;
  waited.start();
  // Qt's file system model reads the folder in a worker thread, so events must run until all three
  // entries arrive. The limit of 30 seconds keeps a failure from hanging the run.
  while (list->model()->rowCount(list->rootIndex()) < 3 && waited.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  const QAbstractItemModel& model = *list->model();
  ASSERT_EQ(model.rowCount(list->rootIndex()), 3);
  const struct {
    const char* name;
    const char* type;
  } entries[] = {{"备份", "文件夹"}, {"账套.bak", "BAK 文件"}, {"说明", "文件"}};
  for (const auto& e : entries) {
    const QString name = QString::fromUtf8(e.name);
    QModelIndex row;
    for (int r = 0; r < model.rowCount(list->rootIndex()); ++r) {
      if (model.index(r, 0, list->rootIndex()).data().toString() == name) row = model.index(r, 0, list->rootIndex());
    }
    ASSERT_TRUE(row.isValid()) << e.name;
    EXPECT_EQ(row.siblingAtColumn(2).data().toString().toStdString(), e.type) << e.name;
    const QDateTime modified = QFileInfo(dir.filePath(name)).lastModified();
    const QString date = modified.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(row.siblingAtColumn(3).data().toString().toStdString(), date.toStdString()) << e.name;
    // The column must be wider than the bare text, as a cell also has margins.
    EXPECT_GT(list->header()->sectionSize(3), list->fontMetrics().horizontalAdvance(date)) << "the date shows whole";
  }
}

}  // namespace
}  // namespace sd::ui
