#pragma once

#include <QString>

namespace sd::test {

// The folders of this checkout and of its build that tests read, found from
// the running test program, which lives inside the build folder (the one
// holding CMakeCache.txt). A path compiled into a test would tie its objects
// to one clone, and the compiler cache could serve no other clone with them.
// Both throw std::runtime_error when the program is not inside a build.

// The build folder: buildPath("apps/stockdesk") is the client's folder.
QString buildPath(const QString& inside = {});
// The source folder the build was configured from, as its cache records it:
// sourcePath("schema") is the template's folder.
QString sourcePath(const QString& inside = {});

}  // namespace sd::test
