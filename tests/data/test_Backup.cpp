// Backups, the check of a database file and restoring: what is copied, what
// counts as damaged, the hourly rule and the ten kept, and that a failure
// never removes or replaces anything.
#include "data/UnitBackup.h"

#include "tests/DamagedDatabase.h"
#include "tests/data/DataTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <ctime>
#include <functional>

using namespace bvtest;
using namespace std::chrono_literals;

namespace {

// A moment of local time, as backups are named in it.
TBackupTime LocalTime(int Year, int Month, int Day, int Hour, int Minute) {
    // Value-initialising zeroes every field, tm_sec among them, so each moment lands on a whole
    // minute and its backup name carries no stray seconds.
    std::tm T{};
    // tm_year counts from 1900 and tm_mon from 0, so Month 3 is stored as 2.
    T.tm_year = Year - 1900;
    T.tm_mon = Month - 1;
    T.tm_mday = Day;
    T.tm_hour = Hour;
    T.tm_min = Minute;
    // A negative tm_isdst lets mktime decide from the local rules whether daylight saving applies,
    // so the moment matches the local clock in either season.
    T.tm_isdst = -1;
    // mktime reads the fields as local time, and from_time_t turns the resulting seconds into a
    // system_clock point.
    return std::chrono::system_clock::from_time_t(std::mktime(&T));
}

// The fixed "now" that every test passes in and measures backup ages from, so no result depends on
// when the tests run.
const TBackupTime T0 = LocalTime(2024, 3, 5, 9, 0);

// "YYYYMMDD-HHMMSS" of a moment, taken from the backup name of it.
std::string StampOf(TBackupTime When) {
    // The stamp is taken from the name rather than formatted here, so the restore tests compare
    // against exactly the text the backup code writes.
    const std::string Name = BackupFileName(When);
    // The substring assumes the stamp follows the first five characters of the name and is 15
    // characters long, the length of "YYYYMMDD-HHMMSS".
    return Name.substr(5, 15);
}

// The building IDs of a database file, read without writing to it.
std::vector<std::string> BuildingIDs(const std::string& Path) {
    // sqlite3_open_v2 normally hands back a handle even when opening fails, so the close below
    // runs in every case and frees it.
    sqlite3* Db = nullptr;
    std::vector<std::string> IDs;
    // Opening read-only means the check can neither create a missing file nor write to the copy. A
    // path that cannot be opened yields an empty list.
    if (sqlite3_open_v2(Path.c_str(), &Db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* St = nullptr;
        // ORDER BY ID gives the fixed order the tests compare against, for example {"A", "B"}.
        if (sqlite3_prepare_v2(Db, "SELECT ID FROM Buildings ORDER BY ID", -1, &St, nullptr) == SQLITE_OK) {
            while (sqlite3_step(St) == SQLITE_ROW) {
                // sqlite3_column_text returns unsigned UTF-8 bytes, which are cast to char for
                // std::string.
                IDs.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(St, 0)));
            }
        }
        // sqlite3_finalize accepts a null statement, so it runs even when prepare failed.
        sqlite3_finalize(St);
    }
    sqlite3_close(Db);
    return IDs;
}

// A database with every table and the buildings named.
void MakeDatabase(const std::string& Path, const std::vector<std::string>& IDs) {
    // The schema comes from CreateSchemaDatabase, so the file passes the check's test for every
    // table. Only the building rows are added here.
    auto Db = CreateSchemaDatabase(Path);
    for (const std::string& ID : IDs) {
        // One INSERT per ID with the value bound to ?1, so IDs with quotes or non-ASCII letters
        // need no escaping.
        TStatement St = Db->Prepare("INSERT INTO Buildings (ID) VALUES (?1)");
        St.Bind(1, ID);
        St.Execute();
    }
}

// Renaming fails as in a folder without write permission (which does not
// stop root); removing still works.
TFileSystemCalls RenameRefused() {
    // Starting from the real calls means only Rename differs, and every other file operation of
    // the code under test behaves normally.
    TFileSystemCalls C = FileSystemCalls();
    C.Rename = [](const char*, const char*) {
        // Returning -1 with errno set follows the POSIX convention of rename, so the caller sees
        // the same failure a real refusal gives.
        errno = EACCES;
        return -1;
    };
    return C;
}

