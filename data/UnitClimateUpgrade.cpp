/*
 * Upgrades shipped climate profiles by comparing two embedded SQL scripts, the "climate-1" script
 * in PreviousSqlScripts and the "climate" script in SqlScripts. ProfilesOfScript runs each script
 * in its own in-memory SQLite database and reads the rows back as typed values keyed by ID.
 * UpgradeShippedClimateProfiles walks the old profile names in script order and skips profiles the
 * new script lacks or leaves unchanged. It reads the live copy with StoredProfile and rewrites it
 * with ReplaceProfile only when that copy equals the old script's rows exactly, all in one
 * transaction. ClimateUpgradeNotice turns the list of replaced names into a Swedish message.
 */
#include "data/UnitClimateUpgrade.h"

#include "data/seed/EmbeddedSql.h"

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>

namespace {

// One column list is shared by the script reads, the database reads and the inserts, so the month
// vectors line up column for column; MONTH comes first, so each vector starts with its month
// number.
const char* const kMonthColumns = "MONTH, DAYS, TEMP, RADNORTH, RADSOUTH, RADWEST, RADEAST, RADHOR";

// One profile as rows: its description and its months by MONTH.
struct TProfileRows {
    TValue Info;
    std::vector<std::vector<TValue>> Months;
    // Equality compares INFO and every month value including its variant type: an integer 5 and a
    // float 5.0 are different TValue alternatives and compare unequal.
    bool operator==(const TProfileRows&) const = default;
};

struct TProfileSet {
    std::vector<std::string> Names; // in the order of the script
    // Keyed by the ID text exactly as stored; std::map compares bytes, so IDs that differ only in
    // case would be separate keys.
    std::map<std::string, TProfileRows> Rows;
};

// Maps each SQLite storage class onto its own TValue alternative so later comparisons see the type
// as well as the value; NULL becomes monostate.
TValue ColumnValue(sqlite3_stmt* St, int Col) {
    switch (sqlite3_column_type(St, Col)) {
    case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(St, Col));
    case SQLITE_FLOAT: return sqlite3_column_double(St, Col);
    case SQLITE_TEXT:
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(St, Col)),
                           static_cast<size_t>(sqlite3_column_bytes(St, Col)));
    case SQLITE_BLOB: {
        const auto* B = static_cast<const uint8_t*>(sqlite3_column_blob(St, Col));
        return TBlob(B, B + sqlite3_column_bytes(St, Col));
    }
    default: return std::monostate{};
    }
}

