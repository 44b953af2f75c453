#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "core/report/ReportActions.h"
#include "core/report/ReportRenderer.h"
#include "tests/support/FirmScreens.h"

// What the tests of the documents' and reports' prints and screens share.
namespace sd::test {

// The report `print` shows, taken from the viewer instead of a preview.
inline report::PreparedReport capturedPrint(const std::function<void()>& print) {
  report::PreparedReport shown;
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&shown](const report::PreparedReport& r, const QString&, QWidget*) { shown = r; };
  print();
  report::reportViewer() = saved;
  return shown;
}

// Keeps the printed pages where STOCKDESK_REPORT_SAMPLES points, to look at.
inline void keepSample(const report::PreparedReport& prepared, const QString& name) {
  const QString folder = qEnvironmentVariable("STOCKDESK_REPORT_SAMPLES");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  EXPECT_TRUE(report::writePdf(prepared, folder + u'/' + name));
}

}  // namespace sd::test
