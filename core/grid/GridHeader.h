#pragma once

#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QPalette>

namespace sd::grid {

// The title row of a data grid. A title "a|b" is drawn on two levels: "a" once
// across the neighbouring shown columns whose titles start with the same "a|",
// "b" below it; titles without "|" fill both levels. Sorted columns carry a
// marker (an arrow, and the key's place when several keys sort).
class GridHeader : public QHeaderView {
  Q_OBJECT
 public:
  struct Marker {
    bool descending = false;
    int priority = 0;  // 1 for the first key
  };

  explicit GridHeader(QWidget* parent = nullptr);

  // Markers by model column; `keys` is the number of sort keys in use.
  void setMarkers(const QHash<int, Marker>& markers, int keys);
  // Two title levels (the grid sets it when a shown title holds "|").
  void setTwoLevel(bool twoLevel);
  bool twoLevel() const { return twoLevel_; }

  // The colours of the titles (invalid: the style's own).
  void setTitleColors(const QColor& text, const QColor& background);
  // Title text colours of single columns, by model column, over the one above.
  void setSectionTextColors(const QHash<int, QColor>& colors);
  // The colour a column's title is drawn in (invalid: the style's own).
  QColor sectionTextColor(int logical) const;

  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  QString title(int logical) const;
  // The palette a title is drawn with: `base` in the title colours and
  // `text`. Kept, one per text colour, so that each title is drawn with the
  // same palette every time: the style keeps what it draws by the
  // palette's key, and a palette made anew for each paint would have it
  // keep a new picture of every title at every paint.
  QPalette titlePalette(const QPalette& base, const QColor& text) const;
  void paintCell(QPainter* painter, const QRect& rect, int logical, const QString& text, const Marker* marker) const;

  QHash<int, Marker> markers_;
  int keys_ = 0;
  bool twoLevel_ = false;
  QColor titleText_;
  QColor titleBackground_;
  QHash<int, QColor> sectionText_;
  mutable QHash<QString, QPalette> palettes_;  // by text colour ("" for none)
  mutable qint64 paletteBase_ = 0;             // the key of the palette they are made from
};

}  // namespace sd::grid