// The climate profiles a script of predefined data inserts: it is run in a
// database of its own in memory, with the two tables as the schema declares
// them, so that the values come out as the script stored them anywhere.
TProfileSet ProfilesOfScript(const std::string& Script) {
    sqlite3* Raw = nullptr;
    // The handle is closed even when opening fails, because sqlite3_open_v2 can hand back a handle
    // on failure, and sqlite3_close accepts a null one.
    if (sqlite3_open_v2(":memory:", &Raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(Raw);
        throw EDatabaseError("Cannot open a database in memory");
    }
    // From here the connection is closed on every path, including exceptions thrown by Exec or
    // Query.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> Db(Raw, sqlite3_close);
    const auto Exec = [&](const std::string& Sql) {
        char* Err = nullptr;
        if (sqlite3_exec(Raw, Sql.c_str(), nullptr, nullptr, &Err) != SQLITE_OK) {
            const std::string Msg = Err != nullptr ? Err : sqlite3_errmsg(Raw);
            sqlite3_free(Err);
            throw EDatabaseError("The shipped climate profiles cannot be read: " + Msg);
        }
    };
    // The declared column types give SQLite's type affinity, so e.g. a literal 12 inserted into
    // TEMP FLOAT is read back as the float 12.0, the same as it would be stored in a real
    // database.
    Exec("CREATE TABLE PreDefClimate (ID VARCHAR(100) COLLATE NOCASE, INFO TEXT, UNIQUE (ID));"
         "CREATE TABLE PreDefMonths (ID VARCHAR(100) COLLATE NOCASE, MONTH INTEGER, DAYS INTEGER, TEMP FLOAT, "
         "RADNORTH FLOAT, RADSOUTH FLOAT, RADWEST FLOAT, RADEAST FLOAT, RADHOR FLOAT, UNIQUE (ID, MONTH));");
    Exec(Script);
    TProfileSet Set;
    // Query prepares one statement, hands each row to the callback and finalizes the statement
    // through Guard, even when the callback throws.
    const auto Query = [&](const std::string& Sql, const auto& Row) {
        sqlite3_stmt* St = nullptr;
        if (sqlite3_prepare_v2(Raw, Sql.c_str(), -1, &St, nullptr) != SQLITE_OK) {
            throw EDatabaseError(sqlite3_errmsg(Raw));
        }
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> Guard(St, sqlite3_finalize);
        while (sqlite3_step(St) == SQLITE_ROW) {
            Row(St);
        }
    };
    Query("SELECT ID, INFO FROM PreDefClimate ORDER BY rowid", [&](sqlite3_stmt* St) {
        const std::string ID = reinterpret_cast<const char*>(sqlite3_column_text(St, 0));
        Set.Names.push_back(ID);
        Set.Rows[ID].Info = ColumnValue(St, 1);
    });
    // Ordering by ID and MONTH puts each profile's months in month order, the same order
    // StoredProfile reads. A month row whose ID has no PreDefClimate row gets a map entry but no
    // entry in Names, so the upgrade never visits it.
    Query(std::string("SELECT ID, ") + kMonthColumns + " FROM PreDefMonths ORDER BY ID, MONTH", [&](sqlite3_stmt* St) {
        const std::string ID = reinterpret_cast<const char*>(sqlite3_column_text(St, 0));
        std::vector<TValue> Month;
        // Column 0 is the ID, so copying starts at 1 and each vector holds exactly the
        // kMonthColumns values.
        for (int C = 1; C < sqlite3_column_count(St); ++C) {
            Month.push_back(ColumnValue(St, C));
        }
        Set.Rows[ID].Months.push_back(std::move(Month));
    });
    return Set;
}

// Searches by exact name; if no script has that name, EDatabaseError is thrown and the upgrade
// stops before its transaction opens.
std::string ScriptText(const bv_embedded::TSqlScriptBytes* Scripts, std::size_t Count, const std::string& Name) {
    for (std::size_t I = 0; I < Count; ++I) {
        if (Name == Scripts[I].Name) {
            return std::string(reinterpret_cast<const char*>(Scripts[I].Bytes), Scripts[I].Size);
        }
    }
    throw EDatabaseError("The program holds no script " + Name + ".sql");
}

// The profile ID as the database holds it; none when its ID is not
// spelled exactly so.
bool StoredProfile(TDatabase& Db, const std::string& ID, TProfileRows& Rows) {
    TStatement P = Db.Prepare("SELECT ID, INFO FROM PreDefClimate WHERE ID = ?");
    P.Bind(1, ID);
    // The exact byte comparison on column 0 rejects a case variant, so a profile the user stored
    // as "stockholm" is not taken for a shipped "Stockholm".
    if (!P.Step() || P.Column(0) != TValue(ID)) {
        return false;
    }
    Rows.Info = P.Column(1);
    // Rows.Info is already filled when this returns false; the caller does not use Rows in that
    // case.
    if (P.Step()) {
        return false; // two rows of one name: not what was shipped
    }
    // The same columns in the same order as ProfilesOfScript, so the equality test in the caller
    // compares like with like.
    TStatement M = Db.Prepare(std::string("SELECT ") + kMonthColumns + " FROM PreDefMonths WHERE ID = ? ORDER BY MONTH");
    M.Bind(1, ID);
    while (M.Step()) {
        std::vector<TValue> Month;
        for (int C = 0; C < M.ColumnCount(); ++C) {
            Month.push_back(M.Column(C));
        }
        Rows.Months.push_back(std::move(Month));
    }
    return true;
}

void ReplaceProfile(TDatabase& Db, const std::string& ID, const TProfileRows& New) {
    // The months are deleted before the profile row, and then both are inserted again with the new
    // values under the same ID.
    for (const char* Sql : {"DELETE FROM PreDefMonths WHERE ID = ?", "DELETE FROM PreDefClimate WHERE ID = ?"}) {
        TStatement Del = Db.Prepare(Sql);
        Del.Bind(1, ID);
        Del.Execute();
    }
    TStatement P = Db.Prepare("INSERT INTO PreDefClimate (ID, INFO) VALUES (?, ?)");
    P.Bind(1, ID);
    P.Bind(2, New.Info);
    P.Execute();
    TStatement M = Db.Prepare(std::string("INSERT INTO PreDefMonths (ID, ") + kMonthColumns +
                              ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const std::vector<TValue>& Month : New.Months) {
        M.Bind(1, ID);
        for (size_t C = 0; C < Month.size(); ++C) {
            // C 0 (MONTH) binds parameter 2 and C 7 (RADHOR) binds parameter 9, right after the ID
            // in parameter 1.
            M.Bind(static_cast<int>(C) + 2, Month[C]);
        }
        M.Execute();
    }
}

} // namespace

