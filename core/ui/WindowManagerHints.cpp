/*
 * Turns a window's flags into Motif function and decoration bits and writes them to its X11 window
 * as a property. tellWindowManagerTitleBar puts a filter on the window; at each Show event this
 * runs setMotifHints, which asks titleBarHints about the flags and sizes as they then stand. The
 * filter's object name doubles as the mark that tellsWindowManagerTitleBar looks for.
 */
#include "core/ui/WindowManagerHints.h"

#include <dlfcn.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

namespace sd::ui {
namespace {

// The Motif hints' bits.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;
// In both sets bit 0 means "all but the ones listed" and would reverse the bits below, so it is
// not used.
constexpr std::uint32_t kFuncResize = 1u << 1;
constexpr std::uint32_t kFuncMove = 1u << 2;
constexpr std::uint32_t kFuncMinimize = 1u << 3;
constexpr std::uint32_t kFuncMaximize = 1u << 4;
constexpr std::uint32_t kFuncClose = 1u << 5;
constexpr std::uint32_t kDecorBorder = 1u << 1;
constexpr std::uint32_t kDecorResize = 1u << 2;
constexpr std::uint32_t kDecorTitle = 1u << 3;
constexpr std::uint32_t kDecorMenu = 1u << 4;
constexpr std::uint32_t kDecorMinimize = 1u << 5;
constexpr std::uint32_t kDecorMaximize = 1u << 6;

#if QT_CONFIG(xcb)
// The few calls of libxcb this needs, found in the library the platform
// plugin has loaded, so that the program links to nothing more.
struct XcbCookie {
  // These structs cross the C interface of libxcb, so the types and order of their fields must
  // match the library's own.
  unsigned int sequence;
};
struct XcbAtomReply {
  std::uint8_t responseType;
  std::uint8_t pad;
  std::uint16_t sequence;
  std::uint32_t length;
  std::uint32_t atom;
};
using InternAtom = XcbCookie (*)(xcb_connection_t*, std::uint8_t, std::uint16_t, const char*);
using InternAtomReply = XcbAtomReply* (*)(xcb_connection_t*, XcbCookie, void**);
using ChangeProperty = XcbCookie (*)(xcb_connection_t*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                     std::uint8_t, std::uint32_t, const void*);
using Flush = int (*)(xcb_connection_t*);

void setMotifHints(QWidget* window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  // RTLD_NOLOAD gives a handle only when the library is already loaded, but still counts as an
  // opening, which the dlclose at the end balances.
  void* xcb = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!xcb) return;
  const auto intern = reinterpret_cast<InternAtom>(::dlsym(xcb, "xcb_intern_atom"));
  const auto reply = reinterpret_cast<InternAtomReply>(::dlsym(xcb, "xcb_intern_atom_reply"));
  const auto change = reinterpret_cast<ChangeProperty>(::dlsym(xcb, "xcb_change_property"));
  const auto flush = reinterpret_cast<Flush>(::dlsym(xcb, "xcb_flush"));
  if (intern && reply && change && flush) {
    xcb_connection_t* c = x11->connection();
    static const char name[] = "_MOTIF_WM_HINTS";
    // The 0 asks the server to create the atom if it is new; the length is 15, without the closing
    // zero. The reply waits for the server and is allocated with malloc, hence the free below.
    if (XcbAtomReply* atom = reply(c, intern(c, 0, sizeof name - 1, name), nullptr)) {
      const TitleBarHints hints =
          titleBarHints(window->windowFlags(), window->minimumSize() == window->maximumSize());
      // The first word says which of the others count: 1 | 2 = 3 makes the functions and
      // decorations valid and leaves the last two ignored.
      const std::uint32_t data[5] = {kHintsFunctions | kHintsDecorations, hints.functions, hints.decorations, 0, 0};
      // The property's type is the same atom as its name, and its data are five items of 32 bits.
      change(c, 0 /* replace */, std::uint32_t(window->winId()), atom->atom, atom->atom, 32, 5, data);
      // xcb only queues the change; the flush sends it.
      flush(c);
      ::free(atom);
    }
  }
  ::dlclose(xcb);
}
#else
void setMotifHints(QWidget*) {}
#endif

// Sets the hints each time the window is shown, after Qt has set its own.
class HintsOnShow : public QObject {
 public:
  explicit HintsOnShow(QWidget* window) : QObject(window) { setObjectName(kHintsName); }
  static constexpr const char* kHintsName = "titleBarHints";
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show) setMotifHints(static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

TitleBarHints titleBarHints(Qt::WindowFlags flags, bool fixedSize) {
  // A fixed-size window with just the close button gets functions 4 | 32 = 36 and decorations 2 |
  // 8 = 10.
  TitleBarHints hints;
  hints.functions = kFuncMove;
  hints.decorations = kDecorBorder | kDecorTitle;
  if (!fixedSize) {
    hints.functions |= kFuncResize;
    hints.decorations |= kDecorResize;
  }
  if (flags.testFlag(Qt::WindowSystemMenuHint)) hints.decorations |= kDecorMenu;
  if (flags.testFlag(Qt::WindowMinimizeButtonHint)) {
    hints.functions |= kFuncMinimize;
    hints.decorations |= kDecorMinimize;
  }
  if (flags.testFlag(Qt::WindowMaximizeButtonHint)) {
    hints.functions |= kFuncMaximize;
    hints.decorations |= kDecorMaximize;
  }
  // Motif has no decoration bit for closing, so only the function tells of it.
  if (flags.testFlag(Qt::WindowCloseButtonHint)) hints.functions |= kFuncClose;
  return hints;
}

void tellWindowManagerTitleBar(QWidget* window) { window->installEventFilter(new HintsOnShow(window)); }

bool tellsWindowManagerTitleBar(const QWidget* window) {
  return window->findChild<QObject*>(QLatin1String(HintsOnShow::kHintsName), Qt::FindDirectChildrenOnly) != nullptr;
}

}  // namespace sd::ui
