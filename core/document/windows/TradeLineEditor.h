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

class QLineEdit;
class QMenu;
class QToolButton;

namespace sd::grid {
class DataGrid;
}

namespace sd::document {

// An entry of the "其它信息&B" menu: its caption and what it does (a picker
// that appends lines to the editor's lines). The lines a picker appends are
// posted when it closes, unless it posts them itself as it goes
// (appendLine). `release` frees the picker when the form closes.
struct OtherPick {
  QString caption;
  std::function<void()> run;
  std::function<void()> release = {};
  bool postsOwnLines = false;
};

// The goods lines of a trade document entry form: the row of line tools
// ("商品编号%" code box, "条码" box, "增行&Y", "删行&D", "删除全部&C",
// "商品信息&A", "其它信息&B"), the line grid over the form's line set and
// the goods information panel on its right. It adds lines from the code
// and barcode boxes, the goods picker and the "其它信息&B" pickers, fills
// a line from its goods by the price source and discount rule, and checks,
// rounds and computes every line when it is posted.
class TradeLineEditor : public QWidget {
  Q_OBJECT
 public:
  TradeLineEditor(const DocumentDescriptor& descriptor, QWidget* parent = nullptr);
  ~TradeLineEditor() override;

  // Sets the grid up, in this order: the user-defined goods columns shown in
  // documents, the saved layout (descriptor.lineLayoutKey()), the display
  // formats, the units of the unit column, title sorting and the footers. A
  // failure shows its message and answers false (the form then closes).
  bool setUp();

  // The form's lines (id, djbh, the goods copy, sl, dj, zk, je, bz, yddh,
  // ydid and the user-defined goods columns shown in documents).
  data::LineSet& lines();
  grid::DataGrid& grid() const;
  QLineEdit* codeBox() const;
  QLineEdit* barcodeBox() const;
  // The goods information panel beside the grid; null when panels are off.
  QWidget* panel() const;
  // The menu of "其它信息&B".
  QMenu* otherMenu() const;

  // What the pickers are handed: the settings' price source, quantity and
  // discount rule, the header discount box and warehouse box of the form.
  void setSettings(const EntrySettings& settings);
  void setHeaderDiscount(std::function<QString()> discount);
  void setWarehouseName(std::function<QString()> warehouse);
  void setDocumentNumber(std::function<QString()> number);
  // The "其它信息&B" menu entries.
  void setOtherPicks(const QList<OtherPick>& picks);
  // The context a line picker is handed to append to these lines.
  PickContext pickContext(PickMode mode) const;

  // Posts the line being edited: false (with the refusal shown) when its
  // checks refuse it.
  bool postLine();
  // Appends a line of these values by field (fields the lines lack are left
  // out) and posts it as an added line. The line in edit is posted first; a
  // refusal of either shows its message and leaves that line in edit. Lines
  // that are no longer editable take nothing. Answers whether the new line
  // was posted.
  bool appendLine(const QVariantMap& values);
  // Frees the pickers of the "其它信息&B" menu; the form calls it when it
  // closes.
  void releasePickers();
  // Editable in the modes "add" and "update" until saved; read-only after.
  void setEditable(bool editable);
  // Shows or hides the discount column (discounts switched off).
  void setDiscountShown(bool shown);

  // "增行&Y": the goods of the code box, or of the barcode box when the code
  // box is empty. Enter in either box adds the goods of that box alone.
  void addLine();
  void deleteLine();      // "删行&D"
  void deleteAllLines();  // "删除全部&C"
  void pickGoods();       // "商品信息&A"
  // The ellipsis of the code column: the goods picker rewrites the current
  // line with one goods item.
  void pickIntoLine();

 Q_SIGNALS:
  // Lines were added, changed or removed (the form enables "保存&S").
  void linesChanged();
  // Escape in a box or the grid.
  void escapePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

}  // namespace sd::document
