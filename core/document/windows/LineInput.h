#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "core/db/Connection.h"
#include "core/document/EntrySettings.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/LineTarget.h"

class QHBoxLayout;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolButton;
class QWidget;

namespace sd::grid {
class DataGrid;
}

namespace sd::document {

class LineEditor;

inline const QString kLookupFailed = QStringLiteral("查询数据时出现错误!");

// What a line input asks of the line editor it serves: the editor itself
// (its lines, grid, pick context and LineTarget), the widgets of its row of
// tools, and the ways lines come in, each posting what it adds or writes
// through the lines' checks as the editor does.
class LineInputHost {
 public:
  virtual ~LineInputHost() = default;
  virtual LineEditor& editor() = 0;
  // A box and a button of the row of tools, named `name`: one of the names
  // of the editor's set.
  virtual QLineEdit* toolBox(const QString& name) = 0;
  virtual QToolButton* toolButton(const QString& caption, const QString& name) = 0;
  virtual const LineBarNames& barNames() const = 0;
  // Whether a line may be added now: the editor is editable and the line in
  // edit, if any, was posted (a refusal is shown).
  virtual bool readyToAdd() = 0;
  // Posts the line in edit unless it is the current line, which a picker
  // then writes over as it stands; false when refused.
  virtual bool postOtherLine() = 0;
  // Runs `run` with no post on focus moves meanwhile (a picker, a question).
  virtual void whileBusy(const std::function<void()>& run) = 0;
  // Runs `run`, which may append lines, and posts each line it appended; the
  // first refused one stays in edit.
  virtual void runPicks(const std::function<void()>& run) = 0;
  // Runs `write` (told whether the current line is in edit), which may write
  // over the current line, and posts that line as changed if it did; a
  // refused line stays in edit. Nothing without a current line.
  virtual void rewriteCurrentLine(const std::function<void(bool editing)>& write) = 0;
  // An empty line appended in the grid to type into.
  virtual void addTypedLine() = 0;
  // The header's refusal of lines, and its message for a line coming the
  // way `message` names (empty: a line added), or nothing when the header
  // does not refuse lines.
  virtual const LinesRefused& linesRefused() const = 0;
  virtual QString linesRefusal(const QString& message = {}) const = 0;
  // The text of the header box of `column`.
  virtual QString headerText(const QString& column) const = 0;
  // What the refusals call the document ("收款单").
  virtual QString documentName() const = 0;
};

// How the lines of one kind come into a line editor: the boxes and buttons
// it adds to the editor's row of tools, what "增行&Y" and the ellipsis of the
// key cell do, the cells of its typed fields, and what it shows beside the
// grid. The editor calls these in the order they are declared while it
// builds and sets up, then as the operator works.
class LineInput {
 public:
  virtual ~LineInput() = default;

  // Its boxes, which lead the row of tools, and its buttons, which follow
  // the editor's "删除全部&C".
  virtual void placeBoxes(QHBoxLayout& tools) = 0;
  virtual void placeButtons(QHBoxLayout& /*tools*/) {}
  // What it shows beside the grid: its own widget put into `split`, or the
  // form's `shared` one; null: nothing.
  virtual QWidget* placePanel(QSplitter& /*split*/, QWidget* /*shared*/) { return nullptr; }
  // The cells of its typed fields (the remark's is the editor's, set after).
  virtual void setUpCells(grid::DataGrid& grid) = 0;
  // The grid is set up: what it shows beside the grid follows the lines
  // from now on.
  virtual void followLines() {}
  // The columns its lines show besides the shape's, added before the grid's
  // layout is read. Throws db::DbError.
  virtual void addColumns(const db::Connection& /*conn*/) {}
  // Fills the lists of its cells; a failure shows its message and answers
  // false.
  virtual bool fillCells(const db::Connection& /*conn*/) { return true; }

  // Its boxes, in their order, and its buttons: they take Escape to the
  // editor, and are enabled while the editor is editable.
  virtual QList<QLineEdit*> boxes() const = 0;
  virtual QList<QToolButton*> buttons() const { return {}; }
  // What it shows beside the grid, or null.
  virtual QWidget* panel() const { return nullptr; }

  // "增行&Y".
  virtual void addLine() = 0;
  // The ellipsis of the key cell, once the editor knows the grid editable.
  virtual void pickIntoLine() = 0;
  // The entries of "其它信息&B" were set (in `menu`, behind `other`).
  virtual void picksSet(const QList<OtherPick>& /*picks*/, QToolButton& /*other*/, QMenu& /*menu*/) {}
  // The lines were replaced or removed: what it shows beside them follows
  // the current line.
  virtual void showCurrent() {}
  // The cursor goes into the box the settings name, when it is shown and
  // enabled; the boxes are emptied for a new document.
  virtual void placeCursor(const EntrySettings& settings) = 0;
  virtual void clearBoxes() = 0;
};

// The inputs of goods lines (code and barcode boxes, the goods picker, the
// goods panel) and of lines naming documents (the number box, the
// documents' picker); and the one for lines of `shape`.
std::unique_ptr<LineInput> goodsLineInput(LineInputHost& host);
std::unique_ptr<LineInput> referenceLineInput(LineInputHost& host);
std::unique_ptr<LineInput> lineInputFor(const LineShape& shape, LineInputHost& host);

}  // namespace sd::document
