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

namespace sd::grid {
class DataGrid;
}

namespace sd::document {

// One line set of a document entry form (the kind's only one, or one of
// several, each in an editor of its own): a row of line tools over the line
// grid of the form's line set. The editor's own tools are "增行&Y", "删行&D",
// "删除全部&C" and "其它信息&B"; it posts a line when the operator leaves it,
// checking, rounding and computing it by the set's line shape and the kind's
// rules, and posts every line a picker appends.
//
// How lines come in is the part of the set's line kind (LineInput, chosen by
// the shape). Goods lines have the "商品编号%" code box and the "条码" box
// before the tools, "商品信息&A" (the goods picker) after "删除全部&C" and the
// goods information panel beside the grid, following the current line.
// Lines naming documents have a number box (for lines filled from their
// documents) and the kind's "其它信息&B" picker of the documents on a button
// of its own; "增行&Y" without a number box adds an empty line to type in.
// The boxes, buttons, menu and grid carry the names of the set
// (DocumentLines::names).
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
  // The boxes lines are added from by their key: the first one (a goods
  // code, a document number) and the second one (a goods barcode); null
  // where the lines have none.
  QLineEdit* codeBox() const;
  QLineEdit* barcodeBox() const;
  // What is shown beside the grid: the goods information panel (or the
  // form's shared one); null when panels are off and for lines without
  // goods.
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
  // While the form is being left, the line in edit is no longer posted (a
  // refused line does not show its refusal once more on the way out).
  void setLeaving(bool leaving);
  // Whether Alt with the underlined letters of its buttons reaches them. On
  // a form of several line sets, whose buttons share their letters, only the
  // set the operator works in answers them: two buttons of one letter would
  // each take the focus in turn and neither would be clicked.
  void setMnemonicsActive(bool active);
  // Shows or hides the discount column (discounts switched off); lines
  // without a discount have none to show.
  void setDiscountShown(bool shown);
  // Puts the cursor into the box the settings name ("光标位置": the code box
  // or the barcode box of goods lines), when it is shown and enabled; and
  // empties the boxes for a new document.
  void placeCursor(const EntrySettings& settings);
  void clearBoxes();
  // The lines were read: the first is the current one, and what is shown
  // beside the grid (the goods panel) shows its goods.
  void showFirstLine();

  // "增行&Y": the goods of the code box, or of the barcode box when the code
  // box is empty. Enter in either box adds the goods of that box alone.
  // Lines naming documents: the document whose number is in the number box
  // (captioned with the documents' name).
  void addLine();
  void deleteLine();      // "删行&D"
  void deleteAllLines();  // "删除全部&C"
  // The ellipsis of the code column: the goods picker rewrites the current
  // line with one goods item. Lines naming documents: the ellipsis of the
  // number column runs their picker in its replace mode (refused, like the
  // lines' picker button, while the header's box refuses lines).
  void pickIntoLine();

 Q_SIGNALS:
  // Lines were added, changed or removed (the form enables "保存&S").
  void linesChanged();
  // Escape in a box or the grid; not when it drops a line added and
  // refused, which goes without its refusal again.
  void escapePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build(QWidget* sharedPanel);

  struct Private;
  std::unique_ptr<Private> d;
};

}  // namespace sd::document
