#include <QPushButton>

#include "core/db/Connections.h"
#include "core/dictionary/ShownGridSource.h"
#include "core/grid/DataGrid.h"
#include "core/grid/ExportHook.h"
#include "core/grid/GridColumnsDialog.h"
#include "tests/dictionary/dictionary_fixture.h"

namespace sd::dictionary::test {
namespace {

class GridExportHookTest : public DictionaryTest {
 protected:
  void TearDown() override {
    grid::exportHook() = {};
    DictionaryTest::TearDown();
  }
};

// The client connects the grid dialogs' "导出&C" to the export at start-up,
// so the button is live in the product, not only where a test sets a hook.
TEST_F(GridExportHookTest, TheColumnsDialogCanExportOnceTheClientIsSetUp) {
  DictionaryBrowser& list = openList(basic::paymentMethods()).browser();
  const auto exportButton = [&] {
    grid::GridColumnsDialog dialog(db::accountSetConnection(), &list.grid(), QStringLiteral("sp_zffs_frm"),
                                   QStringLiteral("支付方式"));
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
      if (b->text() == QStringLiteral("导出&C")) return b->isEnabled();
    }
    ADD_FAILURE() << "no export button";
    return false;
  };
  grid::exportHook() = {};
  EXPECT_FALSE(exportButton());
  connectGridExport();
  EXPECT_TRUE(bool(grid::exportHook()));
  EXPECT_TRUE(exportButton());
}

}  // namespace
}  // namespace sd::dictionary::test
