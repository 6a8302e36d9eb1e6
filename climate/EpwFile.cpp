/*
 * Reads an EPW weather file into a TEpwFile: the LOCATION line, the COMMENTS lines, and exactly
 * one year of hourly data lines holding the four values the profile uses. ParseEpw reads line by
 * line. The first line must be LOCATION, and the header runs until DATA PERIODS, which must
 * declare one period of one record an hour. Each data line must then hold the next hour of the
 * year, from 1/1 hour 1 to 12/31 hour 24, with 29 February accepted after 28 February. Every
 * failure raises EEpwError, naming the line and field. ReadEpwFile loads a file whole and hands
 * its text to ParseEpw.
 */
#include "climate/EpwFile.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string LineText(int Line, const std::string& Field, const std::string& Msg) {
    std::string S = "line " + std::to_string(Line);
    if (!Field.empty()) {
        S += ", " + Field;
    }
    return S + ": " + Msg;
}

std::string_view Trim(std::string_view S) {
    // Only spaces and tabs are trimmed. A line's trailing '\r' is already removed by NextLine.
    while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) {
        S.remove_prefix(1);
    }
    while (!S.empty() && (S.back() == ' ' || S.back() == '\t')) {
        S.remove_suffix(1);
    }
    return S;
}

// Commas split the line literally, without regard to quotes. n commas give n + 1 fields, and an
// empty line gives one empty field.
std::vector<std::string_view> SplitFields(std::string_view Line) {
    std::vector<std::string_view> Fields;
    size_t Start = 0;
    for (;;) {
        const size_t Comma = Line.find(',', Start);
        if (Comma == std::string_view::npos) {
            Fields.push_back(Line.substr(Start));
            return Fields;
        }
        Fields.push_back(Line.substr(Start, Comma - Start));
        Start = Comma + 1;
    }
}

// A field shown in a message: the value as written, shortened.
std::string Shown(std::string_view S) {
    // Fields longer than 40 characters are cut to 40 and followed by "...".
    std::string T(S.substr(0, 40));
    if (S.size() > 40) {
        T += "...";
    }
    return "'" + T + "'";
}

bool StartsWithKeyword(std::string_view Line, const char* Keyword) {
    const size_t N = std::strlen(Keyword);
    if (Line.size() < N) {
        return false;
    }
    // Letters of the line are upper-cased before comparing, so the keyword must be given in
    // capitals.
    for (size_t I = 0; I < N; ++I) {
        char C = Line[I];
        if (C >= 'a' && C <= 'z') {
            C = static_cast<char>(C - 'a' + 'A');
        }
        if (C != Keyword[I]) {
            return false;
        }
    }
    // The keyword must end the line or be followed by a comma or a space, so "COMMENTS 10" does
    // not match "COMMENTS 1".
    return Line.size() == N || Line[N] == ',' || Line[N] == ' ';
}

// The number in a field; raises naming the line and the field.
double Number(std::string_view Raw, int Line, const std::string& Field) {
    const std::string_view S = Trim(Raw);
    if (S.empty()) {
        throw EEpwError(Line, Field, "the value is missing");
    }
    double V = 0;
    const char* Begin = S.data();
    const char* End = S.data() + S.size();
    // from_chars accepts no leading '+', so one is skipped here.
    if (*Begin == '+') {
        ++Begin;
    }
    const auto [Ptr, Ec] = std::from_chars(Begin, End, V, std::chars_format::general);
    // The whole trimmed field must be consumed, so "12 x" fails. "inf" and "nan" parse but are
    // rejected as not finite.
    if (Ec != std::errc() || Ptr != End || !std::isfinite(V)) {
        throw EEpwError(Line, Field, Shown(Raw) + " is not a number");
    }
    return V;
}