// A file in Folder named as the routine backup of When, not a database.
void FakeBackup(const fs::path& Folder, TBackupTime When) {
    // create_directories succeeds when the folder already exists, so the ten-backup loops can call
    // this repeatedly.
    fs::create_directories(Folder);
    // The content is plain text. The file counts as a backup by its name, but it would fail any
    // database check and cannot be read as a copy.
    WriteFile(Folder / BackupFileName(When), "old backup");
}

} // namespace

// ---------------------------------------------------------------- the check

TEST(DatabaseCheck, TellsSoundFromDamagedFromMissing) {
    using TSetup = std::function<std::unique_ptr<TDatabase>(const std::string& Db)>;
    // A case gives a label for the trace, a setup that leaves the file in a given state, the state
    // expected, and a fragment the problem text must contain.
    struct TCase {
        const char* Name;
        TSetup Setup; // what it returns stays open during the check
        TDatabaseCheck::TState State;
        const char* Says;
    } const Cases[] = {
        {"sound", [](const std::string& Db) { MakeDatabase(Db, {"Hus"}); return nullptr; }, TDatabaseCheck::Sound, ""},
        // Committed rows still in the log of a connection that has it open.
        {"open elsewhere",
         [](const std::string& Db) {
             auto Open = CreateSchemaDatabase(Db);
             Open->Exec("INSERT INTO Buildings (ID) VALUES ('Hus')");
             // The connection is returned so that the loop's unique_ptr keeps it open, with its
             // log unmerged, until this case's check has run.
             return Open;
         },
         TDatabaseCheck::Sound, ""},
        {"garbage in a page",
         [](const std::string& Db) {
             MakeDatabase(Db, {"Hus"});
             DamagePageOf(Db, "Buildings");
             return nullptr;
         },
         TDatabaseCheck::Damaged, ""},
        {"cut off",
         [](const std::string& Db) {
             MakeDatabase(Db, {"Hus"});
             // Halving the size cuts whole pages off the end: a file of 16384 bytes would keep
             // 8192.
             fs::resize_file(Db, fs::file_size(Db) / 2);
             return nullptr;
         },
         TDatabaseCheck::Damaged, ""},
        {"a table missing",
         [](const std::string& Db) {
             // The temporary database is destroyed at the end of the statement, so its connection
             // is closed before the check runs.
             CreateSchemaDatabase(Db)->Exec("DROP TABLE Months");
             return nullptr;
         },
         TDatabaseCheck::Damaged, "it lacks the table Months"},
        {"not a database",
         [](const std::string& Db) {
             // 8192 bytes are long enough to hold a header but do not start like a SQLite file, so
             // the outcome is "not a database" rather than "empty".
             WriteFile(Db, std::string(8192, 'x'));
             return nullptr;
         },
         TDatabaseCheck::Damaged, "not a database"},
        {"empty", [](const std::string& Db) { WriteFile(Db, ""); return nullptr; }, TDatabaseCheck::Damaged, "empty"},
        {"nothing there", [](const std::string&) { return nullptr; }, TDatabaseCheck::Missing, "does not exist"},
        {"a folder",
         [](const std::string& Db) {
             // A directory at the path exists but is no file, so the expected state is Unreadable
             // rather than Missing.
             fs::create_directory(Db);
             return nullptr;
         },
         TDatabaseCheck::Unreadable, "folder"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A fresh folder for each case, so no file left by one case can affect the next.
        TTempFolder Dir;
        const std::string Db = Dir.File("bvdb.s3db");
        // Open holds what the setup returned (null for most cases) and lives until the end of the
        // iteration, which is after the check.
        const std::unique_ptr<TDatabase> Open = C.Setup(Db);
        // The names in the folder and the file's bytes are taken before the check, to prove
        // afterwards that the check created and changed nothing.
        const std::vector<std::string> Before = FolderEntries(Dir.Path());
        const std::string Bytes = ReadFile(Db);
        const TDatabaseCheck Check = CheckDatabaseFile(Db);
        // The problem text is streamed so a failing case shows what the check reported.
        EXPECT_EQ(Check.State, C.State) << Check.Problem;
        EXPECT_NE(Check.Problem.find(C.Says), std::string::npos) << Check.Problem;
        // The problem text is empty exactly when the state is Sound, so every other state must
        // explain itself.
        EXPECT_EQ(Check.Problem.empty(), C.State == TDatabaseCheck::Sound) << Check.Problem;
        // The check writes nothing, beside the file either.
        EXPECT_EQ(ReadFile(Db), Bytes);
        // Comparing names catches a -wal, -shm or journal file left beside the database by opening
        // it.
        EXPECT_EQ(FolderEntries(Dir.Path()), Before);
    }
}

// ---------------------------------------------------------------- backups

TEST(Backup, IsOneFileHoldingWhatWasCommitted) {
    TTempFolder Dir;
    // Separate folders keep the database's own log files out of the listing of "copies", which
    // must show only what WriteBackup added.
    fs::create_directory(Dir / "data");
    fs::create_directory(Dir / "copies");
    const std::string Db = (Dir / "data" / "bvdb.s3db").string();
    // The rows are still in the log of the open connection.
    auto Open = CreateSchemaDatabase(Db);
    // Two rows are inserted without closing the connection, so the backup must include committed
    // rows that have not reached the main file.
    Open->Exec("INSERT INTO Buildings (ID) VALUES ('A'), ('B')");
    const std::string Copy = (Dir / "copies" / "copy.s3db").string();
    // The arguments are the source database first and the target path second.
    WriteBackup(Db, Copy);
    // Exactly one entry: no temporary file or journal is left beside the copy.
    EXPECT_EQ(FolderEntries(Dir / "copies"), std::vector<std::string>{"copy.s3db"});
    EXPECT_EQ(BuildingIDs(Copy), (std::vector<std::string>{"A", "B"}));
    // The header's version bytes: 1 is the rollback journal, 2 the log.
    EXPECT_EQ(ReadFile(Copy).substr(18, 2), std::string("\x01\x01"));

    // A file that is there is never replaced.
    Open->Exec("INSERT INTO Buildings (ID) VALUES ('C')");
    // The existing copy's bytes are kept to prove below that the failing call did not write to it.
    const std::string Bytes = ReadFile(Copy);
    // ADD_FAILURE records the failure without leaving the test, so the checks after the try block
    // still run.
    try {
        WriteBackup(Db, Copy);
        ADD_FAILURE() << "replaced " << Copy;
    } catch (const EBackupError& E) {
        // An existing target is a FileProblem, the kind kept apart from DatabaseProblem, which the
        // tests below use for a bad source.
        EXPECT_EQ(E.Kind(), EBackupError::FileProblem) << E.what();
    }
    EXPECT_EQ(ReadFile(Copy), Bytes);
    // The failed attempt also left no temporary file beside the copy.
    EXPECT_EQ(FolderEntries(Dir / "copies"), std::vector<std::string>{"copy.s3db"});
}

TEST(Backup, NoneWhenOneOfTheLastHourIsThere) {
    // Before is empty when no backup is in the folder. Otherwise it is the age of the one backup
    // placed there.
    struct TCase {
        const char* Name;
        std::optional<TBackupTime::duration> Before; // the age of the backup there
        bool Made;
    } const Cases[] = {
        {"none there", std::nullopt, true},
        {"this second", 0s, false},
        {"just under an hour", 1h - 1s, false},
        {"an hour", 1h, true},
        // A clock that was ahead once must not stop the backups.
        {"in the future", -1s, true},
    };
    // Each case gets its own folder and database, so an earlier backup cannot count toward a later
    // case.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTempFolder Dir;
        const std::string Db = Dir.File("bvdb.s3db");
        MakeDatabase(Db, {"Hus"});
        // The folder is not created here. In the "none there" case it does not exist, so
        // BackupIntoFolder must create it to succeed.
        const fs::path Folder = Dir / "Backup";
        if (C.Before) {
            // Subtracting the age names the existing backup. For "in the future" the age is -1s,
            // giving a name one second after T0.
            FakeBackup(Folder, T0 - *C.Before);
        }
        // T0 is passed as the current time, so the hourly rule is judged against the fixed moment
        // and never the real clock.
        const TFolderBackup B = BackupIntoFolder(Db, Folder.string(), T0);
        EXPECT_EQ(B.Made, C.Made);
        // The expected count is the backup placed there plus the new one. "an hour" gives 1 + 1 =
        // 2, "this second" gives 1 + 0 = 1.
        EXPECT_EQ(ListBackups(Folder.string()).size(), (C.Before ? 1u : 0u) + (C.Made ? 1u : 0u));
        // When no backup is made, Path names the existing one that made it unnecessary. Every such
        // case has Before set, so dereferencing it is valid there.
        EXPECT_EQ(fs::path(B.Path), Folder / BackupFileName(C.Made ? T0 : T0 - *C.Before));
        if (C.Made) {
            // Only a backup that was made is a real database. The fake one is text and cannot be
            // read this way.
            EXPECT_EQ(BuildingIDs(B.Path), std::vector<std::string>{"Hus"});
        }
    }
}

