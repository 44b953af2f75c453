/*
 * Turns the rows of a partner workbook into partner and contact records. begin resets the state of
 * a run, prepare fetches for a batch of rows what the database holds on their codes, names and
 * dictionary texts, and checkRow judges one row against those results. An accepted row is returned
 * as column values while its contact waits in contacts_, and write then inserts both. The order
 * matters: checkRow relies on what prepare fetched, and write on what checkRow gathered.
 */
#include "basic/PartnerImport.h"

#include "basic/PartnerStore.h"
#include "basic/Partners.h"
#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/data/SqlNames.h"
#include "core/dictionary/WorkbookImportDialog.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;
using dictionary::RowVerdict;

// Contact cells are keyed "lxr_" + the contact column.
const QString kContact = u"lxr_"_s;
const QString kContacts = u"sp_wldw_lxrb"_s;

// A lookup that finds a row of `table` whose `column` holds the value.
QString existsIn(const QString& table, const QString& column) {
  // Table and column names cannot be bound as values, so both are checked before they are joined
  // into the statement. For sp_jzfsb and jzfs the result is "select 1 from sp_jzfsb where jzfs =
  // t.v limit 1", where t.v is the value looked for and t must come from the surrounding
  // statement.
  data::requireSqlIdentifier(table);
  data::requireSqlIdentifier(column);
  return u"select 1 from "_s + table + u" where "_s + column + u" = t.v limit 1"_s;
}

// A lookup that gives the code of the first entry of a tree dictionary with the name.
QString firstCodeIn(const QString& table, const QString& codeColumn, const QString& nameColumn) {
  data::requireSqlIdentifier(table);
  data::requireSqlIdentifier(codeColumn);
  data::requireSqlIdentifier(nameColumn);
  // Names may repeat in a dictionary; ordering by id makes the entry with the lowest id win each
  // time.
  return u"select "_s + codeColumn + u" from "_s + table + u" where "_s + nameColumn + u" = t.v order by id limit 1"_s;
}

}  // namespace

// Categories, regions and industries are looked up for their code, which checkRow stores. The
// sources, settlement methods and currencies only answer 1 or nothing, because the row stores
// their text itself.
PartnerImport::PartnerImport()
    : codes_(existsIn(partnersDescriptor().table, partnersDescriptor().codeColumn)),
      names_(existsIn(partnersDescriptor().table, partnersDescriptor().nameColumn)),
      categories_(firstCodeIn(u"sp_wldwflb"_s, u"flbh"_s, u"flmc"_s)),
      regions_(firstCodeIn(u"sp_dqb"_s, u"dqbh"_s, u"dqmc"_s)),
      industries_(firstCodeIn(u"sp_hyb"_s, u"hybh"_s, u"hymc"_s)),
      sources_(existsIn(u"sp_wldwlyb"_s, u"wldwly"_s)),
      settlements_(existsIn(u"sp_jzfsb"_s, u"jzfs"_s)),
      currencies_(existsIn(u"sp_bbyhlb"_s, u"bbmc"_s)),
      series_(partnersDescriptor().entry.counter) {}

