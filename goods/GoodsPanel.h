#pragma once

#include <QString>
#include <QWidget>

#include "core/data/RecordSet.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace sd::grid {
class DataGrid;
}

namespace sd::goods {

class GoodsPictures;

// The goods information panel that windows show beside their goods lines:
// for the goods code its host gives it, the page "商品信息" (the goods data
// in "基本信息" and the values of the user-defined columns in "自定义列"),
// "库存信息" (stock per warehouse), "多条码" (extra barcodes) and "高清图"
// (pictures 2 to 19), with the default picture below. It only reads, and
// takes no Tab stop: the keyboard goes past it from the host's boxes to its
// lines; its boxes and lists take the focus on a click.
//
// The system settings decide at creation which pages it has and which comes
// first, and whether pictures appear at all. A page reads when it comes on
// screen and only when it does not show the current code yet; a new code
// forgets what this panel loaded (other panels keep theirs). Errors show no
// message: the page stays empty and reads again the next time it is shown.
class GoodsPanel : public QWidget {
  Q_OBJECT
 public:
  explicit GoodsPanel(QWidget* parent = nullptr, const QString& objectName = QStringLiteral("sp_sp01_frm1"));
  ~GoodsPanel() override;

  // Whether the panel works at all (goodsPanelEnabled); a host hides the
  // panel's container when it does not.
  static bool enabled();

  // The panel's input: the goods code shown in "商品编号". Another code
  // forgets every page and loads what is on screen; the same code does
  // nothing.
  void setCode(const QString& code);
  QString code() const;

  // Loads what is on screen for the current code (what setCode and a page
  // change do by themselves).
  void refresh();

  // The pages, for hosts and tests.
  QTabWidget* pages() const { return pages_; }
  QWidget* infoPage() const { return infoPage_; }
  QWidget* stockPage() const { return stockPage_; }
  QWidget* barcodePage() const { return barcodePage_; }
  QWidget* picturePage() const { return picturePage_; }
  QTabWidget* infoPages() const { return infoPages_; }
  QWidget* customPage() const { return customPage_; }
  // Makes a page current when it is shown; false when it is not.
  bool showPage(QWidget* page);
  // True when `page` is the current page and shown.
  bool isCurrent(QWidget* page) const;

  GoodsPictures& pictures() const { return *pictures_; }
  grid::DataGrid* stockGrid() const { return stockGrid_; }
  grid::DataGrid* barcodeGrid() const { return barcodeGrid_; }
  grid::DataGrid* customGrid() const { return customGrid_; }
  const data::RecordSet& stock() const { return stock_; }
  const data::RecordSet& barcodes() const { return barcodes_; }
  const data::RecordSet& customValues() const { return customValues_; }
  // The read-only box of a goods field: spbh, spmc, spgg, sptxm, spflmc, spdwmc.
  QLineEdit* infoBox(const QString& field) const;
  QPlainTextEdit* description() const { return description_; }

 private:
  void build();
  QWidget* buildInfoPage();
  void setUpGrids();
  void buildCustomRows();
  void chooseFirstPage();
  void loadInfo(const QString& code);
  void clearInfo();
  void loadList(data::RecordSet& set, QString& memory, const QString& sql, const QString& code);

  QLineEdit* code_ = nullptr;  // Edit1
  QList<QPair<QString, QLineEdit*>> infoBoxes_;
  QPlainTextEdit* description_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QTabWidget* infoPages_ = nullptr;
  QWidget* infoPage_ = nullptr;
  QWidget* basicPage_ = nullptr;
  QWidget* customPage_ = nullptr;
  QWidget* stockPage_ = nullptr;
  QWidget* barcodePage_ = nullptr;
  QWidget* picturePage_ = nullptr;
  grid::DataGrid* customGrid_ = nullptr;
  grid::DataGrid* stockGrid_ = nullptr;
  grid::DataGrid* barcodeGrid_ = nullptr;
  data::RecordSet customValues_;
  data::RecordSet stock_;
  data::RecordSet barcodes_;
  GoodsPictures* pictures_ = nullptr;

  // The goods code each data page last loaded (the pictures keep theirs).
  QString infoMemory_;
  QString stockMemory_;
  QString barcodeMemory_;
};

// What a window does on the events of its goods-line grid (a cell click, a
// mouse-down, a change of the lines): while the panel works, it shows the
// goods code (spbh) of the current line, or no code when the lines are not
// open; the same code again reads nothing.
void followGoodsLine(GoodsPanel& panel, const data::RecordSet& lines);

}  // namespace sd::goods
