/*
 * Upper-cases a table and column name into one key to look up a column's display format in a fixed
 * table, turns stored values into text in the user's locale according to such a format, and reads
 * typed text back into values. FormatValue sends doubles to FormatNumber and sends integers there
 * only when the format asks for decimals. ParseFieldInput runs ParseNumber, then checks the
 * field's type and any input limit of the column, and gives either a value to store or a message
 * for the user. Locale-dependent output comes from a default-constructed QLocale at each call,
 * while parsing always ends in the C locale after the separator is normalised.
 */
#include "ui/bind/FieldFormat.h"

#include "model/InputLimits.h"

#include "db/Dataset.h"

#include <QLocale>

#include <cmath>
#include <map>

namespace {

// Both names pass through UpperCaseText and are joined with a dot, so the keys in Formats must be
// written in that form for a lookup to match.
std::string Key(const std::string& Table, const std::string& Column) {
    return UpperCaseText(Table) + "." + UpperCaseText(Column);
}

// The display formats of the stored columns.
const std::map<std::string, TDisplayFormat>& Formats() {
    // Built once on the first call and returned by reference, so the find and the end compared in
    // ColumnFormat belong to the same map.
    static const std::map<std::string, TDisplayFormat> M = {
        {"BUILDINGS.UVALUE", TDisplayFormat::UpToN(3)},
        {"BUILDINGS.CAPACITY", TDisplayFormat::Fixed0()},
        {"BUILDINGS.HEATUSAGE", TDisplayFormat::Fixed0()},
        {"BUILDINGS.HEATLOSSCOEFF", TDisplayFormat::UpToN(2)},
        {"LAYEREDCOMPONENTS.UVALUE", TDisplayFormat::FixedN(2)},
        {"LAYEREDCOMPONENTS.OUTERCAPACITY", TDisplayFormat::FixedN(2)},
        {"LAYEREDCOMPONENTS.INNERCAPACITY", TDisplayFormat::FixedN(2)},
        // Inputs: the "0.00" of these columns is a least number of
        // decimals, never a rounding of what the user typed.
        {"GROUNDS.GROUNDTHERMCOND", TDisplayFormat::AtLeastN(2)},
        {"GROUNDS.UVALUE", TDisplayFormat::FixedN(2)},
        {"GROUNDS.ISOCOND", TDisplayFormat::AtLeastN(2)},
        {"GROUNDS.UWALL", TDisplayFormat::AtLeastN(2)},
        {"MONTHS.INTGAIN", TDisplayFormat::Fixed0()},
        {"MONTHS.HEATUSAGE", TDisplayFormat::Fixed0()},
        {"MONTHS.UTILFACTOR", TDisplayFormat::Fixed0()},
        // Results the windows and the report show rounded: energies in
        // whole kWh, areas, times and shares with one decimal.
        {"BUILDINGS.SURFACEAREA", TDisplayFormat::UpToN(1)},
        {"BUILDINGS.TIMECONST", TDisplayFormat::UpToN(1)},
        {"BUILDINGS.HEATINGPERM2", TDisplayFormat::UpToN(1)},
        {"BUILDINGS.HEATINGPERSURFACE", TDisplayFormat::UpToN(1)},
        {"BUILDINGS.UTILFACTOR", TDisplayFormat::UpToN(1)},
        {"BUILDINGS.RADLOSS", TDisplayFormat::Fixed0()},
        {"BUILDINGS.VENTLOSS", TDisplayFormat::Fixed0()},
        {"BUILDINGS.VENTLOSSLEAK", TDisplayFormat::Fixed0()},
        {"BUILDINGS.VENTLOSSVENT", TDisplayFormat::Fixed0()},
        {"BUILDINGS.HEATLOSS", TDisplayFormat::Fixed0()},
        {"BUILDINGS.SOLARGAIN", TDisplayFormat::Fixed0()},
        {"BUILDINGS.INTGAIN", TDisplayFormat::Fixed0()},
        {"BUILDINGS.HEATGAIN", TDisplayFormat::Fixed0()},
        {"BUILDINGS.USEDHEATGAIN", TDisplayFormat::Fixed0()},
        {"BUILDINGS.RADLOSSCOEFF", TDisplayFormat::UpToN(2)},
        {"BUILDINGS.LEAKLOSSCOEFF", TDisplayFormat::UpToN(2)},
        {"BUILDINGS.VENTLOSSCOEFF", TDisplayFormat::UpToN(2)},
        {"MONTHS.RADLOSS", TDisplayFormat::Fixed0()},
        {"MONTHS.VENTLOSS", TDisplayFormat::Fixed0()},
        {"MONTHS.VENTLOSSLEAK", TDisplayFormat::Fixed0()},
        {"MONTHS.VENTLOSSVENT", TDisplayFormat::Fixed0()},
        {"MONTHS.HEATLOSS", TDisplayFormat::Fixed0()},
        {"MONTHS.SOLGAIN", TDisplayFormat::Fixed0()},
        {"LAYERS.RVALUE", TDisplayFormat::UpToN(3)},
        {"LAYERS.PENDEPTH", TDisplayFormat::UpToN(3)},
        {"LAYERS.RATIO", TDisplayFormat::UpToN(3)},
    };
    return M;
}

} // namespace

