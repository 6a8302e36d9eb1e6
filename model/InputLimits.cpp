/*
 * Holds the table of input limits and the checks built on it. FindInputLimit maps an archive table
 * to its building table through OwnTable, then scans kLimits for the column. Breaks sorts a value
 * against one limit into a kind of break. InputLimitRule turns that break into the short rule an
 * input field shows, and InputLimitFault into the full sentence the calculation reports.
 * CheckRowLimits applies those checks to chosen columns of a dataset's current row. Every number
 * in these texts goes through PageNumber.
 */
#include "model/InputLimits.h"

#include "db/Dataset.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

// Areas, lengths and flows cannot be negative; a conductivity must be
// positive (a layer of conductivity 0 has no U-value); shares are percent of
// something; g is a fraction of the solar energy.
constexpr TInputLimit kLimits[] = {
    {"Buildings", "AREA", 0, false, kNone, "Golvarean", "m²"},
    {"Buildings", "VOLUME", 0, false, kNone, "Volymen", "m³"},
    {"Buildings", "AIRCHANGESPERH", 0, false, kNone, "Luftomsättningen", "oms/h"},
    {"Buildings", "N50", 0, false, kNone, "Luftomsättningen vid 50 Pa", "oms/h"},
    {"Buildings", "P50", 0, false, kNone, "Läckflödet vid 50 Pa", "l/(s·m²)"},
    {"Buildings", "VSUP", 0, false, kNone, "Tilluftsflödet", "m³/h"},
    {"Buildings", "VEX", 0, false, kNone, "Frånluftsflödet", "m³/h"},
    {"Buildings", "VSUPLSEK", 0, false, kNone, "Tilluftsflödet", "l/s"},
    {"Buildings", "VEXLSEK", 0, false, kNone, "Frånluftsflödet", "l/s"},
    {"Buildings", "VSUPLAREA", 0, false, kNone, "Tilluftsflödet", "l/(s·m²)"},
    {"Buildings", "VEXLAREA", 0, false, kNone, "Frånluftsflödet", "l/(s·m²)"},
    {"Buildings", "HEATEX", 0, false, 100, "Värmeåtervinningen", "%"},
    {"Buildings", "INTPUNDEFW", 0, false, 999999, "Den ospecificerade internvärmen", "W"},
    {"LayeredComponents", "AREA", 0, false, kNone, "Arean", "m²"},
    {"Layers", "DEPTH", 0, false, kNone, "Tjockleken", "mm"},
    {"Layers", "THERMCOND", 0, true, kNone, "Konduktiviteten", "W/(m·K)"},
    {"Windows", "AREA", 0, false, kNone, "Arean", "m²"},
    {"Windows", "UVALUE", 0, false, kNone, "U-värdet", "W/(m²·K)"},
    {"Windows", "GVALUE", 0, false, 1, "g-värdet", ""},
    {"Windows", "SHADING", 0, false, 100, "Avskärmningen", "%"},
    {"Windows", "FRAMEFACTOR", 0, false, 100, "Karmandelen", "%"},
    {"Doors", "AREA", 0, false, kNone, "Arean", "m²"},
    {"Doors", "UVALUE", 0, false, kNone, "U-värdet", "W/(m²·K)"},
    {"Grounds", "PERIMETER", 0, false, kNone, "Omkretsen", "m"},
    {"Grounds", "WALLDEPTH", 0, false, kNone, "Grundmurens tjocklek", "mm"},
    {"Grounds", "WALLHEIGHT", 0, false, kNone, "Höjden", "mm"},
    {"Grounds", "ISOWIDTH", 0, false, kNone, "Isoleringens tjocklek", "mm"},
    {"Grounds", "ISOLENGTH", 0, false, kNone, "Isoleringens utbredning", "mm"},
    {"Grounds", "ISOCOND", 0, false, kNone, "Isoleringens konduktivitet", "W/(m·K)"},
    {"Grounds", "GROUNDTHERMCOND", 0, false, kNone, "Markens konduktivitet", "W/(m·K)"},
    {"Grounds", "VENTILATIONAREA", 0, false, kNone, "Ventilationsöppningarnas area", "cm²"},
    {"Grounds", "WINDSPEED", 0, false, kNone, "Vindhastigheten", "m/s"},
    {"Grounds", "SHIELDING", 0, false, 100, "Vindskyddsfaktorn", "%"},
    {"Grounds", "SPECIALVAR2", 0, false, kNone, "Isoblockdjupet", "mm"},
    {"Grounds", "SPECIALVAR3", 0, false, kNone, "Standardblockdjupet", "mm"},
};

