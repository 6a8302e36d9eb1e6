// The values an input can never take: a negative area or thickness, a
// conductivity of 0, a share outside 0-100 %. One table, by database table
// and column, in the units the column stores (millimetres, percent): the
// input fields refuse such a value where it is typed, and the calculation
// refuses a building that holds one by another road (an exchange file, an
// older database, the command-line tool) before it computes anything.
//
// Values that are merely implausible are not here; they are warnings
// (data/UnitPlausibility).
#pragma once

#include <string>
#include <vector>

class TDataset;

struct TInputLimit {
    const char* Table;   // as in the schema ("Layers")
    const char* Column;  // as in the schema ("DEPTH")
    double Min;
    bool MinOpen;        // the value must be greater than Min, not equal to it
    double Max;          // +infinity when there is no upper bound
    const char* Label;   // the quantity in the words of the input page ("Tjockleken")
    const char* Unit;    // the unit the column stores ("mm"; "" for none)
};

// The limit of Table.Column (names compared without regard to case);
// nullptr when the column has none. The archives' tables (LayersPreDef,
// WindowsPreDef, DoorsPreDef) share the limits of the building's tables.
const TInputLimit* FindInputLimit(const std::string& Table, const std::string& Column);

// A number as the pages and their messages show it: decimal comma, no
// trailing zeros ("-0,04", "1e+200").
std::string PageNumber(double V);

// "" when Value is possible; otherwise the rule it breaks, for the field that
// refuses it: "värdet kan inte vara negativt", "värdet måste vara större än
// 0", "värdet måste ligga mellan 0 och 100".
std::string InputLimitRule(const TInputLimit& Limit, double Value);

// "" when Value is possible; otherwise the sentence the calculation reports:
// "Tjockleken är -10 mm, men värdet kan inte vara negativt."
std::string InputLimitFault(const TInputLimit& Limit, double Value);

// The sentence for the first of Columns whose value in the current row of T
// breaks its limit (a NULL value breaks none); "" when none does. Table
// names the limits to use.
std::string CheckRowLimits(TDataset& T, const char* Table, const std::vector<const char*>& Columns);
