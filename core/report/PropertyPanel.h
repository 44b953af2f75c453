#pragma once

#include <QWidget>

#include "core/report/DesignCanvas.h"
#include "core/report/ReportLayout.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace sd::report {

// The designer's property panel: the text, field, format, total, font,
// alignment, frame, barcode, picture and position of the chosen object, or
// the height, group field and options of the chosen band. Every change is
// written into the layout at once.
class PropertyPanel : public QWidget {
  Q_OBJECT
 public:
  explicit PropertyPanel(QWidget* parent = nullptr);

  // The field names offered for data fields, groups and insertion into texts.
  void setFields(const QStringList& fields);
  void setTarget(ReportLayout* layout, const DesignSelection& selection);

  // The editors, for the designer's tests.
  QPlainTextEdit* textEditor() const { return text_; }
  QComboBox* fieldEditor() const { return field_; }
  QComboBox* formatEditor() const { return format_; }
  QDoubleSpinBox* fontSizeEditor() const { return fontSize_; }
  QCheckBox* boldEditor() const { return bold_; }
  QComboBox* horizontalAlignmentEditor() const { return hAlign_; }
  QCheckBox* frameEditor(FrameSide side) const;
  QDoubleSpinBox* bandHeightEditor() const { return bandHeight_; }

 Q_SIGNALS:
  void edited();

 private:
  QWidget* buildObjectPage();
  QWidget* buildBandPage();
  ReportObject* object() const;
  Band* band() const;
  void load();
  void storeObject();
  void storeBand();
  void insertField(int index);
  void loadPicture();

  ReportLayout* layout_ = nullptr;
  DesignSelection selection_;
  bool loading_ = false;
  QString loadedFamily_;  // the font box's family after load(): unchanged means keep

  QStackedWidget* pages_ = nullptr;
  QFormLayout* objectForm_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLabel* kind_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QComboBox* insert_ = nullptr;
  QComboBox* field_ = nullptr;
  QComboBox* format_ = nullptr;
  QComboBox* aggregate_ = nullptr;
  QFontComboBox* fontFamily_ = nullptr;
  QDoubleSpinBox* fontSize_ = nullptr;
  QWidget* fontStyle_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QCheckBox* underline_ = nullptr;
  QComboBox* hAlign_ = nullptr;
  QComboBox* vAlign_ = nullptr;
  QWidget* frameBox_ = nullptr;
  QCheckBox* frame_[4] = {};
  QDoubleSpinBox* frameWidth_ = nullptr;
  QCheckBox* wordWrap_ = nullptr;
  QCheckBox* stretch_ = nullptr;
  QComboBox* barcode_ = nullptr;
  QCheckBox* barcodeText_ = nullptr;
  QWidget* pictureBox_ = nullptr;
  QCheckBox* keepAspect_ = nullptr;
  QDoubleSpinBox* geometry_[4] = {};

  QLabel* bandType_ = nullptr;
  QFormLayout* bandForm_ = nullptr;
  QDoubleSpinBox* bandHeight_ = nullptr;
  QComboBox* groupField_ = nullptr;
  QCheckBox* firstPage_ = nullptr;
  QCheckBox* lastPage_ = nullptr;
  QSpinBox* columns_ = nullptr;
  QCheckBox* newPage_ = nullptr;
  QComboBox* onlyWhen_ = nullptr;
  QCheckBox* whenEmpty_ = nullptr;
};

}  // namespace sd::report