TEST(Backup, TheTenNewestAreKeptAndOtherFilesLeftAlone) {
    TTempFolder Dir;
    const std::string Db = Dir.File("bvdb.s3db");
    MakeDatabase(Db, {"Hus"});
    const fs::path Folder = Dir / "Backup";
    // The folder is created first so the other files can be written into it before any backup
    // runs.
    fs::create_directories(Folder);
    // Older than every backup, but none of them a backup.
    const std::vector<std::string> Others = {
        "notes.txt",
        "bvdb-20230101-1200.s3db",
        BackupFileName(T0 - 100h) + ".tmp12-0",
        "bvdb-20230231-120000.s3db",
    };
    // None of these counts as a backup: a different extension, a stamp without seconds, a
    // temporary suffix, and a stamp whose day does not exist in its month. Each must survive the
    // thinning untouched.
    for (const std::string& Name : Others) {
        WriteFile(Folder / Name, "not ours");
    }
    // A directory named like the oldest backup must be neither listed nor removed.
    fs::create_directory(Folder / BackupFileName(T0 - 200h));

    std::vector<std::string> Made;
    // Eleven backups two hours apart, so each passes the hourly rule. Start 0 is at T0 and Start
    // 10 at T0 + 20h.
    for (int Start = 0; Start < 11; ++Start) {
        const TFolderBackup B = BackupIntoFolder(Db, Folder.string(), T0 + Start * 2h);
        ASSERT_TRUE(B.Made);
        Made.push_back(B.Path);
        // The first ten remove nothing. The eleventh removes only the oldest one made,
        // Made.front(). The older non-backup files and the directory are not counted toward the
        // ten.
        EXPECT_EQ(B.Removed, Start < 10 ? std::vector<std::string>{} : std::vector<std::string>{Made.front()});
    }
    std::vector<std::string> Kept;
    for (const TBackupFile& B : ListBackups(Folder.string())) {
        Kept.push_back(B.Path);
    }
    // ListBackups gives newest first. Reversing Made and stopping one short of its start drops
    // Made[0], leaving the ten from T0 + 20h down to T0 + 2h.
    EXPECT_EQ(Kept, std::vector<std::string>(Made.rbegin(), Made.rend() - 1));
    for (const std::string& Name : Others) {
        EXPECT_EQ(ReadFile(Folder / Name), "not ours") << Name;
    }
    EXPECT_TRUE(fs::is_directory(Folder / BackupFileName(T0 - 200h)));
}

