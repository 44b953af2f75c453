/*
 * Shows the properties of the chosen report object or band and writes edits straight back into the
 * layout. setTarget() and setFields() end in load(), which resolves the selection, picks one of
 * three stacked pages and fills its editors; the editors' signals then run storeObject() or
 * storeBand(), which copy the editors back and emit edited(). Both directions share loading_: it
 * is raised while code fills the editors, so that the signals this causes store nothing.
 */
#include "core/report/PropertyPanel.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace sd::report {
namespace {

// The combo row is the index into this table for both load() and storeObject(), so the box must be
// filled in this order with nothing in front. Row 2, for example, is AlignRight.
const struct {
  const char* caption;
  Qt::Alignment value;
} kHorizontal[] = {{"左对齐", Qt::AlignLeft}, {"居中", Qt::AlignHCenter}, {"右对齐", Qt::AlignRight},
                   {"两端对齐", Qt::AlignJustify}};

const struct {
  const char* caption;
  Qt::Alignment value;
} kVertical[] = {{"顶端", Qt::AlignTop}, {"居中", Qt::AlignVCenter}, {"底端", Qt::AlignBottom}};

// kSides, kSideCaptions and frame_ run in parallel: index 1 is the top side in all three.
// Reordering one alone would tick the wrong side.
const FrameSide kSides[] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
const char* const kSideCaptions[] = {"左", "上", "右", "下"};

const char* const kFormats[] = {"", "0", "0.00", "0.##", "#,##0.00", "#,##0.##", "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss",
                                "yyyy'年'M'月'd'日'"};

QDoubleSpinBox* mmSpin(QWidget* parent, double min, double max) {
  auto* spin = new QDoubleSpinBox(parent);
  spin->setRange(min, max);
  spin->setDecimals(1);
  spin->setSingleStep(0.5);
  spin->setSuffix(QStringLiteral(" mm"));
  return spin;
}

// Selects the entry with this text, or else writes the text into the edit field, so a value
// missing from the list is still shown. The current index may then stay on another entry, which is
// why storing reads currentText(). The combo has to be editable.
void setComboText(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text);
  if (index >= 0) combo->setCurrentIndex(index);
  else combo->setEditText(text);
}

}  // namespace

PropertyPanel::PropertyPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  pages_ = new QStackedWidget(this);
  auto* empty = new QLabel(QStringLiteral("请在页面上选择一个对象或带区。"), this);
  empty->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  empty->setWordWrap(true);
  // load() addresses the pages by number: 0 is this hint, 1 the object page, 2 the band page, so
  // the order of the addWidget() calls counts.
  pages_->addWidget(empty);
  pages_->addWidget(buildObjectPage());
  pages_->addWidget(buildBandPage());
  layout->addWidget(pages_);
}

