/*
 * Lets an operator edit the numbered pictures of one goods item, number 1 in its own group and the
 * rest on three tabs of six. The pictureMode setting chooses the storage: 0 keeps image bytes in
 * sp_sp_gqtb, 1 keeps web addresses there, and any other value uses files under the picture root
 * folder. load fills the controls for a code and resets changed_, the add and delete buttons set
 * it, and save writes the controls back by the same mode.
 */
#include "goods/GoodsPictureEditor.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/SqlNames.h"
#include "core/pictures/PictureActions.h"
#include "core/pictures/PictureBox.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PicturePaths.h"
#include "core/pictures/PictureViewer.h"
#include "core/session/SystemSettings.h"
#include "goods/GoodsPictureViewer.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

namespace {

int mode() { return session::sysSettings().pictureMode; }
bool addressMode() { return mode() == 1; }
bool databaseMode() { return mode() == 0; }

QString pictureColumns() {
  QStringList columns;
  // The ascending order is relied on: load reads picture n at position n - 1, and save binds its
  // values in this order.
  for (int n = 1; n <= pictures::kPictureCount; ++n) columns << pictures::pictureColumn(n);
  return columns.join(u", "_s);
}

QString addressColumns() {
  QStringList columns;
  for (int n = 1; n <= pictures::kPictureCount; ++n) columns << pictures::addressColumn(n);
  return columns.join(u", "_s);
}

// Opens a typed address with the system's browser on a double click.
class AddressOpener : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      // The cast holds because build installs this filter on address lines only. Returning true
      // afterwards keeps the line edit from also handling the double click.
      pictures::openWebAddress(static_cast<QLineEdit*>(watched)->text());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

GoodsPictureEditor::GoodsPictureEditor(QWidget* parent) : QObject(parent) { build(parent); }

void GoodsPictureEditor::build(QWidget* parent) {
  auto* opener = new AddressOpener(this);
  // Each call appends to the four lists, so place must be called with 1, 2, 3 and so on; entry
  // number - 1 then belongs to that picture.
  const auto place = [&](QWidget* host, int number) {
    auto* cell = new QWidget(host);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new pictures::PictureBox(cell);
    // Picture 1 becomes Image11 and picture 19 becomes Image29.
    box->setObjectName(u"Image"_s + QString::number(10 + number));
    box->setMinimumSize(110, 100);
    box->setStatusText(pictures::kNoPicture);
    connect(box, &pictures::PictureBox::clicked, this, [this, box, number] {
      // code_ is read at the click, so the name follows the goods loaded last.
      if (box->hasPicture()) pictures::showPicture(*box, pictures::pictureName(code_, number));
    });
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(u"添加"_s, cell);
    auto* remove = new QPushButton(u"删除"_s, cell);
    for (QPushButton* b : {add, remove}) {
      // Otherwise Enter in a surrounding dialog could press one of these buttons.
      b->setAutoDefault(false);
      buttons->addWidget(b);
    }
    connect(add, &QPushButton::clicked, this, [this, number] { addPicture(number); });
    connect(remove, &QPushButton::clicked, this, [this, number] { deletePicture(number); });
    auto* address = new QLineEdit(cell);
    // Address names run one behind the picture number: 1 is wz, 2 is wz01 and 19 is wz18.
    address->setObjectName(number == 1 ? u"wz"_s : u"wz"_s + QString::number(number - 1).rightJustified(2, u'0'));
    address->installEventFilter(opener);
    connect(address, &QLineEdit::textChanged, address, [address](const QString& text) {
      address->setToolTip(text.isEmpty() ? QString() : u"双击打开图片网址"_s);
    });
    auto* caption = new QLabel(number == 1 ? u"网址"_s : u"网址"_s + QString::number(number - 1).rightJustified(2, u'0'),
                               cell);
    // Both kinds of control are made in each mode, which keeps the lists complete; only their
    // visibility differs.
    const bool addresses = addressMode();
    box->setVisible(!addresses);
    add->setVisible(!addresses);
    remove->setVisible(!addresses);
    caption->setVisible(addresses);
    address->setVisible(addresses);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
    layout->addWidget(caption);
    layout->addWidget(address);
    if (addresses) layout->addStretch();
    boxes_ << box;
    adds_ << add;
    deletes_ << remove;
    addresses_ << address;
    return cell;
  };

  group_ = new QGroupBox(u"默认图"_s, parent);
  auto* groupLayout = new QVBoxLayout(group_);
  groupLayout->addWidget(place(group_, 1));

  pages_ = new QTabWidget(parent);
  static const QStringList kPages{u"01-06张图片"_s, u"07-12张图片"_s, u"13-18张图片"_s};
  for (int page = 0; page < 3; ++page) {
    auto* widget = new QWidget(pages_);
    auto* grid = new QGridLayout(widget);
    // On the second tab (page 1), i = 4 gives picture 2 + 6 + 4 = 12 in row 1, column 1; the last
    // cell of the third tab gives 19.
    for (int i = 0; i < 6; ++i) grid->addWidget(place(widget, 2 + page * 6 + i), i / 3, i % 3);
    auto* viewer = new QPushButton(u"查看图片"_s, widget);
    viewer->setAutoDefault(false);
    viewer->setVisible(addressMode());
    grid->addWidget(viewer, 2, 2, Qt::AlignRight);
    connect(viewer, &QPushButton::clicked, this, [this, page] {
      QStringList addresses;
      // The addresses come from the boxes at the click, so edits not yet saved are included.
      for (int n = 2; n <= pictures::kPictureCount; ++n) addresses << addressBox(n)->text();
      try {
        showGoodsPictureViewer(code_, addresses, page);
      } catch (const std::exception&) {
        // The viewer that cannot open shows nothing.
      }
    });
    viewers_ << viewer;
    pages_->addTab(widget, kPages[page]);
  }
  const bool shown = session::sysSettings().picturesEnabled != 0;
  group_->setVisible(shown);
}

void GoodsPictureEditor::addPicture(int number) {
  // Set before the choice is made, so save writes the pictures again even if nothing was picked.
  changed_ = true;
  pictures::pickPicture(*box(number), mode());
}

void GoodsPictureEditor::deletePicture(int number) {
  changed_ = true;
  pictures::clearPicture(*box(number));
}

void GoodsPictureEditor::clear() {
  for (pictures::PictureBox* b : boxes_) {
    b->clearPicture();
    b->setStatusText(pictures::kNoPicture);
  }
  for (QLineEdit* a : addresses_) a->clear();
  pages_->setCurrentIndex(0);
}

void GoodsPictureEditor::setReadOnly(bool readOnly) {
  for (QPushButton* b : adds_ + deletes_ + viewers_) b->setEnabled(!readOnly);
  for (QLineEdit* a : addresses_) a->setReadOnly(readOnly);
}

void GoodsPictureEditor::load(const db::Connection& conn, const QString& code) {
  code_ = code;
  changed_ = false;
  for (pictures::PictureBox* b : boxes_) {
    b->clearPicture();
    b->setStatusText(QString());
  }
  for (QLineEdit* a : addresses_) a->clear();
  // The controls are emptied before this return, so nothing of the previous goods remains when
  // pictures are switched off.
  if (session::sysSettings().picturesEnabled == 0) return;
  if (databaseMode()) {
    const auto row = conn.queryOne(u"select "_s + pictureColumns() + u" from sp_sp_gqtb where spbh = ? limit 1"_s,
                                   {code});
    // Without a row for the code the loop does not run and the boxes stay empty.
    for (int n = 1; row && n <= pictures::kPictureCount; ++n) {
      const QByteArray bytes = row->value(n - 1).toByteArray();
      if (!bytes.isEmpty()) box(n)->setPictureData(bytes, "JPEG");
    }
  } else if (addressMode()) {
    const auto row = conn.queryOne(u"select "_s + addressColumns() + u" from sp_sp_gqtb where spbh = ? limit 1"_s,
                                   {code});
    for (int n = 1; row && n <= pictures::kPictureCount; ++n) addressBox(n)->setText(row->value(n - 1).toString());
  } else {
    const QString root = session::sysSettings().pictureRootFolder;
    for (int n = 1; n <= pictures::kPictureCount; ++n) {
      pictures::loadPictureFile(*box(n), pictures::pictureFilePath(root, code, n));
    }
  }
}

void GoodsPictureEditor::save(const db::Connection& conn, const QString& code, bool created) const {
  if (session::sysSettings().picturesEnabled == 0) return;
  // Addresses are written at every save, before the changed_ test, because typing in an address
  // box does not set changed_.
  if (addressMode()) {
    db::Params values{code};
    // As typed: an address is stored as the operator wrote it.
    for (int n = 1; n <= pictures::kPictureCount; ++n) values << addressBox(n)->text();
    QStringList sets;
    for (int n = 1; n <= pictures::kPictureCount; ++n) sets << pictures::addressColumn(n) + u" = excluded."_s + pictures::addressColumn(n);
    // One placeholder for spbh plus 19 repeated ones makes 20, matching the values only while
    // kPictureCount is 19. An existing row for the code is updated from excluded, the row that was
    // to be inserted.
    conn.exec(u"insert into sp_sp_gqtb (spbh, "_s + addressColumns() + u") values (?"_s + u", ?"_s.repeated(19) +
                  u") on conflict (spbh) do update set "_s + sets.join(u", "_s),
              values);
    return;
  }
  // created forces the write for new goods even if no button was pressed.
  if (!created && !changed_) return;
  if (databaseMode()) {
    db::Params values{code};
    QStringList sets;
    for (int n = 1; n <= pictures::kPictureCount; ++n) {
      const pictures::PictureBox* b = box(n);
      // An empty box binds a null byte array, so the update wipes the column of a deleted picture.
      values << (b->hasPicture() ? QVariant(pictures::jpegBytes(b->picture())) : QVariant(QMetaType::fromType<QByteArray>()));
      sets << pictures::pictureColumn(n) + u" = excluded."_s + pictures::pictureColumn(n);
    }
    conn.exec(u"insert into sp_sp_gqtb (spbh, "_s + pictureColumns() + u") values (?"_s + u", ?"_s.repeated(19) +
                  u") on conflict (spbh) do update set "_s + sets.join(u", "_s),
              values);
    return;
  }
  const QString root = session::sysSettings().pictureRootFolder;
  for (int n = 1; n <= pictures::kPictureCount; ++n) {
    const pictures::PictureBox* b = box(n);
    if (b->hasPicture()) {
      pictures::savePictureFile(b->picture(), root, code, n);
    } else {
      // An empty box removes the stored file; otherwise a deleted picture would come back at the
      // next load.
      pictures::deletePictureFile(root, code, n);
    }
  }
}

}  // namespace sd::goods
