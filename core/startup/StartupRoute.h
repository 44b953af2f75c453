#pragma once

#include <QString>


namespace sd::platform {
class LocalEngine;
class SettingsStore;
}

namespace sd::startup {

// The window that start-up shows after the splash.
enum class StartRoute {
  AutomaticSetup,  // nothing configured yet: set up the private local engine
  ConnectionForm,  // the saved settings do not lead to a server or account set
  LoginRefused,    // the server answered but refused the saved login and password
  Picker,          // choose an account set
  Login,           // the last account set opens directly
};

// Decides the first window from the saved settings: opens the master
// connection (starting the private engine first when it is the configured
// server, and taking the port it listens on now) and, for the direct route,
// the account-set connection. Errors lead to the connection form, without a
// message; a server that answers but refuses the saved login leads to
// LoginRefused (the caller says so and shows the form). `engine` stands for the user's private engine (tests).
StartRoute routeStartup(platform::SettingsStore& settings, platform::LocalEngine* engine = nullptr);

}  // namespace sd::startup