// Builds the editors for all object kinds at once; load() later hides the rows a kind does not
// use. Boxes that belong together sit in a container such as fontStyle_ or frameBox_, so that one
// setRowVisible() call covers the row.
QWidget* PropertyPanel::buildObjectPage() {
  auto* page = new QWidget(this);
  objectForm_ = new QFormLayout(page);
  objectForm_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  name_ = new QLineEdit(page);
  kind_ = new QLabel(page);
  text_ = new QPlainTextEdit(page);
  text_->setMaximumHeight(90);
  insert_ = new QComboBox(page);
  field_ = new QComboBox(page);
  field_->setEditable(true);
  format_ = new QComboBox(page);
  format_->setEditable(true);
  for (const char* f : kFormats) format_->addItem(QString::fromUtf8(f));
  aggregate_ = new QComboBox(page);
  // The enum value travels as item data, so load() finds the row with findData() and the order of
  // the list is free to differ from the enum.
  for (Aggregate a : {Aggregate::None, Aggregate::Sum, Aggregate::Count, Aggregate::Avg, Aggregate::Min, Aggregate::Max}) {
    aggregate_->addItem(aggregateCaption(a), static_cast<int>(a));
  }
  fontFamily_ = new QFontComboBox(page);
  fontSize_ = new QDoubleSpinBox(page);
  fontSize_->setRange(4, 96);
  fontSize_->setDecimals(1);
  fontSize_->setSingleStep(0.5);
  fontStyle_ = new QWidget(page);
  auto* styleRow = new QHBoxLayout(fontStyle_);
  styleRow->setContentsMargins(0, 0, 0, 0);
  bold_ = new QCheckBox(QStringLiteral("粗体"), fontStyle_);
  italic_ = new QCheckBox(QStringLiteral("斜体"), fontStyle_);
  underline_ = new QCheckBox(QStringLiteral("下划线"), fontStyle_);
  styleRow->addWidget(bold_);
  styleRow->addWidget(italic_);
  styleRow->addWidget(underline_);
  hAlign_ = new QComboBox(page);
  for (const auto& h : kHorizontal) hAlign_->addItem(QString::fromUtf8(h.caption));
  vAlign_ = new QComboBox(page);
  for (const auto& v : kVertical) vAlign_->addItem(QString::fromUtf8(v.caption));
  frameBox_ = new QWidget(page);
  auto* frameRow = new QHBoxLayout(frameBox_);
  frameRow->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    frame_[i] = new QCheckBox(QString::fromUtf8(kSideCaptions[i]), frameBox_);
    frameRow->addWidget(frame_[i]);
  }
  frameWidth_ = mmSpin(page, 0, 5);
  // Overrides the single decimal of mmSpin(), which would show a line of 0.13 mm as 0.1.
  frameWidth_->setDecimals(2);
  frameWidth_->setSingleStep(0.05);
  wordWrap_ = new QCheckBox(QStringLiteral("自动换行"), page);
  stretch_ = new QCheckBox(QStringLiteral("随内容伸展"), page);
  barcode_ = new QComboBox(page);
  for (BarcodeType t : {BarcodeType::Auto, BarcodeType::Code128, BarcodeType::Ean13, BarcodeType::Ean8,
                        BarcodeType::UpcA, BarcodeType::Code39, BarcodeType::Itf14, BarcodeType::QrCode}) {
    barcode_->addItem(barcodeTypeCaption(t), static_cast<int>(t));
  }
  barcodeText_ = new QCheckBox(QStringLiteral("显示条码文字"), page);
  pictureBox_ = new QWidget(page);
  auto* pictureRow = new QHBoxLayout(pictureBox_);
  pictureRow->setContentsMargins(0, 0, 0, 0);
  auto* loadButton = new QPushButton(QStringLiteral("载入..."), pictureBox_);
  auto* clearButton = new QPushButton(QStringLiteral("清除"), pictureBox_);
  pictureRow->addWidget(loadButton);
  pictureRow->addWidget(clearButton);
  keepAspect_ = new QCheckBox(QStringLiteral("保持比例"), page);
  const char* const geometryCaptions[] = {"左", "上", "宽", "高"};
  for (int i = 0; i < 4; ++i) {
    geometry_[i] = mmSpin(page, i < 2 ? -500 : 0, 2000);
    geometry_[i]->setDecimals(2);
  }

  objectForm_->addRow(QStringLiteral("类型"), kind_);
  objectForm_->addRow(QStringLiteral("名称"), name_);
  objectForm_->addRow(QStringLiteral("文本"), text_);
  objectForm_->addRow(QStringLiteral("插入字段"), insert_);
  objectForm_->addRow(QStringLiteral("字段"), field_);
  objectForm_->addRow(QStringLiteral("格式"), format_);
  objectForm_->addRow(QStringLiteral("汇总"), aggregate_);
  objectForm_->addRow(QStringLiteral("字体"), fontFamily_);
  objectForm_->addRow(QStringLiteral("字号"), fontSize_);
  objectForm_->addRow(QStringLiteral("字形"), fontStyle_);
  objectForm_->addRow(QStringLiteral("水平对齐"), hAlign_);
  objectForm_->addRow(QStringLiteral("垂直对齐"), vAlign_);
  objectForm_->addRow(QStringLiteral("边框"), frameBox_);
  objectForm_->addRow(QStringLiteral("线宽"), frameWidth_);
  objectForm_->addRow(QString(), wordWrap_);
  objectForm_->addRow(QString(), stretch_);
  objectForm_->addRow(QStringLiteral("条码类型"), barcode_);
  objectForm_->addRow(QString(), barcodeText_);
  objectForm_->addRow(QStringLiteral("图片"), pictureBox_);
  objectForm_->addRow(QString(), keepAspect_);
  for (int i = 0; i < 4; ++i) objectForm_->addRow(QString::fromUtf8(geometryCaptions[i]), geometry_[i]);

  const auto store = [this] { storeObject(); };
  // textEdited comes only from typing, while signals such as textChanged and valueChanged also
  // fire when load() sets an editor and need loading_ to be ignored.
  connect(name_, &QLineEdit::textEdited, this, store);
  connect(text_, &QPlainTextEdit::textChanged, this, store);
  connect(insert_, &QComboBox::activated, this, &PropertyPanel::insertField);
  connect(field_, &QComboBox::currentTextChanged, this, store);
  connect(format_, &QComboBox::currentTextChanged, this, store);
  connect(aggregate_, &QComboBox::currentIndexChanged, this, store);
  connect(fontFamily_, &QFontComboBox::currentFontChanged, this, store);
  connect(fontSize_, &QDoubleSpinBox::valueChanged, this, store);
  for (QCheckBox* box : {bold_, italic_, underline_, wordWrap_, stretch_, barcodeText_, keepAspect_}) {
    connect(box, &QCheckBox::toggled, this, store);
  }
  for (QCheckBox* box : frame_) connect(box, &QCheckBox::toggled, this, store);
  connect(hAlign_, &QComboBox::currentIndexChanged, this, store);
  connect(vAlign_, &QComboBox::currentIndexChanged, this, store);
  connect(frameWidth_, &QDoubleSpinBox::valueChanged, this, store);
  connect(barcode_, &QComboBox::currentIndexChanged, this, store);
  for (QDoubleSpinBox* spin : geometry_) {
    // The rectangle has a store of its own, so changing a font or a name does not pass it through
    // these boxes, which round to two decimals. A left edge of 12.341 stays so until a geometry
    // box changes; then all four values are taken from the boxes and it becomes 12.34.
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this] {
      ReportObject* o = object();
      if (loading_ || !o) return;
      o->rect = QRectF(geometry_[0]->value(), geometry_[1]->value(), geometry_[2]->value(), geometry_[3]->value());
      emit edited();
    });
  }
  connect(loadButton, &QPushButton::clicked, this, &PropertyPanel::loadPicture);
  connect(clearButton, &QPushButton::clicked, this, [this] {
    if (ReportObject* o = object()) {
      o->picture.clear();
      emit edited();
    }
  });
  return page;
}