std::vector<std::string> UpgradeShippedClimateProfiles(TDatabase& Db) {
    // Both scripts are parsed before the transaction opens, so a script that fails to run raises
    // without touching Db.
    const TProfileSet Before =
        ProfilesOfScript(ScriptText(bv_embedded::PreviousSqlScripts, bv_embedded::PreviousSqlScriptCount, "climate-1"));
    const TProfileSet Now =
        ProfilesOfScript(ScriptText(bv_embedded::SqlScripts, bv_embedded::SqlScriptCount, "climate"));
    std::vector<std::string> Replaced;
    TDatabase::TTransaction Tx(Db);
    // Walking Before.Names keeps the result in shipped order; profiles that only the new script
    // has are never inserted here.
    for (const std::string& ID : Before.Names) {
        const auto New = Now.Rows.find(ID);
        if (New == Now.Rows.end()) {
            continue;
        }
        const TProfileRows& Old = Before.Rows.at(ID);
        if (Old == New->second) {
            continue; // shipped as it was
        }
        TProfileRows Stored;
        // After a replacement the stored rows equal the new rows and no longer equal Old, so a
        // second run skips them.
        if (!StoredProfile(Db, ID, Stored) || !(Stored == Old)) {
            continue; // changed by the user, or not there
        }
        ReplaceProfile(Db, ID, New->second);
        Replaced.push_back(ID);
    }
    Tx.Commit();
    return Replaced;
}

// Names are joined in Swedish style: one gives "A", two give "A och B", three give "A, B och C";
// the opening phrase is singular or plural depending on the count.
std::string ClimateUpgradeNotice(const std::vector<std::string>& Replaced) {
    if (Replaced.empty()) {
        return {};
    }
    std::string Names;
    for (size_t I = 0; I < Replaced.size(); ++I) {
        if (I > 0) {
            Names += I + 1 == Replaced.size() ? " och " : ", ";
        }
        Names += Replaced[I];
    }
    return std::string(Replaced.size() == 1 ? "Den levererade klimatprofilen " : "De levererade klimatprofilerna ") +
           Names +
           " har ersatts med nya värden: Stockholm, Göteborg och Luleå kommer nu från typårsfiler "
           "(TMYx, Climate.OneBuilding.org), de övriga har fått rättad solinstrålning mot väggarna. "
           "Byggnader som använder en av dem behåller sina månadsvärden tills klimatprofilen väljs på nytt "
           "under fliken Byggnad.";
}
