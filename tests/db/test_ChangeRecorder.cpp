/*
 * Records, between Begin and End, the row changes made to a chosen set of tables as a changeset,
 * then replays it forwards or inverted. The fixture builds a fresh database file with two watched
 * tables and one unwatched table. Dump turns every watched row, with its rowid, into one string,
 * so a state after an undo or redo can be compared exactly with the state before. Record wraps
 * Begin, one Exec and End. The cases cover round trips, net-zero work, conflicts during an undo,
 * appended sets and the size estimate.
 */
#include "db/ChangeRecorder.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Two tables as the building tables are: keyed by a UNIQUE name, and not
// keyed at all.
const char* const kSchema = "CREATE TABLE Parts (NAME VARCHAR(100) COLLATE NOCASE, AREA FLOAT, PIC BLOB, UNIQUE (NAME));"
                            "CREATE TABLE Layers (PART VARCHAR(100), POS INTEGER, DEPTH FLOAT);"
                            "CREATE TABLE Other (X INTEGER);";

// Each SetUp builds a new database and a recorder on it, and several cases call SetUp again inside
// one test to start clean.
class ChangeRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder was built from *Db, so it is destroyed before the database is replaced,
        // never after.
        Rec.reset();
        Db.reset();
        // Made numbers the files r1, r2, and so on, so a repeated SetUp within one test never asks
        // Create for a file name that already exists.
        Db = TDatabase::Create(Dir.File("r" + std::to_string(++Made) + ".s3db"));
        Db->Exec(kSchema);
        Db->Exec("INSERT INTO Parts VALUES ('Vägg', 10.5, x'0102'), ('Tak', 20, NULL);"
                 "INSERT INTO Layers VALUES ('Vägg', 1, 100), ('Vägg', 2, 45), ('Tak', 1, 200);"
                 "INSERT INTO Other VALUES (1);");
        // Only Parts and Layers are watched; Other is left out so that a change to it can be shown
        // to record nothing.
        Rec = std::make_unique<TChangeRecorder>(*Db, std::vector<std::string>{"Parts", "Layers"});
    }
    // Every row of the watched tables with its rowid, as one text.
    std::string Dump() {
        // Columns are joined by ',', each row ends with ';' and each table with '|'; a double
        // prints through std::to_string, so 10.5 appears as 10.500000.
        std::string S;
        // The rowid is part of the dump, so an undo that brought the rows back under new rowids
        // would not compare equal to the earlier dump.
        for (const char* Sql : {"SELECT rowid, NAME, AREA, hex(PIC) FROM Parts ORDER BY rowid",
                                "SELECT rowid, PART, POS, DEPTH FROM Layers ORDER BY rowid"}) {
            TStatement St = Db->Prepare(Sql);
            while (St.Step()) {
                for (int C = 0; C < St.ColumnCount(); ++C) {
                    const TValue V = St.Column(C);
                    if (const auto* I = std::get_if<int64_t>(&V)) {
                        S += std::to_string(*I);
                    } else if (const auto* D = std::get_if<double>(&V)) {
                        S += std::to_string(*D);
                    } else if (const auto* T = std::get_if<std::string>(&V)) {
                        S += *T;
                    } else {
                        S += "NULL";
                    }
                    S += C + 1 < St.ColumnCount() ? "," : ";";
                }
            }
            S += "|";
        }
        return S;
    }
    // Records exactly one Exec, which may hold several statements, as a single changeset.
    TChangeset Record(const std::string& Sql) {
        Rec->Begin();
        Db->Exec(Sql);
        return Rec->End();
    }
    bvtest::TTempFolder Dir;
    int Made = 0;
    std::unique_ptr<TDatabase> Db;
    std::unique_ptr<TChangeRecorder> Rec;
};

} // namespace

