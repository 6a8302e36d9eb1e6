#include "db/FileIO.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
int OpenNew(const char* Path) { return ::_open(Path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE); }
long WriteSome(int Fd, const uint8_t* Data, size_t N) {
    return ::_write(Fd, Data, static_cast<unsigned>(N > 0x40000000 ? 0x40000000 : N));
}
int CloseFile(int Fd) { return ::_close(Fd); }
int SyncFile(int Fd) { return ::_commit(Fd); }
// Windows offers no flush of a folder as POSIX does; NTFS keeps its folder
// entries in its own journal.
int SyncFolderEntries(const char*) { return 0; }
long ProcessId() { return static_cast<long>(::_getpid()); }
#else
int OpenNew(const char* Path) { return ::open(Path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }
long WriteSome(int Fd, const uint8_t* Data, size_t N) { return static_cast<long>(::write(Fd, Data, N)); }
int CloseFile(int Fd) { return ::close(Fd); }
int SyncFile(int Fd) { return ::fsync(Fd); }
// A rename, link or removal changes the folder, not the file: only an fsync
// of the folder itself puts the new name on disk. A folder that may not be
// opened for reading (write and search permission only) cannot be flushed
// by anyone but the system, and a file system that cannot flush folders
// says so with EINVAL (or EBADF for a folder opened read-only): in these
// cases there is nothing more to do.
int SyncFolderEntries(const char* Folder) {
    int Fd = -1;
    do {
        Fd = ::open(Folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (Fd < 0 && errno == EINTR);
    if (Fd < 0) {
        return errno == EACCES ? 0 : -1;
    }
    int Rc = 0;
    do {
        Rc = ::fsync(Fd);
    } while (Rc != 0 && errno == EINTR);
    const int Err = Rc != 0 ? errno : 0;
    ::close(Fd);
    if (Rc != 0 && Err != EINVAL && Err != EBADF) {
        errno = Err;
        return -1;
    }
    return 0;
}
long ProcessId() { return static_cast<long>(::getpid()); }
#endif

int RenameReplacing(const char* From, const char* To) {
    std::error_code Ec;
    fs::rename(fs::path(From), fs::path(To), Ec);
    if (Ec) {
        errno = Ec.value();
        return -1;
    }
    return 0;
}

int RemoveFile(const char* Path) { return std::remove(Path); }

TFileSystemCalls& Calls() {
    static TFileSystemCalls C{SyncFile, RenameReplacing, RemoveFile, SyncFolderEntries};
    return C;
}

std::string Cause(int Err) { return std::strerror(Err); }

// The folder a path names a file of.
std::string FolderOf(const std::string& Path) {
    const fs::path Parent = fs::path(Path).parent_path();
    return Parent.empty() ? std::string(".") : Parent.string();
}

// Flushes Folder through the call in effect; Placed, when given, is the
// file whose new name is at stake, for the message.
void FlushFolder(const std::string& Folder, const std::string& Placed) {
    errno = 0;
    if (FileSystemCalls().SyncFolder(Folder.c_str()) == 0) {
        return;
    }
    const std::string Why = Cause(errno != 0 ? errno : EIO);
    if (Placed.empty()) {
        throw EFileError("Cannot flush the folder " + Folder + " to disk: " + Why, EFileError::NotDurable);
    }
    throw EFileError("The folder " + Folder + " cannot be flushed to disk after " + Placed + " was put in place (" +
                         Why + "): a power cut may undo it",
                     EFileError::NotDurable);
}

// Renames From to To, replacing To, and flushes the folder after it; the
// rename failing is an error that starts with Failed.
void RenameThenFlush(const std::string& From, const std::string& To, const std::string& Failed) {
    if (FileSystemCalls().Rename(From.c_str(), To.c_str()) != 0) {
        throw EFileError(Failed + ": " + Cause(errno));
    }
    FlushFolder(FolderOf(To), To);
}

// True when anything is at Path, a dangling link included.
bool PathTaken(const fs::path& Path) {
    std::error_code Ec;
    const fs::file_status St = fs::symlink_status(Path, Ec);
    return !Ec && St.type() != fs::file_type::not_found;
}

[[noreturn]] void RefuseTaken(const std::string& Target) {
    throw EFileError("The file " + Target + " already exists", EFileError::Exists);
}

// Creates Name exclusively; the descriptor, or -1 with errno set.
int CreateExclusive(const std::string& Name) {
    for (;;) {
        const int Fd = OpenNew(Name.c_str());
        if (Fd >= 0 || errno != EINTR) {
            return Fd;
        }
    }
}

// A new file beside Target under a name nobody uses: its descriptor and name.
int CreateTemp(const std::string& Target, std::string& Name) {
    static std::atomic<unsigned> Counter{0};
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        Name = Target + ".tmp" + std::to_string(ProcessId()) + "-" + std::to_string(Counter++);
        const int Fd = CreateExclusive(Name);
        if (Fd >= 0) {
            return Fd;
        }
        if (errno != EEXIST) {
            throw EFileError("Cannot create a file beside " + Target + ": " + Cause(errno));
        }
    }
    throw EFileError("Cannot create a temporary file beside " + Target);
}

// Writes all of Bytes, flushes them to disk and closes the file, every step
// checked; the descriptor is closed in any case. The error's cause, or 0.
int WriteSyncClose(int Fd, std::span<const uint8_t> Bytes) {
    int Err = 0;
    size_t Done = 0;
    while (Err == 0 && Done < Bytes.size()) {
        const long N = WriteSome(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (N > 0) {
            Done += static_cast<size_t>(N);
        } else if (N < 0 && errno == EINTR) {
            continue;
        } else {
            Err = N < 0 ? errno : EIO;
        }
    }
    if (Err == 0 && FileSystemCalls().Sync(Fd) != 0) {
        Err = errno != 0 ? errno : EIO;
    }
    if (CloseFile(Fd) != 0 && Err == 0) {
        Err = errno != 0 ? errno : EIO;
    }
    return Err;
}

} // namespace

const TFileSystemCalls& FileSystemCalls() { return Calls(); }

TScopedFileSystemCalls::TScopedFileSystemCalls(const TFileSystemCalls& C) : FSaved(Calls()) { Calls() = C; }

TScopedFileSystemCalls::~TScopedFileSystemCalls() { Calls() = FSaved; }

std::vector<uint8_t> ReadFileBytes(const std::string& Path) {
    std::error_code Ec;
    if (fs::is_directory(Path, Ec))
        throw EFileError("Cannot read " + Path + ": it is a folder");
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        throw EFileError("Cannot open " + Path + ": " + Cause(errno));
    std::vector<uint8_t> Bytes;
    char Buf[1 << 16];
    while (In) {
        In.read(Buf, sizeof Buf);
        Bytes.insert(Bytes.end(), Buf, Buf + In.gcount());
    }
    if (In.bad())
        throw EFileError("Cannot read " + Path);
    return Bytes;
}

std::string CreateTempFileBeside(const std::string& Target) {
    std::string Name;
    const int Fd = CreateTemp(Target, Name);
    if (CloseFile(Fd) != 0) {
        const int Err = errno;
        FileSystemCalls().Remove(Name.c_str());
        throw EFileError("Cannot create a file beside " + Target + ": " + Cause(Err));
    }
    return Name;
}

void RenameDurably(const std::string& From, const std::string& To) {
    RenameThenFlush(From, To, "Cannot rename " + From + " to " + To);
}

void SyncFolder(const std::string& Folder) { FlushFolder(Folder, {}); }

void MoveIntoPlace(const std::string& Tmp, const std::string& Target, TWriteMode Mode) {
    if (Mode == TWriteMode::Replace) {
        RenameThenFlush(Tmp, Target, "Cannot replace " + Target);
        return;
    }
#ifdef _WIN32
    // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing name.
    if (!MoveFileExW(fs::path(Tmp).wstring().c_str(), fs::path(Target).wstring().c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD Err = GetLastError();
        if (Err == ERROR_ALREADY_EXISTS || Err == ERROR_FILE_EXISTS) {
            RefuseTaken(Target);
        }
        throw EFileError("Cannot create " + Target);
    }
    FlushFolder(FolderOf(Target), Target);
#else
    // link() refuses an existing name, where rename() would replace it.
    if (::link(Tmp.c_str(), Target.c_str()) == 0) {
        FileSystemCalls().Remove(Tmp.c_str());
        // The new name and the temporary one's going, in one flush.
        FlushFolder(FolderOf(Target), Target);
        return;
    }
    const int Err = errno;
    if (Err == EEXIST) {
        RefuseTaken(Target);
    }
    // File systems without hard links: check, then rename.
    if (Err == EPERM || Err == ENOTSUP || Err == EOPNOTSUPP || Err == EXDEV || Err == EMLINK) {
        if (PathTaken(Target)) {
            RefuseTaken(Target);
        }
        RenameThenFlush(Tmp, Target, "Cannot create " + Target);
        return;
    }
    throw EFileError("Cannot create " + Target + ": " + Cause(Err));
#endif
}

void WriteFileAtomically(const std::string& Path, std::span<const uint8_t> Bytes, TWriteMode Mode) {
    if (Mode == TWriteMode::CreateNew && PathTaken(Path)) {
        RefuseTaken(Path);
    }
    std::string Tmp;
    const int Fd = CreateTemp(Path, Tmp);
    try {
        if (const int Err = WriteSyncClose(Fd, Bytes); Err != 0) {
            throw EFileError("Cannot write " + Path + ": " + Cause(Err));
        }
        MoveIntoPlace(Tmp, Path, Mode);
    } catch (const EFileError& E) {
        // Not durable: the file is in place and the temporary name gone.
        if (E.Kind() != EFileError::NotDurable) {
            FileSystemCalls().Remove(Tmp.c_str());
        }
        throw;
    } catch (...) {
        FileSystemCalls().Remove(Tmp.c_str());
        throw;
    }
}

void WriteFileAtomically(const std::string& Path, std::string_view Text, TWriteMode Mode) {
    WriteFileAtomically(Path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(Text.data()), Text.size()),
                        Mode);
}

void WriteFileReplacing(const std::string& Path, const std::vector<uint8_t>& Bytes) {
    WriteFileAtomically(Path, std::span<const uint8_t>(Bytes), TWriteMode::Replace);
}
