/*
 * Gives the custom column tests a known start and the means to look at both places a column lives:
 * its catalogue row in sp_sp_columnb and the real column in sp_spb. Each test starts with both
 * emptied of custom columns, fills the entry form through type(), and reads the outcome back from
 * the database through the static helpers.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/dictionary/FieldForm.h"
#include "core/dictionary/NameBox.h"
#include "core/session/Session.h"
#include "goods/CustomColumnSchema.h"
#include "goods/CustomColumns.h"
#include "goods/GoodsColumnEntryForm.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::goods::test {

// What an operator types into the column dialog.
struct TypedColumn {
  QString name;
  QString kind;
  QString width = QStringLiteral("80");
  QString order = {};
  QString defaultValue = {};
  QString commonValues = {};
  bool mustBeCommon = false;
  bool required = false;
};

// The two check boxes are reached by field name and cast without a check, so bxwcyz and bt must
// remain QCheckBox fields of the form.
inline void type(GoodsColumnEntryForm& f, const TypedColumn& t) {
  f.nameBox()->setText(t.name);
  f.kindBox()->setEditText(t.kind);
  f.widthBox()->setEditText(t.width);
  f.orderBox()->setEditText(t.order);
  f.defaultBox()->setText(t.defaultValue);
  f.commonValuesBox()->setPlainText(t.commonValues);
  static_cast<QCheckBox*>(f.fieldForm()->box(QStringLiteral("bxwcyz")))->setChecked(t.mustBeCommon);
  static_cast<QCheckBox*>(f.fieldForm()->box(QStringLiteral("bt")))->setChecked(t.required);
}

// A suite over an account set whose goods table starts each test without
// user-defined columns, logged in as the administrator, every message and
// modal dialog scripted.
class CustomColumnsTest : public sd::test::DatabaseTest {
 protected:
  // The view goes first because PostgreSQL refuses to drop a column that a view still reads. Tests
  // may also call this again between cases, so each step has to work on a database that is already
  // clean.
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    conn().exec(QStringLiteral("drop view if exists goods_colours"));
    for (const QString& column : goodsTableColumns()) {
      if (column.startsWith(QStringLiteral("zd")))
        conn().exec(QStringLiteral("alter table sp_spb drop column ") + column);
    }
    conn().exec(QStringLiteral("delete from sp_sp_columnb"));
    conn().exec(QStringLiteral("delete from sp_text_limits where tbl = 'sp_spb' and col like 'zd%'"));
    setGoodsTableLockWaitMs(0);
    // The column list is kept between calls, and would otherwise still describe the columns just
    // dropped.
    forgetCustomColumns();
  }

  void TearDown() override { setGoodsTableLockWaitMs(0); }

  // The columns sp_spb has now, in their order.
  static QStringList goodsTableColumns() {
    QStringList names;
    // PostgreSQL keeps dropped columns in pg_attribute and gives system columns numbers below 1,
    // so both have to be filtered out.
    for (const db::Row& r :
         conn().query(QStringLiteral("select attname::text from pg_attribute where attrelid = 'sp_spb'::regclass "
                                     "and attnum > 0 and not attisdropped order by attnum"))) {
      names << r.value(0).toString();
    }
    return names;
  }

  static QString columnType(const QString& column) {
    return conn()
        .scalar(QStringLiteral("select format_type(atttypid, atttypmod) from pg_attribute "
                               "where attrelid = 'sp_spb'::regclass and attname = ? and not attisdropped"),
                {column})
        .toString();
  }

  // "code|name|kind|zdnx|zdcd|px|mrz|cyz" of each catalogue row, by id.
  static QStringList catalogue() {
    // A missing px is written as 'null' to set it apart from empty text, and line breaks in cyz
    // become "/".
    QStringList rows;
    for (const db::Row& r : conn().query(QStringLiteral(
             "select zdbh, zdmc, nx, zdnx, zdcd::text, coalesce(px::text, 'null'), mrz, replace(cyz, E'\\n', '/') "
             "from sp_sp_columnb order by id"))) {
      QStringList fields;
      for (int i = 0; i < 8; ++i) fields << r.value(i).toString();
      rows << fields.join(QLatin1Char('|'));
    }
    return rows;
  }

  // Writes the catalogue row alone, so a test can describe a column that sp_spb does not have.
  static void describe(const QString& code, const QString& name, const QString& kind = kNumberColumn) {
    conn().exec(QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, nx, xskd) values (?, ?, ?, 80)"),
                {code, name, kind});
  }

  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
};

}  // namespace sd::goods::test
