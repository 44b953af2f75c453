#pragma once

#include <QList>
#include <QString>

#include "core/db/Connection.h"
#include "core/grid/GridColumn.h"

namespace sd::goods {

// The column types of user-defined goods columns, as shown and stored in nx.
inline const QString kNumberColumn = QStringLiteral("数字");
inline const QString kText100Column = QStringLiteral("文字(100以内)");
inline const QString kText1000Column = QStringLiteral("文字(1000以内)");

// One user-defined goods column: a real column of sp_spb named `code`
// ("zd0001") and its description in sp_sp_columnb.
struct CustomColumn {
  QString code;           // zdbh
  QString caption;        // zdmc
  QString kind;           // nx: 数字, 文字(100以内), 文字(1000以内)
  QString sqlType;        // zdnx: float or nvarchar
  int length = 0;         // zdcd: 8, 100 or 1000
  int width = 0;          // xskd: grid column width
  QString order;          // px as text ("0" when not given)
  QString defaultValue;   // mrz
  bool required = false;  // bt = Y
  bool hiddenInDocuments = false;  // zdjzbxs = Y
  bool mustBeCommon = false;       // bxwcyz = Y
  QStringList commonValues;        // cyz, one a line

  bool isNumber() const { return kind == kNumberColumn; }
};

// The user-defined goods columns of the session (session::customGoodsColumns(),
// read by the login), in their display order (px, then id), as typed values.
// A change of the columns restarts the client, so every window of a session
// sees the same columns.
const QList<CustomColumn>& customColumns(const db::Connection& conn);
// The columns without those marked "not shown in documents".
QList<CustomColumn> documentColumns(const db::Connection& conn);
// ",hh.zd0001,hh.zd0002" for the document columns: appended to select and
// group-by lists that alias sp_spb as hh (session::customColumnSelectList()).
QString customColumnSelectList(const db::Connection& conn);
// The grid columns of the user-defined columns (all, or those shown in
// documents): a number in the common format with its sum, a text as it is.
QList<grid::GridColumn> customGridColumns(const db::Connection& conn, bool documentsOnly);


// Makes the next call read the catalogue again into the session records, as
// the login does (tests, and the settings after a change).
void forgetCustomColumns();

}  // namespace sd::goods
