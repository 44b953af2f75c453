// The input of lines naming documents: the number box and the picker of the
// documents the lines settle.

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "core/db/Connections.h"
#include "core/document/windows/LineCells.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineInput.h"
#include "core/document/windows/ReferenceLines.h"
#include "core/grid/DataGrid.h"
#include "core/ui/Messages.h"

namespace sd::document {
namespace {

using namespace Qt::StringLiterals;

// Lines filled from their documents (the shape says which voucher kind
// settles them) take a number in the number box; other ones are typed into
// the grid as they stand, and have no number box.
class ReferenceLineInput : public LineInput {
 public:
  explicit ReferenceLineInput(LineInputHost& host) : host_(host), shape_(*host.editor().lineSet().shape) {}

  void placeBoxes(QHBoxLayout& tools) override {
    number_ = host_.toolBox(host_.barNames().codeBox);
    auto* label = new QLabel(shape_.referenceNoun, &host_.editor());
    tools.addWidget(label);
    tools.addWidget(number_);
    if (!shape_.settles) {
      label->hide();
      number_->hide();
    }
    QObject::connect(number_, &QLineEdit::returnPressed, &host_.editor(), [this] { addLine(); });
  }

  void setUpCells(grid::DataGrid& grid) override {
    for (const QString& field : shape_.typedFields) {
      grid.setColumnDelegate(field, new LineCell(&grid, LineCell::Kind::Text, field == shape_.keyField ? 100 : 0));
    }
    if (!shape_.settles) return;
    // The number a line must have, with the ellipsis of the documents'
    // picker: its title is red.
    grid.setTitleTextColor(shape_.keyField, Qt::red);
    auto* keyCell = new LineCell(&grid, LineCell::Kind::Code, 100);
    keyCell->setOnEllipsis([this] { host_.editor().pickIntoLine(); });
    grid.setColumnDelegate(shape_.keyField, keyCell);
  }

  QList<QLineEdit*> boxes() const override { return {number_}; }

  // The document of the number box is appended as a line filled from it;
  // without a rule to fill lines by, an empty line to type into.
  void addLine() override {
    if (!host_.readyToAdd()) return;
    if (!shape_.settles) {
      host_.addTypedLine();
      host_.editor().grid().setFocus();
      return;
    }
    if (const QString refusal = host_.linesRefusal(); !refusal.isEmpty()) {
      ui::information(refusal);
      return;
    }
    const QString number = number_->text().trimmed();
    if (number.isEmpty()) return refuse(shape_.referenceNoun + u"不能为空!"_s);
    const LineEditor& editor = host_.editor();
    for (int row = 0; row < editor.lineCount(); ++row) {
      if (editor.lineValue(row, shape_.keyField).toString().trimmed().compare(number, Qt::CaseInsensitive) == 0) {
        return refuse(host_.documentName() + u"中已经添加了这个"_s + shape_.referenceNoun + u",不能重复添加!"_s);
      }
    }
    ReferenceFill fill;
    try {
      fill = fillReference(db::accountSetConnection(), shape_, number, host_.headerText(u"wldwbh"_s),
                           ReferenceSource::Box);
    } catch (const std::exception& error) {
      ui::failure(kLookupFailed, error);
      return;
    }
    if (fill.refused()) return refuse(fill.refusal);
    if (host_.editor().appendLine(fill.values)) {
      number_->clear();
      number_->setFocus();
    }
  }

  // The documents' picker rewrites the current line (the first one of no
  // lines); the line in edit takes the document as it stands, another one
  // is posted first.
  void pickIntoLine() override {
    if (!intoLine_ || !host_.postOtherLine()) return;
    if (const QString refusal = host_.linesRefusal(host_.linesRefused().replaced); !refusal.isEmpty()) {
      ui::information(refusal);
      return;
    }
    host_.whileBusy(intoLine_);
  }

  // The lines' one picker is on a button of its own, named for the
  // documents ("销售单据&E"), which stands where the goods picker's button
  // stands on goods lines and has its name.
  void picksSet(const QList<OtherPick>& picks, QToolButton& other, QMenu& menu) override {
    intoLine_ = {};
    for (const OtherPick& pick : picks) {
      if (pick.intoLine && !intoLine_) intoLine_ = pick.intoLine;
    }
    QObject::disconnect(otherClick_);
    if (picks.size() != 1) return;
    other.setMenu(nullptr);
    other.setObjectName(host_.barNames().goodsButton);
    other.setText(picks.first().caption + u"&E"_s);
    otherClick_ = QObject::connect(&other, &QToolButton::clicked, menu.actions().first(), &QAction::trigger);
  }

  void placeCursor(const EntrySettings&) override {
    if (number_->isEnabled() && !number_->isHidden()) number_->setFocus();
  }

  void clearBoxes() override { number_->clear(); }

 private:
  void refuse(const QString& message) {
    ui::information(message);
    number_->setFocus();
    number_->selectAll();
  }

  LineInputHost& host_;
  const LineShape& shape_;
  QLineEdit* number_ = nullptr;
  // The picker the key cell's ellipsis runs, and the connection of the
  // button to the lines' one picker.
  std::function<void()> intoLine_;
  QMetaObject::Connection otherClick_;
};

}  // namespace

std::unique_ptr<LineInput> referenceLineInput(LineInputHost& host) {
  return std::make_unique<ReferenceLineInput>(host);
}

}  // namespace sd::document