QWidget* PropertyPanel::buildBandPage() {
  auto* page = new QWidget(this);
  bandForm_ = new QFormLayout(page);
  bandType_ = new QLabel(page);
  bandHeight_ = mmSpin(page, 1, 1000);
  groupField_ = new QComboBox(page);
  groupField_->setEditable(true);
  firstPage_ = new QCheckBox(QStringLiteral("第一页也打印"), page);
  lastPage_ = new QCheckBox(QStringLiteral("最后一页也打印"), page);
  columns_ = new QSpinBox(page);
  columns_->setRange(1, 20);
  newPage_ = new QCheckBox(QStringLiteral("每组另起一页"), page);
  onlyWhen_ = new QComboBox(page);
  onlyWhen_->setEditable(true);
  whenEmpty_ = new QCheckBox(QStringLiteral("只打印该字段为空的行"), page);
  bandForm_->addRow(QStringLiteral("带区"), bandType_);
  bandForm_->addRow(QStringLiteral("高度"), bandHeight_);
  bandForm_->addRow(QStringLiteral("分组字段"), groupField_);
  bandForm_->addRow(QString(), firstPage_);
  bandForm_->addRow(QString(), lastPage_);
  bandForm_->addRow(QStringLiteral("每行列数"), columns_);
  bandForm_->addRow(QString(), newPage_);
  bandForm_->addRow(QStringLiteral("只打印该字段非空的行"), onlyWhen_);
  bandForm_->addRow(QString(), whenEmpty_);
  const auto store = [this] { storeBand(); };
  connect(bandHeight_, &QDoubleSpinBox::valueChanged, this, store);
  connect(groupField_, &QComboBox::currentTextChanged, this, store);
  connect(firstPage_, &QCheckBox::toggled, this, store);
  connect(lastPage_, &QCheckBox::toggled, this, store);
  connect(columns_, &QSpinBox::valueChanged, this, store);
  connect(newPage_, &QCheckBox::toggled, this, store);
  connect(onlyWhen_, &QComboBox::currentTextChanged, this, store);
  connect(whenEmpty_, &QCheckBox::toggled, this, store);
  return page;
}

