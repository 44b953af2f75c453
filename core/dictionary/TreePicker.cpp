/*
 * Runs the tree editor inside a picker dialog: its choose signal leads to PickerDialog::pick, its
 * close signal to reject, and storePick writes the selection into the caller's strings. The tree
 * is loaded in the constructor, but a failed load takes effect only when the dialog is shown.
 */
#include "core/dictionary/TreePicker.h"

#include <QGuiApplication>
#include <algorithm>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/dictionary/NameBox.h"
#include "core/dictionary/TreeCodes.h"
#include "core/dictionary/TreeEditor.h"

namespace sd::dictionary {
namespace {

constexpr int kPickerWidth = 528;
constexpr int kScreenMargin = 200;

}  // namespace

TreePicker::TreePicker(const TreeDescriptor& descriptor, QString& code, QString& name, int& pickerStatus,
                       QWidget* parent)
    : PickerDialog(pickerStatus, parent),
      editor_(new TreeEditor(descriptor, TreeRole::Picker, this)),
      code_(code),
      name_(name) {
  setObjectName(descriptor.pickerForm());
  setWindowTitle(descriptor.caption);
  setSizeGripEnabled(true);
  resize(kPickerWidth, 445);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor_);
  connect(editor_, &TreeEditor::chooseRequested, this, &PickerDialog::pick);
  connect(editor_, &TreeEditor::closeRequested, this, &QDialog::reject);
  ready_ = editor_->setUp();
}

void TreePicker::showEvent(QShowEvent* e) {
  PickerDialog::showEvent(e);
  if (!ready_) {
    // A picker whose tree could not be read closes again at once.
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // A screen 1080 pixels high gives 880; on a very low one the minimum size hint takes over.
    resize(width(), std::max(area.height() - kScreenMargin, minimumSizeHint().height()));
    // rect() must already have the new size for the centring, so the move follows the resize.
    move(screen->availableGeometry().center() - rect().center());
  }
  editor_->nameBox().setFocus();
}

// The root counts as well, so it can be chosen to clear the caller's fields.
bool TreePicker::hasRows() const { return editor_->currentNode() != nullptr; }

void TreePicker::storePick() {
  const QString code = editor_->currentCode();
  if (code == kTreeRootCode) {
    code_.clear();
    name_.clear();
  } else {
    code_ = code;
    name_ = editor_->currentNode()->text(0);
  }
}

}  // namespace sd::dictionary
