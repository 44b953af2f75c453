#include "core/db/DbError.h"

#include <QHash>
#include <QRegularExpression>

#include "core/db/ColumnCaptions.h"

namespace sd::db {

QString errorText(const QSqlError& error) {
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.driverText().trimmed();
  if (text.isEmpty()) text = error.text().trimmed();
  return text;
}

DbError::DbError(const QString& text, const QString& sqlState)
    : std::runtime_error(text.toStdString()), sqlState_(sqlState) {}

DbError::DbError(const QString& context, const QSqlError& error)
    : std::runtime_error((context.isEmpty() ? errorText(error)
                                            : context + QStringLiteral(": ") + errorText(error))
                             .toStdString()),
      sqlState_(error.nativeErrorCode()) {}

namespace {

// The server's primary message of a text such as "ERROR:  refused\nCONTEXT:
// ...\n(P0001)": the first line, without its severity.
QString primaryMessage(const QString& text) {
  QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
  for (const QString& severity : {QStringLiteral("ERROR:"), QStringLiteral("FATAL:")}) {
    if (line.startsWith(severity)) line = line.mid(severity.size()).trimmed();
  }
  return line;
}

// Whether a text begins in Chinese: the program's own messages do, the
// server's and the libraries' do not.
bool isChinese(const QString& text) { return !text.isEmpty() && text.front().unicode() >= 0x2E80; }

bool isBusyState(const QString& code) {
  return code == QStringLiteral("40001") || code == QStringLiteral("40P01") || code == QStringLiteral("55P03") ||
         code == QStringLiteral("57014");
}

// Class 08 (connection exception), the server's shutdowns and ends of a
// session (57P01 and on), and the end of a session idle in a transaction.
bool isConnectionState(const QString& code) {
  return code.startsWith(QStringLiteral("08")) || code.startsWith(QStringLiteral("57P")) ||
         code == QStringLiteral("25P03");
}

// A refused right (42501) in words that name the object, read from the
// server's message: "permission denied for table sp_spb", "must be owner of
// function f(text)"; in another language of the server, the first name of
// the schema's form ("sp_spb") it holds.
QString permissionText(const QString& text) {
  static const QRegularExpression english(QStringLiteral(
      "^(?:permission denied for|must be owner of) (table|relation|view|sequence|function|procedure|schema|"
      "database|type) (.+)$"));
  static const QRegularExpression anyName(QStringLiteral("[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]*"));
  static const QHash<QString, QString> kinds = {
      {QStringLiteral("table"), QStringLiteral("表")},       {QStringLiteral("relation"), QStringLiteral("表")},
      {QStringLiteral("view"), QStringLiteral("视图")},      {QStringLiteral("sequence"), QStringLiteral("序列")},
      {QStringLiteral("function"), QStringLiteral("函数")},  {QStringLiteral("procedure"), QStringLiteral("函数")},
      {QStringLiteral("schema"), QStringLiteral("模式")},    {QStringLiteral("database"), QStringLiteral("数据库")},
      {QStringLiteral("type"), QStringLiteral("类型")}};
  const QString message = primaryMessage(text);
  QString object;
  if (const QRegularExpressionMatch m = english.match(message); m.hasMatch()) {
    object = kinds.value(m.captured(1)) + m.captured(2);
  } else if (const QRegularExpressionMatch n = anyName.match(message); n.hasMatch()) {
    object = n.captured(0);
  }
  const QString what = object.isEmpty() ? QStringLiteral("这个操作") : QStringLiteral("使用") + object;
  return QStringLiteral("本系统的数据库用户没有") + what + QStringLiteral("的权限,请与系统管理员联系!");
}

// What a failed check of a column says in the words of the window that
// shows the column: the range check <table>_<column>_range of a number
// column and the length check <table>_<column>_len of a text column, named
// with the table in the server's message (in any of its languages both stand
// in double quotes), the column by its caption (ColumnCaptions). Empty when
// the check is another one or no window gave the column a caption.
QString checkedColumnText(const QString& message) {
  static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
  QStringList names;
  for (auto it = quoted.globalMatch(message); it.hasNext();) names << it.next().captured(1);
  for (const QString& check : names) {
    const bool range = check.endsWith(QStringLiteral("_range"));
    if (!range && !check.endsWith(QStringLiteral("_len"))) continue;
    const qsizetype suffix = range ? 6 : 4;
    for (const QString& table : names) {
      if (table == check || !check.startsWith(table + QLatin1Char('_'))) continue;
      const QString column = check.mid(table.size() + 1, check.size() - table.size() - 1 - suffix);
      const QString caption = column.isEmpty() ? QString() : columnCaption(table, column);
      if (caption.isEmpty()) continue;
      return caption + (range ? QStringLiteral("超出了允许的范围") : QStringLiteral("太长了"));
    }
  }
  return {};
}

}  // namespace

bool isBusy(const std::exception& error) {
  const auto* db = dynamic_cast<const DbError*>(&error);
  return db && isBusyState(db->sqlState());
}

bool isConnectionLost(const std::exception& error) {
  const auto* db = dynamic_cast<const DbError*>(&error);
  return db && isConnectionState(db->sqlState());
}

bool isRefusedRight(const std::exception& error) {
  const auto* db = dynamic_cast<const DbError*>(&error);
  return db && db->sqlState() == QStringLiteral("42501");
}

QString operatorText(const DbError& error) {
  const QString code = error.sqlState();
  if (code == QStringLiteral("P0001")) return primaryMessage(error.text());
  // A failure the program found itself says so in Chinese already.
  const QString first = primaryMessage(error.text());
  if (code.isEmpty() && isChinese(first) && !first.startsWith(QStringLiteral("数据库连接"))) {
    return first.section(QStringLiteral(": "), 0, 0);
  }
  // The range checks of number columns are named <table>_<column>_range,
  // the length checks of text columns <table>_<column>_len: the column is
  // named as its window names it, where one does.
  if (code == QStringLiteral("23514")) {
    if (const QString named = checkedColumnText(first); !named.isEmpty()) return named;
    if (error.text().contains(QStringLiteral("_range\""))) return QStringLiteral("数量或金额超出了允许的范围");
  }
  if (code == QStringLiteral("22001") || code == QStringLiteral("23514")) {
    return QStringLiteral("输入的内容太长或不符合要求");
  }
  if (code == QStringLiteral("23505")) return QStringLiteral("已经存在相同的数据");
  if (code == QStringLiteral("23503")) return QStringLiteral("数据正在被使用或引用的数据不存在");
  if (code == QStringLiteral("23502")) return QStringLiteral("缺少必须填写的数据");
  if (code == QStringLiteral("40001") || code == QStringLiteral("40P01") || code == QStringLiteral("55P03")) {
    return QStringLiteral("数据正被其他用户使用,请稍后再试");
  }
  if (code == QStringLiteral("57014")) return QStringLiteral("操作超时,请稍后再试");
  if (code == QStringLiteral("42501")) return permissionText(error.text());
  if (isConnectionState(code) || code.isEmpty()) return QStringLiteral("数据库连接中断");
  return QStringLiteral("数据库拒绝了这个操作(错误代码 ") + code + QStringLiteral(")");
}

QString operatorText(const std::exception& error) {
  if (const auto* db = dynamic_cast<const DbError*>(&error)) return operatorText(*db);
  // The program's own sentences are Chinese; an English text is a detail
  // for the log, not for the operator.
  const QString text = QString::fromUtf8(error.what()).trimmed();
  return isChinese(text) ? text : QString();
}

}  // namespace sd::db
