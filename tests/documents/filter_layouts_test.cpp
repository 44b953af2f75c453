// The filter dialogs and the requisition header as they stand on screen:
// the rows their boxes stand on, where the captions stand (beside or above
// their boxes, in which colour) and where "多仓库" stands.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMdiArea>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <memory>

#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/ui/MainWindow.h"
#include "goods/DocumentGoodsServices.h"
#include "purchase/PurchaseStatistics.h"
#include "purchase/ReceiptReports.h"
#include "requisitions/RequisitionDocuments.h"
#include "stock/PartnerStockReports.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::filter_layouts_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class FilterLayoutsTest : public purchase::test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    session::sysSettings().multiCurrencyEnabled = 1;
    goods::registerDocumentGoodsServices();
    main.resize(1366, 768);
    main.show();
    QApplication::processEvents();
  }

  sd::test::ScriptedMessagesScope messages;
  ui::MainWindow main;
};

QRect placeIn(const QWidget* w, const QWidget* window) { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }

QLabel* captionOf(const QWidget& window, const QString& text) {
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->text() == text && label->isVisible()) return label;
  }
  return nullptr;
}

// The captions of the items on screen, row by row from the top, each row
// from left to right.
QList<QStringList> captionRows(const dictionary::FilterDialog& dialog) {
  QMap<int, QMap<int, QString>> rows;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text() == u"到"_s) continue;
    const QRect at = placeIn(label, &dialog);
    rows[at.center().y()][at.x()] = label->text();
  }
  QList<QStringList> read;
  for (const QMap<int, QString>& row : std::as_const(rows)) read << row.values();
  return read;
}

// The widget of an item that the operator reads its caption against.
QWidget* boxOf(const dictionary::FilterDialog& d, const QString& key) {
  if (QWidget* w = d.dateBox(key)) return w;
  if (QWidget* w = d.comboBox(key)) return w;
  QLineEdit* line = d.textBox(key);
  if (line && qobject_cast<QComboBox*>(line->parentWidget())) return line->parentWidget();
  return line;
}

