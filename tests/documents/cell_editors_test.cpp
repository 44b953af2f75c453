// The cell editors of an entry form's line grid, in its frozen columns and
// in the others: each is committed and closed by the view that opened it,
// and no view hears of an editor of the other one (Qt says "commitData
// called with an editor that does not belong to this view" when one does).

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "finance/VoucherDocument.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/GridGestures.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::cell_editors_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The warnings Qt logs while it lives.
class QtWarnings {
 public:
  QtWarnings() {
    all().clear();
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtWarningMsg) all() << text;
    });
  }
  ~QtWarnings() { qInstallMessageHandler(previous_); }
  QtWarnings(const QtWarnings&) = delete;
  QtWarnings& operator=(const QtWarnings&) = delete;

  static QStringList& all() {
    static QStringList warnings;
    return warnings;
  }
  // The warnings of a view told of an editor it did not open.
  static QStringList foreignEditors() { return all().filter(u"does not belong to this view"_s); }

 private:
  QtMessageHandler previous_;
};

class CellEditorsTest : public purchase::test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    for (const char* table : {"sp_xschb", "sp_skdb", "sp_skdjlb"}) conn().exec(u"delete from "_s + QLatin1String(table));
    exec(
        "insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf) "
        "values ('XC1', '2026-03-01', 'V1', 1000, 300, 'N', 'Y', 'N')");
  }

  sd::test::RowsHost host;
  sd::test::ScriptedMessagesScope messages;
};

// How the operator leaves a cell editor.
enum class Leave { Enter, Tab, Elsewhere };

TEST_F(CellEditorsTest, EachEditorIsCommittedByItsOwnView) {
  struct Edit {
    const char* field;
    const char* typed;
    Leave leave;
  };
  const struct {
    const DocumentDescriptor& kind;
    const char* firstLine;  // typed into the number box and added
    QList<Edit> edits;
    const char* field;  // where the last edit shows
    double value;
  } cases[] = {
      {purchase::purchaseReceipts(),
       "G1",
       {{"spbh", "G2", Leave::Enter},
        {"sl", "3", Leave::Enter},
        {"bz", "note", Leave::Tab},
        {"spbh", "G1", Leave::Elsewhere},
        {"sl", "4", Leave::Elsewhere}},
       "sl",
       4},
      {finance::receiptVouchers(),
       "XC1",
       {{"bckje", "100", Leave::Enter},
        {"bz", "note", Leave::Tab},
        {"dh", "XC1", Leave::Enter},
        {"bckje", "200", Leave::Elsewhere}},
       "bckje",
       200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.name.toStdString());
    host.rows.setQuery(conn(), c.kind.headerSql());
    host.rows.open();
    DocumentEntryForm form(c.kind, host, dictionary::kAddMode);
    form.resize(1000, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    LineEditor& editor = *form.lineEditor();
    editor.codeBox()->setText(QString::fromLatin1(c.firstLine));
    editor.addLine();
    ASSERT_EQ(editor.lines().rowCount(), 1);
    grid::DataGrid& grid = editor.grid();
    ASSERT_GT(grid.frozenColumns(), 0);

    QtWarnings warnings;
    for (const Edit& e : c.edits) {
      SCOPED_TRACE(e.field);
      sd::test::doubleClickCell(grid, 0, QString::fromLatin1(e.field));
      auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(cell, nullptr);
      cell->selectAll();
      QTest::keyClicks(cell, QString::fromLatin1(e.typed));
      switch (e.leave) {
        case Leave::Enter: QTest::keyClick(cell, Qt::Key_Return); break;
        case Leave::Tab: QTest::keyClick(cell, Qt::Key_Tab); break;
        case Leave::Elsewhere: editor.codeBox()->setFocus(); break;
      }
      QApplication::processEvents();
    }
    ASSERT_TRUE(editor.postLine());
    EXPECT_DOUBLE_EQ(editor.lines().value(0, QString::fromLatin1(c.field)).toDouble(), c.value);
    EXPECT_EQ(QtWarnings::foreignEditors().join(u"\n"_s).toStdString(), "");
  }
}

}  // namespace
}  // namespace sd::document::cell_editors_test
