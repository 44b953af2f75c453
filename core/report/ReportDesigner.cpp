/*
 * Runs the report design window over its own copy of a layout, so the caller's layout stays as it
 * was. The canvas and the property panel both work on that one copy through a pointer, and their
 * signals cross over: an edit in either marks the layout as modified and updates the other. The
 * tool bar commands change the copy directly, then refresh the canvas and move its selection
 * themselves. The modified flag is cleared only by a save that succeeded, and it decides whether
 * closing asks first.
 */
#include "core/report/ReportDesigner.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/report/DesignCanvas.h"
#include "core/report/LayoutXml.h"
#include "core/report/PageSetupDialog.h"
#include "core/report/PropertyPanel.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportData.h"
#include "core/report/ReportLayoutStore.h"
#include "core/report/ReportSaveDialog.h"
#include "core/ui/Messages.h"

namespace sd::report {
namespace {

struct NewObject {
  ObjectKind kind;
  const char* prefix;
  QSizeF size;
};

// The order here is the order of the tool bar's buttons. Sizes are in millimetres; a height of 0
// makes a new line horizontal.
constexpr NewObject kNewObjects[] = {
    {ObjectKind::Text, "Memo", {40, 6}},      {ObjectKind::Field, "Field", {30, 6}},
    {ObjectKind::Line, "Line", {60, 0}},      {ObjectKind::Rectangle, "Rect", {40, 15}},
    {ObjectKind::Picture, "Picture", {25, 25}}, {ObjectKind::Barcode, "Barcode", {45, 15}},
};

// Starting height in millimetres; the page and column headers, the group bands and the page footer
// share the default.
double newBandHeight(BandType type) {
  switch (type) {
    case BandType::ReportTitle:
      return 20;
    case BandType::Summary:
      return 15;
    case BandType::MasterData:
      return 6;
    default:
      return 8;
  }
}

}  // namespace

ReportDesigner::ReportDesigner(const ReportLayout& layout, const QAbstractItemModel* model,
                               const ReportValues& values, QWidget* parent)
    : QDialog(parent, Qt::Window), layout_(layout), model_(model), values_(values) {
  setObjectName(QStringLiteral("ReportDesigner"));
  setWindowTitle(QStringLiteral("报表设计"));
  resize(1200, 820);
  fields_ = ReportData(model).fieldNames();
  // Columns without a name can't be bound to an object, and dropping them keeps an empty entry
  // from becoming the default field of new objects and group bands.
  fields_.removeAll(QString());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  column->addWidget(bar);

  auto* splitter = new QSplitter(this);
  auto* scroll = new QScrollArea(splitter);
  canvas_ = new DesignCanvas(scroll);
  scroll->setWidget(canvas_);
  scroll->setWidgetResizable(false);
  scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  properties_ = new PropertyPanel(splitter);
  properties_->setFields(fields_);
  properties_->setMinimumWidth(300);
  splitter->addWidget(scroll);
  splitter->addWidget(properties_);
  splitter->setStretchFactor(0, 1);
  column->addWidget(splitter, 1);
  buildToolBar(bar);

  canvas_->setReportLayout(&layout_);
  connect(canvas_, &DesignCanvas::selectionChanged, this, &ReportDesigner::selectionChanged);
  connect(canvas_, &DesignCanvas::edited, this, [this] {
    markEdited();
    properties_->setTarget(&layout_, canvas_->selection());
  });
  connect(properties_, &PropertyPanel::edited, this, [this] {
    markEdited();
    canvas_->refresh();
  });
  // Sets the panel's target once by hand, so that it has one before the first selection signal.
  selectionChanged();
}

void ReportDesigner::buildToolBar(QToolBar* bar) {
  bar->addWidget(new QLabel(QStringLiteral(" 添加："), bar));
  for (const NewObject& n : kNewObjects) {
    QAction* action = bar->addAction(objectKindCaption(n.kind), this, [this, kind = n.kind] { addObject(kind); });
    action->setObjectName(QStringLiteral("add_") + objectKindKey(n.kind));
  }
  bar->addSeparator();
  auto* bandMenu = new QMenu(bar);
  for (BandType t : {BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader, BandType::GroupHeader,
                     BandType::MasterData, BandType::GroupFooter, BandType::Summary, BandType::PageFooter}) {
    bandMenu->addAction(bandTypeCaption(t), this, [this, t] { addBand(t); });
  }
  auto* bandButton = new QToolButton(bar);
  bandButton->setText(QStringLiteral("添加带区"));
  bandButton->setMenu(bandMenu);
  bandButton->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(bandButton);
  bar->addAction(QStringLiteral("删除"), this, &ReportDesigner::deleteSelected)->setShortcut(QKeySequence());
  bar->addSeparator();
  bar->addAction(QStringLiteral("页面设置"), this, &ReportDesigner::editPageSetup);
  zoom_ = new QComboBox(bar);
  // Each entry carries its factor as data, so 75% hands 0.75 to the canvas.
  for (int percent : {50, 75, 100, 125, 150, 200}) zoom_->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
  // Index 2 is 100%. It is chosen before the signal is connected, so building the tool bar doesn't
  // call the canvas.
  zoom_->setCurrentIndex(2);
  connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { canvas_->setZoom(zoom_->currentData().toDouble()); });
  bar->addWidget(zoom_);
  bar->addSeparator();
  bar->addAction(QStringLiteral("预览"), this, &ReportDesigner::preview);
  bar->addAction(QStringLiteral("打开"), this, &ReportDesigner::openFile);
  bar->addAction(QStringLiteral("保存"), this, [this] { save(); })->setShortcut(QKeySequence::Save);
  bar->addAction(QStringLiteral("退出"), this, &ReportDesigner::reject);
}

