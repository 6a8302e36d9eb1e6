// calc: calculate a building and store the results (the Calculate command of
// the desktop window); show: the stored rows of a building as JSON.
#include "calc/MathError.h"
#include "cli/BalanceOutput.h"
#include "cli/CliDatabase.h"
#include "data/UnitBuildingData.h"
#include "data/UnitHeatBalance.h"
#include "data/UnitPlausibility.h"
#include "db/Dataset.h"
#include "db/KeyLookup.h"
#include "exchange/UnitExportData.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

namespace cli {

namespace {

using nlohmann::ordered_json;

// The results a calculation stores in the building row, and per month.
const char* const kYearColumns[] = {
    "UVALUE",   "CAPACITY", "SURFACEAREA", "RADLOSSCOEFF", "VENTLOSSCOEFF", "LEAKLOSSCOEFF",
    "HEATLOSSCOEFF", "V50", "INTGAIN",     "SOLARGAIN",    "HEATGAIN",      "RADLOSS",
    "VENTLOSS", "HEATLOSS", "HEATUSAGE",
};
// The column order of the month table's header and cells in the text output, and the keys, in this
// order, of each month object in the JSON output.
const char* const kMonthColumns[] = {
    "MONTH", "DAYS", "TEMP", "SOLGAIN", "INTGAIN", "RADLOSS", "VENTLOSS", "HEATLOSS", "UTILFACTOR", "HEATUSAGE",
};

// The parsed arguments of calc and show: the building name as typed, resolved later by
// BuildingNamed, and whether --json was given.
struct TArgs {
    std::string ID;
    bool Json = false;
};

// Any argument starting with '-' other than --json is refused, so a building name starting with
// '-' cannot be given. The first other argument is the name and a second one is refused. --json
// may stand before or after the name. An empty argument counts as the name.
TArgs ParseArgs(const std::string& Command, const std::vector<std::string>& Args) {
    TArgs A;
    bool HaveID = false;
    for (const std::string& S : Args) {
        if (S == "--json") {
            A.Json = true;
        } else if (!S.empty() && S[0] == '-') {
            throw EUsage(Command + ": unknown option " + S);
        } else if (!HaveID) {
            A.ID = S;
            HaveID = true;
        } else {
            throw EUsage(Command + " takes one building ID");
        }
    }
    if (!HaveID) {
        throw EUsage(Command + " needs a building ID");
    }
    return A;
}

// Each byte becomes two lowercase hex digits, so the bytes 0x0a 0xff give "0aff", and an empty
// blob gives "". Buf holds the two digits and snprintf's terminating zero.
std::string Hex(const TBlob& B) {
    std::string S;
    char Buf[3];
    for (uint8_t Byte : B) {
        std::snprintf(Buf, sizeof Buf, "%02x", Byte);
        S += Buf;
    }
    return S;
}

// A column of the current row as JSON, by the column's declared type.
ordered_json FieldJson(const TField& F) {
    // Null is tested first, so a null column is JSON null whatever its declared type.
    if (F.IsNull()) {
        return nullptr;
    }
    switch (F.DataType()) {
    case TFieldType::Boolean:
        return F.AsBoolean();
    case TFieldType::Integer:
        return F.AsLargeInt();
    case TFieldType::Double:
        return F.AsFloat();
    case TFieldType::Blob:
        return Hex(F.AsBlob());
    default:
        break;
    }
    // For any other declared type, the value's held alternative decides: integers, doubles and
    // blobs keep their JSON kind, and everything else becomes the field's string.
    const TValue V = F.Value();
    if (const auto* I = std::get_if<int64_t>(&V)) return *I;
    if (const auto* D = std::get_if<double>(&V)) return *D;
    if (const auto* B = std::get_if<TBlob>(&V)) return Hex(*B);
    return F.AsString();
}

// With no Columns, every non-calculated field of the current row goes in under its field name, in
// the dataset's field order, which ordered_json keeps. With Columns, only those go in, in the
// given order, each looked up with FieldByName. show passes its query rows here.
ordered_json RowJson(TDataset& T, const std::vector<std::string>& Columns = {}) {
    ordered_json Row = ordered_json::object();
    if (Columns.empty()) {
        for (const auto& F : T.Fields()) {
            if (!F->Calculated()) {
                Row[F->FieldName()] = FieldJson(*F);
            }
        }
    } else {
        for (const auto& C : Columns) {
            Row[C] = FieldJson(T.FieldByName(C));
        }
    }
    return Row;
}

// Rounds to Decimals places in fixed notation, so Fixed(12.26, 1) gives "12.3" and Fixed(1234.6,
// 0) gives "1235".
std::string Fixed(double V, int Decimals) {
    std::ostringstream S;
    S << std::fixed << std::setprecision(Decimals) << V;
    return S.str();
}

// Prints the text of the desktop window's calculation error box on stderr,
// on one line: its lines (heading, member, cause) joined by ": ".
struct TErrReport : ICalcErrorReport {
    // Only a reference to the stream is held, so the stream must outlive the report.
    std::ostream& Err;
    explicit TErrReport(std::ostream& E) : Err(E) {}
    // A CR directly before an LF is dropped and each LF becomes ": ", so "A\r\nB\nC" prints as "A:
    // B: C". A lone CR is kept as it is.
    void ShowCalcError(const std::string& Text) override {
        std::string Line;
        for (size_t At = 0; At < Text.size(); ++At) {
            if (Text[At] == '\r' && At + 1 < Text.size() && Text[At + 1] == '\n') {
                continue;
            }
            Line += Text[At] == '\n' ? std::string(": ") : std::string(1, Text[At]);
        }
        Err << "braskvalla-cli: " << Line << '\n';
    }
};

// The ID as stored of the building named Name (letter case ignored, the
// look-up of the import), or "" after saying on Err that there is none.
std::string BuildingNamed(const Options& Opts, TDatabase& Db, const std::string& Name) {
    if (const std::optional<TFoundBuilding> Found = FindBuilding(Db, Name)) {
        return Found->ID;
    }
    *Opts.Err << "braskvalla-cli: there is no building named '" << Name << "'\n";
    // The empty string is the not-found signal. Both commands test ID.empty() and return
    // ExitUsage, and the message is already written.
    return {};
}

// Writes a status line, the year results of the building row, the foundation block when there is
// one, then a table of the month rows.
void PrintResults(std::ostream& Out, TDataModuleBuildingData& M) {
    TDataset& B = M.TableBuildings();
    // The status comes from StoredResultsCurrent, not from whether the result columns are filled.
    Out << "Building " << B.FieldByName("ID").AsString() << ": "
        << (StoredResultsCurrent(B) ? "calculated" : "not calculated (no envelope area)") << '\n';
    // A label, the value right-aligned in one column whatever the indent, the unit.
    const auto Print = [&](TDataset& T, int Indent, const char* Label, const char* Column, const char* Unit,
                           int Decimals) {
        // The label is padded to 42 minus Indent, so the value always starts at column 42. At
        // indent 4 the label gets 38 characters. std::left and std::right stay set on the stream,
        // so each call sets both again. A label longer than its width pushes the value to the
        // right.
        Out << std::string(static_cast<size_t>(Indent), ' ') << std::left << std::setw(42 - Indent) << Label
            << std::right << std::setw(12) << Fixed(T.FieldByName(Column).AsFloat(), Decimals) << ' ' << Unit << '\n';
    };
    const auto Line = [&](const char* Label, const char* Column, const char* Unit, int Decimals) {
        Print(B, 2, Label, Column, Unit, Decimals);
    };
    Line("Um, excl. thermal bridges (UVALUE)", "UVALUE", "W/(m2 K)", 3);
    Line("envelope area (SURFACEAREA)", "SURFACEAREA", "m2", 1);
    Line("heat capacity (CAPACITY)", "CAPACITY", "kJ/K", 0);
    Line("transmission (RADLOSSCOEFF)", "RADLOSSCOEFF", "W/K", 2);
    Line("ventilation (VENTLOSSCOEFF)", "VENTLOSSCOEFF", "W/K", 2);
    Line("infiltration (LEAKLOSSCOEFF)", "LEAKLOSSCOEFF", "W/K", 2);
    Line("total loss coefficient (HEATLOSSCOEFF)", "HEATLOSSCOEFF", "W/K", 2);
    Line("air flow at 50 Pa (V50)", "V50", "m3/h", 1);
    Line("internal gains (INTGAIN)", "INTGAIN", "kWh", 0);
    Line("solar gains (SOLARGAIN)", "SOLARGAIN", "kWh", 0);
    Line("total gains (HEATGAIN)", "HEATGAIN", "kWh", 0);
    Line("transmission loss (RADLOSS)", "RADLOSS", "kWh", 0);
    Line("ventilation loss (VENTLOSS)", "VENTLOSS", "kWh", 0);
    Line("total loss (HEATLOSS)", "HEATLOSS", "kWh", 0);
    Line("heating demand (HEATUSAGE)", "HEATUSAGE", "kWh", 1);
    TDataset& G = M.TableGrounds();
    // The block is printed only when there is a ground row and BPRIME is filled. Within it, each
    // quantity whose column is null is left out.
    if (!G.IsEmpty() && !G.FieldByName("BPRIME").IsNull()) {
        Out << "  foundation " << G.FieldByName("TYPE").AsString() << " (ISO 13370):\n";
        const auto GroundLine = [&](const char* Label, const char* Column, const char* Unit, int Decimals) {
            if (!G.FieldByName(Column).IsNull()) {
                Print(G, 4, Label, Column, Unit, Decimals);
            }
        };
        GroundLine("U-value (UVALUE)", "UVALUE", "W/(m2 K)", 3);
        GroundLine("area U applies to (AREA)", "AREA", "m2", 1);
        GroundLine("characteristic dimension B' (BPRIME)", "BPRIME", "m", 3);
        GroundLine("equivalent thickness dt (DT)", "DT", "m", 3);
        GroundLine("equivalent thickness dg (DG)", "DG", "m", 3);
        GroundLine("equivalent thickness dw (DW)", "DW", "m", 3);
        GroundLine("U0 without edge insulation (U0)", "U0", "W/(m2 K)", 3);
        GroundLine("edge correction dPsi (DPSI)", "DPSI", "W/(m K)", 3);
        GroundLine("Ug through the ground (UG)", "UG", "W/(m2 K)", 3);
        GroundLine("Ux walls and ventilation (UX)", "UX", "W/(m2 K)", 3);
        GroundLine("Uf suspended floor (UF)", "UF", "W/(m2 K)", 3);
        GroundLine("Ubf basement floor (UBF)", "UBF", "W/(m2 K)", 3);
        GroundLine("Ubw basement walls (UBW)", "UBW", "W/(m2 K)", 3);
    }
    Out << '\n';
    // Header and cells share the width 11. The longest name, "UTILFACTOR" with 10 characters,
    // still keeps a space before it.
    const int W = 11;
    for (const char* C : kMonthColumns) {
        Out << std::setw(W) << C;
    }
    Out << '\n';
    TDataset& Months = M.TableMonths();
    // Prints one line per month row, in the order of the open dataset.
    for (Months.First(); !Months.Eof(); Months.Next()) {
        for (const char* C : kMonthColumns) {
            const std::string Col = C;
            // TEMP, HEATUSAGE and UTILFACTOR get one decimal and every other column none, so a
            // UTILFACTOR of 0.87 prints as "0.9".
            const int Decimals = Col == "TEMP" || Col == "HEATUSAGE" || Col == "UTILFACTOR" ? 1 : 0;
            Out << std::setw(W) << Fixed(Months.FieldByName(C).AsFloat(), Decimals);
        }
        Out << '\n';
    }
}

// Builds {"Buildings": object, "Months": array, "Grounds": object or null}. RunCalc then adds
// balance and warnings to it.
ordered_json ResultsJson(TDataModuleBuildingData& M) {
    TDataset& B = M.TableBuildings();
    // Starting from the ID row puts "ID" first, followed by CALCULATED and then the year columns.
    ordered_json Building = RowJson(B, {"ID"});
    // Results of an earlier method are not the results of these inputs.
    Building["CALCULATED"] = StoredResultsCurrent(B);
    // Each year column keeps its declared type, and a null result stays null.
    for (const char* C : kYearColumns) {
        Building[C] = FieldJson(B.FieldByName(C));
    }
    ordered_json Months = ordered_json::array();
    TDataset& T = M.TableMonths();
    for (T.First(); !T.Eof(); T.Next()) {
        Months.push_back(RowJson(T, {std::begin(kMonthColumns), std::end(kMonthColumns)}));
    }
    // The foundation's transmittance by ISO 13370 and the quantities a
    // reviewer checks; those the kind has not are null.
    TDataset& G = M.TableGrounds();
    // The five input columns come first, and the result columns from GroundResultColumns are
    // appended after them.
    std::vector<std::string> GroundColumns = {"TYPE", "AREA", "PERIMETER", "UVALUE", "UWALL"};
    GroundColumns.insert(GroundColumns.end(), GroundResultColumns().begin(), GroundResultColumns().end());
    // Grounds is null when the building has no ground row, not an object of nulls.
    ordered_json Ground = G.IsEmpty() ? ordered_json(nullptr) : RowJson(G, GroundColumns);
    return {{"Buildings", Building}, {"Months", Months}, {"Grounds", Ground}};
}

// The plausibility findings as the JSON array "warnings".
ordered_json WarningsJson(const std::vector<TPlausibilityWarning>& Warnings) {
    // The findings keep their order, and no findings give an empty array, not null.
    ordered_json List = ordered_json::array();
    for (const TPlausibilityWarning& W : Warnings) {
        List.push_back({{"rule", W.Rule},
                        {"member", W.Member},
                        {"value", W.Value},
                        {"unit", W.Unit},
                        {"limit", W.Limit},
                        {"text", W.Text}});
    }
    return List;
}

int RunCalc(const Options& Opts, const std::vector<std::string>& Args) {
    // Argument errors are thrown as EUsage before the database is opened.
    const TArgs A = ParseArgs("calc", Args);
    return WithDatabase(Opts, [&](TDataModuleBVDBConnect& Connection) {
        TDatabase& Db = Connection.ZConnectionBVDB();
        const std::string ID = BuildingNamed(Opts, Db, A.ID);
        if (ID.empty()) {
            return static_cast<int>(ExitUsage);
        }
        TDataModuleBuildingData M(Db);
        // M is given a pointer to Report. Both live only until this lambda returns.
        TErrReport Report(*Opts.Err);
        M.SetCalcErrorReport(&Report);
        try {
            M.OpenBuilding(ID);
            // A false return gives ExitCalc with no message written here.
            if (!M.CalculateBuilding()) {
                return static_cast<int>(ExitCalc);
            }
        } catch (const EMathError& E) {
            *Opts.Err << "braskvalla-cli: the calculation of '" << ID << "' failed: " << E.what() << '\n';
            // The handlers are tried in order. EMathError and EInputError get the "failed"
            // wording, and any other EBVException gets "cannot be calculated"; each gives
            // ExitCalc.
            return static_cast<int>(ExitCalc);
        } catch (const EInputError& E) {
            *Opts.Err << "braskvalla-cli: the calculation of '" << ID << "' failed: " << E.what() << '\n';
            return static_cast<int>(ExitCalc);
        } catch (const EBVException& E) {
            *Opts.Err << "braskvalla-cli: building '" << ID << "' cannot be calculated: " << E.what() << '\n';
            return static_cast<int>(ExitCalc);
        }
        // What looks like a slip of the user is reported, never refused: the
        // results stand and the exit code stays 0.
        const std::vector<TPlausibilityWarning> Warnings = CheckPlausibility(M);
        // In JSON mode the warnings go into stdout's document. In text mode the table goes to Out
        // and each warning becomes its own line on Err.
        if (A.Json) {
            ordered_json J = ResultsJson(M);
            J["balance"] = BalanceJson(ReadBuildingBalance(Db, ID));
            J["warnings"] = WarningsJson(Warnings);
            *Opts.Out << J.dump(2) << '\n';
        } else {
            PrintResults(*Opts.Out, M);
            for (const TPlausibilityWarning& W : Warnings) {
                *Opts.Err << "braskvalla-cli: Varning: " << W.Line() << '\n';
            }
        }
        return static_cast<int>(ExitOk);
    });
}

int RunShow(const Options& Opts, const std::vector<std::string>& Args) {
    const TArgs A = ParseArgs("show", Args);
    // The missing --json is refused as a usage error before the database is opened.
    if (!A.Json) {
        throw EUsage("show prints JSON only: give --json");
    }
    return WithDatabase(Opts, [&](TDataModuleBVDBConnect& Connection) {
        TDatabase& Db = Connection.ZConnectionBVDB();
        const std::string ID = BuildingNamed(Opts, Db, A.ID);
        if (ID.empty()) {
            return static_cast<int>(ExitUsage);
        }
        ordered_json Out = ordered_json::object();
        // Runs Sql with the stored ID bound as parameter 1 and returns every row, with all its
        // non-calculated columns, as a JSON array. No rows give [].
        const auto Rows = [&](const std::string& Sql) {
            TQuery Q(Db, Sql);
            Q.SetParam(1, ID);
            Q.Open();
            ordered_json List = ordered_json::array();
            for (Q.First(); !Q.Eof(); Q.Next()) {
                List.push_back(RowJson(Q));
            }
            return List;
        };
        const ordered_json Buildings = Rows("SELECT * FROM Buildings WHERE ID = ?");
        // Buildings is the first matching row, or null when none matches.
        Out["Buildings"] = Buildings.empty() ? ordered_json(nullptr) : Buildings[0];
        // Member rows belong to the building without regard to letter case.
        const std::string Own = " WHERE " + KeyEqualsCondition("BUILDING", ID);
        // Each member table has a fixed order so the output is repeatable: months by MONTH, layers
        // by TYPE, COMPONENT and POS, the rest by rowid.
        Out["Months"] = Rows("SELECT * FROM Months" + Own + " ORDER BY MONTH");
        Out["LayeredComponents"] = Rows("SELECT * FROM LayeredComponents" + Own + " ORDER BY rowid");
        Out["Layers"] = Rows("SELECT * FROM Layers" + Own + " ORDER BY TYPE, COMPONENT, POS");
        Out["Windows"] = Rows("SELECT * FROM Windows" + Own + " ORDER BY rowid");
        Out["Doors"] = Rows("SELECT * FROM Doors" + Own + " ORDER BY rowid");
        Out["Grounds"] = Rows("SELECT * FROM Grounds" + Own + " ORDER BY rowid");
        // Where the heat goes, when the stored results belong to the rows
        // (a building without its twelve months has none to divide).
        try {
            // Any EBVException from reading the balance makes "balance" null instead of failing
            // the command.
            Out["balance"] = BalanceJson(ReadBuildingBalance(Db, ID));
        } catch (const EBVException&) {
            Out["balance"] = nullptr;
        }
        *Opts.Out << Out.dump(2) << '\n';
        return static_cast<int>(ExitOk);
    });
}

} // namespace

// A const at namespace scope has internal linkage. These extern declarations give the command
// descriptors external linkage so other translation units can refer to them.
extern const Command CalcCommand;
extern const Command ShowCommand;
const Command CalcCommand = {"calc", "ID [--json]   calculate building ID, store the results, warn of implausible inputs", RunCalc};
const Command ShowCommand = {"show", "ID --json     the stored rows of building ID and its heat balance by part",
                             RunShow};

} // namespace cli
