/*
 * Takes each icon from the widget style's standard set; the folder icon carries a second, 16-pixel
 * pixmap that Qt uses for selected items.
 */
#include "core/ui/ImageList.h"

#include <QStyle>

namespace sd::ui {

QIcon treeNodeIcon(const QStyle* style) {
  QIcon icon = style->standardIcon(QStyle::SP_DirClosedIcon);
  icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
  return icon;
}

QIcon treeRootIcon(const QStyle* style) { return style->standardIcon(QStyle::SP_DirHomeIcon); }

QIcon windowTabIcon(const QStyle* style) { return style->standardIcon(QStyle::SP_FileIcon); }

}  // namespace sd::ui
