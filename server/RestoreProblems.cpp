#include "server/RestoreProblems.h"

#include <QStringList>

namespace sd::server {
namespace {

struct KnownProblem {
  QStringList signs;  // any of these in the output, without regard to case
  QString says;
};

// The first match counts: the narrower signs come first.
const QList<KnownProblem>& knownProblems() {
  static const QList<KnownProblem> known = {
      {{QStringLiteral("too short (read 0,")}, QStringLiteral("这个文件是空的,不是备份文件。")},
      {{QStringLiteral("could not open input file")}, QStringLiteral("不能打开这个文件,请确认文件存在并且可以读取。")},
      {{QStringLiteral("does not appear to be a valid archive"), QStringLiteral("too short"),
        QStringLiteral("did not find magic string"), QStringLiteral("differs from format found")},
       QStringLiteral("这个文件不是数据库的备份文件。")},
      {{QStringLiteral("unsupported version")},
       QStringLiteral("这个备份文件是较新版本的数据库程序做的,这台电脑上的数据库程序不能读取它。")},
      {{QStringLiteral("end of file")}, QStringLiteral("备份文件不完整,可能在复制或保存时被截断了。")},
      {{QStringLiteral("no space left on device")}, QStringLiteral("数据库服务器的磁盘空间不足。")},
      {{QStringLiteral("could not uncompress"), QStringLiteral("out of memory"), QStringLiteral("unrecognized data"),
        QStringLiteral("could not find block"), QStringLiteral("corrupt"), QStringLiteral("invalid")},
       QStringLiteral("备份文件已经损坏,里面的数据不能读出。")},
      {{QStringLiteral("connection to server"), QStringLiteral("could not connect")},
       QStringLiteral("连接数据库服务器失败。")},
      {{QStringLiteral("copy failed"), QStringLiteral("could not execute query")},
       QStringLiteral("备份文件中的数据不能写入数据库,文件可能已经损坏。")},
  };
  return known;
}

}  // namespace

QString restoreProblem(const QString& toolOutput) {
  const QString text = toolOutput.trimmed();
  if (text.isEmpty()) return QStringLiteral("备份文件不能恢复,文件可能已经损坏。");
  if (text.front().unicode() >= 0x2E80) return text;
  for (const KnownProblem& problem : knownProblems()) {
    for (const QString& sign : problem.signs) {
      if (text.contains(sign, Qt::CaseInsensitive)) return problem.says;
    }
  }
  const QString last = text.section(QLatin1Char('\n'), -1).trimmed();
  return QStringLiteral("备份文件不能恢复,文件可能已经损坏。\n(") + last + QLatin1Char(')');
}

}  // namespace sd::server
