// Look-ups of a row by its name through the index of the name's column:
// names are compared as SameText compares them (db/Dataset.h), and an index
// of SQLite's NOCASE collation serves that comparison for every name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Every spelling of S that differs from it only in the case of letters
// outside ASCII (S among them), or nothing when there would be more than
// Max of them.
std::vector<std::string> NonAsciiCaseForms(const std::string& S, size_t Max);
constexpr size_t kMaxKeyCaseForms = 64;
// A WHERE condition: the text column Column (the leading column of an
// index of collation NOCASE) equals the parameter Param, which will hold
// Key, as SameText compares them. For an ASCII key it is SQLite's NOCASE;
// for another it also names every case spelling of Key's other letters, so
// that the index finds the few candidate rows and the full folding
// (COLLATE BVNOCASE) decides among them instead of reading the whole table.
// A key of more than kMaxKeyCaseForms spellings is compared row by row.
std::string KeyEqualsCondition(const std::string& Column, const std::string& Key, const std::string& Param = "?");