QCheckBox* PropertyPanel::frameEditor(FrameSide side) const {
  for (int i = 0; i < 4; ++i) {
    if (kSides[i] == side) return frame_[i];
  }
  return nullptr;
}

void PropertyPanel::setFields(const QStringList& fields) {
  // Clearing and refilling the combos changes their current text, which would store a wrong field
  // name into the chosen object or band; loading_ keeps the store methods out. The closing load()
  // then puts the target's own names back into the boxes.
  loading_ = true;
  insert_->clear();
  insert_->addItem(QStringLiteral("（选择字段插入文本）"));
  insert_->addItems(fields);
  field_->clear();
  field_->addItems(fields);
  groupField_->clear();
  groupField_->addItems(fields);
  onlyWhen_->clear();
  onlyWhen_->addItem(QString());
  onlyWhen_->addItems(fields);
  loading_ = false;
  load();
}

// Keeps a plain pointer to the layout without owning it, so the layout must stay alive while it is
// the target. With a null layout both lookups fail and load() shows the hint page.
void PropertyPanel::setTarget(ReportLayout* layout, const DesignSelection& selection) {
  layout_ = layout;
  selection_ = selection;
  load();
}

// Turns the selection into a pointer, or nullptr without a layout, without a chosen object or with
// an index past the end. Negative indexes are left to hasObject(). The pointer leads into the
// layout's list and may dangle once that list changes, so it is looked up anew and not kept as a
// member.
ReportObject* PropertyPanel::object() const {
  if (!layout_ || !selection_.hasObject() || selection_.band >= layout_->bands.size()) return nullptr;
  auto& objects = layout_->bands[selection_.band].objects;
  return selection_.object < objects.size() ? &objects[selection_.object] : nullptr;
}

Band* PropertyPanel::band() const {
  if (!layout_ || selection_.band < 0 || selection_.band >= layout_->bands.size()) return nullptr;
  return &layout_->bands[selection_.band];
}