// A backup the program was killed in leaves its temporary file; one that
// is young may be another program's backup under way.
TEST(Backup, TemporariesOfUnfinishedBackupsGoOnceTheyAreAnHourOld) {
    TTempFolder Dir;
    const std::string Db = Dir.File("bvdb.s3db");
    MakeDatabase(Db, {"Hus"});
    const fs::path Folder = Dir / "Backup";
    fs::create_directories(Folder);
    // The temporary name is the backup name of T0 - 5h with a temporary suffix. The entries of
    // Kept below vary that suffix.
    const std::string Unfinished = BackupFileName(T0 - 5h) + ".tmp4711-0";
    // The temporary file and its -journal companion are both made two hours old, so both must be
    // removed.
    const std::vector<std::string> Old = {Unfinished, Unfinished + "-journal"};
    // Each of these must survive: the first is written now and is young, while the other two are
    // old but do not follow the temporary pattern of a backup's name.
    const std::vector<std::string> Kept = {BackupFileName(T0 - 5h) + ".tmp4711-1", "notes.tmp1-0",
                                           BackupFileName(T0 - 5h) + ".tmpx-0"};
    // File times use the clock of fs::file_time_type, which last_write_time expects; TBackupTime
    // cannot be used here.
    const auto HoursAgo = [](int H) { return fs::file_time_type::clock::now() - std::chrono::hours(H); };
    for (const std::string& Name : Old) {
        WriteFile(Folder / Name, "half a copy");
        // The age is set after writing, because writing would otherwise give the file the current
        // time.
        fs::last_write_time(Folder / Name, HoursAgo(2));
    }
    // Kept[0] keeps the time it was written at, under an hour old, so it may belong to a backup
    // still under way.
    WriteFile(Folder / Kept[0], "a copy being written");
    for (size_t I = 1; I < Kept.size(); ++I) {
        WriteFile(Folder / Kept[I], "not ours");
        fs::last_write_time(Folder / Kept[I], HoursAgo(2));
    }
    // A backup is made because the temporaries are not backups, so none of them blocks the hourly
    // rule. Their cleanup runs in the same call.
    ASSERT_TRUE(BackupIntoFolder(Db, Folder.string(), T0).Made);
    for (const std::string& Name : Old) {
        EXPECT_FALSE(fs::exists(Folder / Name)) << Name;
    }
    for (const std::string& Name : Kept) {
        EXPECT_TRUE(fs::exists(Folder / Name)) << Name;
    }
}

