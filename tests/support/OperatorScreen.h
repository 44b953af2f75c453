#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace sd::ui {
class MainWindow;
}

namespace sd::test {

// The screen a new operator has, for the screen tests of reports and lists:
// the main window at 1366×768 with its navigation bar shown and its tree
// built from the menu, the start page open behind, and every panel on (the
// goods panel with all its pages). Windows open from their menu actions as
// the operator opens them, maximised in the window area.
class OperatorScreen {
 public:
  static constexpr int kWidth = 1366;
  static constexpr int kHeight = 768;

  OperatorScreen();
  ~OperatorScreen();

  ui::MainWindow& main() const { return *main_; }
  // Runs the menu action and answers the window it opened in the window
  // area (null when it opened none).
  QWidget* open(const QString& action);
  template <class Window>
  Window* openAs(const QString& action) {
    return qobject_cast<Window*>(open(action));
  }
  // Keeps a picture of the whole screen as `name`.png in the folder of the
  // screen pictures (STOCKDESK_SCREEN_SHOTS, by default
  // /tmp/stockdesk-screens), to look at.
  void shoot(const QString& name) const;
  static QString shotFolder();

 private:
  std::unique_ptr<ui::MainWindow> main_;
};

}  // namespace sd::test
