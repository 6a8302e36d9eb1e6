// balance: the heat balance of a building by part, for the year and each
// month, as a table or as CSV for spreadsheets; compare: the key figures of
// buildings side by side with their differences to the first.
#include "cli/BalanceOutput.h"
#include "cli/CliDatabase.h"
#include "data/UnitBVDir.h"
#include "data/UnitHeatBalance.h"
#include "db/Database.h"
#include "exchange/UnitExportData.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

namespace cli {

namespace {

using nlohmann::ordered_json;

// JSON keys of the loss parts, indexed by the loss index, so their order must match it.
// BalanceJson also names envelope part P by entry P.
const char* const kLossKeys[kBalanceLossCount] = {"outer_walls", "roofs",       "windows", "doors",
                                                   "foundation",  "ventilation", "leakage"};
// One key per orientation plus a final "other", which only the windows use; the solar figures stop
// before it.
const char* const kOrientationKeys[kOrientationCount + 1] = {"north", "south", "west", "east", "horizontal", "other"};

// Builds one period's JSON object, with each loss as its coefficient, its energy and its share of
// the period's total loss.
ordered_json PeriodJson(const TBalancePeriod& P) {
    ordered_json Losses = ordered_json::object();
    for (int L = 0; L < kBalanceLossCount; ++L) {
        const TPartLoss& Part = P.Losses[static_cast<size_t>(L)];
        Losses[kLossKeys[L]] = {{"h", Part.H}, {"kwh", Part.KWh}, {"share", P.LossShare(L)}};
    }
    ordered_json Solar = ordered_json::object();
    for (int O = 0; O < kOrientationCount; ++O) {
        Solar[kOrientationKeys[O]] = P.SolarByOrientation[static_cast<size_t>(O)];
    }
    ordered_json Windows = ordered_json::object();
    // Uses <= so that the windows of other directions, the extra last slot, are included.
    for (int O = 0; O <= kOrientationCount; ++O) {
        const TPartLoss& W = P.Windows[static_cast<size_t>(O)];
        Windows[kOrientationKeys[O]] = {{"h", W.H}, {"kwh", W.KWh}};
    }
    return {{"losses", Losses},
            {"gains", {{"internal", P.InternalGain}, {"solar", P.SolarGain}}},
            {"solar_by_orientation", Solar},
            {"windows_by_orientation", Windows},
            {"total_loss", P.TotalLoss()},
            {"utilised_gains", P.UtilisedGains},
            {"heating", P.Heating}};
}

// ---------------------------------------------------------------------------
// Texts

struct TTexts {
    // The labels of one interface language. kSwedish and kEnglish are filled by position, so their
    // entries must follow this field order, and each array follows the index order of its figures.
    const char* Part;
    const char* H;
    const char* Year;
    const char* Share;
    const char* Months[12];
    const char* Losses[kBalanceLossCount];
    const char* WindowsBy[kOrientationCount + 1];
    const char* TotalLoss;
    const char* Internal;
    const char* Solar;
    const char* SolarBy[kOrientationCount];
    const char* Utilised;
    const char* Heating;
    const char* Title;
    const char* MeanU;
    // Row labels of the compare table, indexed by the compare figure; CompareFigureKey gives the
    // JSON keys for the same indices.
    const char* Figures[kCompareFigureCount];
    const char* CompareTitle;
    const char* NotCalculated;
    const char* NotCurrent;
};

const TTexts kSwedish = {
    "Del",
    "H (W/K)",
    "År (kWh)",
    "Andel av förlusterna (%)",
    {"jan", "feb", "mar", "apr", "maj", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
    {"Ytterväggar", "Tak", "Fönster", "Dörrar", "Husgrund", "Ventilation", "Luftläckage"},
    {"Fönster mot norr", "Fönster mot söder", "Fönster mot väster", "Fönster mot öster", "Fönster, horisontella",
     "Fönster, övriga riktningar"},
    "Förluster totalt",
    "Internt tillskott",
    "Solinstrålning",
    {"Sol mot norr", "Sol mot söder", "Sol mot väster", "Sol mot öster", "Sol, horisontellt"},
    "Nyttjat tillskott",
    "Uppvärmning",
    "Värmebalans per byggnadsdel",
    "Um, exkl. köldbryggor",
    {"Uppvärmning (kWh)", "Uppvärmning per m² bruksarea (kWh/m²)", "Transmission, H (W/K)", "Ventilation, H (W/K)",
     "Luftläckage, H (W/K)", "Um, exkl. köldbryggor (W/(m²·K))", "Ytterväggar (kWh)", "Tak (kWh)", "Fönster (kWh)",
     "Dörrar (kWh)", "Husgrund (kWh)", "Ventilation (kWh)", "Luftläckage (kWh)", "Förluster totalt (kWh)",
     "Internt tillskott (kWh)", "Solinstrålning (kWh)", "Nyttjat tillskott (kWh)"},
    "Jämförelse av byggnader, skillnad mot byggnad 1",
    "ej beräknad",
    "resultaten hör inte till indata",
};

const TTexts kEnglish = {
    "Part",
    "H (W/K)",
    "Year (kWh)",
    "Share of the loss (%)",
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"Outer walls", "Roofs", "Windows", "Doors", "Foundation", "Ventilation", "Air leakage"},
    {"Windows facing north", "Windows facing south", "Windows facing west", "Windows facing east",
     "Windows, horizontal", "Windows, other directions"},
    "Total loss",
    "Internal gains",
    "Solar gains",
    {"Sun facing north", "Sun facing south", "Sun facing west", "Sun facing east", "Sun, horizontal"},
    "Utilised gains",
    "Heating",
    "Heat balance by building part",
    "Um, excluding thermal bridges",
    {"Heating (kWh)", "Heating per m² floor area (kWh/m²)", "Transmission, H (W/K)", "Ventilation, H (W/K)",
     "Air leakage, H (W/K)", "Um, excluding thermal bridges (W/(m²·K))", "Outer walls (kWh)", "Roofs (kWh)",
     "Windows (kWh)", "Doors (kWh)", "Foundation (kWh)", "Ventilation (kWh)", "Air leakage (kWh)",
     "Total loss (kWh)", "Internal gains (kWh)", "Solar gains (kWh)", "Utilised gains (kWh)"},
    "Buildings compared, differences to building 1",
    "not calculated",
    "results do not belong to the inputs",
};

// One line of the balance table: a coefficient (none for the gains), the
// year and the twelve months, and a share of the total loss (losses only).
struct TLine {
    std::string Label;
    std::optional<double> H;
    // Index 0 holds the year and indices 1 to 12 hold January to December.
    std::array<double, 13> KWh{};
    std::optional<double> Share;
};

// Builds the table rows in display order: each loss part, with the windows by orientation right
// after the windows row, then the total loss, the gains, the solar gains by orientation, the
// utilised gains and the heating.
std::vector<TLine> BalanceLines(const THeatBalance& B, const TTexts& T) {
    std::vector<TLine> Lines;
    // Value is any callable that picks one figure from a period; it is applied to the year and
    // then to each of the twelve months.
    const auto Each = [&](const std::string& Label, std::optional<double> H, std::optional<double> Share,
                          const auto& Value) {
        TLine L{Label, H, {}, Share};
        L.KWh[0] = Value(B.Year);
        for (size_t M = 0; M < 12; ++M) {
            L.KWh[M + 1] = Value(B.Months[M]);
        }
        Lines.push_back(L);
    };
    const double Total = B.Year.TotalLoss();
    for (int P = 0; P < kBalanceLossCount; ++P) {
        const size_t I = static_cast<size_t>(P);
        // LossShare gives a fraction, and the table shows percent: a share of 0.25 is shown as 25.
        Each(T.Losses[P], B.Year.Losses[I].H, B.Year.LossShare(P) * 100,
             [I](const TBalancePeriod& X) { return X.Losses[I].KWh; });
        if (P == blWindows) {
            for (size_t O = 0; O <= static_cast<size_t>(kOrientationCount); ++O) {
                // The share is computed here against the year's total loss and set to 0 when there
                // is no loss, so no division by zero happens.
                const double Share = Total > 0 ? B.Year.Windows[O].KWh / Total * 100 : 0.0;
                Each(T.WindowsBy[O], B.Year.Windows[O].H, Share,
                     [O](const TBalancePeriod& X) { return X.Windows[O].KWh; });
            }
        }
    }
    // The total row shows 100 % whenever there is any loss, and 0 otherwise.
    Each(T.TotalLoss, B.Year.TotalH(), Total > 0 ? 100.0 : 0.0,
         [](const TBalancePeriod& X) { return X.TotalLoss(); });
    // Gain rows have no coefficient and no share, so those columns stay empty.
    Each(T.Internal, std::nullopt, std::nullopt, [](const TBalancePeriod& X) { return X.InternalGain; });
    Each(T.Solar, std::nullopt, std::nullopt, [](const TBalancePeriod& X) { return X.SolarGain; });
    for (size_t O = 0; O < static_cast<size_t>(kOrientationCount); ++O) {
        Each(T.SolarBy[O], std::nullopt, std::nullopt,
             [O](const TBalancePeriod& X) { return X.SolarByOrientation[O]; });
    }
    Each(T.Utilised, std::nullopt, std::nullopt, [](const TBalancePeriod& X) { return X.UtilisedGains; });
    Each(T.Heating, std::nullopt, std::nullopt, [](const TBalancePeriod& X) { return X.Heating; });
    return Lines;
}

// A number with Decimals decimals and the decimal separator Point, without
// a minus sign on a value that rounds to 0.
std::string Number(double V, int Decimals, char Point = '.') {
    char Buf[64];
    std::snprintf(Buf, sizeof Buf, "%.*f", Decimals, V);
    std::string S = Buf;
    // A negative value that rounds to zero loses its sign: -0.04 with one decimal prints as "-0.0"
    // and becomes "0.0".
    if (S[0] == '-' && S.find_first_not_of("-0.") == std::string::npos) {
        S.erase(0, 1);
    }
    // The decimal point is replaced last, so 12.5 with Point ',' becomes "12,5".
    for (char& C : S) {
        if (C == '.') {
            C = Point;
        }
    }
    return S;
}

// A CSV field: quoted when it holds the separator, a quote or a line end.
std::string CsvField(const std::string& S) {
    // The semicolon is checked because it is the CSV separator this file writes.
    if (S.find_first_of(";\"\r\n") == std::string::npos) {
        return S;
    }
    std::string Q = "\"";
    for (char C : S) {
        Q += C;
        // An embedded quote is doubled inside the quoted field: a"b becomes "a""b".
        if (C == '"') {
            Q += '"';
        }
    }
    return Q + "\"";
}

// Display width of UTF-8 text: its code points.
size_t Width(const std::string& S) {
    size_t N = 0;
    for (unsigned char C : S) {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "År" (three
        // bytes) has width 2.
        N += (C & 0xC0) != 0x80 ? 1 : 0;
    }
    return N;
}

// Text already as wide as W or wider is returned unchanged, never cut, so a long label pushes the
// rest of its row to the right.
std::string PadRight(const std::string& S, size_t W) { return S + std::string(W > Width(S) ? W - Width(S) : 0, ' '); }
std::string PadLeft(const std::string& S, size_t W) { return std::string(W > Width(S) ? W - Width(S) : 0, ' ') + S; }

// The stored ID of the building named Name (letter case ignored), or "" after
// saying on Err that there is none.
std::string BuildingNamed(const Options& Opts, TDatabase& Db, const std::string& Name) {
    if (const std::optional<TFoundBuilding> Found = FindBuilding(Db, Name)) {
        return Found->ID;
    }
    *Opts.Err << "braskvalla-cli: there is no building named '" << Name << "'\n";
    // Callers treat the empty ID as "not found" and end with ExitUsage, since the message has
    // already been printed.
    return {};
}

// Why the balance of B cannot be shown, as a line for stderr; "" when it can.
std::string NotCurrentReason(const TBuildingBalance& B) {
    // The two cases are tested in this order, so a building that was never calculated is reported
    // as such and not as inconsistent.
    if (!B.Calculated) {
        return "building '" + B.ID + "' is not calculated: run braskvalla-cli calc '" + B.ID + "'";
    }
    if (!B.Balance.Consistent()) {
        return "the stored results of building '" + B.ID +
               "' do not belong to its inputs (they changed after the calculation): run braskvalla-cli calc '" +
               B.ID + "'";
    }
    return {};
}

// ---------------------------------------------------------------------------
// balance

int RunBalance(const Options& Opts, const std::vector<std::string>& Args) {
    std::string Name;
    bool Csv = false;
    bool HaveName = false;
    bool Plain = false;
    // After "--" every argument is a building name, even one that reads "--csv" or starts with
    // '-'. A second name raises EUsage.
    for (const std::string& A : Args) {
        if (!Plain && A == "--csv") {
            Csv = true;
        } else if (!Plain && A == "--") {
            Plain = true;
        } else if (!Plain && A.size() > 1 && A[0] == '-') {
            throw EUsage("balance: unknown option " + A);
        } else if (!HaveName) {
            Name = A;
            HaveName = true;
        } else {
            throw EUsage("balance takes one building ID");
        }
    }
    if (!HaveName) {
        throw EUsage("balance needs a building ID");
    }
    // The language is chosen and the arguments checked before the database is opened, so usage
    // errors never touch it.
    const TTexts& T = EnglishTexts(Opts) ? kEnglish : kSwedish;
    return WithDatabase(Opts, [&](TDataModuleBVDBConnect& Connection) {
        TDatabase& Db = Connection.ZConnectionBVDB();
        const std::string ID = BuildingNamed(Opts, Db, Name);
        if (ID.empty()) {
            return static_cast<int>(ExitUsage);
        }
        // A building whose results are missing or stale ends with ExitCalc and prints nothing on
        // Out.
        const TBuildingBalance B = ReadBuildingBalance(Db, ID);
        if (const std::string Why = NotCurrentReason(B); !Why.empty()) {
            *Opts.Err << "braskvalla-cli: " << Why << '\n';
            return static_cast<int>(ExitCalc);
        }
        const std::vector<TLine> Lines = BalanceLines(B.Balance, T);
        std::ostream& Out = *Opts.Out;
        // CSV rows end in CRLF; H gets two decimals, kWh and share one, and a missing H or share
        // leaves its field empty.
        if (Csv) {
            // Semicolons and decimal commas, UTF-8 with its byte-order mark,
            // as Swedish spreadsheet programs open it.
            Out << "\xEF\xBB\xBF" << CsvField(T.Part) << ';' << CsvField(T.H) << ';' << CsvField(T.Year) << ';'
                << CsvField(T.Share);
            for (const char* M : T.Months) {
                Out << ';' << CsvField(std::string(M) + " (kWh)");
            }
            Out << "\r\n";
            for (const TLine& L : Lines) {
                Out << CsvField(L.Label) << ';' << (L.H ? Number(*L.H, 2, ',') : "") << ';' << Number(L.KWh[0], 1, ',')
                    << ';' << (L.Share ? Number(*L.Share, 1, ',') : "");
                for (size_t M = 1; M <= 12; ++M) {
                    Out << ';' << Number(L.KWh[M], 1, ',');
                }
                Out << "\r\n";
            }
            return static_cast<int>(ExitOk);
        }
        // In the text table, H has one decimal, energies have none, and the share has one. The
        // widths below are fixed column widths in code points.
        Out << T.Title << ": " << B.ID << '\n';
        Out << T.MeanU << ": " << Number(B.Balance.Envelope.MeanU(), 3) << " W/(m²·K)\n\n";
        const size_t LabelWidth = 28;
        // The H column header is the same literal in both languages, not a TTexts entry.
        Out << PadRight(T.Part, LabelWidth) << PadLeft("H W/K", 9) << PadLeft(T.Year, 12) << PadLeft("%", 7);
        for (const char* M : T.Months) {
            Out << PadLeft(M, 8);
        }
        Out << '\n';
        for (const TLine& L : Lines) {
            Out << PadRight(L.Label, LabelWidth) << PadLeft(L.H ? Number(*L.H, 1) : "", 9)
                << PadLeft(Number(L.KWh[0], 0), 12) << PadLeft(L.Share ? Number(*L.Share, 1) : "", 7);
            for (size_t M = 1; M <= 12; ++M) {
                Out << PadLeft(Number(L.KWh[M], 0), 8);
            }
            Out << '\n';
        }
        return static_cast<int>(ExitOk);
    });
}

// ---------------------------------------------------------------------------
// compare

int RunCompare(const Options& Opts, const std::vector<std::string>& Args) {
    // Every argument that is not an option is a building name, taken in order; the first is the
    // reference the others are compared with.
    std::vector<std::string> Names;
    bool Json = false;
    bool Plain = false;
    for (const std::string& A : Args) {
        if (!Plain && A == "--json") {
            Json = true;
        } else if (!Plain && A == "--") {
            Plain = true;
        } else if (!Plain && A.size() > 1 && A[0] == '-') {
            throw EUsage("compare: unknown option " + A);
        } else {
            Names.push_back(A);
        }
    }
    if (Names.size() < 2) {
        throw EUsage("compare needs at least two building IDs");
    }
    const TTexts& T = EnglishTexts(Opts) ? kEnglish : kSwedish;
    return WithDatabase(Opts, [&](TDataModuleBVDBConnect& Connection) {
        TDatabase& Db = Connection.ZConnectionBVDB();
        std::vector<TBuildingBalance> Buildings;
        for (const std::string& N : Names) {
            const std::string ID = BuildingNamed(Opts, Db, N);
            // The first unknown name ends the command with ExitUsage before any output, even when
            // earlier names were found.
            if (ID.empty()) {
                return static_cast<int>(ExitUsage);
            }
            Buildings.push_back(ReadBuildingBalance(Db, ID));
        }
        // What keeps a building's figures out of the table, with the command
        // that brings them in; the table shows the others.
        for (const TBuildingBalance& B : Buildings) {
            // Only the table prints the reasons on Err; the JSON form gives the same facts through
            // its "calculated" and "current" fields.
            if (const std::string Why = NotCurrentReason(B); !Why.empty() && !Json) {
                *Opts.Err << "braskvalla-cli: " << Why << '\n';
            }
        }
        const TBuildingBalance& First = Buildings.front();
        if (Json) {
            ordered_json List = ordered_json::array();
            for (size_t I = 0; I < Buildings.size(); ++I) {
                const TBuildingBalance& B = Buildings[I];
                ordered_json Figures = ordered_json::object();
                // The first building has null differences, because it is the reference.
                ordered_json Differences = I == 0 ? ordered_json(nullptr) : ordered_json::object();
                for (int F = 0; F < kCompareFigureCount; ++F) {
                    const std::optional<double> V = CompareFigure(B, F);
                    // A figure that CompareFigure does not give becomes null in JSON and "–" in
                    // the table.
                    Figures[CompareFigureKey(F)] = V ? ordered_json(*V) : ordered_json(nullptr);
                    if (I > 0) {
                        const std::optional<TCompareDifference> D = CompareDifference(First, B, F);
                        Differences[CompareFigureKey(F)] =
                            D ? ordered_json{{"value", D->Value},
                                             {"percent", D->Percent ? ordered_json(*D->Percent) : ordered_json(nullptr)}}
                              : ordered_json(nullptr);
                    }
                }
                // Each building gets its ID, its two state flags, its figures and its differences
                // to the first. The units follow once for all figures.
                List.push_back({{"id", B.ID},
                                {"calculated", B.Calculated},
                                {"current", B.Current()},
                                {"figures", Figures},
                                {"differences", Differences}});
            }
            ordered_json Units = ordered_json::object();
            for (int F = 0; F < kCompareFigureCount; ++F) {
                Units[CompareFigureKey(F)] = CompareFigureUnit(F);
            }
            *Opts.Out << ordered_json{{"buildings", List}, {"units", Units}}.dump(2) << '\n';
            return static_cast<int>(ExitOk);
        }
        std::ostream& Out = *Opts.Out;
        Out << T.CompareTitle << '\n';
        for (size_t I = 0; I < Buildings.size(); ++I) {
            const TBuildingBalance& B = Buildings[I];
            // Buildings are numbered from 1 in the order given; the column headers refer to these
            // numbers.
            Out << "  " << I + 1 << ": " << B.ID;
            if (!B.Current()) {
                Out << " (" << (B.Calculated ? T.NotCurrent : T.NotCalculated) << ')';
            }
            Out << '\n';
        }
        Out << '\n';
        const size_t LabelWidth = 42;
        const size_t W = 11;
        Out << PadRight("", LabelWidth) << PadLeft("1", W);
        for (size_t I = 1; I < Buildings.size(); ++I) {
            // Each building after the first gets three columns: its value, its difference to
            // building 1 (header such as "2−1"), and that difference in percent.
            Out << PadLeft(std::to_string(I + 1), W) << PadLeft(std::to_string(I + 1) + "−1", W) << PadLeft("%", 8);
        }
        Out << '\n';
        for (int F = 0; F < kCompareFigureCount; ++F) {
            const int Dec = CompareFigureDecimals(F);
            const auto Value = [&](const TBuildingBalance& B) {
                const std::optional<double> V = CompareFigure(B, F);
                return V ? Number(*V, Dec) : std::string("–");
            };
            Out << PadRight(T.Figures[F], LabelWidth) << PadLeft(Value(First), W);
            for (size_t I = 1; I < Buildings.size(); ++I) {
                const std::optional<TCompareDifference> D = CompareDifference(First, Buildings[I], F);
                Out << PadLeft(Value(Buildings[I]), W) << PadLeft(D ? Number(D->Value, Dec) : "–", W)
                    << PadLeft(D && D->Percent ? Number(*D->Percent, 1) : "–", 8);
            }
            Out << '\n';
        }
        return static_cast<int>(ExitOk);
    });
}

} // namespace

// Returns null when the stored results are not current, so callers can emit the key with no
// balance.
ordered_json BalanceJson(const TBuildingBalance& B) {
    if (!B.Current()) {
        return nullptr;
    }
    ordered_json Months = ordered_json::array();
    // The months are added in the order B.Balance.Months holds them, and each gets the same object
    // shape as the year.
    for (const TBalancePeriod& P : B.Balance.Months) {
        Months.push_back(PeriodJson(P));
    }
    const TEnvelope& E = B.Balance.Envelope;
    ordered_json Parts = ordered_json::object();
    for (int P = 0; P < kEnvelopePartCount; ++P) {
        const TEnvelopePart& Part = E.Parts[static_cast<size_t>(P)];
        // Each envelope part gives its area, its UA and its mean U, keyed by the loss key with the
        // same index.
        Parts[kLossKeys[P]] = {{"area", Part.Area}, {"ua", Part.UA}, {"u", Part.MeanU()}};
    }
    return {{"year", PeriodJson(B.Balance.Year)},
            {"months", Months},
            {"envelope",
             {{"area", E.Area()}, {"ua", E.UA()}, {"um_excluding_thermal_bridges", E.MeanU()}, {"parts", Parts}}}};
}

bool EnglishTexts(const Options& Opts) {
    // --db uses no data folder, so the texts are Swedish.
    if (Opts.DbFile) {
        return false;
    }
    std::string Folder = Opts.DataDir ? *Opts.DataDir : GetDataFolder();
    // A '/' is appended to a folder that does not already end in one, so the file name joins onto
    // it.
    if (!Folder.empty() && Folder.back() != '/') {
        Folder += '/';
    }
    std::ifstream In(Folder + "language.llf", std::ios::binary);
    std::string Name;
    // A missing or empty file means Swedish.
    if (!In || !std::getline(In, Name)) {
        return false;
    }
    // Drops a UTF-8 byte-order mark at the start of the line, if there is one.
    if (Name.rfind("\xEF\xBB\xBF", 0) == 0) {
        Name.erase(0, 3);
    }
    // Strips trailing CR, spaces and tabs, so a CRLF file or trailing blanks still match.
    while (!Name.empty() && (Name.back() == '\r' || Name.back() == ' ' || Name.back() == '\t')) {
        Name.pop_back();
    }
    // Lower-cases ASCII letters only, so "English" and "ENGELSKA" both select English.
    for (char& C : Name) {
        C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    }
    return Name == "english" || Name == "engelska";
}

// The extern declarations give these const objects external linkage, which namespace-scope const
// objects otherwise lack, so the command table in another file can refer to them.
extern const Command BalanceCommand;
extern const Command CompareCommand;
// Each Command gives the name typed on the command line, the usage text shown after it, and the
// function that runs it.
const Command BalanceCommand = {
    "balance",
    "ID [--csv]\n"
    "      the heat balance of building ID by part (W/K, kWh, share of the loss),\n"
    "      for the year and each month; --csv for spreadsheets: semicolons,\n"
    "      decimal commas, UTF-8, a header row. Labels follow the language the\n"
    "      data folder remembers. Exit code 2 when the building is not calculated.",
    RunBalance};
const Command CompareCommand = {
    "compare",
    "ID ID... [--json]\n"
    "      key figures of the buildings side by side with their differences to\n"
    "      the first (kWh and %); a building that is not calculated is marked.",
    RunCompare};

} // namespace cli