// The archives hold the same quantities as the building's own tables.
std::string OwnTable(const std::string& Table) {
    // LayersPreDefUsed also maps to Layers. Any other name, including a building table's own, is
    // returned unchanged.
    if (SameText(Table, "LayersPreDef") || SameText(Table, "LayersPreDefUsed")) return "Layers";
    if (SameText(Table, "WindowsPreDef")) return "Windows";
    if (SameText(Table, "DoorsPreDef")) return "Doors";
    if (SameText(Table, "LayeredComponentsPreDef")) return "LayeredComponents";
    return Table;
}

std::string Number(double V) { return PageNumber(V); }

enum class TBreak { None, Negative, NotPositive, Range };

TBreak Breaks(const TInputLimit& L, double V) {
    // The comparisons are negated so that a NaN counts as too low and is refused. Example:
    // THERMCOND 0 gives !(0 > 0), so the value is low; with no Max, the break is NotPositive.
    const bool Low = L.MinOpen ? !(V > L.Min) : !(V >= L.Min);
    if (!Low && V <= L.Max) {
        return TBreak::None;
    }
    // With a finite Max, a negative value is also reported as a range: SHADING -5 gives "mellan 0
    // och 100" and not "negativt".
    if (L.Max != kNone) {
        return TBreak::Range;
    }
    return L.MinOpen ? TBreak::NotPositive : TBreak::Negative;
}

} // namespace

std::string PageNumber(double V) {
    char Buf[32];
    // %g keeps six significant digits: 0.123456789 becomes "0.123457", then "0,123457".
    std::snprintf(Buf, sizeof Buf, "%g", V);
    std::string S = Buf;
    std::replace(S.begin(), S.end(), '.', ',');
    return S;
}

const TInputLimit* FindInputLimit(const std::string& Table, const std::string& Column) {
    // The column is matched as given; only the table name is mapped.
    const std::string Own = OwnTable(Table);
    for (const TInputLimit& L : kLimits) {
        if (SameText(Own, L.Table) && SameText(Column, L.Column)) {
            return &L;
        }
    }
    return nullptr;
}

std::string InputLimitRule(const TInputLimit& Limit, double Value) {
    switch (Breaks(Limit, Value)) {
    case TBreak::None: return {};
    case TBreak::Negative: return "värdet kan inte vara negativt";
    case TBreak::NotPositive: return "värdet måste vara större än " + Number(Limit.Min);
    case TBreak::Range: break;
    }
    // The Range case leaves the switch and is handled here.
    return "värdet måste ligga mellan " + Number(Limit.Min) + " och " + Number(Limit.Max);
}

std::string InputLimitFault(const TInputLimit& Limit, double Value) {
    const TBreak B = Breaks(Limit, Value);
    if (B == TBreak::None) {
        return {};
    }
    // A unitless limit such as GVALUE gets no space before the rest of the sentence.
    const std::string Unit = *Limit.Unit ? std::string(" ") + Limit.Unit : std::string();
    // Example: Windows.SHADING 120 gives "Avskärmningen är 120 %, men värdet måste ligga mellan 0
    // och 100 %."
    std::string S = std::string(Limit.Label) + " är " + Number(Value) + Unit + ", men värdet ";
    switch (B) {
    case TBreak::Negative: S += "kan inte vara negativt."; break;
    case TBreak::NotPositive: S += "måste vara större än " + Number(Limit.Min) + Unit + "."; break;
    // Only Range reaches default, because None has already returned.
    default: S += "måste ligga mellan " + Number(Limit.Min) + " och " + Number(Limit.Max) + Unit + "."; break;
    }
    return S;
}

std::string CheckRowLimits(TDataset& T, const char* Table, const std::vector<const char*>& Columns) {
    for (const char* Column : Columns) {
        // Columns without a limit are skipped, so a list may mix checked and unchecked columns.
        const TInputLimit* L = FindInputLimit(Table, Column);
        if (L == nullptr) {
            continue;
        }
        const TField& F = T.FieldByName(Column);
        if (F.IsNull()) {
            continue;
        }
        const double V = F.AsFloat();
        std::string Fault = InputLimitFault(*L, V);
        if (!Fault.empty()) {
            // Only the first fault, in the order of Columns, is reported; later columns are not
            // looked at.
            return Fault;
        }
    }
    return {};
}
