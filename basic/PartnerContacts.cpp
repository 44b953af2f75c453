/*
 * Shows and edits the contacts of a partner as a page of the partner form. Its description is
 * derived in part from the first page of the partner descriptor, so the table, key, queries and
 * grid columns are defined in one place, and the entry fields are added here. The constructor then
 * loads the grid's layout and sets its footer, while checkRow() adds a test of the name to those
 * the field descriptions ask for.
 */
#include "basic/PartnerContacts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "basic/Partners.h"
#include "core/db/Connections.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;
using dictionary::FieldDescription;

const dictionary::RecordPageDescriptor& contactsPage() {
  // The lambda runs once, at the first use, and its result is kept for later pages.
  static const dictionary::RecordPageDescriptor d = [] {
    const dictionary::MasterDescriptor& partners = partnersDescriptor();
    // The partner descriptor must have at least one page, and the contacts must be the first: the
    // layout key below is taken for the same index 0.
    const dictionary::MasterLines& lines = partners.pages.first();
    const auto text = [](const QString& label, const QString& column) {
      return FieldDescription{.kind = dictionary::FieldKind::Text, .label = label, .column = column};
    };
    // The stored columns repeat the columns of the nine fields, so a new field belongs in both
    // lists. The empty item lets the sex be left blank, while mustBeItem refuses text outside the
    // list.
    return dictionary::RecordPageDescriptor{
        .caption = lines.caption,
        .table = lines.table,
        .keyColumn = lines.keyColumn,
        .selectSql = lines.selectSql(),
        .emptySql = lines.emptySql(),
        .layoutKey = partners.pageLayoutKey(0),
        .columns = lines.columns,
        .fields = {{.kind = dictionary::FieldKind::Text, .label = u"姓名"_s, .column = u"xm"_s, .required = true},
                   text(u"部门"_s, u"bm"_s),
                   text(u"职位"_s, u"zw"_s),
                   {.kind = dictionary::FieldKind::Combo,
                    .label = u"性别"_s,
                    .column = u"xb"_s,
                    .items = {QString(), u"男"_s, u"女"_s},
                    .mustBeItem = true},
                   text(u"座机"_s, u"lxdh"_s),
                   text(u"手机"_s, u"shouji"_s),
                   text(u"旺旺"_s, u"wangwang"_s),
                   text(u"E_mail"_s, u"E_mail"_s),
                   {.kind = dictionary::FieldKind::Memo, .label = u"备注"_s, .column = u"bz"_s}},
        .storedColumns = {u"xm"_s, u"bm"_s, u"zw"_s, u"xb"_s, u"lxdh"_s, u"shouji"_s, u"wangwang"_s, u"E_mail"_s,
                          u"bz"_s},
        .boxColumns = 4,
        .gridBelow = true};
  }();
  return d;
}

}  // namespace

PartnerContacts::PartnerContacts(QWidget* parent) : RecordPage(contactsPage(), parent) {
  grid().setObjectName(u"DBGridEh1"_s);
  grid().setFooterRowCount(2);
  bool laidOut = false;
  // An exception and a false result are treated alike: the user gets one message and the page
  // opens without the loaded layout.
  try {
    laidOut = grid::loadGridLayout(db::accountSetConnection(), descriptor().layoutKey, grid(), false);
  } catch (const std::exception&) {
  }
  if (!laidOut) ui::information(grid::kGridLayoutFailed);
  // The footer is set after the layout has been loaded, so it is applied to the columns as they
  // then stand.
  grid::setGridFooter(grid(), u"记录数"_s, QString(), QString(), false);
  if (auto* memo = remarkBox()) memo->setFixedHeight(40);
}

// The casts give null if the column has no box or one of another type, so a change of a field's
// kind above must be matched here.
QLineEdit* PartnerContacts::nameBox() const { return qobject_cast<QLineEdit*>(box(u"xm"_s)); }
QComboBox* PartnerContacts::sexBox() const { return qobject_cast<QComboBox*>(box(u"xb"_s)); }
QPlainTextEdit* PartnerContacts::remarkBox() const { return qobject_cast<QPlainTextEdit*>(box(u"bz"_s)); }

// An empty name is not tested here because the field is marked as required. A name such as 张三【1】
// is refused, since its brackets could be taken for the frame of a contact's code.
bool PartnerContacts::checkRow() {
  const QString name = nameBox()->text();
  if (name.contains(u"【"_s) || name.contains(u"】"_s)) return refuse(u"姓名不能有特殊字符【或】!"_s, nameBox());
  return true;
}

}  // namespace sd::basic
