// The input of goods lines: the code and barcode boxes, the goods picker
// and the goods information panel that follows the current line.

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>

#include "core/db/Connections.h"
#include "core/dictionary/GoodsServices.h"
#include "core/document/windows/GoodsLineFollower.h"
#include "core/document/windows/LineCells.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineInput.h"
#include "core/document/windows/LineRules.h"
#include "core/document/windows/PanelFrame.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"

namespace sd::document {
namespace {

using namespace Qt::StringLiterals;

class GoodsLineInput : public LineInput {
 public:
  explicit GoodsLineInput(LineInputHost& host) : host_(host), shape_(*host.editor().lineSet().shape) {}

  void placeBoxes(QHBoxLayout& tools) override {
    code_ = host_.toolBox(host_.barNames().codeBox);
    barcode_ = host_.toolBox(host_.barNames().barcodeBox);
    tools.addWidget(new QLabel(u"商品编号%"_s, &host_.editor()));
    tools.addWidget(code_);
    tools.addWidget(new QLabel(u"条码"_s, &host_.editor()));
    tools.addWidget(barcode_);
    QObject::connect(code_, &QLineEdit::returnPressed, &host_.editor(), [this] { addFromBoxes(code_); });
    QObject::connect(barcode_, &QLineEdit::returnPressed, &host_.editor(), [this] { addFromBoxes(barcode_); });
  }

  // "商品信息&A": the goods picker appends the goods checked.
  void placeButtons(QHBoxLayout& tools) override {
    goods_ = host_.toolButton(u"商品信息&A"_s, host_.barNames().goodsButton);
    tools.addWidget(goods_);
    QObject::connect(goods_, &QToolButton::clicked, &host_.editor(), [this] {
      if (host_.readyToAdd()) runGoodsPicker(shape_.pickMode, false, {}, {}, {});
    });
  }

  QWidget* placePanel(QSplitter& split, QWidget* shared) override {
    // The form's panel, shared by its sets, stays where the form put it.
    if (shared) {
      panel_ = shared;
    } else if (dictionary::goodsServices().createPanel) {
      panel_ = dictionary::goodsServices().createPanel(&split);
      if (panel_) {
        split.addWidget(new PanelFrame(panel_, &split));
        split.setStretchFactor(0, 1);
      }
    }
    return panel_;
  }

  void setUpCells(grid::DataGrid& grid) override {
    // The goods code and the unit a line must have: their titles are red.
    for (const QString& field : {u"spbh"_s, u"spdwmc"_s}) {
      if (shape_.typedFields.contains(field)) grid.setTitleTextColor(field, Qt::red);
    }
    auto* codeCell = new LineCell(&grid, LineCell::Kind::Code, 100);
    codeCell->setOnEllipsis([this] { host_.editor().pickIntoLine(); });
    grid.setColumnDelegate(u"spbh"_s, codeCell);
    unitCell_ = new LineCell(&grid, LineCell::Kind::Unit, 100);
    grid.setColumnDelegate(u"spdwmc"_s, unitCell_);
    grid.setColumnDelegate(u"sptxm"_s, new LineCell(&grid, LineCell::Kind::Text, 100));
    for (const QString& field : shape_.valueFields() + QStringList{shape_.amountField}) {
      grid.setColumnDelegate(field, new LineCell(&grid, LineCell::Kind::Text));
    }
  }

  void followLines() override {
    if (!panel_ || !dictionary::goodsServices().showInPanel) return;
    // The lines being entered: the panel goes with the line the operator
    // clicks or moves to with the keys.
    const auto show = [this](const QString& code) {
      if (const auto showInPanel = dictionary::goodsServices().showInPanel) showInPanel(panel_, code);
    };
    follower_ = new GoodsLineFollower(host_.editor().grid(), host_.editor().lines(),
                                      GoodsLineFollower::Follows::ClicksAndKeys, show);
  }

  // The user-defined goods columns shown in documents.
  void addColumns(const db::Connection&) override {
    grid::addCustomGoodsColumns(&host_.editor().lines(), &host_.editor().grid(), u"N"_s, u"N"_s, u"N"_s);
  }

  // The units of the unit cell: every unit of the account set.
  bool fillCells(const db::Connection& conn) override {
    try {
      QStringList units;
      for (const db::Row& r : conn.query(u"select dwmc from sp_dwb order by dwmc"_s)) units << r.value(0).toString();
      unitCell_->setUnits(units);
    } catch (const std::exception&) {
      ui::information(u"添加单位时出现错误,可能是数据库连接中断引起的!"_s);
      return false;
    }
    return true;
  }

  QList<QLineEdit*> boxes() const override { return {code_, barcode_}; }
  QList<QToolButton*> buttons() const override { return {goods_}; }
  QWidget* panel() const override { return panel_; }