int Integer(std::string_view Raw, int Line, const std::string& Field) {
    const std::string_view S = Trim(Raw);
    int V = 0;
    const auto [Ptr, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
    // Integers take no sign skip and no decimals: "1.0" stops at '.' and fails. A value out of
    // int's range fails through Ec.
    if (S.empty() || Ec != std::errc() || Ptr != S.data() + S.size()) {
        throw EEpwError(Line, Field, Shown(Raw) + " is not a whole number");
    }
    return V;
}

std::string Unquoted(std::string_view S) {
    S = Trim(S);
    // Only one pair of surrounding quotes is removed, and the text inside is then trimmed again.
    if (S.size() >= 2 && S.front() == '"' && S.back() == '"') {
        S = S.substr(1, S.size() - 2);
    }
    return std::string(Trim(S));
}

// The text after the keyword and its comma.
std::string CommentText(std::string_view Line, size_t KeywordLength) {
    // KeywordLength is 10 for both COMMENTS keywords. An optional comma after the keyword is
    // dropped.
    std::string_view Rest = Line.substr(KeywordLength);
    if (!Rest.empty() && Rest.front() == ',') {
        Rest.remove_prefix(1);
    }
    return Unquoted(Rest);
}

TEpwLocation ParseLocation(std::string_view Line) {
    const std::vector<std::string_view> F = SplitFields(Line);
    TEpwLocation L;
    // Text fields that are missing become empty strings rather than errors.
    const auto Text = [&](size_t I) { return I < F.size() ? std::string(Trim(F[I])) : std::string(); };
    L.City = Text(1);
    L.Region = Text(2);
    L.Country = Text(3);
    L.Source = Text(4);
    L.Station = Text(5);
    struct TCoordinate {
        size_t Index;
        const char* Name;
        double Min, Max;
        double* Value;
    } Coordinates[] = {
        {6, "latitude", -90, 90, &L.Latitude},
        {7, "longitude", -180, 180, &L.Longitude},
        {8, "time zone", -12, 14, &L.TimeZone},
    };
    for (const TCoordinate& C : Coordinates) {
        const std::string Field = "field " + std::to_string(C.Index + 1) + " (" + C.Name + ")";
        if (C.Index >= F.size() || Trim(F[C.Index]).empty()) {
            throw EEpwError(1, Field, std::string("the LOCATION line gives no ") + C.Name);
        }
        const double V = Number(F[C.Index], 1, Field);
        if (V < C.Min || V > C.Max) {
            std::ostringstream Os;
            Os << Shown(F[C.Index]) << " is outside " << C.Min << " to " << C.Max;
            throw EEpwError(1, Field, Os.str());
        }
        *C.Value = V;
    }
    // Elevation is optional. HasElevation tells an absent value from an elevation of 0.
    if (F.size() > 9 && !Trim(F[9]).empty()) {
        L.Elevation = Number(F[9], 1, "field 10 (elevation)");
        L.HasElevation = true;
    }
    return L;
}

void CheckDataPeriods(std::string_view Line, int LineNo) {
    const std::vector<std::string_view> F = SplitFields(Line);
    // Fields that are absent go unchecked, so a bare "DATA PERIODS" line is accepted.
    if (F.size() > 1) {
        const int Periods = Integer(F[1], LineNo, "field 2 (number of data periods)");
        if (Periods != 1) {
            throw EEpwError(LineNo, "field 2 (number of data periods)",
                            "the file holds " + std::to_string(Periods) + " data periods; one whole year is read");
        }
    }
    if (F.size() > 2) {
        const int PerHour = Integer(F[2], LineNo, "field 3 (records per hour)");
        if (PerHour != 1) {
            throw EEpwError(LineNo, "field 3 (records per hour)",
                            "the file holds " + std::to_string(PerHour) + " records an hour; hourly files are read");
        }
    }
}

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// A pointer to member lets one loop fill every value. Irradiation selects which range checks
// apply.
struct TUsedField {
    size_t Index;
    const char* Name;
    bool Irradiation;
    double TEpwHour::*Member;
};
// Zero-based indices. The highest, 15, is why a data line needs at least 16 fields.
constexpr TUsedField kUsedFields[] = {
    {6, "dry-bulb temperature", false, &TEpwHour::DryBulb},
    {13, "global horizontal radiation", true, &TEpwHour::Global},
    {14, "direct normal radiation", true, &TEpwHour::Direct},
    {15, "diffuse horizontal radiation", true, &TEpwHour::Diffuse},
};

std::string FieldName(size_t Index, const char* Name) {
    return "field " + std::to_string(Index + 1) + " (" + Name + ")";
}

std::string DateText(int Month, int Day, int Hour) {
    return std::to_string(Month) + "/" + std::to_string(Day) + " hour " + std::to_string(Hour);
}

} // namespace

