// Bringing the shipped climate profiles of an existing database up to date.
//
// Databases made before the climate profiles were taken from typical-year
// weather files (Stockholm, Göteborg, Luleå) and the monthly generator was
// corrected (the other profiles' irradiation) hold the profiles as they were
// shipped then. The upgrade replaces each such profile by the one the
// program ships now, but only where the database still holds exactly what
// was shipped: the same description and the same twelve months, value for
// value (data/seed/previous/climate-1.sql keeps those rows). A profile the
// user changed, removed or made under a shipped name is left alone.
// Buildings keep their own monthly values; applying the profile again
// gives them the new ones.
#pragma once

#include "db/Database.h"

#include <string>
#include <vector>

// Replaces the unchanged shipped profiles, in one transaction (a savepoint
// when the caller holds one): all of them or, on a failure, none
// (EDatabaseError). Returns the names of the profiles it replaced, in the
// order they were shipped; running it again replaces nothing more.
std::vector<std::string> UpgradeShippedClimateProfiles(TDatabase& Db);

// What the user is told, once, about the replaced profiles; "" when none.
std::string ClimateUpgradeNotice(const std::vector<std::string>& Replaced);