// Where the captions stand: beside their boxes (level with them, to their
// left) or above them (over their left edge), in the dialog's colour or in
// blue; and the rows of the boxes as their dialogs give them.
TEST_F(FilterLayoutsTest, CaptionsStandBesideOrAboveTheirBoxesAsEachDialogHasThem) {
  const auto noRows = [](const QStringList&, const QVariantList&) {};
  const QList<QStringList> receiptReportRows{
      {u"商品编号"_s, u"商品名称%"_s, u"分类名称"_s, u"单位"_s},
      {u"商品规格%"_s, u"条码%"_s, u"单据编号"_s, u"交易币别"_s},
      {u"供应商编号"_s, u"供应商名称%"_s, u"经办人编号"_s, u"经办人姓名"_s},
      {u"源单单号%"_s, u"结帐方式"_s, u"入库仓库"_s, u"供应商单号%"_s},
      {u"审核"_s, u"作废"_s, u"进货日期"_s},
      {u"付款期限"_s}};
  const QList<QStringList> lendingReportRows{
      {u"商品编号"_s, u"商品名称%"_s, u"分类名称"_s, u"单位"_s},
      {u"商品规格%"_s, u"条码%"_s, u"单据编号"_s, u"结帐方式"_s},
      {u"往来单位编号"_s, u"往来单位名称%"_s, u"经办人编号"_s, u"经办人姓名"_s},
      {u"出库仓库"_s, u"交易币别"_s},
      {u"审核"_s, u"作废"_s, u"借出日期"_s}};
  const struct {
    const char* what;
    std::unique_ptr<dictionary::FilterDialog> dialog;
    bool above;
    QColor colour;                  // of the captions; invalid: the dialog's own
    QString warehouse;              // the warehouse box's caption
    QList<QStringList> rows = {};   // empty: not checked here
  } cases[] = {
      {"采购进货明细表",
       std::make_unique<dictionary::FilterDialog>(purchase::receiptDetailReport().filter,
                                                  dictionary::FilterTarget{u"sp_cgjhmxfind_frm"_s, u"查询"_s, {}, {}}, &main),
       true, QColor(), u"入库仓库"_s, receiptReportRows},
      {"借出单明细表",
       std::make_unique<dictionary::FilterDialog>(stock::partnerStockDetailReport<&stock::lendings>().filter,
                                                  dictionary::FilterTarget{u"sp_jcdmxfind_frm"_s, u"查询"_s, {}, {}}, &main),
       true, QColor(Qt::blue), u"出库仓库"_s, lendingReportRows},
      {"借出单汇总表",
       std::make_unique<dictionary::FilterDialog>(stock::partnerStockSummaryReport<&stock::lendings>().filter,
                                                  dictionary::FilterTarget{u"sp_jcdhzfind_frm"_s, u"查询"_s, {}, {}}, &main),
       true, QColor(Qt::blue), u"出库仓库"_s, lendingReportRows},
      {"商品历史价格表",
       std::make_unique<dictionary::FilterDialog>(purchase::goodsPriceHistory().filter,
                                                  dictionary::FilterTarget{u"sp_splsjgbfind_frm"_s, u"查询"_s, {}, {}}, &main),
       false, QColor(), u"入库仓库"_s,
       {{u"商品编号"_s, u"商品名称%"_s, u"分类名称"_s, u"单位"_s},
        {u"商品规格%"_s, u"条码%"_s, u"入库仓库"_s},
        {u"供应商编号"_s, u"供应商名称%"_s, u"进货日期"_s}}},
      {"领料单 查询",
       std::unique_ptr<dictionary::FilterDialog>(createDocumentFilter(requisitions::materialRequisitions(), noRows)),
       false, QColor(), u"出库仓库"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dictionary::FilterDialog& dialog = *c.dialog;
    dialog.show();
    QApplication::processEvents();
    if (!c.rows.isEmpty()) { EXPECT_EQ(captionRows(dialog), c.rows); }
    const QColor usual = dialog.palette().color(QPalette::WindowText);
    int checked = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text() == u"到"_s) continue;
      // The box whose caption it is: the nearest below it or to its right.
      const QRect caption = placeIn(label, &dialog);
      SCOPED_TRACE(label->text().toStdString());
      EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour.isValid() ? c.colour : usual);
      const QWidget* box = nullptr;
      for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // A date's tick stands first in its box.
        if (!w->isVisible() || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QDateEdit*>(w) || qobject_cast<QCheckBox*>(w))) {
          continue;
        }
        const QRect at = placeIn(w, &dialog);
        const bool under = at.top() >= caption.bottom() && at.top() - caption.bottom() < 12 &&
                           std::abs(at.left() - caption.left()) < 12;
        const bool beside = at.left() >= caption.right() && at.left() - caption.right() < 30 &&
                            std::abs(at.center().y() - caption.center().y()) <= 2;
        if (c.above ? under : beside) box = w;
      }
      EXPECT_NE(box, nullptr) << (c.above ? "no box under it" : "no box level with it to its right");
      ++checked;
    }
    EXPECT_GE(checked, 8);
    // "多仓库" stands on the line above the warehouse box: on the caption's
    // line to its right when the caption is above the box.
    QPushButton* several = nullptr;
    QWidget* warehouse = nullptr;
    for (const QString& key : {u"a.ckmc"_s, u"ckmc"_s}) {
      if (!several) several = dialog.pickButton(key);
      if (!warehouse) warehouse = boxOf(dialog, key);
    }
    ASSERT_TRUE(several && warehouse);
    EXPECT_EQ(several->text(), u"多仓库"_s);
    const QRect button = placeIn(several, &dialog);
    const QRect box = placeIn(warehouse, &dialog);
    EXPECT_LE(button.bottom(), box.top());
    EXPECT_LT(box.top() - button.bottom(), 12);
    EXPECT_TRUE(button.left() < box.right() && button.right() > box.left()) << "not over the box";
    if (c.above) {
      QLabel* caption = captionOf(dialog, c.warehouse);
      ASSERT_NE(caption, nullptr);
      EXPECT_GT(button.left(), placeIn(caption, &dialog).right());
      EXPECT_LE(std::abs(button.center().y() - placeIn(caption, &dialog).center().y()), 3);
    }
    dialog.reject();
  }
}

// The requisition header: date, handler code and name, warehouse,
// department and number on one row, the remark under them.
TEST_F(FilterLayoutsTest, TheRequisitionHeaderKeepsItsFirstRow) {
  sd::test::RowsHost host;
  const DocumentDescriptor& kind = requisitions::materialRequisitions();
  host.rows.setQuery(conn(), kind.headerSql());
  host.rows.open();
  DocumentEntryForm form(kind, host, dictionary::kAddMode, &main);
  form.resize(main.mdiArea()->size());
  form.show();
  QApplication::processEvents();
  const DocumentHeaderPanel& header = *form.header();
  const int first = placeIn(header.box(u"kdrq"_s), &form).center().y();
  int left = -1;
  for (const QString& column : {u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"ckmc"_s, u"bmmc"_s, u"djbh"_s}) {
    SCOPED_TRACE(column.toStdString());
    const QRect at = placeIn(header.box(column), &form);
    EXPECT_LE(std::abs(at.center().y() - first), 2);
    EXPECT_GT(at.left(), left);
    EXPECT_TRUE(form.rect().contains(at));
    left = at.left();
  }
  EXPECT_GT(placeIn(header.box(u"bz"_s), &form).top(), first);
  form.close();
}

}  // namespace
}  // namespace sd::document::filter_layouts_test