EEpwError::EEpwError(int Line, std::string Field, const std::string& Msg)
    : std::runtime_error(Line > 0 ? LineText(Line, Field, Msg) : Msg), FLine(Line), FField(std::move(Field)) {}

TEpwFile ParseEpw(std::string_view Text) {
    // A UTF-8 byte order mark is skipped so that the first line can match LOCATION.
    if (Text.size() >= 3 && static_cast<unsigned char>(Text[0]) == 0xEF &&
        static_cast<unsigned char>(Text[1]) == 0xBB && static_cast<unsigned char>(Text[2]) == 0xBF) {
        Text.remove_prefix(3);
    }
    size_t Pos = 0;
    int LineNo = 0;
    // The next line without its end; false at the end of the text.
    const auto NextLine = [&](std::string_view& Line) {
        if (Pos >= Text.size()) {
            return false;
        }
        const size_t End = Text.find('\n', Pos);
        Line = Text.substr(Pos, End == std::string_view::npos ? std::string_view::npos : End - Pos);
        Pos = End == std::string_view::npos ? Text.size() : End + 1;
        // Lines ending in "\r\n" are accepted. Text that ends with '\n' yields no extra empty
        // line, because Pos reaches the end.
        if (!Line.empty() && Line.back() == '\r') {
            Line.remove_suffix(1);
        }
        ++LineNo;
        return true;
    };

    TEpwFile File;
    std::string_view Line;
    if (!NextLine(Line) || !StartsWithKeyword(Line, "LOCATION")) {
        throw EEpwError(1, "", "an EPW file begins with the LOCATION line");
    }
    File.Location = ParseLocation(Line);
    for (;;) {
        if (!NextLine(Line)) {
            // LineNo + 1 names the line after the last one that was read.
            throw EEpwError(LineNo + 1, "", "the file ends in its header, before the DATA PERIODS line");
        }
        if (StartsWithKeyword(Line, "COMMENTS 1")) {
            File.Comments1 = CommentText(Line, 10);
        } else if (StartsWithKeyword(Line, "COMMENTS 2")) {
            File.Comments2 = CommentText(Line, 10);
        } else if (StartsWithKeyword(Line, "DATA PERIODS")) {
            CheckDataPeriods(Line, LineNo);
            break;
        } else if (!Line.empty() && ((Line[0] >= '0' && Line[0] <= '9') || Line[0] == '-')) {
            throw EEpwError(LineNo, "", "a data line before the DATA PERIODS line that ends the header");
        }
    }

    // Room for a leap year's hours, so the vector need not grow.
    File.Hours.reserve(kEpwHoursPerLeapYear);
    int Month = 1, Day = 1, Hour = 1; // the hour the next line must hold
    bool Complete = false;
    while (NextLine(Line)) {
        // The first blank line ends the data. Only further blank lines may follow it.
        if (Trim(Line).empty()) {
            // Empty lines may follow the last hour, nothing else.
            std::string_view Rest;
            while (NextLine(Rest)) {
                if (!Trim(Rest).empty()) {
                    throw EEpwError(LineNo, "", "a data line after an empty line");
                }
            }
            break;
        }
        if (Complete) {
            throw EEpwError(LineNo, "", "more data lines than a year has (the year ended with 12/31 hour 24)");
        }
        const std::vector<std::string_view> F = SplitFields(Line);
        // The error names field 16, the last field read.
        if (F.size() < 16) {
            throw EEpwError(LineNo, FieldName(15, "diffuse horizontal radiation"),
                            "the line has only " + std::to_string(F.size()) + " fields");
        }
        TEpwHour H;
        H.Year = Integer(F[0], LineNo, "field 1 (year)");
        H.Month = Integer(F[1], LineNo, "field 2 (month)");
        H.Day = Integer(F[2], LineNo, "field 3 (day)");
        H.Hour = Integer(F[3], LineNo, "field 4 (hour)");
        // 29 February follows 28 February in a leap year's file.
        if (Month == 3 && Day == 1 && Hour == 1 && !File.LeapYear && H.Month == 2 && H.Day == 29 && H.Hour == 1) {
            File.LeapYear = true;
            Month = 2;
            Day = 29;
        }
        if (H.Month != Month || H.Day != Day || H.Hour != Hour) {
            throw EEpwError(LineNo, "",
                            "expected " + DateText(Month, Day, Hour) + " (the next hour of the year), found " +
                                DateText(H.Month, H.Day, H.Hour));
        }
        for (const TUsedField& U : kUsedFields) {
            const std::string Field = FieldName(U.Index, U.Name);
            const double V = Number(F[U.Index], LineNo, Field);
            if (U.Irradiation) {
                // 9999 marks a missing irradiation value and 99.9 a missing temperature. Both are
                // rejected, as are negative irradiation and temperatures below -90.
                if (V >= 9999) {
                    throw EEpwError(LineNo, Field, Shown(F[U.Index]) + " marks a missing value");
                }
                if (V < 0) {
                    throw EEpwError(LineNo, Field, Shown(F[U.Index]) + " is negative");
                }
            } else {
                if (V >= 99.9) {
                    throw EEpwError(LineNo, Field, Shown(F[U.Index]) + " marks a missing value");
                }
                if (V < -90) {
                    throw EEpwError(LineNo, Field, Shown(F[U.Index]) + " is below -90 degC");
                }
            }
            H.*(U.Member) = V;
        }
        File.Hours.push_back(H);
        // The next hour of the year.
        if (++Hour > 24) {
            Hour = 1;
            const int Days = (Month == 2 && File.LeapYear) ? 29 : kMonthDays[Month - 1];
            if (++Day > Days) {
                Day = 1;
                if (++Month > 12) {
                    Complete = true;
                }
            }
        }
    }
    if (!Complete) {
        // The message names the next hour expected, the first one missing.
        throw EEpwError(LineNo + 1, "",
                        "the file ends after " + std::to_string(File.Hours.size()) +
                            " data lines, before " + DateText(Month, Day, Hour) + "; a year holds " +
                            std::to_string(kEpwHoursPerYear) + " hourly lines (" +
                            std::to_string(kEpwHoursPerLeapYear) + " with 29 February)");
    }
    return File;
}

