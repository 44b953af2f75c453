/*
 * Stands in for a shared delegate by forwarding the virtual calls it overrides to it, so a frozen
 * cell looks and edits as it does in the grid. The shared delegate is its parent and so frees it.
 * Size-hint changes are passed on as a signal of this object; commits and closes of editors are
 * not relayed from the shared delegate.
 */
#include "core/grid/FrozenDelegate.h"

namespace sd::grid {

FrozenDelegate::FrozenDelegate(QStyledItemDelegate* shared) : QStyledItemDelegate(shared), shared_(shared) {
  connect(shared, &QAbstractItemDelegate::sizeHintChanged, this, &QAbstractItemDelegate::sizeHintChanged);
}

FrozenDelegate* FrozenDelegate::of(QStyledItemDelegate* shared) {
  // A grid or column without a delegate of its own gets no twin either.
  if (!shared) return nullptr;
  if (auto* twin = shared->findChild<FrozenDelegate*>(QString(), Qt::FindDirectChildrenOnly)) return twin;
  return new FrozenDelegate(shared);
}

void FrozenDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The option goes through untouched. When the shared delegate is a GridDelegate, option.widget
  // is not its grid here, so its paint takes the plain path without the elision mark.
  shared_->paint(painter, option, index);
}

QSize FrozenDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return shared_->sizeHint(option, index);
}

QString FrozenDelegate::displayText(const QVariant& value, const QLocale& locale) const {
  return shared_->displayText(value, locale);
}

QWidget* FrozenDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  return shared_->createEditor(parent, option, index);
}

void FrozenDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // Must reach the shared delegate: a GridDelegate gives back the room the editor took in the grid
  // before the editor goes.
  shared_->destroyEditor(editor, index);
}

void FrozenDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  shared_->setEditorData(editor, index);
}

void FrozenDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  shared_->setModelData(editor, model, index);
}

void FrozenDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  shared_->updateEditorGeometry(editor, option, index);
}

bool FrozenDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  // Public in the base, where the styled delegate hides it.
  QAbstractItemDelegate* shared = shared_;
  return shared->editorEvent(event, model, option, index);
}

bool FrozenDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  return shared_->helpEvent(event, view, option, index);
}

}  // namespace sd::grid
