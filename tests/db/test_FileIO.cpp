// The one writer of whole files: a file appears complete or not at all, and
// every step that can fail (writing, the flush to disk, the rename) leaves
// the old file and no temporary file behind.
#include "db/FileIO.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

using namespace bvtest;

namespace {

int FailToRename(const char*, const char*) {
    errno = EACCES;
    return -1;
}

TEST(FileWriter, ReplacesOrCreatesAndLeavesNoTemporaryFile) {
    TTempFolder Dir;
    const std::string Path = Dir.File("out.bin");
    WriteFileAtomically(Path, std::string_view("first"));
    EXPECT_EQ(ReadFile(Path), "first");
    WriteFileAtomically(Path, std::string_view("second, longer"));
    EXPECT_EQ(ReadFile(Path), "second, longer");
    WriteFileAtomically(Dir.File("new.bin"), std::string_view(""), TWriteMode::CreateNew);
    EXPECT_EQ(ReadFile(Dir.File("new.bin")), "");
    EXPECT_EQ(FolderEntries(Dir.Path()), (std::vector<std::string>{"new.bin", "out.bin"}));
}

TEST(FileWriter, CreateNewRefusesWhatIsThereAndTouchesNothing) {
    TTempFolder Dir;
    WriteFile(Dir / "file", "mine");
    fs::create_directory(Dir / "folder");
    fs::create_symlink(Dir / "nowhere", Dir / "dangling");
    for (const char* Name : {"file", "folder", "dangling"}) {
        SCOPED_TRACE(Name);
        try {
            WriteFileAtomically(Dir.File(Name), std::string_view("theirs"), TWriteMode::CreateNew);
            ADD_FAILURE() << "written";
        } catch (const EFileError& E) {
            EXPECT_EQ(E.Kind(), EFileError::Exists);
            EXPECT_NE(std::string(E.what()).find(Dir.File(Name)), std::string::npos) << E.what();
        }
    }
    EXPECT_EQ(ReadFile(Dir / "file"), "mine");
    EXPECT_TRUE(fs::is_empty(Dir / "folder"));
    EXPECT_EQ(FolderEntries(Dir.Path()), (std::vector<std::string>{"dangling", "file", "folder"}));
}

// A step that fails is an error naming the file and the cause; the file
// that was there stays as it was and the temporary file goes.
TEST(FileWriter, AFailingStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
    TFileSystemCalls FailingRename = FileSystemCalls();
    FailingRename.Rename = FailToRename;
    const auto DefaultSync = FileSystemCalls().Sync;
    for (const bool FailSync : {true, false}) {
        SCOPED_TRACE(FailSync ? "the flush to disk fails" : "the rename fails");
        TTempFolder Dir;
        const std::string Path = Dir.File("out.bin");
        WriteFile(Path, "old");
        std::optional<TFailingFileSync> Sync;
        std::optional<TScopedFileSystemCalls> Rename;
        if (FailSync) {
            Sync.emplace();
        } else {
            Rename.emplace(FailingRename);
        }
        const std::string Cause = std::strerror(FailSync ? EIO : EACCES);
        try {
            WriteFileAtomically(Path, std::string_view("new"));
            ADD_FAILURE() << "reported as written";
        } catch (const EFileError& E) {
            EXPECT_EQ(E.Kind(), EFileError::Failed);
            EXPECT_NE(std::string(E.what()).find(Path), std::string::npos) << E.what();
            EXPECT_NE(std::string(E.what()).find(Cause), std::string::npos) << E.what();
        }
        EXPECT_EQ(ReadFile(Path), "old");
        EXPECT_EQ(FolderEntries(Dir.Path()), std::vector<std::string>{"out.bin"});
    }
    // The calls in effect before are back.
    EXPECT_EQ(FileSystemCalls().Sync, DefaultSync);
}

TEST(FileWriter, AFolderThatDoesNotExistIsAnError) {
    TTempFolder Dir;
    EXPECT_THROW(WriteFileAtomically(Dir.File("missing/out.bin"), std::string_view("x")), EFileError);
    EXPECT_TRUE(fs::is_empty(Dir.Path()));
    EXPECT_THROW(ReadFileBytes(Dir.File("missing.bin")), EFileError);
    EXPECT_THROW(ReadFileBytes(Dir.Path().string()), EFileError);
}

// A rename is on disk only when the folder is: the writer flushes the
// file's folder once the file is under its name, and a flush that fails is
// an error naming the folder, although the file is in place by then.
struct TPlacing {
    const char* Name;
    bool Existing; // a file is at the target before
    std::function<void(const std::string& Target)> Place;
};

std::vector<TPlacing> Placings() {
    return {
        {"replacing a file", true, [](const std::string& T) { WriteFileAtomically(T, std::string_view("new")); }},
        {"a new file, replacing", false, [](const std::string& T) { WriteFileAtomically(T, std::string_view("new")); }},
        {"a new file, refusing to replace", false,
         [](const std::string& T) { WriteFileAtomically(T, std::string_view("new"), TWriteMode::CreateNew); }},
        {"a file filled elsewhere", false,
         [](const std::string& T) {
             const std::string Tmp = CreateTempFileBeside(T);
             WriteFile(Tmp, "new");
             MoveIntoPlace(Tmp, T, TWriteMode::CreateNew);
         }},
        {"a rename", true,
         [](const std::string& T) {
             WriteFile(T + ".other", "new");
             RenameDurably(T + ".other", T);
         }},
    };
}

TEST(FileWriter, TheFolderIsFlushedOnceTheFileIsInPlace) {
    for (const TPlacing& P : Placings()) {
        SCOPED_TRACE(P.Name);
        TTempFolder Dir;
        fs::create_directory(Dir / "sub");
        const std::string Target = Dir.File("sub/out.bin");
        if (P.Existing) {
            WriteFile(Target, "old");
        }
        TFolderSyncs Syncs;
        Syncs.Watch(Target);
        P.Place(Target);
        ASSERT_EQ(Syncs.Syncs().size(), 1u);
        const TFolderSyncs::TSync& S = Syncs.Syncs().front();
        EXPECT_TRUE(SameFolder(S.Folder, Dir / "sub")) << S.Folder;
        // At the flush the new file has its name and nothing else is left.
        EXPECT_EQ(S.Watched, "new");
        EXPECT_EQ(S.Entries, std::vector<std::string>{"out.bin"});
    }
}

TEST(FileWriter, AFolderThatCannotBeFlushedIsAnErrorNamingIt) {
    for (const TPlacing& P : Placings()) {
        SCOPED_TRACE(P.Name);
        TTempFolder Dir;
        const std::string Target = Dir.File("out.bin");
        if (P.Existing) {
            WriteFile(Target, "old");
        }
        TFolderSyncs Failing(true);
        try {
            P.Place(Target);
            ADD_FAILURE() << "reported as done";
        } catch (const EFileError& E) {
            EXPECT_EQ(E.Kind(), EFileError::NotDurable);
            const std::string Msg = E.what();
            EXPECT_NE(Msg.find("folder " + Dir.Path().string()), std::string::npos) << Msg;
            EXPECT_NE(Msg.find(std::strerror(EIO)), std::string::npos) << Msg;
        }
        // The file is in place; only its name's lasting is in doubt.
        EXPECT_EQ(ReadFile(Target), "new");
        EXPECT_EQ(FolderEntries(Dir.Path()), std::vector<std::string>{"out.bin"});
    }
}

// The flush itself, without a hook: a folder is flushed, and one that is
// not there is an error naming it.
TEST(FileWriter, FlushingAFolder) {
    TTempFolder Dir;
    EXPECT_NO_THROW(SyncFolder(Dir.Path().string()));
    try {
        SyncFolder(Dir.File("missing"));
        ADD_FAILURE() << "flushed";
    } catch (const EFileError& E) {
        EXPECT_EQ(E.Kind(), EFileError::NotDurable);
        EXPECT_NE(std::string(E.what()).find(Dir.File("missing")), std::string::npos) << E.what();
        EXPECT_NE(std::string(E.what()).find(std::strerror(ENOENT)), std::string::npos) << E.what();
    }
}

TEST(FileWriter, AFailedRenameLeavesBothNamesAsTheyWere) {
    TTempFolder Dir;
    WriteFile(Dir / "a", "a");
    WriteFile(Dir / "b", "b");
    TFileSystemCalls FailingRename = FileSystemCalls();
    FailingRename.Rename = FailToRename;
    TFolderSyncs Syncs;
    {
        TScopedFileSystemCalls Refused(FailingRename);
        try {
            RenameDurably(Dir.File("a"), Dir.File("b"));
            ADD_FAILURE() << "renamed";
        } catch (const EFileError& E) {
            EXPECT_EQ(E.Kind(), EFileError::Failed);
            EXPECT_NE(std::string(E.what()).find(Dir.File("b")), std::string::npos) << E.what();
        }
    }
    EXPECT_EQ(ReadFile(Dir / "a"), "a");
    EXPECT_EQ(ReadFile(Dir / "b"), "b");
    EXPECT_TRUE(Syncs.Syncs().empty());
}

} // namespace
