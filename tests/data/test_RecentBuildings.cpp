// The list of the buildings opened last: newest first, eight at most, names
// compared without regard to letter case, kept in a file that survives the
// list object.
#include "data/UnitRecentBuildings.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bvtest::TTempFolder;
using Names = std::vector<std::string>;

std::string ListPath(const TTempFolder& T) { return (T.Path() / "recent.txt").string(); }

TEST(RecentBuildings, NewestFirstWithoutRepeatsAndAtMostEight) {
    TTempFolder T;
    TRecentBuildings R(ListPath(T));
    R.Load();
    EXPECT_EQ(R.Names(), Names{});
    for (const char* N : {"A", "B", "C", "D", "E", "F", "G", "H", "I"}) {
        R.Add(N);
    }
    EXPECT_EQ(R.Names(), (Names{"I", "H", "G", "F", "E", "D", "C", "B"}));
    // Opened again under another letter case: it moves up, once, as now spelt.
    R.Add("e");
    EXPECT_EQ(R.Names(), (Names{"e", "I", "H", "G", "F", "D", "C", "B"}));
    // Another list object of the same file (the next start) reads the same.
    TRecentBuildings Next(ListPath(T));
    Next.Load();
    EXPECT_EQ(Next.Names(), R.Names());
}

TEST(RecentBuildings, RemoveTakesTheNameOutOfTheFile) {
    TTempFolder T;
    TRecentBuildings R(ListPath(T));
    R.Add("Radhus Göteborg");
    R.Add("Villa Åre");
    EXPECT_FALSE(R.Remove("Finns inte"));
    EXPECT_TRUE(R.Remove("RADHUS GÖTEBORG"));
    TRecentBuildings Next(ListPath(T));
    Next.Load();
    EXPECT_EQ(Next.Names(), Names{"Villa Åre"});
}

TEST(RecentBuildings, AFileWrittenByHandIsReadSafely) {
    struct TCase {
        const char* What;
        std::string Text;
        Names Expected;
    };
    const TCase Cases[] = {
        {"CR LF lines, blank lines, no final line break", "A\r\n\r\nB\r\nC", {"A", "B", "C"}},
        {"a repeated name is kept once, first spelling", "Hus\nHUS\nhus\n", {"Hus"}},
        {"more than eight lines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"empty file", "", {}},
    };
    for (const TCase& C : Cases) {
        TTempFolder T;
        bvtest::WriteFile(T.Path() / "recent.txt", C.Text);
        TRecentBuildings R(ListPath(T));
        R.Load();
        EXPECT_EQ(R.Names(), C.Expected) << C.What;
    }
}

TEST(RecentBuildings, ANameWithALineBreakIsNotKept) {
    TTempFolder T;
    TRecentBuildings R(ListPath(T));
    R.Add("A");
    R.Add("Två\nrader");
    R.Add("");
    EXPECT_EQ(R.Names(), Names{"A"});
}

TEST(RecentBuildings, AFolderThatCannotBeWrittenIsAnErrorAndLosesNothingStored) {
    TTempFolder T;
    TRecentBuildings R((T.Path() / "saknas" / "recent.txt").string());
    EXPECT_THROW(R.Add("A"), EFileError);
    R.Load();
    EXPECT_EQ(R.Names(), Names{});
}

} // namespace