const dictionary::WorkbookImportDescriptor& PartnerImport::descriptor() const {
  // Partner and contact share column names such as shouji and bz, so a contact column has a
  // prefixed key, "lxr_shouji" beside "shouji", and names its own table and real column after it.
  static const dictionary::WorkbookImportDescriptor d{
      .className = u"Tsp_wldwdr_frm"_s,
      .caption = u"导入往来单位信息"_s,
      .table = partnersDescriptor().table,
      .optionCaption = u"名称重复提示"_s,
      .notice = {u"2.选择名称重复提示,本系统已经存在相同名称时将提示"_s, u"是否导入。"_s,
                 u"3.部分没有导入进来的资料可以用系统的修改功能来修"_s, u"改。"_s},
      .columns = {{u"往来单位编号"_s, u"wldwbh"_s},
                  {u"往来单位名称"_s, u"wldwmc"_s},
                  {u"分类名称"_s, u"flmc"_s},
                  {u"邮编"_s, u"yb"_s},
                  {u"地址"_s, u"dz"_s},
                  {u"座机"_s, u"dh"_s},
                  {u"手机"_s, u"shouji"_s},
                  {u"传真"_s, u"cz"_s},
                  {u"企业性质"_s, u"qyxz"_s},
                  {u"企业规模"_s, u"qygm"_s},
                  {u"大概人数(人)"_s, u"dgrs"_s},
                  {u"注册资金(万)"_s, u"zczj"_s},
                  {u"所在地区"_s, u"dqmc"_s},
                  {u"所属行业"_s, u"hymc"_s},
                  {u"往来单位来源"_s, u"wldwly"_s},
                  {u"交易状态"_s, u"jyzt"_s},
                  {u"结帐方式"_s, u"jzfs"_s},
                  {u"税率(%)"_s, u"hsl"_s},
                  {u"交易币别"_s, u"bbmc"_s},
                  {u"旺旺"_s, u"wangwang"_s},
                  {u"E_mail"_s, u"E_mail"_s},
                  {u"折扣(0到1)"_s, u"zk"_s},
                  {u"经营产品"_s, u"jycp"_s},
                  {u"备注"_s, u"bz"_s},
                  {u"联系人姓名"_s, kContact + u"xm"_s, kContacts, u"xm"_s},
                  {u"联系人部门"_s, kContact + u"bm"_s, kContacts, u"bm"_s},
                  {u"联系人职位"_s, kContact + u"zw"_s, kContacts, u"zw"_s},
                  {u"联系人性别"_s, kContact + u"xb"_s, kContacts, u"xb"_s},
                  {u"联系人座机"_s, kContact + u"lxdh"_s, kContacts, u"lxdh"_s},
                  {u"联系人手机"_s, kContact + u"shouji"_s, kContacts, u"shouji"_s},
                  {u"联系人旺旺"_s, kContact + u"wangwang"_s, kContacts, u"wangwang"_s},
                  {u"联系人E_mail"_s, kContact + u"E_mail"_s, kContacts, u"E_mail"_s},
                  {u"联系人备注"_s, kContact + u"bz"_s, kContacts, u"bz"_s}},
      .identityKeys = {u"wldwbh"_s, u"wldwmc"_s},
      .templateFile = u"往来单位信息.xlsx"_s,
  };
  return d;
}

void PartnerImport::begin(const dictionary::ImportContext& context) {
  // One server time is taken for the whole run, so all imported rows carry the same creation and
  // modification time.
  stamp_ = context.conn.serverTime();
  // The numbering mode is read once here, and prepare, checkRow and write's data follow this copy,
  // so a setting changed during the run cannot mix the two modes.
  automatic_ = session::sysSettings().partnerAutoNumber == 1;
  for (dictionary::ImportKeys* keys : {&codes_, &names_}) keys->clear();
  for (dictionary::ImportLookup* lookup :
       {&categories_, &regions_, &industries_, &sources_, &settlements_, &currencies_}) {
    lookup->clear();
  }
  contacts_.clear();
}

void PartnerImport::prepare(const dictionary::ImportContext& context, const QList<dictionary::ImportRow>& rows) {
  const db::Connection& conn = context.conn;
  using dictionary::importCells;
  // With automatic numbering the codes in the sheet are not used, so there is nothing to look up.
  // The conditions in this method must match those in checkRow, which asks codes_, names_ and
  // currencies_ only in the same cases.
  if (!automatic_) codes_.fetch(conn, importCells(rows, u"wldwbh"_s));
  if (context.optionTicked) names_.fetch(conn, importCells(rows, u"wldwmc"_s));
  categories_.fetch(conn, importCells(rows, u"flmc"_s));
  regions_.fetch(conn, importCells(rows, u"dqmc"_s));
  industries_.fetch(conn, importCells(rows, u"hymc"_s));
  sources_.fetch(conn, importCells(rows, u"wldwly"_s));
  settlements_.fetch(conn, importCells(rows, u"jzfs"_s));
  if (session::sysSettings().multiCurrencyEnabled == 1) currencies_.fetch(conn, importCells(rows, u"bbmc"_s));
  if (automatic_) {
    const dictionary::MasterEntry& e = partnersDescriptor().entry;
    // A row takes at most one code, so the number of rows is always enough. A descriptor without a
    // prefix or digits function gives an empty prefix and 0 digits.
    series_.reserve(conn, e.codePrefix ? e.codePrefix() : QString(), e.codeDigits ? e.codeDigits() : 0,
                    int(rows.size()));
  }
  // Drops contacts left from a batch that was checked but not written, which would otherwise be
  // inserted with this one.
  contacts_.clear();
}

