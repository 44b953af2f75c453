#include "core/session/Rights.h"

#include "core/session/Session.h"

namespace sd::session {

bool rightGranted(const QString& rightsText, const QString& code) {
  if (code.isEmpty()) return false;
  const qsizetype at = rightsText.indexOf(code);
  if (at < 0) return false;
  // Skip the code and its "_"; a text that ends there holds no denial.
  const qsizetype state = at + code.size() + 1;
  return state >= rightsText.size() || rightsText.at(state) != QLatin1Char('1');
}

bool hasRight(const QString& code) { return isAdministrator() || rightGranted(curUser().czyqx, code); }

}  // namespace sd::session
