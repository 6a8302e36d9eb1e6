// Every file a command puts in place by a rename is on disk with its name
// before the command says it is done: the folder is flushed after the
// rename. A folder that cannot be flushed fails the command as a failed
// write does, naming the folder.
#include "data/UnitBackup.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/data/DataTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

using namespace bvtest;

namespace {

class CliDurable : public ::testing::Test {
protected:
    void SetUp() override {
        Db = Data.File("bvdb.s3db");
        CreateSchemaDatabase(Db);
        ASSERT_EQ(RunCli({"--db", Db, "import", TestDataPath("exchange/golden_v2.bvf")}).Code, 0);
        ASSERT_EQ(RunCli({"--db", Db, "import-materials", TestDataPath("materials/two_materials.bmf")}).Code, 0);
        Out = Data.Root / "out";
        fs::create_directory(Out);
    }

    TempDataFolder Data;
    std::string Db; // the data folder's database
    fs::path Out;   // a folder of its own for what the commands write
};

// A command and the files it puts in place: each a path whose name may end
// in "*" (the name of a backup carries the time).
struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    std::vector<fs::path> Placed;
    std::function<void()> Before = [] {};
};

// True when a flush of P's folder saw P's name.
bool FlushedWithName(const TFolderSyncs& Syncs, const fs::path& P) {
    std::string Name = P.filename().string();
    const bool Prefix = !Name.empty() && Name.back() == '*';
    if (Prefix) {
        Name.pop_back();
    }
    for (const TFolderSyncs::TSync& S : Syncs.Syncs()) {
        if (!SameFolder(S.Folder, P.parent_path())) {
            continue;
        }
        for (const std::string& E : S.Entries) {
            if (Prefix ? E.rfind(Name, 0) == 0 : E == Name) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST_F(CliDurable, EachFilePutInPlaceIsFlushedWithItsFolderAndAFailedFlushFailsTheCommand) {
    const std::string Backup = (Out / "saved.s3db").string();
    const fs::path NewData = Out / "new data";
    const std::vector<TCase> Cases = {
        {"export", {"--db", Db, "export", (Out / "a.bvf").string(), "Garage"}, {Out / "a.bvf"}},
        {"export-materials", {"--db", Db, "export-materials", (Out / "m.bmf").string(), "Betong"}, {Out / "m.bmf"}},
        {"backup to a file", {"--db", Db, "backup", (Out / "copy.s3db").string()}, {Out / "copy.s3db"}},
        // The new backup folder's own name too.
        {"backup into the data folder", {"backup"}, {Data.Folder / "Backup", Data.Folder / "Backup" / "bvdb-*"}},
        {"restore",
         {"--db", Db, "restore", Backup},
         {Db, Data.Folder / "bvdb.s3db.replaced-*"},
         [&] { WriteBackup(Db, Backup); }},
        {"init-db", {"init-db", (Out / "fresh.s3db").string()}, {Out / "fresh.s3db"}},
        {"install-data",
         {"install-data", NewData.string()},
         {NewData / "bvdb.s3db", NewData / "dbconnection", NewData / "buildingreport.html",
          NewData / "Language" / "Svenska.llf"}},
    };
    for (const bool Fail : {false, true}) {
        for (const TCase& C : Cases) {
            SCOPED_TRACE(std::string(C.Name) + (Fail ? ", the flush fails" : ""));
            fs::remove_all(Out);
            fs::create_directory(Out);
            fs::remove_all(Data.Folder / "Backup");
            C.Before();
            TFolderSyncs Syncs(Fail);
            const TRun R = RunCli(C.Args);
            if (!Fail) {
                EXPECT_EQ(R.Code, 0) << R.Err;
                for (const fs::path& P : C.Placed) {
                    EXPECT_TRUE(FlushedWithName(Syncs, P)) << P;
                }
                continue;
            }
            EXPECT_EQ(R.Code, 3) << R.Out << R.Err;
            ASSERT_FALSE(Syncs.Syncs().empty());
            const std::string& Folder = Syncs.Syncs().front().Folder;
            EXPECT_NE(R.Err.find("folder " + Folder), std::string::npos) << R.Err;
            EXPECT_NE(R.Err.find(std::strerror(EIO)), std::string::npos) << R.Err;
            // Nothing claims that no file was written: the file is there.
            EXPECT_EQ(R.Err.find("no file written"), std::string::npos) << R.Err;
        }
    }
}

// The connection file a first start writes, and the migration script
// renamed when it cannot be removed.
TEST_F(CliDurable, TheConnectionFileAndTheRenamedScriptAreFlushedWithTheirFolder) {
    WriteFile(Data.File("RunAndRemove.sql"), "INSERT INTO Buildings (ID) VALUES ('Migrerad');");
    TFolderSyncs Syncs;
    TScopedFileSystemCalls NoRemoval(StubbornFolder(false));
    const TRun R = RunCli({"list"});
    EXPECT_EQ(R.Code, 0) << R.Err;
    EXPECT_EQ(R.Out, "Garage\nMigrerad\nVilla Ekbacken\n");
    EXPECT_TRUE(FlushedWithName(Syncs, Data.Folder / "dbconnection"));
    EXPECT_TRUE(FlushedWithName(Syncs, Data.Folder / "RunAndRemove.sql.done"));
}

// The script ran and was renamed, but the rename may not last: the user is
// told, and a script that comes back is not run again.
TEST_F(CliDurable, ARenamedScriptWhoseFolderCannotBeFlushedIsNamedAndNotRunAgain) {
    const std::string Script = Data.File("RunAndRemove.sql");
    // Each run adds another building.
    WriteFile(Script, "INSERT INTO Buildings (ID) SELECT 'M' || count(*) FROM Buildings;");
    WriteFile(Data.File("dbconnection"), Db + "\n");
    {
        TFolderSyncs Failing(true);
        TScopedFileSystemCalls NoRemoval(StubbornFolder(false));
        const TRun R = RunCli({"list"});
        EXPECT_EQ(R.Code, 0) << R.Err;
        EXPECT_EQ(R.Out, "Garage\nM2\nVilla Ekbacken\n");
        EXPECT_NE(R.Err.find("warning: " + Script + " has been applied"), std::string::npos) << R.Err;
        EXPECT_NE(R.Err.find("folder " + Data.Folder.string()), std::string::npos) << R.Err;
        EXPECT_NE(R.Err.find("will not be run again"), std::string::npos) << R.Err;
    }
    // A power cut took the rename back.
    fs::rename(Script + ".done", Script);
    const TRun Again = RunCli({"list"});
    EXPECT_EQ(Again.Code, 0) << Again.Err;
    EXPECT_EQ(Again.Out, "Garage\nM2\nVilla Ekbacken\n");
    EXPECT_FALSE(fs::exists(Script));
}
