// Weather files in the EnergyPlus weather format (EPW): the header lines
// that say where and what the file is, and the hourly values a monthly
// climate is computed from.
//
// An EPW file is plain comma-separated text: header lines, the first one
// LOCATION (city, region, country, source, station number, latitude in
// degrees north, longitude in degrees east, time zone in hours from UTC,
// elevation in m) and the last one DATA PERIODS, then one line per hour of
// one year: 8760 lines, or 8784 when the year holds 29 February. A data line
// gives year, month, day, hour (1 to 24: the hour ending at that time, local
// standard time) and minute, then the data-source flags and the values; the
// reader uses field 7 (dry-bulb temperature, degC), 14 (global horizontal
// irradiation), 15 (direct normal irradiation) and 16 (diffuse horizontal
// irradiation), the last three in Wh/m2 over the hour. 9999 (or more) marks
// a missing value, and 99.9 a missing dry-bulb temperature.
//
// The reader accepts a file only when everything the computation uses is
// there: a file that is not complete, a value that is not a number, a
// missing-value marker in a used field, a header without latitude,
// longitude or time zone is refused with one EEpwError naming the line and
// the field. It reads nothing but the text it is given.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file that cannot be read as an EPW file. The message names the line
// (1-based, counting the header) and, where one is to blame, the field.
class EEpwError : public std::runtime_error {
public:
    EEpwError(int Line, std::string Field, const std::string& Msg);
    int Line() const { return FLine; }
    // The field to blame ("latitude", "field 7 (dry-bulb temperature)"),
    // empty when the line as a whole is wrong.
    const std::string& Field() const { return FField; }

private:
    int FLine;
    std::string FField;
};

// The LOCATION line.
struct TEpwLocation {
    std::string City;    // field 2, as written ("Stockholm.Arlanda.AP")
    std::string Region;  // field 3
    std::string Country; // field 4
    std::string Source;  // field 5 ("SRC-TMYx")
    std::string Station; // field 6, the WMO station number
    double Latitude = 0;  // degrees, north positive
    double Longitude = 0; // degrees, east positive
    double TimeZone = 0;  // hours from UTC of the local standard time
    double Elevation = 0; // m above sea level (0 when the field is empty)
    bool HasElevation = false;
};

// One data line.
struct TEpwHour {
    int Year = 0;
    int Month = 0;        // 1..12
    int Day = 0;          // 1..31
    int Hour = 0;         // 1..24, the hour ending at that time
    double DryBulb = 0;   // degC
    double Global = 0;    // global horizontal irradiation, Wh/m2
    double Direct = 0;    // direct normal irradiation, Wh/m2
    double Diffuse = 0;   // diffuse horizontal irradiation, Wh/m2
};

struct TEpwFile {
    TEpwLocation Location;
    std::string Comments1; // the text of COMMENTS 1 without its keyword and quotes
    std::string Comments2; // the same for COMMENTS 2
    bool LeapYear = false; // the data holds 29 February (8784 lines)
    std::vector<TEpwHour> Hours; // in file order: January 1 hour 1 to December 31 hour 24
};

// The number of hours of a complete year in an EPW file.
constexpr int kEpwHoursPerYear = 8760;
constexpr int kEpwHoursPerLeapYear = 8784;

// Reads the text of an EPW file (lines ending in LF or CR LF; empty lines
// after the last hour are allowed). Raises EEpwError for a file it cannot
// use: the LOCATION line missing or without a latitude (-90..90), longitude
// (-180..180) or time zone (-12..14) that is a number; no DATA PERIODS line
// among the header lines, or one that announces more than one period or
// more than one record an hour; a data line with fewer than 16 fields, a
// date or hour that is not the next of the year (a missing, repeated or
// misplaced line), a used field that is not a number, that holds a
// missing-value marker, or a negative irradiation; fewer data lines than a
// year has, or more.
TEpwFile ParseEpw(std::string_view Text);

// The largest file ReadEpwFile reads: a year of hourly lines with every
// field is about 1.6 MB.
constexpr unsigned long long kEpwMaxFileSize = 64ull * 1024 * 1024;

// Reads the file Path and parses it. Raises EEpwError (line 0) when the
// file cannot be read or is larger than kEpwMaxFileSize.
TEpwFile ReadEpwFile(const std::string& Path);