TEST(Backup, AFailedBackupLeavesTheFolderAsItWas) {
    struct TCase {
        const char* Name;
        // Setup receives the database path and the folder the ten fake backups were written into.
        std::function<void(const std::string& Db, const fs::path& Folder)> Setup;
        EBackupError::TKind Kind;
    } const Cases[] = {
        {"damaged database",
         [](const std::string& Db, const fs::path&) {
             MakeDatabase(Db, {"Hus"});
             DamagePageOf(Db, "Buildings");
         },
         EBackupError::DatabaseProblem},
        {"a table missing",
         [](const std::string& Db, const fs::path&) { CreateSchemaDatabase(Db)->Exec("DROP TABLE Months"); },
         EBackupError::DatabaseProblem},
        {"no database", [](const std::string&, const fs::path&) {}, EBackupError::DatabaseProblem},
        {"the folder is a file",
         [](const std::string& Db, const fs::path& Folder) {
             MakeDatabase(Db, {"Hus"});
             // The folder and its ten fakes are removed, and a regular file takes its path, so the
             // backup cannot be written there.
             fs::remove_all(Folder);
             WriteFile(Folder, "not a folder");
         },
         EBackupError::FileProblem},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTempFolder Dir;
        const std::string Db = Dir.File("bvdb.s3db");
        const fs::path Folder = Dir / "Backup";
        // Ten old backups, which a new one would thin out.
        for (int Age = 1; Age <= 10; ++Age) {
            // The ages run from 2h to 20h. A new backup at T0 would be the eleventh and would make
            // the oldest one due for removal.
            FakeBackup(Folder, T0 - Age * 2h);
        }
        // Setup runs after the fakes are made, so the "the folder is a file" case can replace
        // them.
        C.Setup(Db, Folder);
        const std::vector<std::string> Before = FolderEntries(Dir.Path());
        const std::vector<std::string> InFolder = fs::is_directory(Folder) ? FolderEntries(Folder) : Before;
        try {
            // The newest fake is two hours old, so a backup would be due. The failure must come
            // before both the copy and any thinning.
            BackupIntoFolder(Db, Folder.string(), T0);
            ADD_FAILURE() << "a backup was made";
        } catch (const EBackupError& E) {
            EXPECT_EQ(E.Kind(), C.Kind) << E.what();
        }
        // Whatever the case, the parent folder lists the same entries: no stray backup, temporary
        // file or new folder.
        EXPECT_EQ(FolderEntries(Dir.Path()), Before);
        if (fs::is_directory(Folder)) {
            EXPECT_EQ(FolderEntries(Folder), InFolder);
        }
    }
}