TDisplayFormat ColumnFormat(const std::string& Table, const std::string& Column) {
    const auto It = Formats().find(Key(Table, Column));
    // A column not in the map gets the default format: General, no fixed decimals, no grouping.
    return It == Formats().end() ? TDisplayFormat{} : It->second;
}

bool SameStoredValue(const TValue& A, const TValue& B) {
    // Both int64_t and double become a double, so the stored integer 3 and the double 3.0 count as
    // the same value.
    const auto Num = [](const TValue& V) -> std::optional<double> {
        if (const auto* D = std::get_if<double>(&V)) {
            return *D;
        }
        if (const auto* I = std::get_if<int64_t>(&V)) {
            return static_cast<double>(*I);
        }
        return std::nullopt;
    };
    const auto NA = Num(A);
    const auto NB = Num(B);
    if (NA && NB) {
        return *NA == *NB;
    }
    // Anything not numeric on both sides compares as variants, which also requires the same
    // alternative: the integer 3 and the text "3" differ.
    return A == B;
}

QString FormatNumber(double Value, const TDisplayFormat& Format) {
    QLocale L;
    // Grouped, the locale's own grouping. The C locale gets none: its ","
    // would read as a decimal comma to anyone typing the number back.
    if (!Format.Grouped || L.language() == QLocale::C) {
        L.setNumberOptions(L.numberOptions() | QLocale::OmitGroupSeparator);
    }
    // A value that rounds to zero shows as 0, never as "-0".
    if ((Format.Kind == TDisplayFormat::Fixed || Format.Kind == TDisplayFormat::UpTo) &&
        std::fabs(Value) * std::pow(10.0, Format.Decimals) < 0.5) {
        Value = 0.0;
    }
    // Also true for -0.0, and the assignment stores +0.0, so a negative zero never prints with a
    // sign.
    if (Value == 0.0) {
        Value = 0.0;
    }
    QString S;
    switch (Format.Kind) {
    case TDisplayFormat::General:
        // Uses the fewest digits that read back as the same double.
        S = L.toString(Value, 'f', QLocale::FloatingPointShortest);
        break;
    case TDisplayFormat::Fixed:
        S = L.toString(Value, 'f', Format.Decimals);
        break;
    case TDisplayFormat::AtLeast: {
        // The shortest text that reads back the value, padded with zeros to
        // the format's decimals.
        S = L.toString(Value, 'f', QLocale::FloatingPointShortest);
        const QString Dec = L.decimalPoint();
        const qsizetype At = S.indexOf(Dec);
        const qsizetype Have = At < 0 ? 0 : S.size() - At - Dec.size();
        if (Have < Format.Decimals) {
            S = L.toString(Value, 'f', Format.Decimals);
        }
        break;
    }
    case TDisplayFormat::UpTo: {
        // Prints with all the decimals, then strips zeros: UpTo 3 with 1.2 gives "1.200" and then
        // "1.2"; with 2.0 it gives "2.000", then "2.", then "2". The checks on Decimals and the
        // separator keep whole-number text such as "100" from losing its zeros.
        S = L.toString(Value, 'f', Format.Decimals);
        const QString Dec = L.decimalPoint();
        if (Format.Decimals > 0 && S.contains(Dec)) {
            while (S.endsWith(QLatin1Char('0'))) {
                S.chop(1);
            }
            if (S.endsWith(Dec)) {
                S.chop(Dec.size());
            }
        }
        break;
    }
    }
    return S;
}

