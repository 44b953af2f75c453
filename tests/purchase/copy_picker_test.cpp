/*
 * Drives the entry form's second "other" menu entry end to end: receipts are stored, the form is
 * opened, and a modal picker copies their lines into it. The picker is operated from a handler
 * that runs while the menu action is being triggered, so the form's lines and header are checked
 * only after that call returns. Closing the form comes last, because it also ends the picker's
 * lifetime.
 */
#include <QAction>
#include <QCheckBox>
#include <QMenu>

#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "tests/purchase/source_picker_fixture.h"
#include "tests/support/ModalDriver.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::Literals::StringLiterals;

using document::SourcePicker;
using ui::ListCommand;

class CopyPickerTest : public SourcePickerFixture {};

TEST_F(CopyPickerTest, TheReceiptsMenuCopiesLinesOfAnyReceiptAsEnteredWithoutALink) {
  receipt(u"CJ2603020001"_s);
  // The amount is deliberately not the product: 10 * 8 * 0.9 is 72, so finding 72.04 in the form
  // shows that the amount was copied, not recalculated.
  line(u"CJ2603020001"_s, "G1", 10, 8, 0.9, 72.04, 4);  // partly returned
  line(u"CJ2603020001"_s, "G2", -2, 5, 1, -10);
  receipt(u"CJ2603020002"_s, "Y", "Y", "V3");
  line(u"CJ2603020002"_s, "G2", 3, 5, 1, 15);
  line(u"CJ2603020002"_s, "G1", 1, 8, 1, 8);
  receipt(u"CJ2603020003"_s, "N");
  openForm(receipts());
  // value(1) gives a null pointer when the menu has fewer than two entries, which the next
  // assertion catches before the pointer is used.
  QAction* entry = form->lineEditor()->otherMenu()->actions().value(1);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->text(), u"采购进货"_s);

  // The handler must be registered before the action is triggered, and must end by closing the
  // picker so that control comes back to the test.
  sd::test::ModalDriver driver;
  driver.whenShown<SourcePicker>([this](SourcePicker& p) {
    EXPECT_EQ(p.objectName(), u"sp_cgjhglselect_cgjh_frm"_s);
    EXPECT_EQ(p.windowTitle(), u"采购进货管理"_s);
    for (ListCommand c : {ListCommand::Unfinished, ListCommand::Audit, ListCommand::Complete, ListCommand::View}) {
      EXPECT_FALSE(p.offers(c));
    }
    EXPECT_EQ(p.omitCompletedBox(), nullptr);
    EXPECT_FALSE(p.browser().linesGrid().hasColumn(u"hssl"_s));
    // Every state is offered.
    EXPECT_EQ(p.headerRows().rowCount(), 3);
    select(p, u"CJ2603020001"_s, 0);
    p.pick();
    select(p, u"CJ2603020001"_s, 1);
    p.pick();
    select(p, u"CJ2603020002"_s);
    p.pickAll();
    p.reject();
  });
  entry->trigger();
  // Stops here on a wrong count, since the loop below reads rows 0 to 3.
  ASSERT_EQ(formLines(), 4);
  const struct {
    const char* spbh;
    double sl;
    double je;
  } expected[] = {{"G1", 10, 72.04}, {"G2", -2, -10}, {"G2", 3, 15}, {"G1", 1, 8}};
  // Rows follow the order of picking: two single picks from the first receipt, then both lines of
  // the second in their stored order.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(formLine(i, "spbh").toString(), QString::fromLatin1(expected[i].spbh));
    EXPECT_DOUBLE_EQ(formLine(i, "sl").toDouble(), expected[i].sl);
    EXPECT_DOUBLE_EQ(formLine(i, "je").toDouble(), expected[i].je);
    // An empty source number and a null source id mean the copied line keeps no tie to its
    // receipt.
    EXPECT_TRUE(formLine(i, "yddh").toString().isEmpty());
    EXPECT_TRUE(formLine(i, "ydid").isNull());
  }
  // The first receipt gave the header; the other supplier's lines were still
  // appended.
  EXPECT_EQ(form->header()->text(u"wldwbh"_s), u"V1"_s);
  EXPECT_EQ(form->header()->text(u"hsl"_s), u"17"_s);

  // Closing the form frees the picker.
  ASSERT_NE(dictionary::globalForm(u"Tsp_cgjhglselect_cgjh_frm"_s), nullptr);
  // The copied lines are unsaved, so the answer has to be scripted before the form is rejected.
  messages->expectQuestion(u"数据没有保存,真的要退出吗?"_s, ui::Answer::Yes);
  form->reject();
  EXPECT_EQ(dictionary::globalForm(u"Tsp_cgjhglselect_cgjh_frm"_s), nullptr);
}

}  // namespace
}  // namespace sd::purchase::test
