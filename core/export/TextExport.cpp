#include "core/export/TextExport.h"

#include <QSaveFile>
#include <algorithm>
#include <stdexcept>


namespace sd::exporting {
namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QString kLineEnd = QStringLiteral("\r\n");

// The rows of an export as texts: title row, data rows, footer rows.
struct Table {
  QList<int> columns;
  QStringList titles;
  QList<QStringList> rows;
  QList<QList<bool>> numeric;  // per data cell: a stored number
  QList<QStringList> footers;
};

// A text a spreadsheet would take for a formula ("=", "+", "-", "@", or a
// tab or line break first) gets an apostrophe in front, so that it opens as
// the text it is. Stored numbers are left alone (a negative number starts
// with "-").
QString inertCell(const QString& text) {
  static const QString starters = QStringLiteral("=+-@\t\r");
  if (text.isEmpty() || !starters.contains(text.front())) return text;
  return QLatin1Char('\'') + text;
}

// `inert`: the texts of data cells are made inert for spreadsheets (txt, csv
// and htm open in one; rtf does not).
Table collect(const GridSource& grid, bool inert) {
  Table t;
  t.columns = exportColumns(grid);
  for (int c : t.columns) t.titles << columnTitle(grid, c);
  const int rowCount = grid.model->rowCount();
  for (int r = 0; r < rowCount; ++r) {
    QStringList texts;
    QList<bool> numbers;
    for (int c : t.columns) {
      const QVariant v = cellValue(grid, r, c);
      const bool number = !v.isNull() && (v.typeId() == QMetaType::Double ||
                                          v.typeId() == QMetaType::Int ||
                                          v.typeId() == QMetaType::LongLong ||
                                          v.typeId() == QMetaType::Float ||
                                          v.typeId() == QMetaType::UInt ||
                                          v.typeId() == QMetaType::ULongLong);
      numbers << number;
      texts << (number || !inert ? cellText(grid, r, c) : inertCell(cellText(grid, r, c)));
    }
    t.rows << texts;
    t.numeric << numbers;
  }
  const int footerRows = footerRowCount(grid);
  for (int f = 0; f < footerRows; ++f) {
    QStringList texts;
    for (int c : t.columns) texts << footerText(grid, f, c);
    t.footers << texts;
  }
  return t;
}

// Plain text: a tab or a line break inside a cell would start a new cell or
// row, so it becomes a space.
QString plainCell(QString text) {
  for (QChar& ch : text) {
    if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
      ch = QLatin1Char(' ');
    }
  }
  return text;
}

QByteArray plainText(const Table& t) {
  QString out;
  auto line = [&](const QStringList& cells) {
    QStringList plain;
    for (const QString& cell : cells) plain << plainCell(cell);
    out += plain.join(QLatin1Char('\t')) + kLineEnd;
  };
  line(t.titles);
  for (const QStringList& row : t.rows) line(row);
  for (const QStringList& row : t.footers) line(row);
  return kBom + out.toUtf8();
}

QString csvField(const QString& text) {
  static const QString special = QStringLiteral(",\"\r\n");
  bool quote = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
  for (QChar ch : text) {
    if (special.contains(ch)) quote = true;
  }
  if (!quote) return text;
  QString escaped = text;
  escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray csvText(const Table& t) {
  QString out;
  auto line = [&](const QStringList& cells) {
    QStringList fields;
    for (const QString& cell : cells) fields << csvField(cell);
    out += fields.join(QLatin1Char(',')) + kLineEnd;
  };
  line(t.titles);
  for (const QStringList& row : t.rows) line(row);
  for (const QStringList& row : t.footers) line(row);
  return kBom + out.toUtf8();
}

QString htmlEscaped(const QString& text) {
  QString out = text.toHtmlEscaped();  // & < > "
  out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
  out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return out;
}

QByteArray htmlText(const Table& t) {
  QString out;
  out += QStringLiteral(
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
      "<title></title>\r\n</head>\r\n<body>\r\n"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n");
  out += QStringLiteral("<thead>\r\n<tr>");
  for (const QString& title : t.titles) out += QStringLiteral("<th>") + htmlEscaped(title) + QStringLiteral("</th>");
  out += QStringLiteral("</tr>\r\n</thead>\r\n<tbody>\r\n");
  for (qsizetype r = 0; r < t.rows.size(); ++r) {
    out += QStringLiteral("<tr>");
    for (qsizetype c = 0; c < t.rows[r].size(); ++c) {
      out += t.numeric[r][c] ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
      out += htmlEscaped(t.rows[r][c]) + QStringLiteral("</td>");
    }
    out += QStringLiteral("</tr>\r\n");
  }
  out += QStringLiteral("</tbody>\r\n");
  if (!t.footers.isEmpty()) {
    out += QStringLiteral("<tfoot>\r\n");
    for (const QStringList& row : t.footers) {
      out += QStringLiteral("<tr>");
      for (const QString& cell : row) out += QStringLiteral("<td>") + htmlEscaped(cell) + QStringLiteral("</td>");
      out += QStringLiteral("</tr>\r\n");
    }
    out += QStringLiteral("</tfoot>\r\n");
  }
  out += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
  return out.toUtf8();
}

// RTF text: "\", "{" and "}" escaped, tabs and line breaks as control words,
// every non-ASCII UTF-16 unit as \uN? (N signed, "?" the skipped fallback).
QByteArray rtfEscaped(const QString& text) {
  QByteArray out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text.at(i).unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == '\n') {
      out += "\\line ";
    } else if (u < 0x20 || u == 0x7F) {
      // other control characters have no place in the text
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
    }
  }
  return out;
}

QByteArray rtfText(const Table& t) {
  // Column boundaries in twips, from the widest text of each column.
  QList<int> widths(t.columns.size(), 0);
  auto widen = [&](const QStringList& cells) {
    for (qsizetype c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], textWidth(cells[c]));
  };
  widen(t.titles);
  for (const QStringList& row : t.rows) widen(row);
  for (const QStringList& row : t.footers) widen(row);
  QByteArray rowHead = "\\trowd\\trgaph60";
  int right = 0;
  for (int w : widths) {
    right += std::clamp(w + 2, 10, 40) * 110;
    rowHead += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
               QByteArray::number(right);
  }
  QByteArray out =
      "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1"
      "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n\\f0\\fs20\r\n";
  auto line = [&](const QStringList& cells, bool bold) {
    out += rowHead + "\r\n";
    for (const QString& cell : cells) {
      out += "\\pard\\intbl";
      out += bold ? "{\\b " + rtfEscaped(cell) + "}" : " " + rtfEscaped(cell);
      out += "\\cell\r\n";
    }
    out += "\\row\r\n";
  };
  line(t.titles, true);
  for (const QStringList& row : t.rows) line(row, false);
  for (const QStringList& row : t.footers) line(row, false);
  out += "\\pard\r\n}\r\n";
  return out;
}

}  // namespace

QByteArray textExport(const GridSource& grid, TextFormat format) {
  const Table t = collect(grid, format != TextFormat::Rtf);
  switch (format) {
    case TextFormat::Text: return plainText(t);
    case TextFormat::Html: return htmlText(t);
    case TextFormat::Csv: return csvText(t);
    case TextFormat::Rtf: return rtfText(t);
  }
  return {};
}

void writeTextExport(const GridSource& grid, TextFormat format, const QString& fileName) {
  const QByteArray bytes = textExport(grid, format);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw std::runtime_error("cannot write the export file");
  }
}

}  // namespace sd::exporting