QString FormatValue(const TValue& Value, const TDisplayFormat& Format) {
    if (const auto* D = std::get_if<double>(&Value)) {
        return FormatNumber(*D, Format);
    }
    if (const auto* I = std::get_if<int64_t>(&Value)) {
        // An integer under Fixed 2 goes through FormatNumber, so 5 becomes "5.00"; under General
        // or UpTo it keeps its plain digits, with the locale's group separators only when the
        // format is grouped.
        if ((Format.Kind == TDisplayFormat::Fixed || Format.Kind == TDisplayFormat::AtLeast) &&
            Format.Decimals > 0) {
            return FormatNumber(static_cast<double>(*I), Format);
        }
        if (Format.Grouped) {
            return QLocale().toString(static_cast<qlonglong>(*I));
        }
        return QString::number(*I);
    }
    if (const auto* S = std::get_if<std::string>(&Value)) {
        return QString::fromStdString(*S);
    }
    // Any other alternative of TValue gives an empty text.
    return QString();
}

std::optional<double> ParseNumber(const QString& Text) {
    QString T = Text.trimmed();
    if (T.isEmpty()) {
        return std::nullopt;
    }
    // The locale's minus sign (U+2212 in some locales) reads as "-".
    T.replace(QChar(0x2212), QLatin1Char('-'));
    // At most one separator of either kind is allowed, so group separators are never read as such:
    // "1.234,5" is refused and "1,234" reads as 1.234.
    if (T.count(QLatin1Char(',')) + T.count(QLatin1Char('.')) > 1) {
        return std::nullopt;
    }
    T.replace(QLatin1Char(','), QLatin1Char('.'));
    // Allows only ASCII digits, the decimal point, signs and e/E, so inner blanks ("16 739") and
    // digits of other scripts give nothing.
    for (const QChar C : T) {
        if (!(C.isDigit() && C.unicode() < 128) && C != QLatin1Char('.') && C != QLatin1Char('-') &&
            C != QLatin1Char('+') && C != QLatin1Char('e') && C != QLatin1Char('E')) {
            return std::nullopt;
        }
    }
    bool Ok = false;
    // The text now uses the C locale's notation; a failed conversion and a non-finite result both
    // give nothing.
    const double D = QLocale::c().toDouble(T, &Ok);
    if (!Ok || !std::isfinite(D)) {
        return std::nullopt;
    }
    return D;
}

TParsedInput ParseFieldInput(const TField& Field, const std::string& Table, const QString& Text) {
    TParsedInput R;
    switch (Field.DataType()) {
    case TFieldType::Integer:
    case TFieldType::Double: {
        const std::optional<double> D = ParseNumber(Text);
        if (!D) {
            // An empty text gets its own message, the others quote the trimmed text the user
            // typed.
            R.Error = Text.trimmed().isEmpty() ? QStringLiteral("fältet måste innehålla ett tal")
                                               : QStringLiteral("\"%1\" är inte ett tal").arg(Text.trimmed());
            return R;
        }
        if (Field.DataType() == TFieldType::Integer) {
            // Takes 3.0 and "1e3" (1000) but not 2.5, and refuses magnitudes above 2147483647,
            // including -2147483648, before the cast.
            if (*D != std::trunc(*D) || std::fabs(*D) > 2147483647.0) {
                R.Error = QStringLiteral("\"%1\" är inte ett heltal").arg(Text.trimmed());
                return R;
            }
            R.Value = static_cast<int64_t>(*D);
        } else {
            R.Value = *D;
        }
        // A value no input of this kind can hold (a negative area, a share
        // above 100 %) is refused here, as the calculation would refuse it.
        if (const TInputLimit* Limit = FindInputLimit(Table, Field.FieldName())) {
            // The limit is checked against the parsed double for both integers and doubles; an
            // empty rule means the value passes. On refusal Value is already set, but the
            // non-empty Error tells the caller not to store it.
            const std::string Rule = InputLimitRule(*Limit, *D);
            if (!Rule.empty()) {
                R.Error = QString::fromStdString(Rule);
                return R;
            }
        }
        return R;
    }
    case TFieldType::String: {
        // Length is counted in UTF-32 code points, so a character outside the Basic Multilingual
        // Plane counts once; a size of 0 or less sets no limit.
        if (Field.Size() > 0 && Text.toStdU32String().size() > static_cast<size_t>(Field.Size())) {
            R.Error = QStringLiteral("texten får högst innehålla %1 tecken").arg(Field.Size());
            return R;
        }
        R.Value = Text.toStdString();
        return R;
    }
    // Any other field type stores the text as typed, with no checks.
    default:
        R.Value = Text.toStdString();
        return R;
    }
}
