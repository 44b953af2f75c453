#pragma once

#include <QString>

namespace sd::db {

// The captions the program's windows give the columns of the account set's
// tables ("sp_skdjl02b", "bckje" → "本次冲款金额"), so that a failure the
// database names by a column (a range or length check) is told to the
// operator in the window's words. The windows' designs add the captions of
// their descriptors as they are registered; the first caption of a column
// stands. Safe to use from any thread.
void addColumnCaption(const QString& table, const QString& column, const QString& caption);
// The caption of a column, empty when no window gave one.
QString columnCaption(const QString& table, const QString& column);

}  // namespace sd::db
