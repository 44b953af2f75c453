#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/data/LineSet.h"
#include "core/document/EntrySettings.h"
#include "core/document/LinePick.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/LineRules.h"
#include "core/document/windows/LineTarget.h"

class QLineEdit;
class QMenu;
class QToolButton;

namespace sd::grid {
class DataGrid;
}

namespace sd::document {

// One line set of a document entry form (the kind's only one, or one of
// several, each in an editor of its own). Goods lines have the row of line
// tools
// ("商品编号%" code box, "条码" box, "增行&Y", "删行&D", "删除全部&C",
// "商品信息&A", "其它信息&B"), the line grid over the form's line set and
// the goods information panel on its right. It adds lines from the code
// and barcode boxes, the goods picker and the "其它信息&B" pickers, fills
// a line from its goods by the price source and discount rule, and checks,
// rounds and computes every line when it is posted, all by the set's line
// shape and the kind's rules. Lines naming documents have no goods boxes,
// goods picker or goods panel: "增行&Y" adds an empty line to type in, and
// the kind's "其它信息&B" pickers append lines. The widgets of a further set
// carry its number after their names ("lineGrid2").
class LineEditor : public QWidget, public LineTarget {
  Q_OBJECT
 public:
  // The editor of the kind's first line set.
  LineEditor(const DocumentDescriptor& descriptor, QWidget* parent = nullptr);
  // The editor of line set `set` (DocumentDescriptor::lineSets()); with a
  // `sharedPanel` (a form of several sets) the goods of its lines are shown
  // there, and the editor has no panel of its own.
  LineEditor(const DocumentDescriptor& descriptor, int set, QWidget* parent = nullptr,
             QWidget* sharedPanel = nullptr);
  // The editor of a line set outside a numbered document (a goods
  // structure's components): no header refuses its lines, and they refuse a
  // negative quantity when `refusesNegative`.
  LineEditor(const DocumentLines& set, bool refusesNegative, QWidget* parent = nullptr);
  ~LineEditor() override;

  // The line set it edits.
  const DocumentLines& lineSet() const;

  // Sets the grid up, in this order: the user-defined goods columns shown in
  // documents (goods lines), the saved layout (the set's layout key), the
  // display formats, the units of the unit column, title sorting and the
  // footers. A failure shows its message and answers false (the form then
  // closes).
  bool setUp();

  // The form's lines: the fields of the line shape and the user-defined
  // goods columns shown in documents.
  data::LineSet& lines();
  grid::DataGrid& grid() const;
  QLineEdit* codeBox() const;
  QLineEdit* barcodeBox() const;
  // The goods information panel beside the grid (or the form's shared one);
  // null when panels are off and for lines without goods.
  QWidget* panel() const;
  // The menu of "其它信息&B".
  QMenu* otherMenu() const;

  // What the pickers are handed: the settings' price source, quantity and
  // discount rule, the header discount box and warehouse box of the form.
  void setSettings(const EntrySettings& settings);
  void setHeaderDiscount(std::function<QString()> discount);
  void setWarehouseName(std::function<QString()> warehouse);
  // The code of the warehouse a stocktake counts (its lines' book values).
  void setStocktakeWarehouse(std::function<QString()> code);
  void setDocumentNumber(std::function<QString()> number);
  // The text of the form's header box of a column (the partner code whose
  // documents lines may name, the box that refuses lines).
  void setHeaderText(std::function<QString(const QString& column)> text);
  const LineRules& rules() const;

  // LineTarget.
  PickMode lineMode() const override;
  PickContext pickContext(PickMode mode) const override;
  bool discountShown() const override;
  bool appendLine(const QVariantMap& values) override;
  bool replaceLine(const QVariantMap& values) override;
  int lineCount() const override;
  QVariant lineValue(int row, const QString& field) const override;
  void keepFirstLines(int count) override;
  void setOtherPicks(const QList<OtherPick>& picks) override;

  // Posts the line being edited: false (with the refusal shown) when its
  // checks refuse it.
  bool postLine();
  // Frees the pickers of the "其它信息&B" menu; the form calls it when it
  // closes.
  void releasePickers();
  // Editable in the modes "add" and "update" until saved; read-only after.
  void setEditable(bool editable);
  // Whether Alt with the underlined letters of its buttons reaches them. On
  // a form of several line sets, whose buttons share their letters, only the
  // set the operator works in answers them: two buttons of one letter would
  // each take the focus in turn and neither would be clicked.
  void setMnemonicsActive(bool active);
  // Shows or hides the discount column (discounts switched off); lines
  // without a discount have none to show.
  void setDiscountShown(bool shown);

  // "增行&Y": the goods of the code box, or of the barcode box when the code
  // box is empty. Enter in either box adds the goods of that box alone.
  // Lines naming documents: the document whose number is in the number box
  // (the code box, captioned as the number column).
  void addLine();
  void deleteLine();      // "删行&D"
  void deleteAllLines();  // "删除全部&C"
  void pickGoods();       // "商品信息&A"
  // The ellipsis of the code column: the goods picker rewrites the current
  // line with one goods item. Lines naming documents: the ellipsis of the
  // number column runs their picker in its replace mode (refused, like the
  // lines' picker button, while the header's box refuses lines).
  void pickIntoLine();

 Q_SIGNALS:
  // Lines were added, changed or removed (the form enables "保存&S").
  void linesChanged();
  // Escape in a box or the grid.
  void escapePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();

  struct Private;
  std::unique_ptr<Private> d;
};

}  // namespace sd::document
