/*
 * Hosts a tree editor as the window's only content; the tree is loaded during construction, and
 * the editor's close request closes the window.
 */
#include "core/dictionary/TreeDictionaryWindow.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/dictionary/NameBox.h"
#include "core/dictionary/TreeEditor.h"

namespace sd::dictionary {

TreeDictionaryWindow::TreeDictionaryWindow(const TreeDescriptor& descriptor, QWidget* parent)
    : ui::MdiChild(descriptor.listClass(), descriptor.listForm(), parent),
      editor_(new TreeEditor(descriptor, TreeRole::List, this)) {
  setWindowTitle(descriptor.caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor_);
  connect(editor_, &TreeEditor::closeRequested, this, &MdiChild::closeWindow);
  ready_ = editor_->setUp();
  // The close waits for the event loop, because the window is still being constructed here and its
  // creator does not hold it yet.
  if (!ready_) QTimer::singleShot(0, this, &MdiChild::closeWindow);
}

void TreeDictionaryWindow::showEvent(QShowEvent* e) {
  ui::MdiChild::showEvent(e);
  editor_->nameBox().setFocus();
}

}  // namespace sd::dictionary