void ReportDesigner::selectionChanged() { properties_->setTarget(&layout_, canvas_->selection()); }

void ReportDesigner::markEdited() { modified_ = true; }

// Picks the band for a new object: the selected one, else the first master data band, else the
// first band. An empty layout gets a master data band, whose index is read back from the selection
// that addBand leaves behind. This call can therefore change the layout.
int ReportDesigner::targetBand() {
  const DesignSelection s = canvas_->selection();
  if (s.band >= 0) return s.band;
  for (int i = 0; i < layout_.bands.size(); ++i) {
    if (layout_.bands[i].type == BandType::MasterData) return i;
  }
  if (!layout_.bands.isEmpty()) return 0;
  addBand(BandType::MasterData);
  return canvas_->selection().band;
}

// Counts up from 1 and takes the first free number, so gaps are filled: with Memo1 and Memo3
// present, the next is Memo2.
QString ReportDesigner::uniqueName(const QString& prefix) const {
  for (int n = 1;; ++n) {
    const QString name = prefix + QString::number(n);
    if (!layout_.hasObject(name)) return name;
  }
}

void ReportDesigner::addObject(ObjectKind kind) {
  const int band = targetBand();
  for (const NewObject& n : kNewObjects) {
    if (n.kind != kind) continue;
    ReportObject object;
    object.kind = kind;
    object.name = uniqueName(QString::fromLatin1(n.prefix));
    // The position is relative to the band, so objects added one after another to the same band
    // start on top of each other.
    object.rect = QRectF(QPointF(1, 0.5), n.size);
    if (kind == ObjectKind::Text) object.text = QStringLiteral("文本");
    if (kind == ObjectKind::Field) object.field = fields_.value(0);
    // Square brackets mark an expression in a text, so the barcode encodes the field's value and
    // not its name. Without fields the text stays empty.
    if (kind == ObjectKind::Barcode && !fields_.isEmpty()) object.text = QLatin1Char('[') + fields_.first() + QLatin1Char(']');
    layout_.bands[band].objects << object;
    markEdited();
    canvas_->refresh();
    // The object was appended, so its index is the new size less one.
    canvas_->setSelection({band, static_cast<int>(layout_.bands[band].objects.size()) - 1});
    return;
  }
}

// A selected object goes before its band; deleting a band takes all its objects with it. The
// selection moves off the removed index before the canvas is refreshed.
void ReportDesigner::deleteSelected() {
  const DesignSelection s = canvas_->selection();
  if (s.hasObject()) {
    layout_.bands[s.band].objects.removeAt(s.object);
    canvas_->setSelection({s.band, -1});
  } else if (s.hasBand()) {
    layout_.bands.removeAt(s.band);
    canvas_->setSelection({});
  } else {
    return;
  }
  markEdited();
  canvas_->refresh();
  properties_->setTarget(&layout_, canvas_->selection());
}

void ReportDesigner::addBand(BandType type) {
  Band band;
  band.type = type;
  band.height = newBandHeight(type);
  if (type == BandType::GroupHeader || type == BandType::GroupFooter) band.groupField = fields_.value(0);
  // The layout chooses the position, so the returned index, not the end of the list, is what gets
  // selected.
  const int index = layout_.insertBand(band);
  markEdited();
  canvas_->refresh();
  canvas_->setSelection({index, -1});
}

void ReportDesigner::editPageSetup() {
  PageSetupDialog dialog(layout_.page, this);
  if (dialog.exec() != QDialog::Accepted) return;
  layout_.page = dialog.pageSetup();
  markEdited();
  canvas_->refresh();
}

void ReportDesigner::preview() {
  // Prepares the pages from the layout as it stands, unsaved edits included.
  reportViewer()(prepareReport(layout_, model_, values_), windowTitle(), this);
}

bool ReportDesigner::save() {
  bool saved = false;
  if (designContext().code.isEmpty()) {
    saved = saveLayoutAs(layout_, windowTitle(), this) == FileSaveResult::Written;
  } else {
    ReportSaveDialog dialog(layout_, this);
    dialog.exec();
    saved = dialog.reportSaved();
  }
  if (saved) modified_ = false;
  return saved;
}

void ReportDesigner::openFile() {
  const QString path = layoutOpenFileChooser()(this, QStringLiteral("打开"), QString(), QStringLiteral("FRF (*.frf)"));
  if (path.isEmpty()) return;
  // Loads into a local layout first, so a file that fails to load leaves the current design
  // untouched.
  ReportLayout loaded;
  if (!loadLayoutFile(path, &loaded)) {
    ui::information(QStringLiteral("打开报表文件时发生错误!"));
    return;
  }
  layout_ = loaded;
  canvas_->setReportLayout(&layout_);
  // An opened layout counts as unsaved, since it replaces the design without having been stored
  // for this report.
  markEdited();
}

// Qt also sends the window's close button and the Escape key through here. Cancel, or a save that
// was abandoned or failed, keeps the window open with its edits.
void ReportDesigner::reject() {
  if (modified_) {
    const ui::Answer answer = ui::question(QStringLiteral("报表已经修改,要保存吗?"), ui::Buttons::YesNoCancel);
    if (answer == ui::Answer::Cancel) return;
    if (answer == ui::Answer::Yes && !save()) return;
  }
  QDialog::reject();
}

}  // namespace sd::report
