/*
 * Paints the title row of a grid, with titles on one or two levels, own colours and sort markers.
 * The setters store what they are given and ask the viewport for a repaint; Qt then calls
 * paintSection() section by section, which splits the title at its first "|" and passes the parts
 * to paintCell(). That draws through the widget's style with a palette from titlePalette(). Titles
 * are read from the model at each paint, so they are not stored here.
 */
#include "core/grid/GridHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace sd::grid {
namespace {

QString upperLevel(const QString& title) {
  // "a|b|c" has the upper level "a". A title without "|" gives an empty string, as does one that
  // starts with it.
  const qsizetype bar = title.indexOf(QLatin1Char('|'));
  return bar < 0 ? QString() : title.left(bar);
}

}  // namespace

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignCenter);
  setTextElideMode(Qt::ElideRight);
}

void GridHeader::setMarkers(const QHash<int, Marker>& markers, int keys) {
  markers_ = markers;
  keys_ = keys;
  viewport()->update();
}

QString GridHeader::title(int logical) const {
  return model() ? model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

void GridHeader::setTwoLevel(bool twoLevel) {
  if (twoLevel == twoLevel_) return;
  twoLevel_ = twoLevel;
  // The height from sizeHint() depends on the flag, so the layout has to ask for it again; a
  // repaint alone would leave the old height.
  updateGeometry();
  viewport()->update();
}

void GridHeader::setTitleColors(const QColor& text, const QColor& background) {
  titleText_ = text;
  titleBackground_ = background;
  // The kept palettes contain the background but are keyed by text colour alone, so they must go
  // when the background changes.
  palettes_.clear();
  viewport()->update();
}

QPalette GridHeader::titlePalette(const QPalette& base, const QColor& text) const {
  if (!titleBackground_.isValid() && !text.isValid()) return base;
  // A new base palette, for instance after a change of theme, makes the kept ones outdated.
  if (base.cacheKey() != paletteBase_) {
    palettes_.clear();
    paletteBase_ = base.cacheKey();
  }
  const QString key = text.isValid() ? text.name(QColor::HexArgb) : QString();
  if (const auto it = palettes_.constFind(key); it != palettes_.cend()) return *it;
  QPalette palette = base;
  if (titleBackground_.isValid()) {
    palette.setColor(QPalette::Button, titleBackground_);
    palette.setColor(QPalette::Window, titleBackground_);
  }
  if (text.isValid()) palette.setColor(QPalette::ButtonText, text);
  palettes_.insert(key, palette);
  return palette;
}

void GridHeader::setSectionTextColors(const QHash<int, QColor>& colors) {
  sectionText_ = colors;
  viewport()->update();
}

// A column without a colour of its own falls back to the common title colour, which may itself be
// invalid.
QColor GridHeader::sectionTextColor(int logical) const { return sectionText_.value(logical, titleText_); }

QSize GridHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  const int line = fontMetrics().height() + 8;
  // With a font height of 16 one line takes 24 pixels and two levels take 48.
  size.setHeight(twoLevel_ ? 2 * line : line);
  return size;
}

void GridHeader::paintCell(QPainter* painter, const QRect& rect, int logical, const QString& text,
                           const Marker* marker) const {
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = rect;
  opt.section = logical;
  opt.text = text;
  opt.textAlignment = Qt::AlignCenter;
  opt.position = QStyleOptionHeader::Middle;
  opt.sortIndicator = QStyleOptionHeader::None;
  if (marker) {
    // Qt draws "SortDown" for an ascending order.
    opt.sortIndicator = marker->descending ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
  }
  opt.palette = titlePalette(opt.palette, sectionTextColor(logical));
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  // The key's place is drawn only when several keys sort; with a single key the arrow says enough.
  if (marker && keys_ > 1) {
    painter->save();
    QFont small = painter->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    painter->setFont(small);
    painter->drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop, QString::number(marker->priority));
    painter->restore();
  }
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int section) const {
  const QString text = title(section);
  const auto found = markers_.constFind(section);
  const Marker* marker = found == markers_.cend() ? nullptr : &*found;
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  if (!twoLevel_ || bar < 0) {
    paintCell(painter, rect, section, text, marker);
    return;
  }

  const QString upper = text.left(bar);
  const QRect upperRect(rect.left(), rect.top(), rect.width(), rect.height() / 2);
  // The lower part takes what the halving leaves over: a height of 49 is split into 24 and 25,
  // without a gap or an overlap.
  const QRect lowerRect(rect.left(), upperRect.bottom() + 1, rect.width(), rect.height() - upperRect.height());

  // The group: neighbouring shown sections with the same upper title.
  const int visual = visualIndex(section);
  int first = visual;
  int last = visual;
  for (int v = visual - 1; v >= 0; --v) {
    const int l = logicalIndex(v);
    // A hidden section does not break up a group, so the shown sections on both sides of it still
    // share one upper title.
    if (isSectionHidden(l)) continue;
    if (upperLevel(title(l)) != upper) break;
    first = v;
  }
  for (int v = visual + 1; v < count(); ++v) {
    const int l = logicalIndex(v);
    if (isSectionHidden(l)) continue;
    if (upperLevel(title(l)) != upper) break;
    last = v;
  }
  const int left = sectionViewportPosition(logicalIndex(first));
  const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
  painter->save();
  // The upper title is laid out over the whole group, but this call may paint only its own
  // section's slice. Painted side by side, the slices make up one centred title.
  painter->setClipRect(upperRect);
  // Section -1 stands for no column, so the group title gets the common title colour and not that
  // of a single column.
  paintCell(painter, QRect(left, upperRect.top(), right - left, upperRect.height()), -1, upper, nullptr);
  painter->restore();
  paintCell(painter, lowerRect, section, text.mid(bar + 1), marker);
}

}  // namespace sd::grid