// Fills the editors from the layout with loading_ raised. Without it, the first changed editor
// would run storeObject() and copy the editors not filled yet, still holding the previous target's
// values, over the new one.
void PropertyPanel::load() {
  loading_ = true;
  if (const ReportObject* o = object()) {
    pages_->setCurrentIndex(1);
    const ObjectKind k = o->kind;
    const bool textual = k == ObjectKind::Text || k == ObjectKind::Field;
    const bool fonted = textual || k == ObjectKind::Barcode;
    objectForm_->setRowVisible(text_, k == ObjectKind::Text || k == ObjectKind::Barcode);
    objectForm_->setRowVisible(insert_, k == ObjectKind::Text || k == ObjectKind::Barcode);
    objectForm_->setRowVisible(field_, k == ObjectKind::Field || k == ObjectKind::Picture);
    objectForm_->setRowVisible(format_, textual);
    objectForm_->setRowVisible(aggregate_, k == ObjectKind::Field);
    objectForm_->setRowVisible(fontFamily_, fonted);
    objectForm_->setRowVisible(fontSize_, fonted);
    objectForm_->setRowVisible(fontStyle_, textual);
    objectForm_->setRowVisible(hAlign_, textual);
    objectForm_->setRowVisible(vAlign_, textual);
    objectForm_->setRowVisible(frameBox_, k != ObjectKind::Line && k != ObjectKind::Rectangle);
    objectForm_->setRowVisible(wordWrap_, textual);
    objectForm_->setRowVisible(stretch_, textual);
    objectForm_->setRowVisible(barcode_, k == ObjectKind::Barcode);
    objectForm_->setRowVisible(barcodeText_, k == ObjectKind::Barcode);
    objectForm_->setRowVisible(pictureBox_, k == ObjectKind::Picture);
    objectForm_->setRowVisible(keepAspect_, k == ObjectKind::Picture);

    // Hidden editors are filled as well: storeObject() writes font, alignment, frame, wrapping and
    // barcode settings whatever the kind, so a skipped one would bring in the previous object's
    // value.
    kind_->setText(objectKindCaption(k));
    name_->setText(o->name);
    // setPlainText() resets the cursor and the undo history, so it is skipped when the text is
    // already there.
    if (text_->toPlainText() != o->text) text_->setPlainText(o->text);
    setComboText(field_, o->field);
    setComboText(format_, o->format);
    aggregate_->setCurrentIndex(aggregate_->findData(static_cast<int>(o->aggregate)));
    fontFamily_->setCurrentFont(QFont(o->font.family.isEmpty() ? kDefaultFontFamily : o->font.family));
    // Taken from the box and not from the object, so that storeObject() compares two answers of
    // the same box. An object with an empty family shows the default one yet stays empty while
    // only other properties change.
    loadedFamily_ = fontFamily_->currentFont().family();
    fontSize_->setValue(o->font.size);
    bold_->setChecked(o->font.bold);
    italic_->setChecked(o->font.italic);
    underline_->setChecked(o->font.underline);
    // The flags are tested as bits, and the last match wins. AlignRight | AlignBottom gives h = 2
    // and v = 2. Without a horizontal flag h stays 0 (left), without a vertical one v stays 1
    // (centre), and the next store writes that choice.
    int h = 0;
    for (int i = 0; i < 4; ++i) {
      if (o->alignment & kHorizontal[i].value) h = i;
    }
    hAlign_->setCurrentIndex(h);
    int v = 1;
    for (int i = 0; i < 3; ++i) {
      if (o->alignment & kVertical[i].value) v = i;
    }
    vAlign_->setCurrentIndex(v);
    for (int i = 0; i < 4; ++i) frame_[i]->setChecked(o->frame & kSides[i]);
    frameWidth_->setValue(o->frameWidth);
    wordWrap_->setChecked(o->wordWrap);
    stretch_->setChecked(o->stretch);
    barcode_->setCurrentIndex(barcode_->findData(static_cast<int>(o->barcode)));
    barcodeText_->setChecked(o->barcodeText);
    keepAspect_->setChecked(o->keepAspect);
    const double g[] = {o->rect.x(), o->rect.y(), o->rect.width(), o->rect.height()};
    for (int i = 0; i < 4; ++i) geometry_[i]->setValue(g[i]);
  } else if (const Band* b = band()) {
    pages_->setCurrentIndex(2);
    const bool grouped = b->type == BandType::GroupHeader || b->type == BandType::GroupFooter;
    bandForm_->setRowVisible(groupField_, grouped);
    bandForm_->setRowVisible(firstPage_, b->type == BandType::PageHeader);
    bandForm_->setRowVisible(lastPage_, b->type == BandType::PageFooter);
    bandForm_->setRowVisible(columns_, b->type == BandType::MasterData);
    bandForm_->setRowVisible(newPage_, b->type == BandType::GroupHeader);
    bandForm_->setRowVisible(onlyWhen_, b->type == BandType::MasterData);
    bandForm_->setRowVisible(whenEmpty_, b->type == BandType::MasterData);
    bandType_->setText(bandTypeCaption(b->type));
    bandHeight_->setValue(b->height);
    setComboText(groupField_, b->groupField);
    firstPage_->setChecked(b->printOnFirstPage);
    lastPage_->setChecked(b->printOnLastPage);
    columns_->setValue(b->columns);
    newPage_->setChecked(b->newPage);
    setComboText(onlyWhen_, b->onlyWhen);
    whenEmpty_->setChecked(b->whenEmpty);
  } else {
    pages_->setCurrentIndex(0);
  }
  loading_ = false;
}

