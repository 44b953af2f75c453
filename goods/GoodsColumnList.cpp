/*
 * Describes the list, entry boxes and filter of the user-defined goods columns in one static
 * descriptor, and keeps the goods table in step when a row is deleted. The member hands out that
 * descriptor and builds the entry form from it, so the form's boxes follow the fields listed
 * there. Adding a column is the entry form's work, and dropping one is done here in
 * completeDelete(). A single shared member object serves the callers.
 */
#include "goods/GoodsColumnList.h"

#include "core/db/DbError.h"
#include "core/dictionary/Refusal.h"
#include "goods/CustomColumnSchema.h"
#include "goods/GoodsColumnEntryForm.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;
using dictionary::FilterKind;

// Both ends are included: numbers(30, 400, 10) gives 30, 40 and so on up to 400. The step must be
// above zero, or the loop would not move towards its end.
QStringList numbers(int from, int to, int step) {
  QStringList list;
  for (int n = from; n <= to; n += step) list << QString::number(n);
  return list;
}

const dictionary::DictionaryDescriptor& descriptor() {
  using data::FieldKind::Integer;
  static const QStringList flags = {u"Y"_s, u"N"_s};
  // Built on the first call and kept until the program ends, so references to it stay valid.
  // GoodsColumnEntryForm finds its boxes by the column names in .fields and casts them by kind, so
  // a change there has to be made in both places. Width and order lack .mustBeItem: their lists
  // are suggestions, and a typed 35 is left to the form's own checks.
  static const dictionary::DictionaryDescriptor d{
      .stem = u"sp_spsz"_s,
      .caption = u"商品信息设置"_s,
      .table = u"sp_sp_columnb"_s,
      .nameColumn = u"zdmc"_s,
      .nameLabel = u"列名称"_s,
      .emptyNameMessage = u"列名称不能为空!"_s,
      .duplicateNameMessage = u"已经存在这个列名称,请输入另外一个!"_s,
      .helpFolder = u"基础信息\\商品"_s,
      .helpPage = u"商品信息.htm"_s,
      .columns = {{u"px"_s, u"显示序号"_s, 60, {}, {}, Integer},
                  {u"zdbh"_s, u"列编号"_s, 80},
                  {u"zdmc"_s, u"列名称"_s, 100},
                  {u"nx"_s, u"列类型"_s, 80},
                  {u"xskd"_s, u"显示宽度"_s, 60, {}, {}, Integer},
                  {u"mrz"_s, u"默认值"_s, 100},
                  {u"bt"_s, u"必填"_s, 60},
                  {u"zdjzbxs"_s, u"在单据中不显示"_s, 100},
                  {u"bxwcyz"_s, u"必须为常用值"_s, 80},
                  {u"cyz"_s, u"常用值"_s, 150}},
      .entryNoun = u"自定义列"_s,
      .fields = {{.kind = dictionary::FieldKind::Combo,
                  .label = u"列类型"_s,
                  .column = u"nx"_s,
                  .items = customColumnKinds(),
                  .required = true,
                  .mustBeItem = true},
                 {.kind = dictionary::FieldKind::Combo,
                  .label = u"显示宽度"_s,
                  .column = u"xskd"_s,
                  .items = numbers(30, 400, 10),
                  .required = true},
                 {.kind = dictionary::FieldKind::Combo, .label = u"显示序号"_s, .column = u"px"_s, .items = numbers(1, 20, 1)},
                 {.kind = dictionary::FieldKind::Text, .label = u"默认值"_s, .column = u"mrz"_s},
                 {.kind = dictionary::FieldKind::Flag, .label = u"必填"_s, .column = u"bt"_s},
                 {.kind = dictionary::FieldKind::Flag, .label = u"在单据中不显示"_s, .column = u"zdjzbxs"_s},
                 {.kind = dictionary::FieldKind::Flag, .label = u"必须为常用值"_s, .column = u"bxwcyz"_s},
                 {.kind = dictionary::FieldKind::Memo, .label = u"常用值"_s, .column = u"cyz"_s}},
      // Rows without an order come first, as the login lists the columns.
      .orderBy = u"px nulls first, id"_s,
      .listLimit = 0,
      .frozenColumns = 2,
      .columnsButton = true,
      // No rights of their own: the goods list offers the settings only to
      // operators with its right.
      .rights = {{.code = {}, .shows = {}}},
      .filter =
          {.sections =
               {{.items =
                     {{FilterKind::Contains, u"列编号%"_s, u"zdbh"_s},
                      {FilterKind::Contains, u"列名称%"_s, u"zdmc"_s},
                      {.kind = FilterKind::Combo,
                       .label = u"列类型"_s,
                       .column = u"nx"_s,
                       .items = customColumnKinds(),
                       .editable = false},
                      {FilterKind::Contains, u"默认值%"_s, u"mrz"_s},
                      {.kind = FilterKind::Flag, .label = u"必填"_s, .column = u"bt"_s, .items = flags},
                      {.kind = FilterKind::Flag, .label = u"在单据中不显示"_s, .column = u"zdjzbxs"_s, .items = flags},
                      {.kind = FilterKind::Flag, .label = u"必须为常用值"_s, .column = u"bxwcyz"_s, .items = flags},
                      {FilterKind::Contains, u"常用值%"_s, u"cyz"_s}}}}},
      .filterTitle = u"查询自定义列"_s,
      .footerRows = 2,
      .gridLayoutKey = u"sp_sp_frmsz"_s,
      .listHelpPage = u"商品信息.htm"_s,
      .deleteQuestion = kDeleteGoodsColumnQuestion,
      .rowSaveFailedMessage = u"保存记录时出现错误!"_s,
      .deleteFailedMessage = u"删除数据时出现错误,请按全部按钮进行刷新!"_s,
  };
  return d;
}

class GoodsColumnsMember final : public dictionary::DictionaryMember {
 public:
  // The qualified name reaches the function above; a plain descriptor() would name this method and
  // call itself without end.
  const dictionary::DictionaryDescriptor& descriptor() const override { return goods::descriptor(); }

  dictionary::EntryForm* createEntryForm(QWidget* parent) const override {
    return new GoodsColumnEntryForm(descriptor(), parent);
  }

  void completeDelete(const db::Connection& conn, const data::RecordSet& rows, int row) const override {
    // The database handler stands first, since the general one would otherwise catch its errors
    // too and lose the cause. Either way a Refusal leaves this method, so the caller learns that
    // the drop failed.
    try {
      dropGoodsColumn(conn, rows.value(row, u"zdbh"_s).toString());
    } catch (const db::DbError& e) {
      throw dictionary::Refusal(kDropGoodsColumnFailed + u'\n' + db::operatorText(e));
    } catch (const std::exception&) {
      throw dictionary::Refusal(kDropGoodsColumnFailed);
    }
  }

  int& pickerStatus() const override { return status_; }
  void storePick(const data::RecordSet& rows, int row) const override {
    Q_UNUSED(rows);
    Q_UNUSED(row);
  }

 private:
  // Mutable because a const method hands out a writable reference. With one member object the
  // status is shared by its users.
  mutable int status_ = 0;
};

}  // namespace

const dictionary::DictionaryMember& goodsColumnsMember() {
  static const GoodsColumnsMember member;
  return member;
}

}  // namespace sd::goods
