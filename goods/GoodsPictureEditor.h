#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "core/db/Connection.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace sd::pictures {
class PictureBox;
}

namespace sd::goods {

// The 19 pictures of a goods item as its entry form edits them: picture 1 in
// the group "默认图", pictures 2 to 19 on the page "高清图" (three pages of
// six). Each place has "添加" and "删除" in the database and folder modes; in
// the address mode the places are the address boxes "网址", "网址01" to "网址18"
// and each page has "查看图片" for the picture viewer. Nothing is stored
// until the form saves (save(), inside its transaction).
class GoodsPictureEditor : public QObject {
  Q_OBJECT
 public:
  explicit GoodsPictureEditor(QWidget* parent);

  QGroupBox* defaultGroup() const { return group_; }
  QTabWidget* pages() const { return pages_; }
  pictures::PictureBox* box(int number) const { return boxes_.value(number - 1); }
  QLineEdit* addressBox(int number) const { return addresses_.value(number - 1); }
  QPushButton* addButton(int number) const { return adds_.value(number - 1); }
  QPushButton* deleteButton(int number) const { return deletes_.value(number - 1); }
  QPushButton* viewerButton(int page) const { return viewers_.value(page); }
  // The goods code the enlarged pictures are titled with.
  void setCode(const QString& code) { code_ = code; }
  // A picture button was pressed since the last load (even when the operator
  // then said No).
  bool changed() const { return changed_; }

  // The pictures of a goods item by the picture mode; throws on a failed read.
  void load(const db::Connection& conn, const QString& code);
  // Empties every place (a new goods item).
  void clear();
  // The pictures of goods item `code` for a new item (saved with it). Throws.
  void copyFrom(const db::Connection& conn, const QString& code) {
    load(conn, code);
    changed_ = true;
  }
  // Look mode: pictures can be enlarged and addresses opened, nothing changed.
  void setReadOnly(bool readOnly);
  // Stores the pictures of goods item `code`: a new item always, a changed
  // one its addresses always and its pictures only after a picture button.
  // Throws; files written in the folder mode stay when the save rolls back.
  void save(const db::Connection& conn, const QString& code, bool created) const;

 private:
  void build(QWidget* parent);
  void addPicture(int number);
  void deletePicture(int number);

  QGroupBox* group_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QList<pictures::PictureBox*> boxes_;
  QList<QLineEdit*> addresses_;
  QList<QPushButton*> adds_;
  QList<QPushButton*> deletes_;
  QList<QPushButton*> viewers_;
  QString code_;
  bool changed_ = false;
};

}  // namespace sd::goods