RowVerdict PartnerImport::checkRow(const dictionary::ImportContext& context, const dictionary::ImportRow& row) {
  const session::SystemSettings& settings = session::sysSettings();
  QString code = row.cell(u"wldwbh"_s);
  const QString name = row.cell(u"wldwmc"_s);
  const QString named = u"往来单位名称为:"_s + name + u"的"_s;

  if (!automatic_) {
    if (code.isEmpty()) return RowVerdict::refused(named + u"往来单位编号不能为空!"_s);
    if (codes_.taken(code)) return RowVerdict::refused(u"系统已经存在一个往来单位编号为:"_s + code + u"的信息了!"_s);
  }
  // With automatic numbering no code has been drawn yet, so this message shows whatever the sheet
  // has in its code cell.
  if (name.isEmpty()) return RowVerdict::refused(u"往来单位编号为:"_s + code + u"的往来单位名称不能为空!"_s);
  // Confirming leaves the row out; declining imports it under the repeated name. Without the
  // option the name is not tested at all.
  if (context.optionTicked && names_.taken(name) &&
      ui::confirm(u"Excel第"_s + QString::number(row.sheetRow) + u"行:系统已经存在一个往来单位名称为:"_s + name +
                  u"的信息了,系统将省略这条往来单位信息,确定吗?"_s)) {
    return RowVerdict::skipped();
  }
  if (automatic_) {
    // Drawn after the name checks, so a row without a name or one the user skips uses up no code.
    code = series_.take();
    if (code.isEmpty()) return RowVerdict::refused(u"生成编号时出现错误!"_s);
  }

  // Each column is put into v on every path that accepts the row, even when its cell is empty,
  // because write takes the column list from the first row alone.
  QVariantMap v{{u"wldwbh"_s, code}, {u"wldwmc"_s, name}};
  for (const char* column : {"yb", "dz", "dh", "shouji", "cz", "qyxz", "qygm", "jyzt", "wangwang", "E_mail", "jycp",
                             "bz"}) {
    v.insert(QString::fromLatin1(column), row.cell(QString::fromLatin1(column)));
  }
  // A name looked up in its dictionary: the code of the first entry found.
  const auto tree = [&](const QString& nameKey, const QString& codeKey, const dictionary::ImportLookup& lookup,
                        const QString& what, const QString& where) -> std::optional<QString> {
    const QString text = row.cell(nameKey);
    v.insert(nameKey, text);
    // The code starts out empty so that an empty name still yields the column; a name that is
    // found replaces it below. A name that is not found refuses the row.
    v.insert(codeKey, u""_s);
    if (text.isEmpty()) return std::nullopt;
    const QVariant found = lookup.found(text);
    if (found.isNull()) {
      return named + what + u":"_s + text + u"不存在,请先将此"_s + what + u"加到"_s + where + u"界面中去!"_s;
    }
    v.insert(codeKey, found.toString());
    return std::nullopt;
  };
  // A negative maximum means no upper limit. With 1000 for the tax rate, "1000" passes and "1001"
  // is refused; with 1 for the discount, "1.2" is refused. Zero is accepted everywhere.
  const auto number = [&](const QString& key, const QString& what, double maximum) -> std::optional<QString> {
    const QString text = row.cell(key);
    if (text.isEmpty()) {
      // An empty cell is stored as a null number, not as 0, so that "not given" stays distinct
      // from zero.
      v.insert(key, QVariant(QMetaType::fromType<double>()));
      return std::nullopt;
    }
    const std::optional<double> typed = data::parseNumber(text);
    if (!typed) return named + what + u"不是小数类型!"_s;
    const double value = *typed;
    if (value < 0) return named + what + u"不能小于零!"_s;
    if (maximum >= 0 && value > maximum) return named + what + u"不能大于"_s + QString::number(maximum) + u"!"_s;
    // The limits above test the number as typed; what is stored is the number after it has passed
    // through the common number format.
    v.insert(key, data::formatNumber(value, settings.commonFormat).toDouble());
    return std::nullopt;
  };
  // Unlike tree, this stores the text itself and no code, so only the existence of the entry
  // counts.
  const auto listed = [&](const QString& key, const dictionary::ImportLookup& lookup, const QString& what,
                          const QString& where) -> std::optional<QString> {
    const QString text = row.cell(key);
    v.insert(key, text);
    if (text.isEmpty() || !lookup.found(text).isNull()) return std::nullopt;
    return named + what + u":"_s + text + u"不存在,请先将此"_s + what + u"加到"_s + where + u"界面中去!"_s;
  };

  const QString contactName = row.cell(kContact + u"xm"_s);
  const QString sex = row.cell(kContact + u"xb"_s);
  // The checks run one after the other and also fill v as they go, so removing one from the list
  // drops its columns from the row as well. Their order decides which message a row with several
  // mistakes gets.
  const QList<std::function<std::optional<QString>()>> checks{
      [&] { return tree(u"flmc"_s, u"flbh"_s, categories_, u"分类名称"_s, u"往来单位分类"_s); },
      [&] { return number(u"dgrs"_s, u"大概人数"_s, -1); },
      [&] { return number(u"zczj"_s, u"注册资金"_s, -1); },
      [&] { return tree(u"dqmc"_s, u"dqbh"_s, regions_, u"所在地区"_s, u"地区信息"_s); },
      [&] { return tree(u"hymc"_s, u"hybh"_s, industries_, u"所属行业"_s, u"行业信息"_s); },
      [&] { return listed(u"wldwly"_s, sources_, u"往来单位来源"_s, u"往来单位来源"_s); },
      [&] { return listed(u"jzfs"_s, settlements_, u"结帐方式"_s, u"结帐方式"_s); },
      [&] { return number(u"hsl"_s, u"税率(%)"_s, 1000); },
      [&]() -> std::optional<QString> {
        if (settings.multiCurrencyEnabled != 1) {
          // While multiple currencies are off, the sheet's currency is replaced by an empty text
          // without being checked.
          v.insert(u"bbmc"_s, u""_s);
          return std::nullopt;
        }
        return listed(u"bbmc"_s, currencies_, u"交易币别"_s, u"币别与汇率"_s);
      },
      [&] { return number(u"zk"_s, u"折扣(0到1)"_s, 1); },
      [&]() -> std::optional<QString> {
        if (contactName.contains(u"【"_s) || contactName.contains(u"】"_s)) {
          return named + u"联系人姓名不能有特殊字符【或】!"_s;
        }
        // The sex is tested only for a named contact. Without a name the contact is not stored, so
        // its other cells do not matter.
        if (!contactName.isEmpty() && !sex.isEmpty() && sex != u"男"_s && sex != u"女"_s) {
          return named + u"联系人性别不正确!"_s;
        }
        return std::nullopt;
      },
  };
  for (const auto& check : checks) {
    if (const auto refusal = check()) return RowVerdict::refused(*refusal);
  }

  if (!contactName.isEmpty()) {
    // Empty contact cells are stored as empty texts, as the entry form stores them.
    QVariantMap contact{{u"wldwbh"_s, code}};
    for (const QString& c : PartnerStore::contactColumns()) {
      const QString text = row.cell(kContact + c);
      contact.insert(c, text.isNull() ? u""_s : text);
    }
    // Nothing after this point refuses the row, so contacts_ holds contacts of accepted rows only.
    contacts_ << contact;
  }
  const session::User& user = session::curUser();
  v.insert(u"ty"_s, u"N"_s);
  // Y means that delivery notes print price and amount; the tick box of the entry form is worded
  // the other way round and stores N when ticked.
  v.insert(u"dr"_s, u"Y"_s);
  // Creator and modifier start out alike: the prefixes give cj_rbh, cj_rxm and cj_rq, then xg_rbh,
  // xg_rxm and xg_rq.
  for (const QString& prefix : {u"cj_"_s, u"xg_"_s}) {
    v.insert(prefix + u"rbh"_s, user.czybh);
    v.insert(prefix + u"rxm"_s, user.czyxm);
    v.insert(prefix + u"rq"_s, stamp_);
  }
  // Registered only once the row has passed, so a refused row does not block a later row with the
  // same code or name.
  if (!automatic_) codes_.accept(code);
  if (context.optionTicked) names_.accept(name);
  return RowVerdict::appended(v);
}

