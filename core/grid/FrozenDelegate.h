#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace sd::grid {

// The delegate of a grid's view of its frozen columns in place of a delegate
// of the grid: it paints, sizes and handles its cells and creates, fills and
// stores its editors through that delegate, but the commits and closes of
// the editors it watches are its own signals. A view hears the signals of
// the delegates set on it, so each view is told only of the editors it
// opened.
class FrozenDelegate : public QStyledItemDelegate {
 public:
  // The frozen view's delegate over `shared`, made once and freed with it.
  static FrozenDelegate* of(QStyledItemDelegate* shared);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QString displayText(const QVariant& value, const QLocale& locale) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  explicit FrozenDelegate(QStyledItemDelegate* shared);

  QPointer<QStyledItemDelegate> shared_;
};

}  // namespace sd::grid
