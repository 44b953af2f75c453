#pragma once

#include <QDialog>

#include "core/report/ReportExpression.h"
#include "core/report/ReportLayout.h"

class QAbstractItemModel;
class QComboBox;
class QToolBar;

namespace sd::report {

class DesignCanvas;
class PropertyPanel;

// The report designer: the page with its bands and objects, the property
// panel, and the commands to add and delete objects and bands, set up the
// page, preview over the calling window's rows, open a layout file and save.
// Saving goes through the report-save dialog while a design context is set
// (the layout is then stored for that report), otherwise to a layout file.
class ReportDesigner : public QDialog {
  Q_OBJECT
 public:
  ReportDesigner(const ReportLayout& layout, const QAbstractItemModel* model, const ReportValues& values,
                 QWidget* parent = nullptr);

  const ReportLayout& reportLayout() const { return layout_; }
  bool isModified() const { return modified_; }

  DesignCanvas* canvas() const { return canvas_; }
  PropertyPanel* properties() const { return properties_; }

  // The commands of the tool bar.
  void addObject(ObjectKind kind);
  void deleteSelected();
  void addBand(BandType type);
  void editPageSetup();
  void preview();
  // True when the layout was saved.
  bool save();
  void openFile();

  void reject() override;

 private:
  void buildToolBar(QToolBar* bar);
  void selectionChanged();
  void markEdited();
  int targetBand();
  QString uniqueName(const QString& prefix) const;

  ReportLayout layout_;
  const QAbstractItemModel* model_;
  ReportValues values_;
  QStringList fields_;
  bool modified_ = false;
  DesignCanvas* canvas_ = nullptr;
  PropertyPanel* properties_ = nullptr;
  QComboBox* zoom_ = nullptr;
};

}  // namespace sd::report