TEST(Backup, OldBackupsThatCannotBeRemovedAreReportedWithTheNewOneInPlace) {
    TTempFolder Dir;
    const std::string Db = Dir.File("bvdb.s3db");
    MakeDatabase(Db, {"Hus"});
    const fs::path Folder = Dir / "Backup";
    // Ten backups from 2h to 20h old, so the new one makes eleven and the oldest is due for
    // removal.
    for (int Age = 1; Age <= 10; ++Age) {
        FakeBackup(Folder, T0 - Age * 2h);
    }
    // The calls from StubbornFolder(false) stay in force until the end of the test, covering the
    // listing and the reads below as well. The expectations show that old backups cannot be
    // removed under them.
    TScopedFileSystemCalls Stubborn(StubbornFolder(false));
    try {
        BackupIntoFolder(Db, Folder.string(), T0);
        ADD_FAILURE() << "no failure reported";
    } catch (const EBackupError& E) {
        EXPECT_EQ(E.Kind(), EBackupError::FileProblem);
        // The message gives the full path of the new backup followed by " was made", so the user
        // learns the backup exists despite the error.
        EXPECT_NE(std::string(E.what()).find((Folder / BackupFileName(T0)).string() + " was made"), std::string::npos)
            << E.what();
        // T0 - 20h is the oldest of the ten, the one thinning should have removed. The message
        // must name it.
        EXPECT_NE(std::string(E.what()).find(BackupFileName(T0 - 20h)), std::string::npos) << E.what();
    }
    // Eleven: the new backup is in place and nothing old was removed.
    EXPECT_EQ(ListBackups(Folder.string()).size(), 11u);
    // The new backup is a real copy holding the database's building.
    EXPECT_EQ(BuildingIDs((Folder / BackupFileName(T0)).string()), std::vector<std::string>{"Hus"});
}

TEST(Backup, TheNewestThatPassesTheCheckIsOffered) {
    TTempFolder Dir;
    const fs::path Folder = Dir / "Backup";
    fs::create_directories(Folder);
    // Three backups at T0 - 4h, T0 - 2h and T0, each with a different building, so the one
    // returned can be told apart by its content and its name.
    MakeDatabase((Folder / BackupFileName(T0 - 4h)).string(), {"Äldst"});
    MakeDatabase((Folder / BackupFileName(T0 - 2h)).string(), {"Näst"});
    const std::string Newest = (Folder / BackupFileName(T0)).string();
    MakeDatabase(Newest, {"Nyast"});
    // The newest backup is damaged, so it must be passed over for the next one back.
    DamagePageOf(Newest, "Buildings");
    // NewestSoundBackup must skip the damaged newest backup and settle on the one from T0 - 2h.
    const std::optional<TBackupFile> B = NewestSoundBackup(Folder.string());
    ASSERT_TRUE(B.has_value());
    EXPECT_EQ(fs::path(B->Path), Folder / BackupFileName(T0 - 2h));
    // The time is read back from the name. T0 has no seconds and names carry whole seconds, so the
    // round trip is exact.
    EXPECT_EQ(B->Time, T0 - 2h);
    // A folder that does not exist gives no backup rather than an error.
    EXPECT_FALSE(NewestSoundBackup((Dir / "none").string()).has_value());
}

// ---------------------------------------------------------------- restoring

