#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

namespace sd::session {

// The administrator's operator code; it passes every rights test.
inline const QString kAdministratorCode = QStringLiteral("00000");

// The logged-in operator (a row of sp_czyb).
struct User {
  QString czybh;  // operator code
  QString czyxm;  // operator name
  QString czyqx;  // rights text
};

// The company chosen at login (a row of sp_gsxxb); every field empty when the
// row was gone.
struct Company {
  QString gsmc;  // name, printed on reports
  QString gsdz;  // address
  QString lxdh;  // telephone
  QString gscz;  // fax
};

// One user-defined goods column as sp_sp_columnb describes it (a row of the
// main window's ClientDataSet88): a column of sp_spb added by the goods
// settings.
struct CustomGoodsColumn {
  QString zdbh;     // column name in sp_spb ("zd0001")
  QString zdmc;     // caption
  int px = 0;       // display order
  QString nx;       // kind: "数字", "文字(100以内)", "文字(1000以内)"
  QString zdnx;     // SQL type: "nvarchar" or "float"
  int zdcd = 0;     // text length
  int xskd = 0;     // display width
  QString mrz;      // default value
  QString bxwcyz;   // "Y": the value must be one of the common values
  QString bt;       // "Y": required
  QString zdjzbxs;  // "Y": not shown in documents
  QString cyz;      // common values, one a line
};

// One row of the filter template of the user-defined goods columns (the main
// window's ClientDataSet33): the columns shown in documents, with the value
// the user types in `zdnr` (always empty here).
struct CustomFilterColumn {
  QString zdbh;
  QString zdmc;  // caption; "%" appended for a text column without common values
  QString zdnr;
  QString bt;
  QString mrz;
  QString cyz;
  QString bxwcyz;
  QString nx;
};

// The process-wide login records. The login fills them; they keep their
// values until the program ends.
User& curUser();
Company& curCompany();
// Every user-defined goods column whose column still exists, by px then id.
QList<CustomGoodsColumn>& customGoodsColumns();
// The columns of customGoodsColumns() shown in documents, as filter rows.
QList<CustomFilterColumn>& customFilterColumns();
// ",hh." + zdbh for every column shown in documents, in column order; appended
// to select lists that alias sp_spb as hh.
QString& customColumnSelectList();

// True when the logged-in operator is the administrator "00000".
bool isAdministrator();

// Dates and times are always shown and written in these forms, whatever the
// system's regional settings say.
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kTimeFormat = QStringLiteral("HH:mm:ss");
inline const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString kLongDateFormat = QStringLiteral("yyyy'年'M'月'd'日'");

QString formatDate(const QDate& date);
QString formatTime(const QTime& time);
QString formatDateTime(const QDateTime& dateTime);
QString formatLongDate(const QDate& date);

}  // namespace sd::session
