#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/platform/InstanceLimit.h"
#include "core/platform/PasswordHash.h"
#include "core/platform/SecretFile.h"
#include "core/platform/SettingsStore.h"
#include "tests/support/ScopedEnvironment.h"

namespace sd::platform {
namespace {

TEST(PasswordHash, VerifiesOnlyTheRightPassword) {
  struct Case {
    QString stored;
    QString typed;
    bool ok;
  };
  const QString empty = hashPassword(QString());
  const QString secret = hashPassword(QStringLiteral("密码abc"));
  const Case cases[] = {
      {empty, QString(), true},
      {empty, QStringLiteral(" "), false},
      {secret, QStringLiteral("密码abc"), true},
      {secret, QStringLiteral("密码ABC"), false},
      {secret, QString(), false},
      {QString(), QString(), false},                          // no stored form at all
      {QStringLiteral("740925"), QStringLiteral("740925"), false},  // not a hash
  };
  for (const Case& c : cases) {
    EXPECT_EQ(verifyPassword(c.stored, c.typed), c.ok)
        << c.stored.toStdString() << " / " << c.typed.toStdString();
  }
  EXPECT_TRUE(empty.startsWith(QStringLiteral("$argon2id$")));
  // A fresh salt each time: the stored form does not give the password away.
  EXPECT_NE(hashPassword(QStringLiteral("1")), hashPassword(QStringLiteral("1")));
}

TEST(SettingsStore, RoundTripAndEmptyDefault) {
  QTemporaryDir dir;
  SettingsStore store(dir.path());
  EXPECT_FALSE(store.exists());
  EXPECT_EQ(store.value(QStringLiteral("Data Source")), QString());

  store.setValue(QStringLiteral("Data Source"), QStringLiteral("192.168.1.5"));
  store.setValue(QStringLiteral("Initial Catalog"), QStringLiteral("数据库(自动)"));
  store.setValue(QStringLiteral("dkh"), QStringLiteral("5433"));

  SettingsStore again(dir.path());
  EXPECT_TRUE(again.exists());
  EXPECT_EQ(again.value(QStringLiteral("Data Source")), QStringLiteral("192.168.1.5"));
  EXPECT_EQ(again.value(QStringLiteral("Initial Catalog")), QStringLiteral("数据库(自动)"));
  // Value names ignore letter case, as the client has always read "Dkh" as "dkh".
  EXPECT_EQ(again.value(QStringLiteral("Dkh")), QStringLiteral("5433"));
  EXPECT_EQ(again.value(QStringLiteral("Showing")), QString());
  EXPECT_TRUE(again.filePath().endsWith(QStringLiteral("stockdesk30618.ini")));
}

TEST(SettingsStore, FolderFollowsTheEnvironment) {
  QTemporaryDir dir;
  qputenv("STOCKDESK_CONFIG_DIR", dir.path().toUtf8());
  EXPECT_EQ(SettingsStore().folder(), dir.path());
}

TEST(SecretFile, OnlyTheOwnerCanReadIt) {
  QTemporaryDir dir;
  const SecretFile file = SecretFile::serverPassword(dir.path());
  EXPECT_EQ(file.read(), QString());
  file.write(QStringLiteral("s3cr'et 密"));
  EXPECT_EQ(file.read(), QStringLiteral("s3cr'et 密"));
  const QFile::Permissions p = QFileInfo(file.path()).permissions();
  EXPECT_EQ(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                 QFileDevice::WriteOther),
            QFile::Permissions());
  // The secret never lands in the settings file.
  SettingsStore store(dir.path());
  store.setValue(QStringLiteral("dlm"), QStringLiteral("postgres"));
  QFile ini(store.filePath());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ini.readAll().contains("s3cr"));
}

// A copy's place is a lock in the user's own runtime folder. Copies of other
// users, whose locks sit in the temporary folder all users share, do not
// count, nor do the locks of copies that ended without giving their places
// back; two running copies of this user fill the places.
TEST(InstanceLimit, CountsOnlyTheUsersOwnRunningCopies) {
  QTemporaryDir shared;
  QTemporaryDir runtime;
  const test::ScopedEnvironment env{{"TMPDIR", shared.path().toUtf8()},
                                    {"XDG_RUNTIME_DIR", runtime.path().toUtf8()}};
  const QString title = QStringLiteral("进销存管理系统");
  const InstanceLimit otherUser1(title, 2, shared.path());
  const InstanceLimit otherUser2(title, 2, shared.path());
  ASSERT_TRUE(otherUser1.acquired() && otherUser2.acquired());

  // Both places taken by a process that then ends without giving them back.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const InstanceLimit a(title, 2);
    const InstanceLimit b(title, 2);
    ::_exit(a.acquired() && b.acquired() ? 0 : 1);  // leaves the locks behind
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the ended copies found no place";
  const QStringList locks = QDir(runtime.path()).entryList({QStringLiteral("*.lock")}, QDir::Files);
  EXPECT_EQ(locks.size(), 2) << locks.join(QLatin1Char(' ')).toStdString();

  const InstanceLimit first(title, 2);
  const InstanceLimit second(title, 2);
  const InstanceLimit third(title, 2);
  EXPECT_TRUE(first.acquired());
  EXPECT_TRUE(second.acquired());
  EXPECT_FALSE(third.acquired());
}

}  // namespace
}  // namespace sd::platform
