/*
 * Tests a goods code character by character, then by its ending, and returns the first refusal's
 * text.
 */
#include "goods/GoodsCode.h"

namespace sd::goods {

QString goodsCodeProblem(const QString& code) {
  static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
  for (const QChar c : code) {
    const QChar::Category category = c.category();
    if (kForbidden.contains(c) || category == QChar::Other_Control || category == QChar::Other_Format ||
        category == QChar::Separator_Line || category == QChar::Separator_Paragraph) {
      return QStringLiteral("商品编号不能含有 / \\ : * ? \" < > | 和控制字符!");
    }
  }
  // An empty code passes both tests. "A.1" passes too, while "A1." is refused for its last
  // character.
  if (code == QStringLiteral(".") || code == QStringLiteral("..") || code.endsWith(QLatin1Char('.')) ||
      code.endsWith(QLatin1Char(' '))) {
    return QStringLiteral("商品编号不能以点或空格结尾!");
  }
  return {};
}

}  // namespace sd::goods
