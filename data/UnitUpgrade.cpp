#include "data/UnitUpgrade.h"

#include "model/UnitConstructionObjects.h"

#include "data/UnitClimateUpgrade.h"

#include <functional>

namespace {

struct TUpgradeStep {
    int Version;
    // Brings the database to Version; adds what the user should be told.
    std::function<void(TDatabase&, std::vector<std::string>&)> Apply;
};

bool ColumnExists(TDatabase& Db, const std::string& Table, const std::string& Column) {
    TStatement St = Db.Prepare("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
    St.Bind(1, Table);
    St.Bind(2, Column);
    return St.Step();
}

// Step 1: a calculation records the version of the method it used, so that
// results of an earlier method show as not calculated until the building is
// calculated again (rows from before have no version: 0); the foundation
// keeps the quantities of its ground calculation.
void AddCalcMethodColumns(TDatabase& Db, std::vector<std::string>& Notices) {
    for (const std::string& Column : GroundResultColumns()) {
        if (!ColumnExists(Db, "Grounds", Column)) {
            // The name is the program's own; ALTER TABLE takes no parameters.
            Db.Exec("ALTER TABLE Grounds ADD COLUMN " + Column + " FLOAT");
        }
    }
    if (ColumnExists(Db, "Buildings", "CALCMETHOD")) {
        return;
    }
    Db.Exec("ALTER TABLE Buildings ADD COLUMN CALCMETHOD INTEGER NOT NULL DEFAULT 0");
    TStatement St = Db.Prepare("SELECT COUNT(*) FROM Buildings WHERE BV_TRUE(CALCULATED)");
    if (St.Step() && std::get<int64_t>(St.Column(0)) > 0) {
        Notices.push_back("Husgrundens beräkning har rättats. Byggnader som beräknades med en tidigare version "
                          "visas som ej beräknade tills de beräknas igen; deras resultat finns kvar.");
    }
}

// Step 2: the shipped climate profiles the user has not changed become
// those shipped now (Stockholm, Göteborg and Luleå from typical-year weather
// files, the others with the corrected irradiation of the walls); the
// buildings keep their months until a profile is applied again.
void UpgradeClimateProfiles(TDatabase& Db, std::vector<std::string>& Notices) {
    const std::string Notice = ClimateUpgradeNotice(UpgradeShippedClimateProfiles(Db));
    if (!Notice.empty()) {
        Notices.push_back(Notice);
    }
}

const std::vector<TUpgradeStep>& Steps() {
    static const std::vector<TUpgradeStep> List = {
        {1, AddCalcMethodColumns},
        {2, UpgradeClimateProfiles},
    };
    return List;
}

} // namespace

int CurrentDatabaseVersion() { return Steps().back().Version; }

int DatabaseVersion(TDatabase& Db) {
    TStatement St = Db.Prepare("PRAGMA user_version");
    if (!St.Step()) {
        return 0;
    }
    return static_cast<int>(std::get<int64_t>(St.Column(0)));
}

std::vector<std::string> UpgradeDatabase(TDatabase& Db) {
    std::vector<std::string> Notices;
    if (DatabaseVersion(Db) >= CurrentDatabaseVersion()) {
        return Notices;
    }
    TDatabase::TTransaction Tx(Db);
    // Read again inside the transaction: another connection may have
    // upgraded the file between the look above and the lock.
    const int From = DatabaseVersion(Db);
    for (const TUpgradeStep& S : Steps()) {
        if (S.Version > From) {
            S.Apply(Db, Notices);
        }
    }
    if (From < CurrentDatabaseVersion()) {
        // PRAGMA takes no bound parameters; the number is our own.
        Db.Exec("PRAGMA user_version = " + std::to_string(CurrentDatabaseVersion()));
    } else {
        Notices.clear();
    }
    Tx.Commit();
    return Notices;
}
