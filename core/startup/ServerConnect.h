#pragma once

#include "core/platform/LocalEngine.h"
#include "core/platform/SettingsStore.h"
#include "core/startup/ServerSettings.h"

namespace sd::startup {

// What "连接&O" says when the server answered but refused the login: its name
// or its password is wrong (a password the administrator has since changed),
// or the server does not take this computer's connections.
inline const QString kLoginRefused = QStringLiteral(
    "连接失败,服务器拒绝了这个登录名与登录名密码,请输入正确的登录名与密码!\n"
    "如果密码已经由管理员在数据库管理工具里重新设置,请向管理员要新的密码;"
    "如果登录名与密码都没有错,请让管理员确认服务器接受这台电脑的连接。");
// What it says when nothing answered at the address and port of another computer.
inline const QString kServerUnreachable =
    QStringLiteral("连接失败,请输入正确的数据,确保与其它电脑的网络是连通的!");

// Why a connection to `values`' server failed, for the operator: the login
// refused (kLoginRefused) when the server answered, else kServerUnreachable
// (`otherComputer`) or "连接失败!".
QString connectFailureText(const ServerConn& values, bool otherComputer);

// The second half of "连接&O" (and of the first start's automatic set-up):
// connects to the server's master database, creates the local account set
// in automatic mode (then connecting again through the clients' login, which
// is what is saved), checks that the server lists an account set of this
// program and version, and only then makes that connection the program's
// master connection and saves the settings. Shows the step's message and
// returns false when any step fails; nothing is saved or replaced then.
// Settings that lead to another server stop the private engine
// (stopUnusedPrivateEngine); `engine` stands for the user's private engine
// (tests).
bool connectAndSave(const ServerConn& values, const QString& mode, bool otherComputer,
                    platform::SettingsStore& settings, platform::LocalEngine* engine = nullptr);

}  // namespace sd::startup
