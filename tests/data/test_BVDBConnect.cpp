/*
 * Tests how TDataModuleBVDBConnect finds and opens its database. Constructing it reads the first
 * line of the connection file in the data folder, or writes the default path there when the file
 * is absent. It refuses missing, unreadable or foreign databases with errors naming the path, runs
 * RunAndRemove.sql once inside a transaction and then disposes of the script. OpenFile skips the
 * connection file and the script, and a database of an older schema is upgraded once. Each test
 * builds a TempDataFolder, writes the files the module looks for, constructs the module, and
 * checks its path, tables, notices and the files left behind; some swap the file-system calls
 * through TScopedFileSystemCalls.
 */
#include "data/UnitBVDBConnect.h"

#include "tests/data/DataTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace bvtest;

namespace {

// Returns count(*) of Table, read as an int64_t. The name is pasted into the SQL text, so callers
// pass only the fixed table names of these tests.
int64_t CountRows(TDatabase& Db, const std::string& Table) {
    TStatement St = Db.Prepare("SELECT count(*) FROM " + Table);
    St.Step();
    return std::get<int64_t>(St.Column(0));
}

// Constructs a module with no path and returns the EDatabaseError message, or "" when construction
// succeeds. Tests can then check parts of the message with EXPECT_NE rather than only that
// something was thrown; other exception types still escape and fail the test.
std::string ErrorOfConnect() {
    try {
        TDataModuleBVDBConnect Module;
    } catch (const EDatabaseError& E) {
        return E.what();
    }
    return "";
}

} // namespace

TEST(BVDBConnect, FirstStartWritesTheConnectionFileWithTheDefaultPath) {
    TempDataFolder Data;
    const std::string Default = Data.File("bvdb.s3db");
    CreateSchemaDatabase(Default);
    TDataModuleBVDBConnect Module;
    EXPECT_EQ(Module.DatabasePath(), Default);
    EXPECT_EQ(Module.ZConnectionBVDB().Path(), Default);
    // Compared whole, so a second line or a missing final newline would fail.
    EXPECT_EQ(ReadFile(Data.File("dbconnection")), Default + "\n"); // exactly one line
    // No temporary file is left beside it.
    for (const std::string& Name : FolderEntries(Data.Folder)) {
        EXPECT_EQ(Name.find(".tmp"), std::string::npos) << Name;
    }
}

TEST(BVDBConnect, TheFirstLineOfTheConnectionFileChoosesTheDatabase) {
    TempDataFolder Data;
    CreateSchemaDatabase(Data.File("bvdb.s3db"));
    const std::string Other = (Data.Root / "elsewhere.s3db").string();
    // Only Other gets a row, so the count of 1 checked below shows that Other was opened and not
    // the default database.
    CreateSchemaDatabase(Other)->Exec("INSERT INTO Buildings (ID) VALUES ('Annat hus')");
    // Written on another system: CR LF line ends; further lines are ignored.
    const std::string Text = Other + "\r\n" + Data.File("bvdb.s3db") + "\r\nnonsense\r\n";
    WriteFile(Data.File("dbconnection"), Text);
    TDataModuleBVDBConnect Module;
    EXPECT_EQ(Module.DatabasePath(), Other);
    EXPECT_EQ(CountRows(Module.ZConnectionBVDB(), "Buildings"), 1);
    // Byte for byte: the CR LF ends and the ignored third line are all kept.
    EXPECT_EQ(ReadFile(Data.File("dbconnection")), Text); // never changed
}

