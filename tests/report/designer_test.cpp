/*
 * Drives the report designer the way a user does, with mouse events on the canvas, values entered
 * in the property panel and buttons pressed in modal dialogs, then checks the resulting layout.
 * The tests start from a small layout of a title band and a data band, and address its parts by
 * band index and object index. The fixture replaces the report viewer, so previews and prints are
 * collected in a list instead of being displayed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/report/DesignCanvas.h"
#include "core/report/PropertyPanel.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportLayoutStore.h"
#include "core/report/ReportSaveDialog.h"
#include "core/session/Session.h"
#include "tests/report/SampleData.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd {
namespace {

using namespace report;

// The save test gives this code and caption to both the design context and the print job, so that
// printing looks for the layout under the form it was saved for.
const QString kDesignerForm = QStringLiteral("sp_xschmx_frm");
const QString kDesignerCaption = QStringLiteral("销售出货明细表");

// Band 0 is the title, band 1 the data. Rectangles are in millimetres and relative to their own
// band; the positions and sizes expected in the tests are worked out from these numbers.
ReportLayout twoBands() {
  ReportLayout layout;
  Band title;
  title.type = BandType::ReportTitle;
  title.height = 20;
  title.objects << test::textObject(QStringLiteral("销售出货明细表"), QRectF(10, 5, 60, 8), QStringLiteral("Title"));
  Band data;
  data.type = BandType::MasterData;
  data.height = 8;
  ReportObject field;
  field.kind = ObjectKind::Field;
  field.field = QStringLiteral("spmc");
  field.rect = QRectF(0, 1, 40, 6);
  data.objects << field;
  layout.bands << title << data;
  return layout;
}

// A move event names no button as its cause, while `buttons` tells which are held during it.
// sendEvent delivers before it returns, so the event may live on the stack and the caller can
// check the outcome at once.
void mouse(QWidget* w, QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons) {
  QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// Passes through the midpoint so the widget sees a drag in progress and not a single jump. The
// release reports no button as still held.
void drag(QWidget* w, const QPointF& from, const QPointF& to) {
  mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
  mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
  mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

class ReportDesignerTest : public test::DatabaseTest {
 protected:
  // Stored reports are removed first so that no earlier saved layout stands in for the one under
  // test. The current viewer is kept before it is replaced, because TearDown has to put it back.
  void SetUp() override {
    conn().exec(QStringLiteral("delete from sp_reportb"));
    session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), {}};
    savedViewer_ = reportViewer();
    reportViewer() = [this](const PreparedReport& report, const QString&, QWidget*) { shown << report; };
  }
  // The replacement viewer captures this fixture and must not outlive it.
  void TearDown() override { reportViewer() = savedViewer_; }

  test::ScriptedMessagesScope messages;
  test::ModalDriver modals;
  QList<PreparedReport> shown;
  // Four rows in one warehouse. The designers receive only a plain pointer, so the model has to
  // outlive them; as a fixture member it does.
  std::unique_ptr<QStandardItemModel> model = test::salesLines(4);

 private:
  ReportViewer savedViewer_;
};

// The steps build on one another, so each reads its rectangles from the canvas again after the
// previous drag.
TEST_F(ReportDesignerTest, MouseMovesAndResizesObjectsAndBands) {
  ReportDesigner designer(twoBands(), model.get(), {});
  DesignCanvas* canvas = designer.canvas();
  // Canvas positions are in pixels and the layout in millimetres; every drag distance is scaled by
  // this factor.
  const double ppm = canvas->pixelsPerMm();

  // Moving the title 10 mm right and 4 mm down.
  const QRectF title = canvas->objectRect(0, 0);
  // The title starts at (10, 5), so a drag of (10, 4) mm leaves it at (20, 9) with its size of 60
  // by 8 unchanged.
  drag(canvas, title.center(), title.center() + QPointF(10 * ppm, 4 * ppm));
  EXPECT_EQ(canvas->selection(), (DesignSelection{0, 0}));
  EXPECT_EQ(designer.reportLayout().bands[0].objects[0].rect, QRectF(20, 9, 60, 8));
  EXPECT_TRUE(designer.isModified());

  // The lower right handle resizes it.
  const QRectF moved = canvas->objectRect(0, 0);
  // The first drag left the title selected. Pulling the corner by -20 and 2 mm turns 60 by 8 into
  // 40 by 10, while the upper left corner stays put.
  drag(canvas, moved.bottomRight(), moved.bottomRight() + QPointF(-20 * ppm, 2 * ppm));
  EXPECT_EQ(designer.reportLayout().bands[0].objects[0].rect, QRectF(20, 9, 40, 10));

  // The band's lower edge changes its height.
  const QRectF band = canvas->bandRect(1);
  // Grabs the edge 60 mm right of the band's middle, clear of the 40 mm wide field. The height
  // goes from 8 to 13.
  drag(canvas, QPointF(band.center().x() + 60 * ppm, band.bottom()), QPointF(band.center().x() + 60 * ppm, band.bottom() + 5 * ppm));
  EXPECT_DOUBLE_EQ(designer.reportLayout().bands[1].height, 13);
  // An object index of -1 means the band itself is selected.
  EXPECT_EQ(canvas->selection(), (DesignSelection{1, -1}));

  // Dropping the data field in the title band moves it there.
  const QRectF field = canvas->objectRect(1, 0);
  // The field is held by its centre, so half its height is added to bring its top edge to 3 mm
  // below the top of the title band.
  const QPointF target(field.center().x(), canvas->bandRect(0).top() + 3 * ppm + field.height() / 2);
  drag(canvas, field.center(), target);
  // Stops the test on a wrong count, since the lines below index the second object.
  ASSERT_EQ(designer.reportLayout().bands[0].objects.size(), 2);
  EXPECT_TRUE(designer.reportLayout().bands[1].objects.isEmpty());
  EXPECT_EQ(designer.reportLayout().bands[0].objects[1].field, QStringLiteral("spmc"));
  EXPECT_NEAR(designer.reportLayout().bands[0].objects[1].rect.top(), 3, 0.51);
  EXPECT_EQ(canvas->selection(), (DesignSelection{0, 1}));
}

// A layout wider than its paper (it prints on further sheets across) shows
// its objects beyond the paper's edge on a page widened to hold them.
TEST_F(ReportDesignerTest, ThePageWidensToObjectsBeyondThePaper) {
  ReportLayout wide = twoBands();
  ReportObject beyond = wide.bands[1].objects[0];
  beyond.field = QStringLiteral("bz");
  // Puts the left edge at one and a half times the content width, so the whole object lies past
  // the right edge of the content area.
  beyond.rect.moveLeft(wide.page.contentRect().width() * 1.5);
  wide.bands[1].objects << beyond;
  ReportDesigner designer(wide, model.get(), {});
  const DesignCanvas* canvas = designer.canvas();
  const QRectF far = canvas->objectRect(1, 1);
  EXPECT_GT(canvas->sizeHint().width(), far.right());
}

// The editors act on whatever the canvas has selected, and each change is expected in the layout
// without a separate apply step. The selection therefore has to be set before the editors are
// used.
TEST_F(ReportDesignerTest, PropertyPanelEditsTheChosenObjectAndBand) {
  ReportDesigner designer(twoBands(), model.get(), {});
  PropertyPanel* panel = designer.properties();
  designer.canvas()->setSelection({0, 0});
  EXPECT_EQ(panel->textEditor()->toPlainText(), QStringLiteral("销售出货明细表"));
  panel->textEditor()->setPlainText(QStringLiteral("[YMemo100] 出货单"));
  panel->fontSizeEditor()->setValue(16);
  panel->boldEditor()->setChecked(true);
  // Entry 1 is horizontal centring. The check below also expects vertical centring, which this
  // editor must leave in place.
  panel->horizontalAlignmentEditor()->setCurrentIndex(1);
  panel->frameEditor(FrameBottom)->setChecked(true);
  const ReportObject& title = designer.reportLayout().bands[0].objects[0];
  EXPECT_EQ(title.text, QStringLiteral("[YMemo100] 出货单"));
  EXPECT_DOUBLE_EQ(title.font.size, 16);
  EXPECT_TRUE(title.font.bold);
  EXPECT_EQ(title.alignment, Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_EQ(title.frame, FrameBottom);
  EXPECT_TRUE(title.font.family.isEmpty());  // untouched

  designer.canvas()->setSelection({1, 0});
  panel->fieldEditor()->setCurrentText(QStringLiteral("je"));
  panel->formatEditor()->setCurrentText(QStringLiteral("#,##0.00"));
  EXPECT_EQ(designer.reportLayout().bands[1].objects[0].field, QStringLiteral("je"));
  EXPECT_EQ(designer.reportLayout().bands[1].objects[0].format, QStringLiteral("#,##0.00"));

  designer.canvas()->setSelection({1, -1});
  panel->bandHeightEditor()->setValue(12.5);
  EXPECT_DOUBLE_EQ(designer.reportLayout().bands[1].height, 12.5);
}

TEST_F(ReportDesignerTest, ObjectsAndBandsAreAddedAndDeleted) {
  ReportDesigner designer(twoBands(), model.get(), {});
  // New objects go into the selected band, here the data band, which already holds one field.
  designer.canvas()->setSelection({1, -1});
  designer.addObject(ObjectKind::Barcode);
  designer.addObject(ObjectKind::Text);
  const Band& data = designer.reportLayout().bands[1];
  ASSERT_EQ(data.objects.size(), 3);
  EXPECT_EQ(data.objects[1].kind, ObjectKind::Barcode);
  EXPECT_EQ(data.objects[1].name, QStringLiteral("Barcode1"));
  // The default text refers to ckmc, the first column of the sample model; the new group header
  // below is given the same field.
  EXPECT_EQ(data.objects[1].text, QStringLiteral("[ckmc]"));
  EXPECT_EQ(designer.canvas()->selection(), (DesignSelection{1, 2}));
  // Relies on a newly added object becoming the selection, so this removes the text at index 2 and
  // leaves the field and the barcode.
  designer.deleteSelected();
  EXPECT_EQ(designer.reportLayout().bands[1].objects.size(), 2);

  // Bands are placed by type, not appended: the group header lands between title and data, which
  // moves the data band from index 1 to 2.
  designer.addBand(BandType::GroupHeader);
  designer.addBand(BandType::Summary);
  QList<BandType> types;
  for (const Band& b : designer.reportLayout().bands) types << b.type;
  EXPECT_EQ(types, (QList<BandType>{BandType::ReportTitle, BandType::GroupHeader, BandType::MasterData, BandType::Summary}));
  EXPECT_EQ(designer.reportLayout().bands[1].groupField, QStringLiteral("ckmc"));
  // Index 1 is now the group header, so deleting it takes the bands from four to three.
  designer.canvas()->setSelection({1, -1});
  designer.deleteSelected();
  EXPECT_EQ(designer.reportLayout().bands.size(), 3);

  // The preview shows the rows of the calling window through the edited layout.
  designer.preview();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].pages[0].texts().contains(QStringLiteral("东北五常大米")));
}

TEST_F(ReportDesignerTest, ALayoutChangedInTheDesignerPrintsTheChange) {
  // The job keeps the unchanged layout. The new title can appear in the print only if printReport
  // prefers the layout saved in the database.
  const ReportJob job{kDesignerForm, kDesignerCaption, twoBands(), model.get()};
  {
    // Supplies the form code and caption while the designer saves. Both are gone again before the
    // job is printed.
    DesignContextScope scope(kDesignerForm, kDesignerCaption);
    ReportDesigner designer(twoBands(), model.get(), {});
    designer.canvas()->setSelection({0, 0});
    designer.properties()->textEditor()->setPlainText(QStringLiteral("出货明细(门市用)"));
    // The report-save dialog comes up modally; its first button saves to the database.
    modals.whenShown<ReportSaveDialog>([](ReportSaveDialog& dialog) {
      EXPECT_EQ(dialog.objectName(), QStringLiteral("Tsp_reportsave_frm"));
      for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("保存到数据库")) b->click();
      }
    });
    // save() waits for the modal dialog, so the handler above has to be registered first.
    EXPECT_TRUE(designer.save());
    EXPECT_FALSE(designer.isModified());
  }
  ASSERT_TRUE(printReport(job));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].pages[0].texts().constFirst(), QStringLiteral("出货明细(门市用)"));
}

TEST_F(ReportDesignerTest, DesigningSetsTheDesignContextOnlyWhileTheDesignerIsOpen) {
  const ReportJob job{kDesignerForm, kDesignerCaption, twoBands(), model.get()};
  DesignContext during;
  // Copies the context while the designer is open, because it is expected to be empty again once
  // designReport returns.
  modals.whenShown<ReportDesigner>([&during](ReportDesigner&) { during = designContext(); });
  EXPECT_TRUE(designReport(job));
  EXPECT_EQ(during.code, kDesignerForm);
  EXPECT_EQ(during.name, kDesignerCaption);
  EXPECT_TRUE(designContext().code.isEmpty());
  EXPECT_TRUE(designContext().name.isEmpty());
}

// Cancel must keep the dialog open with its changes, and No must close it without saving. Each
// question is announced before reject(), which asks it and acts on the answer; the counter shows
// whether the dialog really finished.
TEST_F(ReportDesignerTest, ClosingAnEditedLayoutAsksWhetherToSave) {
  ReportDesigner designer(twoBands(), model.get(), {});
  designer.addObject(ObjectKind::Line);
  int finished = 0;
  QObject::connect(&designer, &QDialog::finished, [&finished] { ++finished; });
  messages->expectQuestion(QStringLiteral("报表已经修改,要保存吗?"), ui::Answer::Cancel);
  designer.reject();
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(designer.isModified());
  messages->expectQuestion(QStringLiteral("报表已经修改,要保存吗?"), ui::Answer::No);
  designer.reject();
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace sd
