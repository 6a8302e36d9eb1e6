/*
 * Turns a parsed EPW weather file into a climate profile: twelve monthly means and a Swedish
 * description. MonthlyClimate walks every hour once. For each hour it places the sun at the middle
 * of that hour with SunPosition, adds the hour's temperature, horizontal global irradiation and
 * the isotropic-sky irradiation of four walls to its month's sums, and then divides each sum by
 * the month's hour count. ClimateProfileFromEpw builds the name and description from the header
 * fields, passing each through HeaderText so that Latin-1 headers come out as UTF-8, and takes its
 * months from MonthlyClimate.
 */
#include "climate/ClimateProfile.h"

#include "climate/IsotropicSky.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <regex>
#include <vector>

namespace {

// Month lengths of a common year. February stays 28 here, so Days is 28 even for a leap year's
// file, and DayOfYear adds the leap day on its own.
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day of the year of a date; in a leap year's file 29 February is day 60.
int DayOfYear(int Month, int Day, bool Leap) {
    // Example: 1 March in a leap year gives 1 + 31 + 28 = 60, plus 1 because Month > 2, so 61. Day
    // 60 is then left for 29 February, which gives 29 + 31 = 60.
    int N = Day;
    for (int M = 1; M < Month; ++M) {
        N += kMonthDays[M - 1];
    }
    if (Leap && Month > 2) {
        ++N;
    }
    return N;
}

// N counts the continuation bytes a lead byte announces, 0 for ASCII. The lead bytes 0xC0, 0xC1
// and those above 0xF4 match no branch and fail, and so does a stray continuation byte (0x80 to
// 0xBF).
bool ValidUtf8(const std::string& S) {
    size_t I = 0;
    while (I < S.size()) {
        const unsigned char C = static_cast<unsigned char>(S[I]);
        size_t N = 0;
        if (C < 0x80) {
            N = 0;
        } else if ((C & 0xE0) == 0xC0 && C >= 0xC2) {
            N = 1;
        } else if ((C & 0xF0) == 0xE0) {
            N = 2;
        } else if ((C & 0xF8) == 0xF0 && C <= 0xF4) {
            N = 3;
        } else {
            return false;
        }
        // A sequence that would run past the end fails. Example: a three-byte lead at I = 0 in a
        // two-byte string gives 0 + 2 >= 2.
        if (I + N >= S.size() && N > 0) {
            return false;
        }
        for (size_t K = 1; K <= N; ++K) {
            if ((static_cast<unsigned char>(S[I + K]) & 0xC0) != 0x80) {
                return false;
            }
        }
        I += N + 1;
    }
    return true;
}

// Header text as UTF-8: a header that is not valid UTF-8 is taken as 8-bit
// Latin-1, so that the description never holds broken characters.
std::string HeaderText(const std::string& S) {
    // The whole string is re-encoded whenever any part of it is invalid, so valid and Latin-1
    // parts are never mixed.
    if (ValidUtf8(S)) {
        return S;
    }
    std::string Out;
    for (const char Ch : S) {
        const unsigned char C = static_cast<unsigned char>(Ch);
        if (C < 0x80) {
            Out += Ch;
        } else {
            // The top two bits of the byte select the lead 0xC2 or 0xC3, and its low six bits go
            // into the continuation byte. For example, 0xE9 becomes 0xC3 0xA9.
            Out += static_cast<char>(0xC0 | (C >> 6));
            Out += static_cast<char>(0x80 | (C & 0x3F));
        }
    }
    return Out;
}

// A number with a decimal comma, as the descriptions are Swedish.
std::string Decimal(double V, int Digits) {
    char Buf[64];
    // %.*f rounds to Digits places: V = 59.3456 with Digits 2 gives "59.35", and then "59,35".
    // With Digits 0 no separator is written.
    std::snprintf(Buf, sizeof Buf, "%.*f", Digits, V);
    std::string S = Buf;
    std::replace(S.begin(), S.end(), '.', ',');
    return S;
}

// Empty parts leave no doubled separator: {"", "A", "", "B"} joined with ", " gives "A, B".
std::string JoinNonEmpty(const std::vector<std::string>& Parts, const std::string& Sep) {
    std::string S;
    for (const std::string& P : Parts) {
        if (P.empty()) {
            continue;
        }
        if (!S.empty()) {
            S += Sep;
        }
        S += P;
    }
    return S;
}

std::string Period(const TEpwFile& File) {
    // A "Period of Record" in COMMENTS 1, matched in any case, wins over the data lines' years.
    // Its two years are joined with an en dash.
    static const std::regex Record(R"(Period of Record\s*=\s*(\d{4})\s*-\s*(\d{4}))", std::regex::icase);
    std::smatch M;
    if (std::regex_search(File.Comments1, M, Record)) {
        return M[1].str() + "\u2013" + M[2].str();
    }
    // First == 0 means unset. The smallest and largest Year give the range, a single year is
    // written once, and no data lines give an empty string, which leaves the period out of the
    // description.
    int First = 0, Last = 0;
    for (const TEpwHour& H : File.Hours) {
        if (First == 0 || H.Year < First) {
            First = H.Year;
        }
        Last = std::max(Last, H.Year);
    }
    if (First == 0) {
        return {};
    }
    return First == Last ? std::to_string(First) : std::to_string(First) + "\u2013" + std::to_string(Last);
}

std::string BaseName(const std::string& Path) {
    // Both '/' and '\\' count as folder separators.
    const size_t Slash = Path.find_last_of("/\\");
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

} // namespace

double RoundClimateValue(double Value) {
    // The magnitude is rounded and then the sign is restored, so halves go away from zero: -0.25
    // gives floor(2.5 + 0.5) / 10 = 0.3, and so -0.3.
    const double R = std::copysign(std::floor(std::fabs(Value) * 10 + 0.5) / 10, Value);
    // -0.04 rounds to -0.0, which compares equal to 0, so a plain 0.0 is returned.
    return R == 0 ? 0.0 : R;
}

TClimateMonths MonthlyClimate(const TEpwFile& File) {
    TClimateMonths Months{};
    const TEpwLocation& L = File.Location;
    // A leap file gets 366 days, so the day-of-year angle spans the file's own year.
    const int YearDays = File.LeapYear ? 366 : 365;
    struct TSum {
        double Temp = 0, Hor = 0, South = 0, East = 0, West = 0, North = 0;
        int Hours = 0;
    };
    std::array<TSum, 12> Sums{};
    for (const TEpwHour& H : File.Hours) {
        // Hour 1 covers 0:00 to 1:00, so the sun is placed at 0.5. Months come from ParseEpw's
        // checked sequence, 1 to 12.
        TSum& S = Sums[static_cast<size_t>(H.Month - 1)];
        // The irradiation of an hour belongs to its middle.
        const bvclimate::TSunPosition Sun = bvclimate::SunPosition(
            L.Latitude, L.Longitude, L.TimeZone, DayOfYear(H.Month, H.Day, File.LeapYear), YearDays, H.Hour - 0.5);
        S.Temp += H.DryBulb;
        S.Hor += H.Global;
        // One sun position serves all four walls. Only the azimuth changes between the calls.
        S.South += bvclimate::VerticalIrradiation(H.Global, H.Direct, H.Diffuse, Sun, bvclimate::kAzimuthSouth);
        S.East += bvclimate::VerticalIrradiation(H.Global, H.Direct, H.Diffuse, Sun, bvclimate::kAzimuthEast);
        S.West += bvclimate::VerticalIrradiation(H.Global, H.Direct, H.Diffuse, Sun, bvclimate::kAzimuthWest);
        S.North += bvclimate::VerticalIrradiation(H.Global, H.Direct, H.Diffuse, Sun, bvclimate::kAzimuthNorth);
        ++S.Hours;
    }
    for (size_t M = 0; M < 12; ++M) {
        const TSum& S = Sums[M];
        TClimateMonth& Out = Months[M];
        Out.Days = kMonthDays[M];
        Out.Hours = S.Hours;
        // A month without hours keeps the zeros of the value-initialised array rather than
        // dividing by zero. Its Days is still set.
        if (S.Hours > 0) {
            // Each hour's Wh/m2 averaged over the hours is a mean in W/m2. January of a whole file
            // divides by 744.
            const double N = S.Hours;
            Out.Temp = S.Temp / N;
            Out.RadHor = S.Hor / N;
            Out.RadSouth = S.South / N;
            Out.RadEast = S.East / N;
            Out.RadWest = S.West / N;
            Out.RadNorth = S.North / N;
        }
    }
    return Months;
}

TClimateProfile ClimateProfileFromEpw(const TEpwFile& File, const std::string& FileName) {
    const TEpwLocation& L = File.Location;
    TClimateProfile P;
    const std::string File1 = BaseName(FileName);
    P.Name = HeaderText(L.City);
    // Fallback name: "Site.EPW" becomes "Site". The extension is compared case-insensitively, and
    // only in names longer than four characters, so a bare ".epw" stays as it is.
    if (P.Name.empty()) {
        P.Name = File1;
        if (P.Name.size() > 4) {
            std::string Ext = P.Name.substr(P.Name.size() - 4);
            std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return std::tolower(C); });
            if (Ext == ".epw") {
                P.Name.resize(P.Name.size() - 4);
            }
        }
        P.Name = HeaderText(P.Name);
    }
    std::string Station = JoinNonEmpty({HeaderText(L.City), HeaderText(L.Region), HeaderText(L.Country)}, ", ");
    if (!L.Station.empty()) {
        // The station number follows the place names in parentheses, for example "A, B, C (WMO
        // n)", or stands alone when they are all empty.
        Station += (Station.empty() ? "" : " ") + std::string("(WMO ") + HeaderText(L.Station) + ")";
    }
    // Coordinates are written as absolute values with two decimals and a letter chosen by the
    // sign. A latitude of -12.5 gives "12,50° S". Elevation is given in whole metres.
    std::string Position = Decimal(std::fabs(L.Latitude), 2) + "\u00b0 " + (L.Latitude < 0 ? "S" : "N") + " " +
                           Decimal(std::fabs(L.Longitude), 2) + "\u00b0 " + (L.Longitude < 0 ? "V" : "\u00d6");
    if (L.HasElevation) {
        Position += ", " + Decimal(L.Elevation, 0) + " m \u00f6.h.";
    }
    std::string Info = JoinNonEmpty({Station, Position}, ", ");
    // Info must end with a period before further sentences are appended. The check keeps a period
    // that is already there from being doubled.
    if (Info.empty() || Info.back() != '.') {
        Info += ".";
    }
    const std::string Source = HeaderText(L.Source);
    const std::string Comments = HeaderText(File.Comments1);
    if (!Source.empty() || !Comments.empty()) {
        // The source comes first and COMMENTS 1 follows in parentheses. Either one may be missing.
        Info += " K\u00e4lla: " + JoinNonEmpty({Source, Comments.empty() ? "" : "(" + Comments + ")"}, " ") + ".";
    }
    const std::string Years = Period(File);
    if (!Years.empty()) {
        Info += " Period " + Years + ".";
    }
    Info += " Fil " + HeaderText(File1) + ".";
    Info += " Solinstr\u00e5lning mot v\u00e4ggar ber\u00e4knad timme f\u00f6r timme med isotrop himmel och "
            "markreflektans 0,2.";
    P.Info = Info;
    // The months are stored unrounded. RoundClimateValue is a separate step.
    P.Months = MonthlyClimate(File);
    return P;
}