// Each action, recorded, is undone by its inverse and redone by itself:
// the tables return to exactly the rows before, then after.
TEST_F(ChangeRecorderTest, EveryKindOfChangeUndoesAndRedoes) {
    const char* const Actions[] = {
        "UPDATE Parts SET AREA = 11 WHERE NAME = 'Vägg'",
        "DELETE FROM Layers WHERE PART = 'Vägg'; DELETE FROM Parts WHERE NAME = 'Vägg'",
        "INSERT INTO Parts VALUES ('Golv', 5, x'FF'); INSERT INTO Layers VALUES ('Golv', 1, 30)",
        // A rename that moves the layers along.
        "UPDATE Layers SET PART = 'Yttervägg' WHERE PART = 'Vägg'; UPDATE Parts SET NAME = 'Yttervägg' WHERE NAME = 'Vägg'",
        // Delete and take the name again in one action.
        "DELETE FROM Parts WHERE NAME = 'Tak'; INSERT INTO Parts VALUES ('Tak', 1, NULL)",
        "UPDATE Parts SET PIC = NULL, AREA = NULL WHERE NAME = 'Vägg'",
    };
    for (const char* Sql : Actions) {
        SCOPED_TRACE(Sql);
        const std::string Before = Dump();
        const TChangeset Set = Record(Sql);
        const std::string After = Dump();
        // An empty set would make the round trip below pass trivially.
        ASSERT_FALSE(Set.Empty());
        // The second argument true applies the inverse; undo, redo and undo again show that one
        // set can be replayed in either direction more than once.
        Rec->Apply(Set, true);
        EXPECT_EQ(Dump(), Before);
        Rec->Apply(Set);
        EXPECT_EQ(Dump(), After);
        Rec->Apply(Set, true);
        EXPECT_EQ(Dump(), Before);
    }
}

// Each action leaves the watched rows as they were: a value set and then set back, a row added and
// then removed, a change to the unwatched table, and work rolled back to a savepoint.
TEST_F(ChangeRecorderTest, ChangesMadeAndTakenBackAreNoChange) {
    const char* const Actions[] = {
        "UPDATE Parts SET AREA = 1 WHERE NAME = 'Tak'; UPDATE Parts SET AREA = 20 WHERE NAME = 'Tak'",
        "INSERT INTO Parts VALUES ('Ny', 1, NULL); DELETE FROM Parts WHERE NAME = 'Ny'",
        "UPDATE Other SET X = 2",
        "SAVEPOINT a; UPDATE Parts SET AREA = 99; ROLLBACK TO a; RELEASE a",
    };
    for (const char* Sql : Actions) {
        SCOPED_TRACE(Sql);
        EXPECT_TRUE(Record(Sql).Empty());
    }
}

TEST_F(ChangeRecorderTest, AnUpdateHoldsOnlyTheChangedColumns) {
    const TChangeset Set = Record("UPDATE Parts SET AREA = 12 WHERE NAME = 'Tak'");
    // The change is a single update of the row for Tak.
    ASSERT_EQ(Set.Size(), 1U);
    const TRowChange& C = Set.Changes().front();
    EXPECT_EQ(C.Op, TRowChange::Update);
    ASSERT_EQ(C.Columns.size(), 1U);
    // Column index 1 is AREA, counting NAME as 0.
    EXPECT_EQ(C.Columns[0], 1);
    // Tak was inserted with 20 into a FLOAT column, so the old value is the double 20.0.
    EXPECT_EQ(C.Old[0], TValue(20.0));
    EXPECT_EQ(C.New[0], TValue(12.0));
}

