// A climate profile (the twelve months a building's monthly heat balance
// reads, with a description) computed from an EPW weather file.
//
// For each month: DAYS the month's days as the balance counts them
// (February 28, also in a leap year's file); TEMP the mean of the month's
// hourly dry-bulb temperatures; RADHOR the mean of its hourly global
// horizontal irradiation; RADSOUTH, RADEAST, RADWEST, RADNORTH the mean over
// every hour of the month of the irradiation of a wall of that orientation
// by the isotropic sky (climate/IsotropicSky.h), with the sun at the middle
// of each hour as the file's latitude, longitude and time zone place it.
// Irradiation over an hour in Wh/m2 averaged over the hours is a mean
// irradiance in W/m2, the unit of the profile.
#pragma once

#include "climate/EpwFile.h"

#include <array>
#include <string>

struct TClimateMonth {
    int Days = 0;  // 31, 28, 31, ... (February 28)
    int Hours = 0; // the hours of the month in the file (696 for February of a leap year)
    double Temp = 0;     // degC
    double RadHor = 0;   // W/m2
    double RadSouth = 0; // W/m2
    double RadEast = 0;  // W/m2
    double RadWest = 0;  // W/m2
    double RadNorth = 0; // W/m2
};

using TClimateMonths = std::array<TClimateMonth, 12>;

// The twelve months of a parsed file (January first).
TClimateMonths MonthlyClimate(const TEpwFile& File);

struct TClimateProfile {
    std::string Name; // proposed profile name
    std::string Info; // description (PreDefClimate.INFO)
    TClimateMonths Months;
};

// The profile of a parsed file read from FileName (the name only is used,
// for the description): Name is the LOCATION line's city, or the file's
// name without its folder and ".epw" when the city is empty. Info names the
// station (city, region, country, station number, position and elevation),
// the source and the period from the header (LOCATION's source field and
// COMMENTS 1; the period is COMMENTS 1's "Period of Record", else the years
// of the data lines), the file, and how the walls' irradiation was computed.
// The months are those of MonthlyClimate.
TClimateProfile ClimateProfileFromEpw(const TEpwFile& File, const std::string& FileName);

// The longest profile name, in characters (PreDefClimate.ID is text(100)).
constexpr int kMaxClimateNameLength = 100;

// A profile value as it is stored: rounded to 0.1 (halves away from zero),
// never "-0.0". The shipped profiles are rounded alike.
double RoundClimateValue(double Value);