TEST(Restore, ADamagedDatabaseGetsTheBackupsBuildingsAndIsKeptBeside) {
    TTempFolder Dir;
    const std::string Db = Dir.File("bvdb.s3db");
    MakeDatabase(Db, {"A", "B"});
    const std::string Backup = Dir.File("backup.s3db");
    // The backup holds A and B only.
    WriteBackup(Db, Backup);
    // A row added after the backup, then damage: neither may appear in the restored file. The
    // temporary connection closes at the end of the statement.
    TDatabase::Open(Db)->Exec("INSERT INTO Buildings (ID) VALUES ('Efter kopian')");
    DamagePageOf(Db, "Buildings");
    // A log left by a crash: beside the restored file it would be applied
    // to it.
    WriteFile(Db + "-wal", "the log of the damaged file");
    // The damaged bytes are kept to prove the file set aside is the same file, unaltered.
    const std::string Damaged = ReadFile(Db);
    // Precondition: the restore below really replaces a damaged file.
    ASSERT_EQ(CheckDatabaseFile(Db).State, TDatabaseCheck::Damaged);

    // The arguments are the backup, the database to replace, and the moment the names of the files
    // set aside carry.
    const TRestore R = RestoreDatabase(Backup, Db, T0);
    // The name says why the file was set aside: ".damaged-" followed by the stamp of T0.
    EXPECT_EQ(R.KeptAs, Db + ".damaged-" + StampOf(T0));
    EXPECT_EQ(ReadFile(R.KeptAs), Damaged);
    // The log moves with the damaged file under its new name, so it can no longer be applied to
    // the restored copy.
    EXPECT_EQ(ReadFile(R.KeptAs + "-wal"), "the log of the damaged file");
    EXPECT_FALSE(fs::exists(Db + "-wal"));
    EXPECT_FALSE(fs::exists(Db + "-shm"));
    EXPECT_EQ(CheckDatabaseFile(Db).State, TDatabaseCheck::Sound);
    // The restored file holds the backup's buildings and not the row added after the copy.
    EXPECT_EQ(BuildingIDs(Db), (std::vector<std::string>{"A", "B"}));

    // Restoring again at the same moment: the sound file goes aside under
    // names of its own, and nothing kept before is replaced.
    EXPECT_EQ(RestoreDatabase(Backup, Db, T0).KeptAs, Db + ".replaced-" + StampOf(T0));
    EXPECT_EQ(RestoreDatabase(Backup, Db, T0).KeptAs, Db + ".replaced-" + StampOf(T0) + "-2");
    // The file set aside first is untouched by the later restores.
    EXPECT_EQ(ReadFile(R.KeptAs), Damaged);
    EXPECT_EQ(BuildingIDs(Db + ".replaced-" + StampOf(T0)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(BuildingIDs(Db), (std::vector<std::string>{"A", "B"}));
    // No temporary file of any of the three restores remains in the folder.
    for (const std::string& Name : FolderEntries(Dir.Path())) {
        EXPECT_EQ(Name.find(".tmp"), std::string::npos) << Name;
    }
}

TEST(Restore, ARefusedRestoreLeavesEverythingAsItWas) {
    struct TCase {
        const char* Name;
        // Setup prepares the backup file only. The database being replaced is the same sound file
        // in every case.
        std::function<void(const std::string& Backup)> Setup;
        // RenameFails installs RenameRefused for the restore, so the database cannot be moved
        // aside.
        bool RenameFails;
        EBackupError::TKind Kind;
    } const Cases[] = {
        {"damaged backup",
         [](const std::string& B) {
             MakeDatabase(B, {"Kopia"});
             DamagePageOf(B, "Buildings");
         },
         false, EBackupError::DatabaseProblem},
        {"backup lacks a table", [](const std::string& B) { CreateSchemaDatabase(B)->Exec("DROP TABLE Months"); },
         false, EBackupError::DatabaseProblem},
        {"no backup", [](const std::string&) {}, false, EBackupError::FileProblem},
        {"the database cannot be moved aside", [](const std::string& B) { MakeDatabase(B, {"Kopia"}); }, true,
         EBackupError::FileProblem},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTempFolder Dir;
        const std::string Db = Dir.File("bvdb.s3db");
        // The database holds "Mitt hus", so any change to it by a failed restore shows in its
        // bytes.
        MakeDatabase(Db, {"Mitt hus"});
        const std::string Backup = Dir.File("backup.s3db");
        C.Setup(Backup);
        const std::vector<std::string> Before = FolderEntries(Dir.Path());
        const std::string Bytes = ReadFile(Db);
        // The optional installs the refused rename only for the case that asks for it. It stays in
        // force until the end of the iteration, through the checks below.
        std::optional<TScopedFileSystemCalls> Calls;
        if (C.RenameFails) {
            Calls.emplace(RenameRefused());
        }
        try {
            // Every case must throw, whether the backup is bad, missing, or the database cannot be
            // set aside.
            RestoreDatabase(Backup, Db, T0);
            ADD_FAILURE() << "restored";
        } catch (const EBackupError& E) {
            // A bad backup is a DatabaseProblem, while a missing backup or a refused move is a
            // FileProblem.
            EXPECT_EQ(E.Kind(), C.Kind) << E.what();
        }
        // Same bytes and same names: the database stayed in place and nothing was set aside or
        // left behind.
        EXPECT_EQ(ReadFile(Db), Bytes);
        EXPECT_EQ(FolderEntries(Dir.Path()), Before);
    }
}

// The flush of the folder fails after a restore's first step, or only
// after its last: when a file moved aside cannot be flushed, all goes back
// as it was; when only the restored copy's name cannot be, the copy stays
// in place, the error says where the previous file is, and its log stays
// beside it, not beside the copy, to which it would be applied.
bool GFailOnlyOnceInPlace = false;

// Stands in for the folder flush and looks at the folder's entries to tell which step of a restore
// is being flushed.
int FlushFailing(const char* Folder) {
    bool InPlace = false;
    bool Aside = false;
    for (const std::string& Name : FolderEntries(Folder)) {
        // True when the database is under its own name.
        InPlace = InPlace || Name == "bvdb.s3db";
        // True when an entry starts with "bvdb.s3db.", as the ".damaged-" and ".replaced-" names
        // do. rfind with position 0 tests only for a prefix.
        Aside = Aside || Name.rfind("bvdb.s3db.", 0) == 0;
    }
    // In the OnlyInPlace mode a flush succeeds unless both names are present. Traced: before the
    // restore only bvdb.s3db exists, so the flush succeeds; once both names exist, it fails. In
    // the other mode every flush fails.
    if (GFailOnlyOnceInPlace && !(InPlace && Aside)) {
        return 0;
    }
    // Returning -1 with EIO follows the POSIX convention of a failed sync.
    errno = EIO;
    return -1;
}

TEST(Restore, AFolderThatCannotBeFlushedLeavesOneWholeStateAndSaysWhich) {
    // Two runs: the first flush fails, or only a flush with both names present fails.
    for (const bool OnlyInPlace : {false, true}) {
        SCOPED_TRACE(OnlyInPlace ? "the copy's name cannot be flushed" : "the first move cannot be flushed");
        TTempFolder Dir;
        const std::string Db = Dir.File("bvdb.s3db");
        MakeDatabase(Db, {"Mitt hus"});
        const std::string Backup = Dir.File("backup.s3db");
        MakeDatabase(Backup, {"Kopia"});
        // The database has a log beside it. The checks below require the log to end beside
        // whichever file is the previous database.
        WriteFile(Db + "-wal", "the log of the database");
        const std::string Bytes = ReadFile(Db);
        TFileSystemCalls Calls = FileSystemCalls();
        // Only SyncFolder is replaced. Renames and writes use the real calls.
        Calls.SyncFolder = FlushFailing;
        // FlushFailing reads its mode from this global, which is set before the restore begins.
        GFailOnlyOnceInPlace = OnlyInPlace;
        std::string Error;
        try {
            // The failing calls are scoped inside the try, so the real calls are back before the
            // checks below read the folder.
            TScopedFileSystemCalls Failing(Calls);
            RestoreDatabase(Backup, Db, T0);
            ADD_FAILURE() << "restored";
        } catch (const EBackupError& E) {
            EXPECT_EQ(E.Kind(), EBackupError::FileProblem) << E.what();
            Error = E.what();
        }
        // The error names the folder whose flush failed.
        EXPECT_NE(Error.find("folder " + Dir.Path().string()), std::string::npos) << Error;
        std::string Aside; // the name the database went aside under
        // Finds the database's name set aside, skipping its -wal and -shm companions, which carry
        // the same prefix.
        for (const std::string& Name : FolderEntries(Dir.Path())) {
            const auto EndsWith = [&](const std::string& End) {
                // The name must be strictly longer than the ending, so a name equal to "-wal"
                // alone does not count.
                return Name.size() > End.size() && Name.compare(Name.size() - End.size(), End.size(), End) == 0;
            };
            if (Name.rfind("bvdb.s3db.", 0) == 0 && !EndsWith("-wal") && !EndsWith("-shm")) {
                Aside = Dir.File(Name);
            }
        }
        if (!OnlyInPlace) {
            // When the first flush fails, the database is back under its own name with its
            // original bytes and log, and nothing is left set aside.
            EXPECT_TRUE(ReadFile(Db) == Bytes);
            EXPECT_EQ(ReadFile(Db + "-wal"), "the log of the database");
            EXPECT_EQ(Aside, "");
        } else {
            // When only the copy's name cannot be flushed, the copy stays in place and the error
            // tells where the previous file was kept.
            EXPECT_NE(Error.find("kept as " + Aside), std::string::npos) << Error;
            EXPECT_TRUE(ReadFile(Aside) == Bytes);
            // The previous file's log moved with it, and none is left beside the restored copy.
            EXPECT_EQ(ReadFile(Aside + "-wal"), "the log of the database");
            EXPECT_FALSE(fs::exists(Db + "-wal"));
            EXPECT_EQ(BuildingIDs(Db), std::vector<std::string>{"Kopia"});
        }
    }
}