TEST(BVDBConnect, AnEmptyConnectionFileLeavesTheDefaultPathAndStaysAsItIs) {
    // An empty file, a lone newline and blanks before CR LF each count as no path.
    for (const std::string& Text : {std::string(), std::string("\n"), std::string("  \r\n")}) {
        // A fresh folder for each text, so files from one case cannot steer the next.
        TempDataFolder Data;
        CreateSchemaDatabase(Data.File("bvdb.s3db"));
        WriteFile(Data.File("dbconnection"), Text);
        TDataModuleBVDBConnect Module;
        // Together the two checks tie DesignTimeDefaultPath to bvdb.s3db in the data folder.
        EXPECT_EQ(Module.DatabasePath(), TDataModuleBVDBConnect::DesignTimeDefaultPath());
        EXPECT_EQ(Module.DatabasePath(), Data.File("bvdb.s3db"));
        EXPECT_EQ(ReadFile(Data.File("dbconnection")), Text);
    }
}

// A connection file that is there but cannot be read names a database the
// user chose; opening the default one instead would show other buildings.
TEST(BVDBConnect, AConnectionFileThatCannotBeReadIsAClearErrorNamingIt) {
    struct TCase {
        const char* Name;
        // Turns the connection-file path into something that exists but cannot be read; Cause is
        // part of the expected message.
        std::function<void(const fs::path&)> Make;
        const char* Cause;
    };
    const TCase Cases[] = {
        {"a folder", [](const fs::path& P) { fs::create_directory(P); }, "it is a folder"},
        {"a link to nothing", [](const fs::path& P) { fs::create_symlink(P.parent_path() / "gone", P); },
         "No such file"},
        {"a file without read permission",
         [](const fs::path& P) {
             WriteFile(P, "/somewhere/else.s3db\n");
             fs::permissions(P, fs::perms::none);
         },
         "Permission denied"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Running as root would read the file despite permissions none, so that case is skipped
        // there.
        if (std::string(C.Name) == "a file without read permission" && geteuid() == 0) {
            // Permission bits do not stop root; the other cases stand for it.
            continue;
        }
        TempDataFolder Data;
        // A usable default database exists, so the error cannot come from a missing default; the
        // module must not fall back to it.
        CreateSchemaDatabase(Data.File("bvdb.s3db"))->Exec("INSERT INTO Buildings (ID) VALUES ('Fel hus')");
        const fs::path File = Data.File("dbconnection");
        C.Make(File);
        // symlink_status does not follow the link, so a dangling link is recorded as a link; the
        // kind is checked again afterwards to show the entry was not overwritten.
        const fs::file_type Kind = fs::symlink_status(File).type();
        const std::string Msg = ErrorOfConnect();
        EXPECT_NE(Msg.find("connection file"), std::string::npos) << Msg;
        EXPECT_NE(Msg.find(File.string()), std::string::npos) << Msg;
        EXPECT_NE(Msg.find(C.Cause), std::string::npos) << Msg;
        EXPECT_EQ(fs::symlink_status(File).type(), Kind) << "replaced";
    }
}

TEST(BVDBConnect, AMissingOrForeignDatabaseIsAClearErrorAndNothingIsCreated) {
    TempDataFolder Data;
    // The folder "gone" does not exist either, so the check below also shows that no parent folder
    // is made.
    const std::string Missing = (Data.Root / "gone" / "bvdb.s3db").string();
    WriteFile(Data.File("dbconnection"), Missing + "\n");
    std::string Msg = ErrorOfConnect();
    EXPECT_NE(Msg.find(Missing), std::string::npos) << Msg;
    EXPECT_NE(Msg.find("does not exist"), std::string::npos) << Msg;
    EXPECT_FALSE(fs::exists(Data.Root / "gone"));

    // A database without the system's tables names the tables it lacks.
    const std::string Foreign = (Data.Root / "foreign.s3db").string();
    {
        // Scoped so this handle is closed before the module opens the file.
        auto Db = TDatabase::Create(Foreign);
        Db->Exec("CREATE TABLE Buildings (ID VARCHAR(100))");
    }
    WriteFile(Data.File("dbconnection"), Foreign + "\n");
    Msg = ErrorOfConnect();
    EXPECT_NE(Msg.find(Foreign), std::string::npos) << Msg;
    EXPECT_NE(Msg.find("LayeredComponents"), std::string::npos) << Msg;
    EXPECT_NE(Msg.find("PreDefMonths"), std::string::npos) << Msg;
    // Only the tables it lacks are named; Buildings is present and must not appear.
    EXPECT_EQ(Msg.find("Buildings"), std::string::npos) << Msg;

    // No connection file and no database: the default path is named, the
    // connection file is written, no database file appears.
    fs::remove(Data.File("dbconnection"));
    Msg = ErrorOfConnect();
    EXPECT_NE(Msg.find(Data.File("bvdb.s3db")), std::string::npos) << Msg;
    EXPECT_FALSE(fs::exists(Data.File("bvdb.s3db")));
    // The open fails, yet the connection file is written, and it is the only entry.
    EXPECT_EQ(FolderEntries(Data.Folder), std::vector<std::string>{"dbconnection"});
}

TEST(BVDBConnect, AMissingDataFolderIsNotCreated) {
    TempDataFolder Data;
    // With the data folder gone, the error still names the default path, and the folder is not
    // recreated.
    fs::remove_all(Data.Folder);
    const std::string Msg = ErrorOfConnect();
    EXPECT_NE(Msg.find(Data.File("bvdb.s3db")), std::string::npos) << Msg;
    EXPECT_FALSE(fs::exists(Data.Folder));
}

TEST(BVDBConnect, TheMigrationScriptRunsOnceInOneTransaction) {
    TempDataFolder Data;
    CreateSchemaDatabase(Data.File("bvdb.s3db"));
    // The UPDATE's string literal holds a raw newline, to show how multi-line literals come
    // through.
    WriteFile(Data.File("RunAndRemove.sql"),
              "INSERT INTO PreDefClimate (ID, INFO) VALUES ('Lund', 'Skåne');\n"
              "ALTER TABLE PreDefClimate ADD COLUMN SOURCE TEXT;\n"
              "UPDATE PreDefClimate SET SOURCE = 'line one\nline two';\n");
    {
        TDataModuleBVDBConnect Module;
        EXPECT_EQ(Module.MigrationError(), "");
        EXPECT_EQ(CountRows(Module.ZConnectionBVDB(), "PreDefClimate"), 1);
        TStatement St = Module.ZConnectionBVDB().Prepare("SELECT SOURCE FROM PreDefClimate");
        ASSERT_TRUE(St.Step());
        // The script's lines are joined with CR LF, so the newline inside the literal comes back
        // as CR LF.
        EXPECT_EQ(St.Column(0), TValue(std::string("line one\r\nline two"))); // lines joined with CR LF
    }
    EXPECT_FALSE(fs::exists(Data.File("RunAndRemove.sql")));
    // The script has been removed, so a second construction runs nothing and the count stays 1.
    TDataModuleBVDBConnect Again; // nothing runs a second time
    EXPECT_EQ(CountRows(Again.ZConnectionBVDB(), "PreDefClimate"), 1);
}

// A script that may run only once: each run adds a "+".
const char* const AddAPlus = "UPDATE PreDefClimate SET INFO = INFO || '+';\n";

// INFO of the first row, or "" when the table is empty.
std::string Info(TDataModuleBVDBConnect& Module) {
    TStatement St = Module.ZConnectionBVDB().Prepare("SELECT INFO FROM PreDefClimate");
    return St.Step() ? std::get<std::string>(St.Column(0)) : "";
}

void CreateDatabaseWithOneProfile(const std::string& Path) {
    // INFO starts as "Skåne", so each run of AddAPlus shows as one more '+'.
    CreateSchemaDatabase(Path)->Exec("INSERT INTO PreDefClimate (ID, INFO) VALUES ('Lund', 'Skåne')");
}

TEST(BVDBConnect, AScriptThatCannotBeRemovedIsRenamedAndNotRunAgain) {
    TempDataFolder Data;
    CreateDatabaseWithOneProfile(Data.File("bvdb.s3db"));
    WriteFile(Data.File("RunAndRemove.sql"), AddAPlus);
    {
        // Under these calls the script is not deleted; the checks below show it ends up renamed to
        // RunAndRemove.sql.done with its text kept.
        TScopedFileSystemCalls NoRemoval(StubbornFolder(false));
        TDataModuleBVDBConnect Module;
        EXPECT_EQ(Module.MigrationError(), "");
        EXPECT_EQ(Module.MigrationNotice(), "");
        EXPECT_EQ(Info(Module), "Skåne+");
    }
    EXPECT_FALSE(fs::exists(Data.File("RunAndRemove.sql")));
    EXPECT_EQ(ReadFile(Data.File("RunAndRemove.sql.done")), AddAPlus);
    TDataModuleBVDBConnect Again;
    // The .done file is not taken for a new script: INFO still ends in a single '+'.
    EXPECT_EQ(Info(Again), "Skåne+");
}

TEST(BVDBConnect, AScriptThatCanBeNeitherRemovedNorRenamedIsNotRunAgain) {
    TempDataFolder Data;
    CreateDatabaseWithOneProfile(Data.File("bvdb.s3db"));
    WriteFile(Data.File("RunAndRemove.sql"), AddAPlus);
    {
        TScopedFileSystemCalls Stubborn(StubbornFolder(true));
        // Two starts under the same calls: the second must recognise the script as already run and
        // leave INFO at "Skåne+".
        for (int Start = 1; Start <= 2; ++Start) {
            SCOPED_TRACE("start " + std::to_string(Start));
            TDataModuleBVDBConnect Module;
            EXPECT_EQ(Module.MigrationError(), "");
            // The user is told what to do, at every start while it is there.
            const std::string& Notice = Module.MigrationNotice();
            EXPECT_NE(Notice.find(Data.File("RunAndRemove.sql")), std::string::npos) << Notice;
            EXPECT_NE(Notice.find("will not be run again"), std::string::npos) << Notice;
            // The notice carries the system message for EACCES, the failure these calls report.
            EXPECT_NE(Notice.find(std::strerror(EACCES)), std::string::npos) << Notice;
            EXPECT_EQ(Info(Module), "Skåne+");
            EXPECT_EQ(ReadFile(Data.File("RunAndRemove.sql")), AddAPlus);
        }
    }
    // Once the folder lets it go, the script goes, still without running.
    {
        // Back on the real calls, the leftover script is removed without running.
        TDataModuleBVDBConnect Module;
        EXPECT_EQ(Module.MigrationNotice(), "");
        EXPECT_EQ(Info(Module), "Skåne+");
        EXPECT_FALSE(fs::exists(Data.File("RunAndRemove.sql")));
    }
    // Another script is another migration: it runs.
    WriteFile(Data.File("RunAndRemove.sql"), std::string(AddAPlus) + "-- the next one\n");
    TDataModuleBVDBConnect Next;
    // The same file name with different text runs: a script is told apart by its content, not its
    // name.
    EXPECT_EQ(Info(Next), "Skåne++");
    EXPECT_FALSE(fs::exists(Data.File("RunAndRemove.sql")));
}

// What the database file alone (without its write-ahead log) holds in
// PreDefClimate.INFO when the script is taken away: what a power cut at
// that moment could leave.
std::string GInfoWhenRemoved;

// Replacement for Remove. Before the script is deleted, it copies the main database file alone,
// without its log, outside the data folder, reads INFO from the copy, and only then calls
// std::remove.
int RemoveAfterReadingTheDatabaseFile(const char* Path) {
    if (fs::path(Path).filename() == "RunAndRemove.sql") {
        // A free function cannot see the test's TempDataFolder, so it finds the folder through
        // GetDataFolder.
        const fs::path Db = fs::path(GetDataFolder()) / "bvdb.s3db";
        const fs::path Copy = Db.parent_path().parent_path() / "file alone.s3db";
        fs::copy_file(Db, Copy, fs::copy_options::overwrite_existing);
        TStatement St = TDatabase::Open(Copy.string())->Prepare("SELECT INFO FROM PreDefClimate");
        GInfoWhenRemoved = St.Step() ? std::get<std::string>(St.Column(0)) : "";
    }
    return std::remove(Path);
}

TEST(BVDBConnect, TheScriptGoesOnlyOnceTheMigrationIsInTheDatabaseFile) {
    TempDataFolder Data;
    CreateDatabaseWithOneProfile(Data.File("bvdb.s3db"));
    WriteFile(Data.File("RunAndRemove.sql"), AddAPlus);
    TFileSystemCalls Reading = FileSystemCalls();
    Reading.Remove = RemoveAfterReadingTheDatabaseFile;
    TScopedFileSystemCalls Calls(Reading);
    // Cleared so that a value from an earlier test cannot pass this one.
    GInfoWhenRemoved.clear();
    TDataModuleBVDBConnect Module;
    EXPECT_EQ(Module.MigrationError(), "");
    EXPECT_FALSE(fs::exists(Data.File("RunAndRemove.sql")));
    // "Skåne+" in the lone file shows the migration had reached the main database file before the
    // script went.
    EXPECT_EQ(GInfoWhenRemoved, "Skåne+");
}

TEST(BVDBConnect, AFailingMigrationScriptChangesNothingAndStays) {
    TempDataFolder Data;
    CreateSchemaDatabase(Data.File("bvdb.s3db"));
    // The first two statements succeed and the third fails, so all three must be rolled back
    // together.
    const std::string Script = "INSERT INTO PreDefClimate (ID) VALUES ('Lund');\n"
                               "CREATE TABLE Extra (A INTEGER);\n"
                               "INSERT INTO NoSuchTable VALUES (1);\n";
    WriteFile(Data.File("RunAndRemove.sql"), Script);
    TDataModuleBVDBConnect Module;
    EXPECT_NE(Module.MigrationError().find("NoSuchTable"), std::string::npos) << Module.MigrationError();
    EXPECT_EQ(CountRows(Module.ZConnectionBVDB(), "PreDefClimate"), 0);
    EXPECT_FALSE(Module.ZConnectionBVDB().TableExists("Extra"));
    // No transaction is left open after the rollback.
    EXPECT_FALSE(Module.ZConnectionBVDB().InTransaction());
    // The script stays unchanged, so it runs again at the next start.
    EXPECT_EQ(ReadFile(Data.File("RunAndRemove.sql")), Script);
}

TEST(BVDBConnect, OpeningAFileDirectlySkipsConnectionFileAndScript) {
    TempDataFolder Data;
    const std::string Path = (Data.Root / "direct.s3db").string();
    CreateSchemaDatabase(Path);
    WriteFile(Data.File("RunAndRemove.sql"), "INSERT INTO PreDefClimate (ID) VALUES ('Lund');");
    auto Module = TDataModuleBVDBConnect::OpenFile(Path);
    EXPECT_EQ(Module->DatabasePath(), Path);
    EXPECT_EQ(CountRows(Module->ZConnectionBVDB(), "PreDefClimate"), 0);
    EXPECT_TRUE(fs::exists(Data.File("RunAndRemove.sql")));
    EXPECT_FALSE(fs::exists(Data.File("dbconnection")));
    // A missing file is an error and is not created.
    EXPECT_THROW(TDataModuleBVDBConnect::OpenFile((Data.Root / "none.s3db").string()), EDatabaseError);
    EXPECT_FALSE(fs::exists(Data.Root / "none.s3db"));
}

// A database of the version before calculations recorded their method: the
// result columns of the foundation and the method column are added once, in
// one go, calculated buildings show as not calculated with their results
// kept, and the user is told once; the second opening changes nothing.
TEST(BVDBConnect, ADatabaseOfAnEarlierVersionIsUpgradedOnce) {
    TempDataFolder Data;
    const std::string Path = (Data.Root / "old.s3db").string();
    {
        auto Db = CreateSchemaDatabase(Path);
        // Drops the eleven result columns of Grounds that the upgrade must add back.
        for (const char* C : {"BPRIME", "DT", "DG", "DW", "U0", "DPSI", "UG", "UX", "UF", "UBF", "UBW"}) {
            Db->Exec(std::string("ALTER TABLE Grounds DROP COLUMN ") + C);
        }
        // user_version 0 marks the file as the earlier version; the building is stored as
        // calculated, with a heat usage to be kept.
        Db->Exec("ALTER TABLE Buildings DROP COLUMN CALCMETHOD;"
                 "INSERT INTO Buildings (ID, CALCULATED, HEATUSAGE) VALUES ('Villa', 'Y', 12345);"
                 "PRAGMA user_version = 0;");
    }
    {
        auto Module = TDataModuleBVDBConnect::OpenFile(Path);
        TDatabase& Db = Module->ZConnectionBVDB();
        ASSERT_EQ(Module->UpgradeNotices().size(), 1u);
        EXPECT_NE(Module->UpgradeNotices()[0].find("visas som ej beräknade"), std::string::npos);
        TStatement St = Db.Prepare("SELECT CALCULATED, CALCMETHOD, HEATUSAGE FROM Buildings WHERE ID = 'Villa'");
        ASSERT_TRUE(St.Step());
        EXPECT_EQ(St.Column(0), TValue(std::string("Y")));
        // CALCMETHOD is added holding 0, while CALCULATED and HEATUSAGE stay as they were stored.
        EXPECT_EQ(St.Column(1), TValue(int64_t{0}));
        EXPECT_EQ(St.Column(2), TValue(12345.0));
        TStatement G = Db.Prepare("SELECT count(*) FROM pragma_table_info('Grounds') WHERE name IN "
                                  "('BPRIME','DT','DG','DW','U0','DPSI','UG','UX','UF','UBF','UBW')");
        ASSERT_TRUE(G.Step());
        EXPECT_EQ(G.Column(0), TValue(int64_t{11}));
        EXPECT_FALSE(Db.InTransaction());
    }
    auto Again = TDataModuleBVDBConnect::OpenFile(Path);
    // The first opening changed the file, so the second finds nothing to upgrade and gives no
    // notice.
    EXPECT_TRUE(Again->UpgradeNotices().empty());
}

// A database that cannot take the upgrade (here: another connection holds
// the write lock past the busy timeout) is not opened half-upgraded: the
// error names it and nothing of the upgrade lands.
TEST(BVDBConnect, AnUpgradeThatCannotBeWrittenIsAClearError) {
    TempDataFolder Data;
    const std::string Path = (Data.Root / "old.s3db").string();
    // Holder stays open through the whole test, to hold the lock and then to inspect the file.
    auto Holder = CreateSchemaDatabase(Path);
    // Removes CALCMETHOD and UBW and sets user_version 0, so opening the file needs an upgrade
    // that writes.
    Holder->Exec("ALTER TABLE Buildings DROP COLUMN CALCMETHOD; ALTER TABLE Grounds DROP COLUMN UBW;"
                 "PRAGMA user_version = 0;");
    {
        // A transaction held open on Holder until this scope ends, so the upgrade cannot be
        // written in time and opening must fail.
        TDatabase::TTransaction Lock(*Holder);
        try {
            TDataModuleBVDBConnect::OpenFile(Path);
            FAIL() << "opened";
        } catch (const EDatabaseError& E) {
            EXPECT_NE(std::string(E.what()).find(Path), std::string::npos) << E.what();
        }
    }
    TStatement St = Holder->Prepare("SELECT count(*) FROM pragma_table_info('Grounds') WHERE name IN ('BPRIME', 'UBW')");
    ASSERT_TRUE(St.Step());
    // Read after the lock is released: BPRIME was never dropped, and UBW is still absent, so none
    // of the upgrade landed.
    EXPECT_EQ(St.Column(0), TValue(int64_t{1})); // BPRIME as the schema has it, UBW not added
}