  void addLine() override { addFromBoxes(nullptr); }

  // The goods picker rewrites the current line with one goods item, in the
  // replace mode of the lines.
  void pickIntoLine() override {
    const dictionary::GoodsServices& services = dictionary::goodsServices();
    if (!services.pickGoods || !host_.postOtherLine()) return;
    host_.rewriteCurrentLine([&](bool editing) {
      PickContext context = host_.editor().pickContext(shape_.replaceMode());
      context.targetEditing = editing;
      try {
        services.pickGoods(context, true, {}, {});
      } catch (const std::exception&) {
        // A picker that cannot be shown changes nothing.
      }
    });
  }

  void showCurrent() override {
    if (follower_) follower_->showCurrent();
  }

  void placeCursor(const EntrySettings& settings) override {
    QLineEdit* cursor = settings.cursorOnBarcode ? barcode_ : code_;
    if (cursor->isEnabled() && !cursor->isHidden()) cursor->setFocus();
  }

  void clearBoxes() override {
    code_->clear();
    barcode_->clear();
  }

 private:
  void addFromBoxes(QLineEdit* entered);
  void runGoodsPicker(PickMode mode, bool single, const QString& listSql, const db::Params& listParams,
                      const QString& typedBarcode);
  void appendGoods(const GoodsValues& goods, const QString& typedBarcode);

  LineInputHost& host_;
  const LineShape& shape_;
  QLineEdit* code_ = nullptr;
  QLineEdit* barcode_ = nullptr;
  QToolButton* goods_ = nullptr;
  LineCell* unitCell_ = nullptr;
  QWidget* panel_ = nullptr;
  GoodsLineFollower* follower_ = nullptr;
};

// Adds the goods of the code box or the barcode box. "增行&Y" (`entered`
// null) looks the code up, or the barcode when the code box is empty. Enter
// in a box looks up that box's text alone, so that a barcode scanned into
// the barcode box never adds the goods of a code left in the code box.
void GoodsLineInput::addFromBoxes(QLineEdit* entered) {
  if (!host_.readyToAdd()) return;
  host_.whileBusy([&] {
    const QString codeText = entered == barcode_ ? QString() : code_->text().trimmed();
    const QString barcodeText = entered == code_ ? QString() : barcode_->text().trimmed();
    if (codeText.isEmpty() && barcodeText.isEmpty()) {
      ui::information(u"请输入商品编号或条码!"_s);
      (entered ? entered : code_)->setFocus();
      return;
    }
    const bool byCode = !codeText.isEmpty();
    QLineEdit* box = byCode ? code_ : barcode_;
    GoodsMatch match;
    try {
      const db::Connection conn = db::accountSetConnection();
      match = byCode ? goodsByCode(conn, codeText) : goodsByBarcode(conn, barcodeText);
    } catch (const std::exception& error) {
      ui::failure(kLookupFailed, error);
      return;
    }
    const QString typedBarcode = byCode ? QString() : barcodeText;
    switch (match.kind) {
      case GoodsMatch::Kind::None:
      case GoodsMatch::Kind::Stopped: ui::information(match.message); break;
      case GoodsMatch::Kind::One: appendGoods(match.goods, typedBarcode); break;
      case GoodsMatch::Kind::Several:
        runGoodsPicker(shape_.pickMode, true, match.listSql, match.listParams, typedBarcode);
        break;
    }
    box->setFocus();
    box->selectAll();
  });
}

void GoodsLineInput::runGoodsPicker(PickMode mode, bool single, const QString& listSql, const db::Params& listParams,
                                    const QString& typedBarcode) {
  const dictionary::GoodsServices& services = dictionary::goodsServices();
  if (!services.pickGoods) return;
  PickContext context = host_.editor().pickContext(mode);
  context.barcode = typedBarcode;
  host_.runPicks([&] {
    try {
      services.pickGoods(context, single, listSql, listParams);
    } catch (const std::exception&) {
      // A picker that cannot be shown adds nothing.
    }
  });
}

void GoodsLineInput::appendGoods(const GoodsValues& goods, const QString& typedBarcode) {
  PickContext context = host_.editor().pickContext(shape_.pickMode);
  context.barcode = typedBarcode;
  host_.runPicks([&] {
    try {
      const PickOutcome outcome = pickLine(context, goods, db::accountSetConnection());
      if (outcome.kind != PickOutcome::Kind::Written) ui::information(outcome.message);
    } catch (const std::exception& error) {
      ui::failure(kPickFailed, error);
    }
  });
}

}  // namespace

std::unique_ptr<LineInput> goodsLineInput(LineInputHost& host) { return std::make_unique<GoodsLineInput>(host); }

}  // namespace sd::document
