/*
 * Validates and stores climate profiles in the PreDefClimate and PreDefMonths tables.
 * CheckClimateName trims a name and checks its length. FindClimateProfile looks a name up without
 * regard to case and returns the stored spelling, and FreeClimateName tries numbered variants
 * through it. StoreClimateProfile checks the name, looks it up inside a transaction, deletes any
 * profile it may replace, then inserts one profile row and one row per month.
 */
#include "data/UnitClimateArchive.h"

#include "db/Dataset.h"

#include <cstdint>
#include <variant>

EClimateNameTaken::EClimateNameTaken(std::string Existing)
    : std::runtime_error("a climate profile named " + Existing + " already exists"), FExisting(std::move(Existing)) {}

std::string CheckClimateName(const std::string& Name) {
    // Only space, tab, CR and LF count as surrounding whitespace, and a name made only of them
    // counts as empty; e.g. "  Kiruna \n" gives First 2 and Last 7, so Trimmed is "Kiruna".
    const size_t First = Name.find_first_not_of(" \t\r\n");
    if (First == std::string::npos) {
        throw EClimateName("a climate profile needs a name");
    }
    const size_t Last = Name.find_last_not_of(" \t\r\n");
    std::string Trimmed = Name.substr(First, Last - First + 1);
    // The length is checked after trimming, so surrounding whitespace never counts toward
    // kMaxClimateNameLength.
    if (Utf8Length(Trimmed) > static_cast<size_t>(kMaxClimateNameLength)) {
        throw EClimateName("a climate profile name has at most " + std::to_string(kMaxClimateNameLength) +
                           " characters");
    }
    return Trimmed;
}

std::optional<std::string> FindClimateProfile(TDatabase& Db, const std::string& Name) {
    // BVNOCASE makes the match ignore case; ORDER BY rowid LIMIT 1 picks the earliest inserted row
    // when several spellings match, so the answer does not vary between calls.
    TStatement St = Db.Prepare("SELECT ID FROM PreDefClimate WHERE ID = ? COLLATE BVNOCASE ORDER BY rowid LIMIT 1");
    St.Bind(1, Name);
    if (!St.Step()) {
        return std::nullopt;
    }
    const TValue V = St.Column(0);
    // The stored ID is returned so callers get the archive's own spelling; if the column holds
    // something other than text, the queried Name is returned in its place.
    if (const auto* S = std::get_if<std::string>(&V)) {
        return *S;
    }
    return Name;
}

std::string FreeClimateName(TDatabase& Db, const std::string& Base) {
    if (!FindClimateProfile(Db, Base)) {
        return Base;
    }
    // Counts up until a name is free; e.g. with "Lund" and "Lund (1)" stored, in any case, the
    // result is "Lund (2)".
    for (int I = 1;; ++I) {
        const std::string Candidate = Base + " (" + std::to_string(I) + ")";
        if (!FindClimateProfile(Db, Candidate)) {
            return Candidate;
        }
    }
}

std::string StoreClimateProfile(TDatabase& Db, const TClimateProfile& Profile, const std::string& Name,
                                bool Replace) {
    // The name is checked before the transaction opens, so an EClimateName leaves the database
    // untouched.
    std::string ID = CheckClimateName(Name);
    // The lookup, the deletes and the inserts all run inside Tx, so the existence check and the
    // write see the same rows; nothing is committed until Commit at the end.
    TDatabase::TTransaction Tx(Db);
    if (const std::optional<std::string> Existing = FindClimateProfile(Db, ID)) {
        if (!Replace) {
            throw EClimateNameTaken(*Existing);
        }
        // Storing "stockholm" over a stored "Stockholm" keeps "Stockholm" as the ID, so rows that
        // refer to that spelling still match.
        ID = *Existing;
        // Months go before the profile row; both deletes ignore case, so every spelling of the
        // name that matches is removed.
        for (const char* Sql : {"DELETE FROM PreDefMonths WHERE ID = ? COLLATE BVNOCASE",
                                "DELETE FROM PreDefClimate WHERE ID = ? COLLATE BVNOCASE"}) {
            TStatement Del = Db.Prepare(Sql);
            Del.Bind(1, ID);
            Del.Execute();
        }
    }
    {
        TStatement Ins = Db.Prepare("INSERT INTO PreDefClimate (ID, INFO) VALUES (?, ?)");
        Ins.Bind(1, ID);
        Ins.Bind(2, Profile.Info);
        Ins.Execute();
    }
    TStatement Ins = Db.Prepare("INSERT INTO PreDefMonths (ID, MONTH, DAYS, TEMP, RADNORTH, RADSOUTH, RADWEST, "
                                "RADEAST, RADHOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // One row per entry of Months, numbered from 1: index 0 becomes MONTH 1 and index 11 becomes
    // MONTH 12. Ins is prepared once and reset before each rebinding.
    for (size_t M = 0; M < Profile.Months.size(); ++M) {
        const TClimateMonth& Month = Profile.Months[M];
        Ins.Reset();
        Ins.Bind(1, ID);
        Ins.Bind(2, static_cast<int64_t>(M + 1));
        Ins.Bind(3, static_cast<int64_t>(Month.Days));
        Ins.Bind(4, RoundClimateValue(Month.Temp));
        Ins.Bind(5, RoundClimateValue(Month.RadNorth));
        Ins.Bind(6, RoundClimateValue(Month.RadSouth));
        Ins.Bind(7, RoundClimateValue(Month.RadWest));
        Ins.Bind(8, RoundClimateValue(Month.RadEast));
        Ins.Bind(9, RoundClimateValue(Month.RadHor));
        Ins.Execute();
    }
    Tx.Commit();
    return ID;
}
