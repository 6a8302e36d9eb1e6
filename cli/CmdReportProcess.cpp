// report ID --pdf FILE [--layout FILE] as braskvalla-cli runs it: the
// rendering needs Qt (fonts, rich text, the charts), which the other
// commands do without, so the tool hands the command to the report
// executable (braskvalla-report) with the same database options and passes
// on its output and exit code. braskvalla-cli itself loads no Qt library.
#include "cli/CliCommand.h"
#include "cli/CmdReport.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cli {
namespace {

namespace fs = std::filesystem;

// The folder of the running executable (empty when it cannot be told).
fs::path OwnFolder() {
    std::error_code Error;
    const fs::path Self = fs::read_symlink("/proc/self/exe", Error);
    return Error ? fs::path() : Self.parent_path();
}

// An open pipe's two ends, closed with the object.
struct TPipe {
    int Read = -1;
    int Write = -1;
    TPipe() {
        int Fds[2];
        if (pipe2(Fds, O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
        }
        Read = Fds[0];
        Write = Fds[1];
    }
    ~TPipe() {
        CloseRead();
        CloseWrite();
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    void CloseRead() {
        if (Read >= 0) {
            close(Read);
            Read = -1;
        }
    }
    void CloseWrite() {
        if (Write >= 0) {
            close(Write);
            Write = -1;
        }
    }
};

// Copies what the two pipes carry to Out and Err until both are closed.
void Relay(TPipe& OutPipe, TPipe& ErrPipe, std::ostream& Out, std::ostream& Err) {
    pollfd Fds[2] = {{OutPipe.Read, POLLIN, 0}, {ErrPipe.Read, POLLIN, 0}};
    std::ostream* Streams[2] = {&Out, &Err};
    int Open = 2;
    char Buffer[4096];
    while (Open > 0) {
        if (poll(Fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int I = 0; I < 2; ++I) {
            if (Fds[I].fd < 0 || (Fds[I].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            const ssize_t N = read(Fds[I].fd, Buffer, sizeof Buffer);
            if (N > 0) {
                Streams[I]->write(Buffer, N);
                Streams[I]->flush();
            } else if (N == 0 || errno != EINTR) {
                Fds[I].fd = -1;
                --Open;
            }
        }
    }
}

int RunReportProcess(const Options& Opts, const std::vector<std::string>& Args) {
    const fs::path Tool = ReportExecutable();
    if (Tool.empty()) {
        *Opts.Err << "braskvalla-cli: the report program " << kReportExecutableName
                  << " is not installed beside braskvalla-cli (looked in " << OwnFolder().string() << " and "
                  << (OwnFolder().parent_path() / "libexec" / "braskvalla").string() << ")\n";
        return static_cast<int>(ExitFile);
    }
    std::vector<std::string> Argv{Tool.string()};
    if (Opts.DbFile) {
        Argv.insert(Argv.end(), {"--db", *Opts.DbFile});
    }
    if (Opts.DataDir) {
        Argv.insert(Argv.end(), {"--data-dir", *Opts.DataDir});
    }
    Argv.push_back("report");
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    std::vector<char*> CArgv;
    for (std::string& A : Argv) {
        CArgv.push_back(A.data());
    }
    CArgv.push_back(nullptr);

    TPipe OutPipe, ErrPipe;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, OutPipe.Write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&Actions, ErrPipe.Write, STDERR_FILENO);
    pid_t Child = 0;
    const int Spawned = posix_spawn(&Child, CArgv[0], &Actions, nullptr, CArgv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Spawned != 0) {
        *Opts.Err << "braskvalla-cli: cannot run " << Tool.string() << ": " << std::strerror(Spawned) << '\n';
        return static_cast<int>(ExitFile);
    }
    OutPipe.CloseWrite();
    ErrPipe.CloseWrite();
    Relay(OutPipe, ErrPipe, *Opts.Out, *Opts.Err);
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0) {
        if (errno != EINTR) {
            *Opts.Err << "braskvalla-cli: lost the report program: " << std::strerror(errno) << '\n';
            return static_cast<int>(ExitFile);
        }
    }
    if (WIFEXITED(Status)) {
        return WEXITSTATUS(Status);
    }
    *Opts.Err << "braskvalla-cli: the report program ended by signal " << WTERMSIG(Status)
              << "; no report was written\n";
    return static_cast<int>(ExitFile);
}

} // namespace

fs::path ReportExecutable() {
    const fs::path Own = OwnFolder();
    if (Own.empty()) {
        return {};
    }
    // Beside the tool in the build tree, under libexec/braskvalla/ when
    // installed.
    for (const fs::path& Candidate :
         {Own / kReportExecutableName, Own.parent_path() / "libexec" / "braskvalla" / kReportExecutableName}) {
        if (access(Candidate.c_str(), X_OK) == 0) {
            return Candidate;
        }
    }
    return {};
}

const Command ReportProcessCommand = {"report", kReportSynopsis, RunReportProcess};

} // namespace cli