TEpwFile ReadEpwFile(const std::string& Path) {
    std::error_code Ec;
    // If the folder check fails to run, Ec is ignored, and opening the file reports the error
    // instead.
    if (std::filesystem::is_directory(Path, Ec)) {
        throw EEpwError(0, "", "cannot read " + Path + ": it is a folder");
    }
    // A year of hourly lines is a few MB; a file far larger is something
    // else, and is not read into memory.
    const std::uintmax_t Size = std::filesystem::file_size(Path, Ec);
    // The size check applies only when file_size succeeded.
    if (!Ec && Size > kEpwMaxFileSize) {
        throw EEpwError(0, "", Path + " holds " + std::to_string(Size / (1024 * 1024)) +
                                   " MB; an EPW file of one year holds a few MB");
    }
    // Binary mode keeps the '\r' characters, which NextLine removes.
    std::ifstream In(Path, std::ios::binary);
    if (!In) {
        throw EEpwError(0, "", "cannot open " + Path + ": " + std::strerror(errno));
    }
    std::ostringstream Os;
    Os << In.rdbuf();
    // bad() marks a read failure. An empty file still reaches ParseEpw, which rejects it for
    // lacking LOCATION.
    if (In.bad()) {
        throw EEpwError(0, "", "cannot read " + Path);
    }
    return ParseEpw(Os.str());
}
