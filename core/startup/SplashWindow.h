#pragma once

#include <QWidget>

namespace sd::startup {

// "启动界面" (Tsp_startup_frm): the borderless picture shown while the
// program starts.
class SplashWindow : public QWidget {
 public:
  SplashWindow();

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace sd::startup
