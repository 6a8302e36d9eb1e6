// Bringing a database made by an earlier version of the program up to this
// one. Each upgrade step has a number; the database's PRAGMA user_version
// holds the number of the last step it has had. Opening a database (the
// application's connection and the command-line tool alike) runs the steps
// it has not had yet, in order, in one transaction: either all of them land
// and user_version moves on, or none does and the database stays as it was.
//
// Every step is also safe on a database that already holds what the step
// brings (a database made by this version from a script that does not set
// user_version, or one put back from a backup): it looks before it changes.
// A step may return notices, one sentence each, that the user is told once.
#pragma once

#include "db/Database.h"

#include <string>
#include <vector>

// The number of the last upgrade step this version knows; a new database is
// made with this user_version.
int CurrentDatabaseVersion();

// The step a database has had last (its PRAGMA user_version).
int DatabaseVersion(TDatabase& Db);

// Runs the steps Db has not had. Returns the notices of the steps that ran
// (empty when there was nothing to do). A database of a newer version than
// this program is left alone. Raises EDatabaseError when a step fails; the
// transaction is then rolled back.
std::vector<std::string> UpgradeDatabase(TDatabase& Db);
