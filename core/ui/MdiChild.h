#pragma once

#include <QPointer>
#include <QWidget>
#include <initializer_list>

namespace sd::ui {

// Kinds of the open-window message.
enum class OpenWindowEvent { Activated = 1, Closing = 2 };

// The base of every window the main window opens as an MDI child. It carries
// its class name (Tsp_cgjhgl_frm) and form name (sp_cgjhgl_frm) as its
// identity, and reports its activation and its closing to the main window
// with the text caption "=" class name "|" form name, from which the
// open-window bar keeps its tabs.
class MdiChild : public QWidget {
  Q_OBJECT
 public:
  MdiChild(const QString& className, const QString& formName, QWidget* parent = nullptr);

  QString className() const { return className_; }
  QString formName() const { return formName_; }
  // caption=class|form
  QString openWindowText() const;
  // Sends the activation message; the main window calls it when the child's
  // MDI window becomes the active one.
  void reportActivated();
  // Closes the window: the MDI frame that holds it, or the widget itself
  // when it stands alone (tests).
  void closeWindow();

  // The widget that has the focus when the window is first shown (its grid
  // or tree), in place of the first widget of the window that takes the
  // focus, which may be a tab row or a button.
  void setOpeningFocus(QWidget* widget) { openingFocus_ = widget; }
  // Escape in any of these widgets closes the window; with the window among
  // them, Escape anywhere in it that no widget takes for itself.
  void closeOnEscape(std::initializer_list<QWidget*> widgets);

 Q_SIGNALS:
  void openWindowMessage(int kind, const QString& text);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QString className_;
  QString formName_;
  QPointer<QWidget> openingFocus_;
  bool shown_ = false;
};

// The one process-wide sender the main window listens to; every MdiChild
// forwards its messages here.
class OpenWindowHub : public QObject {
  Q_OBJECT
 public:
  static OpenWindowHub& instance();

 Q_SIGNALS:
  void message(int kind, const QString& text);
};

}  // namespace sd::ui
