/*
 * Turns worksheet rows into sp_ryb rows in four steps that build on one another. begin() fixes the
 * numbering mode and empties the lookups, prepare() loads them for all rows at once, checkRow()
 * judges one row from those lookups, and write() inserts the accepted rows. checkRow() asks
 * codes_, names_ or series_ only under the same condition that made prepare() fill them, so the
 * two must be changed together.
 */
#include "basic/PersonImport.h"

#include "core/dictionary/WorkbookImportDialog.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::basic {
namespace {

using dictionary::RowVerdict;

const QString kCode = QStringLiteral("rybh");
const QString kName = QStringLiteral("ryxm");
const QString kDepartment = QStringLiteral("rybm");
const QString kPosition = QStringLiteral("ryzw");
const QString kRemark = QStringLiteral("rybz");

// The columns an imported person is written with.
const QStringList kColumns = {kCode,  kName, QStringLiteral("bmbh"), kDepartment, kPosition, QStringLiteral("ryty"),
                              kRemark};

}  // namespace

const dictionary::WorkbookImportDescriptor& PersonImport::descriptor() const {
  static const dictionary::WorkbookImportDescriptor d{
      .className = QStringLiteral("Tsp_rydr_frm"),
      .caption = QStringLiteral("导入人员信息"),
      .table = QStringLiteral("sp_ryb"),
      .optionCaption = QStringLiteral("姓名重复提示"),
      .notice = {QStringLiteral("2.选择姓名重复提示,本系统已经存在相同姓名时将提"), QStringLiteral("示是否导入。")},
      .columns = {{QStringLiteral("人员编号"), kCode},
                  {QStringLiteral("人员姓名"), kName},
                  {QStringLiteral("所在部门"), kDepartment},
                  {QStringLiteral("职位名称"), kPosition},
                  {QStringLiteral("备注"), kRemark}},
      .identityKeys = {kCode, kName},
      .templateFile = QStringLiteral("人员信息.xlsx"),
  };
  return d;
}

void PersonImport::begin(const dictionary::ImportContext& context) {
  Q_UNUSED(context);
  // Read once per import, so that prepare() and checkRow() follow the same mode throughout.
  automatic_ = session::sysSettings().personAutoNumber == 1;
  codes_.clear();
  names_.clear();
  departments_.clear();
}

void PersonImport::prepare(const dictionary::ImportContext& context, const QList<dictionary::ImportRow>& rows) {
  const db::Connection& conn = context.conn;
  if (!automatic_) codes_.fetch(conn, dictionary::importCells(rows, kCode));
  if (context.optionTicked) names_.fetch(conn, dictionary::importCells(rows, kName));
  departments_.fetch(conn, dictionary::importCells(rows, kDepartment));
  if (automatic_) {
    const session::SystemSettings& settings = session::sysSettings();
    // One code per row is the upper limit, since checkRow() takes at most one: ten rows reserve
    // ten, and a row without a name takes none.
    series_.reserve(conn, settings.personNumberPrefix, settings.personNumberDigits, int(rows.size()));
  }
}

// With automatic codes the cell's code is not checked and is replaced further down; until then it
// only serves the message about a missing name.
RowVerdict PersonImport::checkRow(const dictionary::ImportContext& context, const dictionary::ImportRow& row) {
  QString code = row.cell(kCode);
  const QString name = row.cell(kName);
  const QString department = row.cell(kDepartment);

  if (!automatic_) {
    if (code.isEmpty()) {
      return RowVerdict::refused(QStringLiteral("人员姓名为:") + name + QStringLiteral("的人员编号不能为空!"));
    }
    if (codes_.taken(code)) {
      return RowVerdict::refused(QStringLiteral("系统已经存在一个人员编号为:") + code + QStringLiteral("的信息了!"));
    }
    if (code == QLatin1String("00000")) {
      return RowVerdict::refused(QStringLiteral("管理员的编号为00000,为了不重复,人员编号不能为00000!"));
    }
  }
  if (name.isEmpty()) {
    return RowVerdict::refused(QStringLiteral("人员编号为:") + code + QStringLiteral("的人员姓名不能为空!"));
  }
  // The question appears only for a name already taken while the option is ticked. Confirming
  // skips the row, declining lets it go on to be imported.
  if (context.optionTicked && names_.taken(name) &&
      ui::confirm(QStringLiteral("Excel第") + QString::number(row.sheetRow) + QStringLiteral("行:") +
                  QStringLiteral("系统已经存在一个人员姓名为:") + name +
                  QStringLiteral("的信息了,系统将省略这条人员信息,确定吗?"))) {
    return RowVerdict::skipped();
  }
  // Taken after the name checks, so that a row refused or skipped there uses up no reserved code.
  if (automatic_) {
    code = series_.take();
    if (code.isEmpty()) return RowVerdict::refused(QStringLiteral("生成编号时出现错误!"));
  }
  QString departmentCode;
  // An empty department is allowed and leaves bmbh empty; a name that is given must be found.
  if (!department.isEmpty()) {
    const QVariant found = departments_.found(department);
    if (found.isNull()) {
      return RowVerdict::refused(QStringLiteral("人员姓名为:") + name + QStringLiteral("的所在部门:") + department +
                                 QStringLiteral("不存在,请先将此部门加到部门信息中去!"));
    }
    departmentCode = found.toString();
  }

  // Registered only once all checks have passed. If a first row with code 00012 fails on its
  // department, a later row with 00012 can still be accepted; after a success it would be refused.
  if (!automatic_) codes_.accept(code);
  if (context.optionTicked) names_.accept(name);
  return RowVerdict::appended({{kCode, code},
                               {kName, name},
                               {QStringLiteral("bmbh"), departmentCode},
                               {kDepartment, department},
                               {kPosition, row.cell(kPosition)},
                               {QStringLiteral("ryty"), QStringLiteral("N")},
                               {kRemark, row.cell(kRemark)}});
}

void PersonImport::write(const dictionary::ImportContext& context, QList<QVariantMap>& rows) {
  series_.commit(context.conn);
  const QHash<QString, QVariant> ids =
      dictionary::insertImportRows(context.conn, descriptor().table, kColumns, rows, kCode);
  // The new ids are matched back to the rows by person code, so each row needs its own code.
  for (QVariantMap& row : rows) row.insert(QStringLiteral("id"), ids.value(row.value(kCode).toString()));
}

void runPersonImport(data::RecordSet& target, QWidget* parent) {
  // Declared before the dialog that is given a reference to it, and so destroyed after it.
  PersonImport member;
  dictionary::WorkbookImportDialog dialog(member, parent);
  dialog.targetQuery = &target;
  dialog.exec();
}

}  // namespace sd::basic
