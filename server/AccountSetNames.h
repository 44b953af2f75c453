#pragma once

#include <QString>

namespace sd::server {

// What is wrong with a database name typed for a new account set, as the
// message to show; empty when it is fine: a letter A to Z or a to z, then
// letters and digits only, at most 63 characters.
QString databaseNameProblem(const QString& name);

// `name` fit to be part of a file name: path separators, characters that
// file systems or shells treat specially and control characters become "_",
// as do leading dots and surrounding spaces; at most 100 characters. An
// empty result becomes "_".
QString fileNamePart(const QString& name);

}  // namespace sd::server
