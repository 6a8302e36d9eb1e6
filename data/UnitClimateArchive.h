// Climate profiles into the archive: a profile computed from a weather file
// (climate/ClimateProfile.h) stored as one PreDefClimate row and its twelve
// PreDefMonths rows, and the name checks the import commands share.
//
// Profile names are compared without regard to letter case (as SameText
// does, Swedish letters too): "stockholm" is the name "Stockholm" taken.
#pragma once

#include "climate/ClimateProfile.h"
#include "db/Database.h"

#include <optional>
#include <stdexcept>
#include <string>

// A name that cannot name a profile: empty, or longer than
// kMaxClimateNameLength characters.
class EClimateName : public std::runtime_error {
public:
    explicit EClimateName(const std::string& Msg) : std::runtime_error(Msg) {}
};

// A store refused because the archive has a profile of that name.
class EClimateNameTaken : public std::runtime_error {
public:
    explicit EClimateNameTaken(std::string Existing);
    // The stored name (its own spelling).
    const std::string& Existing() const { return FExisting; }

private:
    std::string FExisting;
};

// The name with surrounding spaces removed; raises EClimateName when it is
// empty or too long.
std::string CheckClimateName(const std::string& Name);

// The stored name of the profile called Name (case ignored); none when the
// archive has no such profile.
std::optional<std::string> FindClimateProfile(TDatabase& Db, const std::string& Name);

// The first of Base, "Base (1)", "Base (2)", ... that no profile has.
std::string FreeClimateName(TDatabase& Db, const std::string& Base);

// Stores the profile's description and twelve months, each value rounded
// to 0.1, under Name (checked as CheckClimateName does), in one transaction:
// all of it or nothing. A name the archive has is refused with
// EClimateNameTaken, and nothing stored, unless Replace: then the stored
// profile's description and months are replaced, under its own spelling
// of the name, so that the buildings that name it still find it (they keep
// their own months until the profile is applied to them again). Returns the
// name stored. Database failures raise EDatabaseError, with nothing stored.
std::string StoreClimateProfile(TDatabase& Db, const TClimateProfile& Profile, const std::string& Name,
                                bool Replace);