void PartnerImport::write(const dictionary::ImportContext& context, QList<QVariantMap>& rows) {
  // The code series is committed on the same connection that inserts the rows using its codes.
  series_.commit(context.conn);
  QStringList contactColumns{u"wldwbh"_s};
  contactColumns << PartnerStore::contactColumns();
  dictionary::insertImportRows(context.conn, u"sp_wldw_lxrb"_s, contactColumns, contacts_);
  contacts_.clear();
  // The column list below is taken from the first row, so an empty batch has to stop here.
  if (rows.isEmpty()) return;
  // Every accepted row carries the same columns.
  const QHash<QString, QVariant> ids =
      dictionary::insertImportRows(context.conn, partnersDescriptor().table, rows.first().keys(), rows, u"wldwbh"_s);
  // The new ids are matched back to the rows by partner code, which therefore has to be unique
  // within the batch.
  for (QVariantMap& row : rows) row.insert(u"id"_s, ids.value(row.value(u"wldwbh"_s).toString()));
}

void runPartnerImport(data::RecordSet& target, QWidget* parent) {
  // Declared before the dialog so that it is destroyed after it, since the dialog works on this
  // object.
  PartnerImport member;
  dictionary::WorkbookImportDialog dialog(member, parent);
  dialog.targetQuery = &target;
  dialog.exec();
}

}  // namespace sd::basic