// Copies the object page back, whichever editor changed, and emits edited() even if nothing
// differs. Text, field, format and total are written only for the kinds that show them. The
// rectangle and the picture are stored elsewhere.
void PropertyPanel::storeObject() {
  ReportObject* o = object();
  if (loading_ || !o) return;
  o->name = name_->text();
  if (o->kind == ObjectKind::Text || o->kind == ObjectKind::Barcode) o->text = text_->toPlainText();
  if (o->kind == ObjectKind::Field || o->kind == ObjectKind::Picture) o->field = field_->currentText().trimmed();
  if (o->kind == ObjectKind::Text || o->kind == ObjectKind::Field) o->format = format_->currentText();
  if (o->kind == ObjectKind::Field) o->aggregate = static_cast<Aggregate>(aggregate_->currentData().toInt());
  const QString family = fontFamily_->currentFont().family();
  // Writes the family only when the box moved away from loadedFamily_, then notes the new one.
  // From A to B stores B; going back to A differs from B and is stored too, which a fixed
  // loadedFamily_ would miss. The default family is stored as an empty string.
  if (family != loadedFamily_) {
    o->font.family = family == kDefaultFontFamily ? QString() : family;
    loadedFamily_ = family;
  }
  o->font.size = fontSize_->value();
  o->font.bold = bold_->isChecked();
  o->font.italic = italic_->isChecked();
  o->font.underline = underline_->isChecked();
  // qMax() maps the index -1 of a combo without a current entry to row 0, since the tables cannot
  // be read at -1.
  o->alignment = kHorizontal[qMax(0, hAlign_->currentIndex())].value | kVertical[qMax(0, vAlign_->currentIndex())].value;
  int frame = FrameNone;
  for (int i = 0; i < 4; ++i) {
    if (frame_[i]->isChecked()) frame |= kSides[i];
  }
  o->frame = frame;
  o->frameWidth = frameWidth_->value();
  o->wordWrap = wordWrap_->isChecked();
  o->stretch = stretch_->isChecked();
  o->barcode = static_cast<BarcodeType>(barcode_->currentData().toInt());
  o->barcodeText = barcodeText_->isChecked();
  o->keepAspect = keepAspect_->isChecked();
  emit edited();
}

// hasObject() matters here: with an object chosen, band() still finds its band, but load() has
// filled only the object page, so the band editors may show another band.
void PropertyPanel::storeBand() {
  Band* b = band();
  if (loading_ || !b || selection_.hasObject()) return;
  b->height = bandHeight_->value();
  if (b->type == BandType::GroupHeader || b->type == BandType::GroupFooter) {
    b->groupField = groupField_->currentText().trimmed();
  }
  b->printOnFirstPage = firstPage_->isChecked();
  b->printOnLastPage = lastPage_->isChecked();
  b->columns = columns_->value();
  b->newPage = newPage_->isChecked();
  if (b->type == BandType::MasterData) {
    b->onlyWhen = onlyWhen_->currentText().trimmed();
    b->whenEmpty = whenEmpty_->isChecked();
  }
  emit edited();
}

// Puts the field name in brackets at the cursor or in place of the selected text: 数量 becomes [数量].
// The change reaches storeObject() through textChanged. Entry 0 is the prompt and is ignored;
// going back to it does not call this method again, because activated fires for user choices only.
void PropertyPanel::insertField(int index) {
  if (index <= 0) return;
  text_->insertPlainText(QLatin1Char('[') + insert_->itemText(index) + QLatin1Char(']'));
  insert_->setCurrentIndex(0);
}

// A cancelled dialog or a file that cannot be read as an image leaves the old picture as it was
// and sends no signal.
void PropertyPanel::loadPicture() {
  ReportObject* o = object();
  if (!o) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("载入图片"), QString(),
                                                    QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
  if (path.isEmpty()) return;
  const QImage image(path);
  if (image.isNull()) return;
  // Encoded again as PNG, so the object gets one format whatever type of file was chosen.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  o->picture = png;
  emit edited();
}

}  // namespace sd::report
