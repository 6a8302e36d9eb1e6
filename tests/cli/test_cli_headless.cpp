// braskvalla-cli is headless: it loads no Qt library, and its report
// command, which needs Qt, runs the report executable and says so clearly
// when that is missing.
#include "tests/cli/CliTestSupport.h"
#include "tests/data/DataTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

using namespace bvtest;

namespace {

int RunShell(const std::string& Command) {
    const int Status = std::system(Command.c_str());
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

TEST(CliHeadless, TheToolLinksNoQtLibrary) {
    TempDataFolder Data;
    const fs::path Libraries = Data.Root / "ldd.txt";
    ASSERT_EQ(RunShell(std::string("ldd '") + BV_CLI_EXE + "' > '" + Libraries.string() + "' 2>&1"), 0);
    const std::string Text = ReadFile(Libraries);
    EXPECT_NE(Text.find("libsqlite3"), std::string::npos) << Text; // ldd did list the libraries
    EXPECT_EQ(Text.find("libQt"), std::string::npos) << Text;
}

// A copy of the tool alone in a folder: every other command works, the
// report fails with exit code 3 naming the program it needs.
TEST(CliHeadless, AMissingReportProgramIsAClearFileError) {
    TempDataFolder Data;
    const fs::path Alone = Data.Root / "alone";
    fs::create_directories(Alone);
    fs::copy_file(BV_CLI_EXE, Alone / "braskvalla-cli");
    const std::string Db = (Data.Root / "b.s3db").string();
    CreateSchemaDatabase(Db)->Exec("INSERT INTO Buildings (ID) VALUES ('A')");
    const std::string Tool = "'" + (Alone / "braskvalla-cli").string() + "' --db '" + Db + "' ";
    const fs::path Err = Data.Root / "err.txt";
    EXPECT_EQ(RunShell(Tool + "list > /dev/null"), 0);
    EXPECT_EQ(RunShell(Tool + "report A --pdf '" + (Data.Root / "a.pdf").string() + "' 2> '" + Err.string() + "'"),
              3);
    EXPECT_NE(ReadFile(Err).find("braskvalla-report is not installed"), std::string::npos) << ReadFile(Err);
    EXPECT_FALSE(fs::exists(Data.Root / "a.pdf"));
}

} // namespace
