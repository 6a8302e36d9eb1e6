// The buildings opened last, newest first: at most eight names, kept in the
// file "recent.txt" of the data folder (one name a line, UTF-8), so that each
// data folder has its own list and a list never names a building of another
// database. The list is read once and written, through the one file writer,
// after every change; names are compared without regard to letter case, as
// building names are.
#pragma once

#include <string>
#include <vector>

class TRecentBuildings {
public:
    static constexpr size_t kMax = 8;

    // The list of the file at Path; nothing is read until Load.
    explicit TRecentBuildings(std::string Path);

    // Reads the file. A missing file is an empty list; a file that cannot be
    // read raises EFileError, and the list is then empty. Empty lines, lines
    // after the eighth and repeated names are left out.
    void Load();
    const std::vector<std::string>& Names() const { return FNames; }

    // Name becomes the first; a name already in the list moves up, with the
    // letter case now given. Names with a line break are not kept. The file
    // is written: a failure raises EFileError (the list in memory has the
    // change).
    void Add(const std::string& Name);
    // Takes Name out of the list and writes the file; false, with nothing
    // written, when the list does not hold it.
    bool Remove(const std::string& Name);

    const std::string& Path() const { return FPath; }

private:
    void Store() const;

    std::string FPath;
    std::vector<std::string> FNames;
};
