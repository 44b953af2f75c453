#include "basic/PersonImport.h"

#include "core/dictionary/WorkbookImportDialog.h"
#include "core/document/DocumentNumber.h"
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

bool exists(const db::Connection& conn, const QString& sql, const QString& value) {
  return conn.queryOne(sql, {value}).has_value();
}

}  // namespace

const dictionary::WorkbookImportDescriptor& PersonImport::descriptor() const {
  static const dictionary::WorkbookImportDescriptor d{
      .className = QStringLiteral("Tsp_rydr_frm"),
      .caption = QStringLiteral("导入人员信息"),
      .optionCaption = QStringLiteral("姓名重复提示"),
      .notice = {QStringLiteral("1.标准的Excel格式在本系统目录的excel文件夹里面,名"),
                 QStringLiteral("称为:人员信息.xls,请按里面格式填写相关信息。"),
                 QStringLiteral("2.选择姓名重复提示,本系统已经存在相同姓名时将提"),
                 QStringLiteral("示是否导入。")},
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

RowVerdict PersonImport::importRow(const dictionary::ImportContext& context, const dictionary::ImportRow& row) {
  const db::Connection& conn = context.conn;
  const session::SystemSettings& settings = session::sysSettings();
  const bool automatic = settings.personAutoNumber == 1;
  QString code = row.cell(kCode);
  const QString name = row.cell(kName);
  const QString department = row.cell(kDepartment);

  if (!automatic) {
    if (code.isEmpty()) {
      return RowVerdict::refused(QStringLiteral("人员姓名为:") + name + QStringLiteral("的人员编号不能为空!"));
    }
    if (exists(conn, QStringLiteral("select 1 from sp_ryb where rybh = ? limit 1"), code)) {
      return RowVerdict::refused(QStringLiteral("系统已经存在一个人员编号为:") + code + QStringLiteral("的信息了!"));
    }
    if (code == QLatin1String("00000")) {
      return RowVerdict::refused(QStringLiteral("管理员的编号为00000,为了不重复,人员编号不能为00000!"));
    }
  }
  if (name.isEmpty()) {
    return RowVerdict::refused(QStringLiteral("人员编号为:") + code + QStringLiteral("的人员姓名不能为空!"));
  }
  if (context.optionTicked &&
      exists(conn, QStringLiteral("select 1 from sp_ryb where ryxm = ? limit 1"), name) &&
      ui::confirm(QStringLiteral("Excel第") + QString::number(row.sheetRow) + QStringLiteral("行:") +
                  QStringLiteral("系统已经存在一个人员姓名为:") + name +
                  QStringLiteral("的信息了,系统将省略这条人员信息,确定吗?"))) {
    return RowVerdict::skipped();
  }
  if (automatic) {
    code = document::nextCode(conn, QStringLiteral("RYBH"), settings.personNumberPrefix,
                              settings.personNumberDigits);
    if (code.isEmpty()) return RowVerdict::refused(QStringLiteral("生成编号时出现错误!"));
  }
  QString departmentCode;
  if (!department.isEmpty()) {
    const std::optional<db::Row> found =
        conn.queryOne(QStringLiteral("select bmbh from sp_bmb where bmmc = ? order by id limit 1"), {department});
    if (!found) {
      return RowVerdict::refused(QStringLiteral("人员姓名为:") + name + QStringLiteral("的所在部门:") + department +
                                 QStringLiteral("不存在,请先将此部门加到部门信息中去!"));
    }
    departmentCode = found->value(0).toString();
  }

  QVariantMap values{{kCode, code},
                     {kName, name},
                     {QStringLiteral("bmbh"), departmentCode},
                     {kDepartment, department},
                     {kPosition, row.cell(kPosition)},
                     {QStringLiteral("ryty"), QStringLiteral("N")},
                     {kRemark, row.cell(kRemark)}};
  const QVariant id = conn.scalar(
      QStringLiteral("insert into sp_ryb (rybh, ryxm, bmbh, rybm, ryzw, ryty, rybz) "
                     "values (?, ?, ?, ?, ?, ?, ?) returning id"),
      {code, name, departmentCode, department, values.value(kPosition), QStringLiteral("N"),
       values.value(kRemark)});
  values.insert(QStringLiteral("id"), id);
  return RowVerdict::appended(values);
}

void runPersonImport(data::RecordSet& target, QWidget* parent) {
  PersonImport member;
  dictionary::WorkbookImportDialog dialog(member, parent);
  dialog.targetQuery = &target;
  dialog.exec();
}

}  // namespace sd::basic