// A second connection changes the rows an undo expects: the undo is
// refused and nothing of it is written, also the rows it could have applied.
TEST_F(ChangeRecorderTest, AnUndoAgainstChangedRowsWritesNothing) {
    struct Case {
        const char* Action;
        const char* Meanwhile;
    };
    // In each case the second connection alters a row that the undo expects to find unchanged: an
    // updated value, a rowid taken over, a picture set on a row the undo would delete, and a name
    // reused in another letter case under the UNIQUE NOCASE key.
    const Case Cases[] = {
        {"UPDATE Parts SET AREA = 1; UPDATE Layers SET DEPTH = 50", "UPDATE Layers SET DEPTH = 51 WHERE POS = 2"},
        {"DELETE FROM Layers WHERE PART = 'Tak'; UPDATE Parts SET AREA = 3", "INSERT INTO Layers (rowid, PART) VALUES (3, 'x')"},
        {"INSERT INTO Parts VALUES ('Ny', 1, NULL); UPDATE Parts SET AREA = 4 WHERE NAME = 'Tak'", "UPDATE Parts SET PIC = x'00' WHERE NAME = 'Ny'"},
        {"DELETE FROM Parts WHERE NAME = 'Tak'; UPDATE Layers SET POS = 7", "INSERT INTO Parts VALUES ('TAK', 0, NULL)"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Action);
        // Each case starts from a fresh database, so the earlier cases leave no trace.
        SetUp();
        const TChangeset Set = Record(C.Action);
        auto Second = TDatabase::Open(Db->Path());
        Second->Exec(C.Meanwhile);
        const std::string Now = Dump();
        EXPECT_THROW(Rec->Apply(Set, true), EChangesetConflict);
        // The rows the undo could have applied without conflict are not written either, and no
        // transaction is left open afterwards.
        EXPECT_EQ(Dump(), Now);
        EXPECT_FALSE(Db->InTransaction());
    }
}

// Applying a set while recording adds nothing to the set being recorded.
TEST_F(ChangeRecorderTest, ApplyingIsNotRecorded) {
    const TChangeset Set = Record("UPDATE Parts SET AREA = 7");
    Rec->Begin();
    Rec->Apply(Set, true);
    EXPECT_TRUE(Rec->End().Empty());
}

// Two recorded sets joined by Append are undone and redone as one set, including pairs where the
// second set cancels or reshapes a row the first one touched.
TEST_F(ChangeRecorderTest, AppendedSetsActAsOne) {
    struct Case {
        const char* First;
        const char* Second;
    };
    const Case Cases[] = {
        {"UPDATE Parts SET AREA = 1", "UPDATE Parts SET PIC = NULL"},
        {"UPDATE Parts SET AREA = 1 WHERE NAME = 'Tak'", "UPDATE Parts SET AREA = 20 WHERE NAME = 'Tak'"},
        {"INSERT INTO Parts VALUES ('Ny', 1, NULL)", "UPDATE Parts SET AREA = 2 WHERE NAME = 'Ny'"},
        {"INSERT INTO Parts VALUES ('Ny', 1, NULL)", "DELETE FROM Parts WHERE NAME = 'Ny'"},
        {"UPDATE Layers SET DEPTH = 1", "DELETE FROM Layers WHERE POS = 2"},
        {"DELETE FROM Layers WHERE POS = 2", "INSERT INTO Layers (rowid, PART, POS, DEPTH) VALUES (2, 'Vägg', 2, 46)"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Second);
        SetUp();
        const std::string Before = Dump();
        TChangeset Set = Record(C.First);
        Set.Append(Record(C.Second));
        const std::string After = Dump();
        Rec->Apply(Set, true);
        EXPECT_EQ(Dump(), Before);
        Rec->Apply(Set);
        EXPECT_EQ(Dump(), After);
    }
}

TEST_F(ChangeRecorderTest, AnUnknownTableIsRefused) {
    // Naming a table that the database does not have makes the constructor throw.
    EXPECT_THROW(TChangeRecorder(*Db, {"NoSuchTable"}), EDatabaseError);
}

// The long name is more than 50 bytes longer than Tak, so ByteSize must rise by at least that
// much.
TEST_F(ChangeRecorderTest, ByteSizeGrowsWithWhatIsHeld) {
    const TChangeset Small = Record("UPDATE Parts SET AREA = 1 WHERE NAME = 'Tak'");
    const TChangeset Large = Record("UPDATE Parts SET NAME = 'Ett mycket långt namn på en konstruktion som inte får plats' WHERE NAME = 'Tak'");
    EXPECT_GT(Small.ByteSize(), sizeof(TChangeset));
    EXPECT_GT(Large.ByteSize(), Small.ByteSize() + 50);
}
