/*
 * Keeps a short, newest-first list of names in a text file with one name per line. Load rebuilds
 * the list from the file's bytes. Add and Remove change the vector in memory, then Store rewrites
 * the whole file.
 */
#include "data/UnitRecentBuildings.h"

#include "db/Dataset.h"
#include "db/FileIO.h"

#include <algorithm>
#include <filesystem>

TRecentBuildings::TRecentBuildings(std::string Path) : FPath(std::move(Path)) {}

void TRecentBuildings::Load() {
    // Cleared first, so a missing file or a read that throws leaves the list empty.
    FNames.clear();
    std::error_code Ec;
    if (!std::filesystem::exists(FPath, Ec)) {
        return;
    }
    const std::vector<uint8_t> Bytes = ReadFileBytes(FPath);
    std::string Line;
    // Drops a trailing '\r' so CRLF files give the same names, and skips a name already held in
    // any letter case, so the first spelling in the file wins.
    const auto Take = [this](std::string L) {
        if (!L.empty() && L.back() == '\r') {
            L.pop_back();
        }
        const bool Known = std::any_of(FNames.begin(), FNames.end(),
                                       [&L](const std::string& N) { return SameText(N, L); });
        if (!L.empty() && !Known && FNames.size() < kMax) {
            FNames.push_back(std::move(L));
        }
    };
    for (const uint8_t B : Bytes) {
        if (B == '\n') {
            Take(std::move(Line));
            Line.clear();
        } else {
            Line.push_back(static_cast<char>(B));
        }
    }
    // Takes the last line even when it has no newline; after a final '\n' this is an empty string,
    // which Take ignores.
    Take(std::move(Line));
}

void TRecentBuildings::Add(const std::string& Name) {
    if (Name.empty() || Name.find_first_of("\r\n") != std::string::npos) {
        return;
    }
    // Any spelling of Name is removed before the insert, so [A, b, C] with Add("B") becomes [B, A,
    // C].
    std::erase_if(FNames, [&Name](const std::string& N) { return SameText(N, Name); });
    FNames.insert(FNames.begin(), Name);
    if (FNames.size() > kMax) {
        FNames.resize(kMax);
    }
    Store();
}

bool TRecentBuildings::Remove(const std::string& Name) {
    const size_t Before = FNames.size();
    std::erase_if(FNames, [&Name](const std::string& N) { return SameText(N, Name); });
    if (FNames.size() == Before) {
        return false;
    }
    Store();
    return true;
}

void TRecentBuildings::Store() const {
    std::string Text;
    for (const std::string& N : FNames) {
        Text += N;
        Text += '\n';
    }
    WriteFileAtomically(FPath, Text);
}
