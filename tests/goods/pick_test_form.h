/*
 * Provides a small form on which a test can press a button and pick goods into a line grid. A
 * click runs pickGoods, which builds a new PickContext from the form's current fields, hands it to
 * the shared picker and then calls exec on it. Picked goods go to the form's own line set, which
 * is also the model of the grid.
 */
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "core/data/LineSet.h"
#include "core/grid/DataGrid.h"
#include "goods/GoodsPicker.h"

namespace sd::goods::test {

// A stand-in for a document entry form: a header with a warehouse and a
// discount box, a line grid, and "商品信息&A", which hands the picker the
// form's pick arguments for this showing only and shows it.
class PickTestForm : public QWidget {
 public:
  explicit PickTestForm(document::PickMode mode, QWidget* parent = nullptr)
      : QWidget(parent), mode_(mode), discount(new QLineEdit(this)), warehouse(new QLineEdit(this)),
        grid(new grid::DataGrid(this)), goodsButton(new QPushButton(QStringLiteral("商品信息&A"), this)) {
    lines.setFields({{"spbh", data::FieldKind::Text}, {"spmc", data::FieldKind::Text},
                     {"sptxm", data::FieldKind::Text}, {"spdwmc", data::FieldKind::Text},
                     {"sl", data::FieldKind::Real},   {"dj", data::FieldKind::Real},
                     {"zk", data::FieldKind::Real},   {"je", data::FieldKind::Real}});
    grid->setModel(&lines);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(warehouse), static_cast<QWidget*>(discount),
                       static_cast<QWidget*>(goodsButton), static_cast<QWidget*>(grid)}) {
      layout->addWidget(w);
    }
    QObject::connect(goodsButton, &QPushButton::clicked, this, [this] { pickGoods(); });
  }
  // The picker's context holds a pointer to lines and a lambda over this form, so the picker is
  // freed here, while those members still exist.
  ~PickTestForm() override { freeGoodsPicker(); }

  void pickGoods() {
    GoodsPicker& picker = obtainGoodsPicker();
    document::PickContext context{.mode = mode_,
                                  .priceSource = priceSource,
                                  .defaultQuantity = QStringLiteral("1"),
                                  .discountSource = discountSource,
                                  .target = &lines,
                                  .warehouseName = warehouse->text()};
    // A function rather than a text: the discount box is read when the function is called, whereas
    // the warehouse name is copied at the click.
    context.headerDiscount = [this] { return discount->text(); };
    picker.setContext(context);
    picker.exec();
  }

  // Read anew by pickGoods, so a test can change either source between two clicks.
  QString priceSource = QStringLiteral("6");
  QString discountSource = QStringLiteral("4");
  document::PickMode mode_;
  QLineEdit* discount;
  QLineEdit* warehouse;
  data::LineSet lines;
  grid::DataGrid* grid;
  QPushButton* goodsButton;
};

}  // namespace sd::goods::test
