/*
 * Keeps an in-memory copy of a SQLite table's rows, or of a query's result, and moves a
 * current-row cursor over it. TDataset writes edits back with INSERT, UPDATE and DELETE keyed by
 * rowid. TField reads and writes one column of the current row, and Convert turns values into the
 * column's declared type before TDataset::SetFieldValue stores them in the edit buffer. Edit or
 * Insert fills that buffer, Post writes it and rereads the stored row, and cursor moves post any
 * pending edit first. A detail view rereads its rows whenever its master's link values change, and
 * Notify reports every change to listeners unless DisableControls holds data events back.
 */
#include "db/Dataset.h"
#include "db/KeyLookup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Only the ASCII letters a to z change, so every other byte is kept as it is, including the bytes
// of UTF-8 multi-byte letters.
std::string AsciiUpper(std::string_view S) {
    std::string U(S);
    for (char& C : U) {
        if (C >= 'a' && C <= 'z') {
            C = static_cast<char>(C - 32);
        }
    }
    return U;
}

// Strips only space, tab, CR and LF from both ends, and returns a view into the caller's text, so
// that text must outlive the result.
std::string_view Trim(std::string_view S) {
    while (!S.empty() && (S.front() == ' ' || S.front() == '\t' || S.front() == '\r' || S.front() == '\n')) {
        S.remove_prefix(1);
    }
    while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r' || S.back() == '\n')) {
        S.remove_suffix(1);
    }
    return S;
}

// substr clamps to the length of S, so a prefix longer than S simply yields false.
bool StartsWith(std::string_view S, std::string_view P) { return S.substr(0, P.size()) == P; }
bool EndsWith(std::string_view S, std::string_view P) {
    return S.size() >= P.size() && S.substr(S.size() - P.size()) == P;
}

// Wraps the name in double quotes and doubles each embedded quote, so a"b becomes "a""b". The
// result is always used as an SQL identifier, never as a value.
std::string QuoteIdent(const std::string& Name) {
    std::string Q = "\"";
    for (const char C : Name) {
        Q += C;
        if (C == '"') {
            Q += '"';
        }
    }
    return Q + "\"";
}

// Text as a number: "." as decimal separator, or a single "," when there is
// no "." (text written by tools that follow a Swedish locale).
bool ParseDouble(std::string_view S, double& Out) {
    // A leading '+' is dropped because from_chars does not accept it. Surrounding whitespace is
    // dropped too, so " +2 " parses as 2.
    S = Trim(S);
    if (!S.empty() && S.front() == '+') {
        S.remove_prefix(1);
    }
    if (S.empty()) {
        return false;
    }
    std::string Buf(S);
    // Example: "3,5" becomes "3.5" and gives 3.5. "1,2,3" has two commas and "1,234.5" has a '.',
    // so both are left alone, and from_chars stops at the first ',' and the text is rejected.
    if (Buf.find('.') == std::string::npos && std::count(Buf.begin(), Buf.end(), ',') == 1) {
        std::replace(Buf.begin(), Buf.end(), ',', '.');
    }
    double V = 0.0;
    const auto [End, Ec] = std::from_chars(Buf.data(), Buf.data() + Buf.size(), V);
    // The whole text must be consumed, so "12abc" fails. Infinities and NaN are refused as well.
    if (Ec != std::errc() || End != Buf.data() + Buf.size() || !std::isfinite(V)) {
        return false;
    }
    Out = V;
    return true;
}

// Same rules as ParseDouble but without the comma handling, so "12.0" or "1e3" fail here and the
// callers fall back to ParseDouble.
bool ParseInt64(std::string_view S, int64_t& Out) {
    S = Trim(S);
    if (!S.empty() && S.front() == '+') {
        S.remove_prefix(1);
    }
    if (S.empty()) {
        return false;
    }
    int64_t V = 0;
    const auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
    if (Ec != std::errc() || End != S.data() + S.size()) {
        return false;
    }
    Out = V;
    return true;
}

// Plain std::to_chars yields the shortest text that reads back as the same double, so 0.1 gives
// "0.1". The result is empty if the 64-byte buffer is too small.
std::string FormatDouble(double D) {
    char Buf[64];
    const auto [End, Ec] = std::to_chars(Buf, Buf + sizeof Buf, D);
    return Ec == std::errc() ? std::string(Buf, End) : std::string();
}

// Rounds half to even; false when the value has no int64 counterpart.
bool RoundToInt64(double D, int64_t& Out) {
    // std::nearbyint follows the current rounding mode, which is to-nearest-even by default, so
    // 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(D)) {
        return false;
    }
    const double R = std::nearbyint(D);
    // The bounds are -2^63 and 2^63 as doubles. The upper test uses >= because 2^63 itself does
    // not fit in int64_t, while -2^63 does.
    if (R < -9223372036854775808.0 || R >= 9223372036854775808.0) {
        return false;
    }
    Out = static_cast<int64_t>(R);
    return true;
}

// "h:mm", "h:mm:ss" or "h:mm:ss.fff" (the fraction is dropped).
bool ParseTime(std::string_view S, int& Seconds) {
    // Reads up to three colon-separated groups of one or two digits each. Example: "7:05" gives
    // {7,5,0} and 25500 seconds, while "123:00" stops after "12" because no ':' follows, so only
    // one group is read and the text is rejected.
    S = Trim(S);
    int Parts[3] = {0, 0, 0};
    int N = 0;
    size_t I = 0;
    while (N < 3) {
        const size_t Start = I;
        int V = 0;
        // The I - Start < 2 limit caps each group at two digits, which keeps V small and makes
        // "123" end the group early.
        while (I < S.size() && S[I] >= '0' && S[I] <= '9' && I - Start < 2) {
            V = V * 10 + (S[I] - '0');
            ++I;
        }
        if (I == Start) {
            return false;
        }
        Parts[N++] = V;
        if (I < S.size() && S[I] == ':' && N < 3) {
            ++I;
            continue;
        }
        break;
    }
    if (N < 2) {
        return false;
    }
    // A fraction is only taken after a seconds group. "12:30:45.250" gives 45045, and "12:30.5"
    // fails on the trailing text.
    if (I < S.size() && S[I] == '.' && N == 3) {
        ++I;
        const size_t Start = I;
        while (I < S.size() && S[I] >= '0' && S[I] <= '9') {
            ++I;
        }
        if (I == Start) {
            return false;
        }
    }
    // Hours above 23 or minutes and seconds above 59 are refused, so the result lies in 0..86399.
    if (I != S.size() || Parts[0] > 23 || Parts[1] > 59 || Parts[2] > 59) {
        return false;
    }
    Seconds = Parts[0] * 3600 + Parts[1] * 60 + Parts[2];
    return true;
}

// Expects 0..86399 seconds. 45045 gives "12:30:45".
std::string FormatTime(int Seconds) {
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "%02d:%02d:%02d", Seconds / 3600, (Seconds / 60) % 60, Seconds % 60);
    return Buf;
}

// The time of day of a fraction of a day (the whole days are dropped).
std::string TimeFromDayFraction(double Days) {
    // Subtracting floor keeps the fraction in [0, 1) for negative days too. -0.25 gives 0.75,
    // which is 64800 seconds or "18:00:00".
    double Frac = Days - std::floor(Days);
    auto Secs = static_cast<int64_t>(std::llround(Frac * 86400.0));
    // A fraction just below 1 can round to 86400 seconds, which wraps to midnight instead of
    // producing "24:00:00".
    if (Secs >= 86400) {
        Secs = 0;
    }
    return FormatTime(static_cast<int>(Secs));
}

// Case-insensitive. "n", "No", "F", "false", "0" and " 00 " all count as false. Any other integer,
// and any non-numeric text other than these words, does not.
bool TextIsFalse(std::string_view S) {
    const std::string U = AsciiUpper(Trim(S));
    if (U == "N" || U == "NO" || U == "F" || U == "FALSE") {
        return true;
    }
    int64_t V = 0;
    return ParseInt64(U, V) && V == 0;
}

// NULL and blobs count as false. Text is judged by TextIsTrue, so text that is neither true nor
// false is simply false here.
bool Truth(const TValue& V) {
    if (const auto* I = std::get_if<int64_t>(&V)) {
        return *I != 0;
    }
    if (const auto* D = std::get_if<double>(&V)) {
        return *D != 0.0;
    }
    if (const auto* S = std::get_if<std::string>(&V)) {
        return TextIsTrue(*S);
    }
    return false;
}

// Text counts as a number only when ParseDouble accepts it, so "3,5" gives 3.5. NULL and blobs
// give false.
bool AsNumber(const TValue& V, double& Out) {
    if (const auto* I = std::get_if<int64_t>(&V)) {
        Out = static_cast<double>(*I);
        return true;
    }
    if (const auto* D = std::get_if<double>(&V)) {
        Out = *D;
        return true;
    }
    if (const auto* S = std::get_if<std::string>(&V)) {
        return ParseDouble(*S, Out);
    }
    return false;
}

// Doubles use the shortest round-trip form of FormatDouble, and blob bytes are copied as they are.
// NULL gives the empty string.
std::string ValueText(const TValue& V) {
    if (const auto* I = std::get_if<int64_t>(&V)) {
        return std::to_string(*I);
    }
    if (const auto* D = std::get_if<double>(&V)) {
        return FormatDouble(*D);
    }
    if (const auto* S = std::get_if<std::string>(&V)) {
        return *S;
    }
    if (const auto* B = std::get_if<TBlob>(&V)) {
        return std::string(B->begin(), B->end());
    }
    return {};
}

// Equality as Locate sees it.
bool LocateEqual(const TValue& Row, const TValue& Key, TFieldType Type, bool CaseSensitive) {
    // Two NULLs are equal to each other, but a NULL never equals a non-NULL value.
    if (IsNullValue(Row) || IsNullValue(Key)) {
        return IsNullValue(Row) && IsNullValue(Key);
    }
    // For boolean columns only the truth value counts, so an int 1 matches the text "Y" whenever
    // TextIsTrue accepts "Y".
    if (Type == TFieldType::Boolean) {
        return Truth(Row) == Truth(Key);
    }
    const auto* Rs = std::get_if<std::string>(&Row);
    const auto* Ks = std::get_if<std::string>(&Key);
    if (Rs != nullptr && Ks != nullptr) {
        return CaseSensitive ? *Rs == *Ks : SameText(*Rs, *Ks);
    }
    const auto* Ri = std::get_if<int64_t>(&Row);
    const auto* Ki = std::get_if<int64_t>(&Key);
    if (Ri != nullptr && Ki != nullptr) {
        return *Ri == *Ki;
    }
    const auto* Rb = std::get_if<TBlob>(&Row);
    const auto* Kb = std::get_if<TBlob>(&Key);
    // A blob only ever equals another blob with the same bytes, never text that has those bytes.
    if (Rb != nullptr || Kb != nullptr) {
        return Rb != nullptr && Kb != nullptr && *Rb == *Kb;
    }
    double A = 0.0;
    double B = 0.0;
    // Mixed kinds are compared as numbers where both parse. Int 3 matches the text "3.0", and
    // "3,0" also matches because of the comma rule.
    if (AsNumber(Row, A) && AsNumber(Key, B)) {
        return A == B;
    }
    return CaseSensitive ? ValueText(Row) == ValueText(Key) : SameText(ValueText(Row), ValueText(Key));
}

// A shared NULL that CurrentValue and RowValue return by reference when there is no row to read.
const TValue NullValue{};

} // namespace

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", which is two bytes,
// counts as 1. Invalid UTF-8 is counted the same way without any check.
size_t Utf8Length(const std::string& S) {
    size_t N = 0;
    for (const char C : S) {
        if ((static_cast<unsigned char>(C) & 0xC0) != 0x80) {
            ++N;
        }
    }
    return N;
}

// Maps a declared SQL type to a field type, and sets *Size to the number in parentheses for String
// columns only, or 0 otherwise. Example: "varchar(40)" gives String with size 40, "DECIMAL(10,2)"
// gives Double with size 0, and "BIGINT" misses the "INT" prefix test but matches the "INT" suffix
// test.
TFieldType FieldTypeFromDeclared(const std::string& Declared, int* Size) {
    const std::string U = AsciiUpper(Declared);
    const size_t Paren = U.find('(');
    const std::string Base(Trim(std::string_view(U).substr(0, Paren)));
    int N = 0;
    if (Paren != std::string::npos) {
        size_t I = Paren + 1;
        while (I < U.size() && U[I] == ' ') {
            ++I;
        }
        // The digit loop stops once N reaches 100000000, which keeps the int from overflowing on
        // absurd lengths.
        while (I < U.size() && U[I] >= '0' && U[I] <= '9' && N < 100000000) {
            N = N * 10 + (U[I] - '0');
            ++I;
        }
    }
    TFieldType T = TFieldType::Unknown;
    // The tests run in order and the first match wins. For example "INTEGER" matches the INT
    // prefix before any later rule. "DATETIME" matches no rule and stays Unknown.
    if (StartsWith(Base, "BOOL")) {
        T = TFieldType::Boolean;
    } else if (StartsWith(Base, "INT")) {
        T = TFieldType::Integer;
    } else if (StartsWith(Base, "REAL") || StartsWith(Base, "FLOAT") || StartsWith(Base, "DOUB")) {
        T = TFieldType::Double;
    } else if (StartsWith(Base, "CHAR") || Base == "VARCHAR") {
        T = TFieldType::String;
    } else if (Base == "TIME") {
        T = TFieldType::Time;
    } else if (Base.find("BLOB") != std::string::npos) {
        T = TFieldType::Blob;
    } else if (Base.find("CLOB") != std::string::npos || Base.find("TEXT") != std::string::npos) {
        T = TFieldType::Memo;
    } else if (EndsWith(Base, "INT")) {
        T = TFieldType::Integer;
    } else if (Base == "NUMERIC" || Base == "DECIMAL" || Base == "NUMBER") {
        T = TFieldType::Double;
    } else if (Base == "NCHAR" || Base == "NVARCHAR" || Base == "VARCHAR2" || Base == "NVARCHAR2") {
        T = TFieldType::String;
    }
    if (Size != nullptr) {
        *Size = T == TFieldType::String ? N : 0;
    }
    return T;
}

// ------------------------------------------------------------------ TField

void TField::Fail(const std::string& What) const {
    // Names the field as table.field, or query.field for a query, and always throws, so callers
    // can treat a call to Fail as the end of their path.
    const std::string Owner = FOwner.FIsQuery ? std::string("query") : FOwner.FTable;
    throw EDatabaseError("Field " + Owner + "." + FName + ": " + What);
}

bool TField::IsNull() const { return IsNullValue(FOwner.CurrentValue(FIndex)); }

TValue TField::Value() const { return FOwner.CurrentValue(FIndex); }

std::string TField::AsString() const { return ValueText(FOwner.CurrentValue(FIndex)); }

// Reads the value as a 64-bit integer. Example: "12" parses directly, "12.5" falls back to
// ParseDouble and rounds half to even to 12, and "13.5" gives 14. NULL, blobs and non-numeric text
// all raise.
int64_t TField::AsLargeInt() const {
    const TValue& V = FOwner.CurrentValue(FIndex);
    if (IsNullValue(V)) {
        Fail("the value is NULL and cannot be read as a number");
    }
    if (FType == TFieldType::Boolean) {
        return Truth(V) ? 1 : 0;
    }
    if (const auto* I = std::get_if<int64_t>(&V)) {
        return *I;
    }
    if (std::holds_alternative<TBlob>(V)) {
        Fail("the value is binary data and cannot be read as a number");
    }
    double D = 0.0;
    if (const auto* S = std::get_if<std::string>(&V)) {
        int64_t I = 0;
        if (ParseInt64(*S, I)) {
            return I;
        }
        if (!ParseDouble(*S, D)) {
            Fail("the text '" + *S + "' is not a number");
        }
    } else {
        D = std::get<double>(V);
    }
    int64_t R = 0;
    if (!RoundToInt64(D, R)) {
        Fail("the value " + FormatDouble(D) + " is outside the integer range");
    }
    return R;
}

// Uses AsLargeInt's conversion, then refuses values outside int32 instead of truncating them.
int32_t TField::AsInteger() const {
    const int64_t V = AsLargeInt();
    if (V < INT32_MIN || V > INT32_MAX) {
        Fail("the value " + std::to_string(V) + " is outside the 32-bit integer range");
    }
    return static_cast<int32_t>(V);
}

// Reads the value as a double. For Time columns, text such as "06:00:00" is returned as a fraction
// of a day, here 21600/86400 = 0.25. Other text must pass ParseDouble, and a blob falls through to
// the final Fail.
double TField::AsFloat() const {
    const TValue& V = FOwner.CurrentValue(FIndex);
    if (IsNullValue(V)) {
        Fail("the value is NULL and cannot be read as a number");
    }
    if (FType == TFieldType::Boolean) {
        return Truth(V) ? 1.0 : 0.0;
    }
    if (const auto* I = std::get_if<int64_t>(&V)) {
        return static_cast<double>(*I);
    }
    if (const auto* D = std::get_if<double>(&V)) {
        return *D;
    }
    if (const auto* S = std::get_if<std::string>(&V)) {
        int Secs = 0;
        if (FType == TFieldType::Time && ParseTime(*S, Secs)) {
            return Secs / 86400.0;
        }
        double D = 0.0;
        if (!ParseDouble(*S, D)) {
            Fail("the text '" + *S + "' is not a number");
        }
        return D;
    }
    Fail("the value is binary data and cannot be read as a number");
}

bool TField::AsBoolean() const { return Truth(FOwner.CurrentValue(FIndex)); }

// A blob is returned as a copy. Every other value gives the bytes of its ValueText, so NULL gives
// an empty blob.
TBlob TField::AsBlob() const {
    const TValue& V = FOwner.CurrentValue(FIndex);
    if (const auto* B = std::get_if<TBlob>(&V)) {
        return *B;
    }
    const std::string S = ValueText(V);
    return TBlob(S.begin(), S.end());
}

// The value converted to the column's type; raises when it does not convert.
TValue TField::Convert(const TValue& V) const {
    // NULL passes through unchanged for every type. Whether it is allowed is checked only in Post,
    // against NOT NULL.
    if (IsNullValue(V)) {
        return V;
    }
    if (const auto* B = std::get_if<TBlob>(&V)) {
        switch (FType) {
        case TFieldType::Blob:
        case TFieldType::Unknown:
            return V;
        case TFieldType::String:
        case TFieldType::Memo:
            // Bytes stored into a text column go through the text path, so the String length limit
            // applies to them too.
            return Convert(std::string(B->begin(), B->end()));
        default:
            Fail("binary data cannot be stored in this column");
        }
    }
    if (const auto* S = std::get_if<std::string>(&V)) {
        // The trimmed text is only used to decide and parse. String columns keep the original
        // text, spaces included.
        const std::string_view T = Trim(*S);
        switch (FType) {
        case TFieldType::Boolean:
            // For typed columns, text that is empty or only whitespace is stored as NULL rather
            // than rejected.
            if (T.empty()) {
                return TValue();
            }
            if (TextIsTrue(T)) {
                return std::string("Y");
            }
            if (TextIsFalse(T)) {
                return std::string("N");
            }
            Fail("the text '" + *S + "' is not a boolean value");
        case TFieldType::Integer: {
            if (T.empty()) {
                return TValue();
            }
            int64_t I = 0;
            double D = 0.0;
            if (ParseInt64(T, I)) {
                return I;
            }
            // Text in decimal form is accepted only when it is a whole number: "42.0" gives 42,
            // while "42.5" is refused instead of being rounded.
            if (ParseDouble(T, D) && D == std::floor(D) && RoundToInt64(D, I)) {
                return I;
            }
            Fail("the text '" + *S + "' is not an integer");
        }
        case TFieldType::Double: {
            if (T.empty()) {
                return TValue();
            }
            double D = 0.0;
            if (!ParseDouble(T, D)) {
                Fail("the text '" + *S + "' is not a number");
            }
            return D;
        }
        case TFieldType::Time: {
            if (T.empty()) {
                return TValue();
            }
            int Secs = 0;
            if (!ParseTime(T, Secs)) {
                Fail("the text '" + *S + "' is not a time of day (hh:mm:ss)");
            }
            // Times are stored normalized, so "7:05" is stored as "07:05:00".
            return FormatTime(Secs);
        }
        case TFieldType::String:
            // FSize counts characters, not bytes, and a size of 0 means no limit is enforced.
            if (FSize > 0 && Utf8Length(*S) > static_cast<size_t>(FSize)) {
                Fail("the text is longer than " + std::to_string(FSize) + " characters");
            }
            return V;
        case TFieldType::Blob:
            return TBlob(S->begin(), S->end());
        default:
            return V;
        }
    }
    if (const auto* I = std::get_if<int64_t>(&V)) {
        switch (FType) {
        case TFieldType::Boolean:
            return std::string(*I != 0 ? "Y" : "N");
        case TFieldType::Double:
            return static_cast<double>(*I);
        case TFieldType::Time:
            // An integer stored into a Time column is read as whole days, so it always becomes
            // "00:00:00".
            return TimeFromDayFraction(static_cast<double>(*I));
        case TFieldType::String:
        case TFieldType::Memo:
        case TFieldType::Blob:
            return Convert(std::to_string(*I));
        default:
            return V;
        }
    }
    const double D = std::get<double>(V);
    if (!std::isfinite(D)) {
        Fail("a value that is not a finite number cannot be stored");
    }
    switch (FType) {
    case TFieldType::Boolean:
        return std::string(D != 0.0 ? "Y" : "N");
    // Unlike text, a double stored into an Integer column is rounded, half to even, so 2.5 gives
    // 2.
    case TFieldType::Integer: {
        int64_t I = 0;
        if (!RoundToInt64(D, I)) {
            Fail("the value " + FormatDouble(D) + " is outside the integer range");
        }
        return I;
    }
    case TFieldType::Time:
        return TimeFromDayFraction(D);
    case TFieldType::String:
    case TFieldType::Memo:
    case TFieldType::Blob:
        // The number is turned into text and converted again, so it is length-checked against a
        // String column's size.
        return Convert(FormatDouble(D));
    default:
        return V;
    }
}

// Every setter except SetBoolean's text branch and SetNull converts first, so a conversion failure
// throws before the edit buffer changes.
void TField::SetValue(const TValue& V) { FOwner.SetFieldValue(FIndex, Convert(V)); }
void TField::SetString(const std::string& S) { SetValue(S); }
void TField::SetInteger(int64_t I) { SetValue(I); }
void TField::SetFloat(double D) { SetValue(D); }
void TField::SetBoolean(bool B) {
    // For Integer and Double columns the boolean goes through Convert as 1 or 0. For every other
    // type, "Y" or "N" is stored directly without Convert.
    if (FType == TFieldType::Integer) {
        SetValue(static_cast<int64_t>(B ? 1 : 0));
    } else if (FType == TFieldType::Double) {
        SetValue(B ? 1.0 : 0.0);
    } else {
        FOwner.SetFieldValue(FIndex, std::string(B ? "Y" : "N"));
    }
}
// Bypasses Convert. A NOT NULL column is only rejected later, when Post runs.
void TField::SetNull() { FOwner.SetFieldValue(FIndex, TValue()); }

// ---------------------------------------------------------------- TDataset

TDataset::TDataset(TDatabase& Db, std::string Table) : FDb(Db), FTable(std::move(Table)) {}

// A query view, with ReadOnly set for TQuery, uses FSql in place of a table name. For a query,
// FLinks name SQL parameters rather than columns.
TDataset::TDataset(TDatabase& Db, std::string Sql, bool ReadOnly)
    : FDb(Db), FSql(std::move(Sql)), FReadOnly(ReadOnly), FIsQuery(true) {}

// Unlinks this view from its master and clears each detail's master pointer, so no other view
// keeps a pointer to this one. Those details then read their links as NULL and match no rows.
TDataset::~TDataset() {
    DetachMaster();
    for (TDataset* D : FDetails) {
        D->FMaster = nullptr;
    }
}

std::string TDataset::Quoted() const { return QuoteIdent(FTable); }

void TDataset::CheckActive() const {
    if (FState == TDatasetState::Inactive) {
        throw EDatabaseError(FIsQuery ? std::string("The query is not open")
                                      : "The view of table " + FTable + " is not open");
    }
}

void TDataset::CheckWritable() const {
    if (FReadOnly) {
        throw EDatabaseError("The rows of a query cannot be edited");
    }
}

// The cached SELECT statements hold the old SQL text, so they are dropped and rebuilt on the next
// read. The WHERE parameters are bound by position before the link values.
void TDataset::SetFilter(std::string Where, std::vector<TValue> Params) {
    FWhere = std::move(Where);
    FWhereParams = std::move(Params);
    FSelectStmt.reset();
    FTableSelects.clear();
    if (Active()) {
        Refresh();
    }
}

void TDataset::SetOrderBy(std::string OrderBy) {
    FOrderBy = std::move(OrderBy);
    FSelectStmt.reset();
    FTableSelects.clear();
    if (Active()) {
        Refresh();
    }
}

void TDataset::DetachMaster() {
    if (FMaster != nullptr) {
        auto& D = FMaster->FDetails;
        D.erase(std::remove(D.begin(), D.end(), this), D.end());
        FMaster = nullptr;
    }
}

// Walks the chain of masters from Master upward and refuses a chain that reaches this view.
// Example: if B's master is A, then calling A.SetMaster(&B) finds A on B's chain and throws.
void TDataset::SetMaster(TDataset* Master, std::vector<std::pair<std::string, std::string>> Links) {
    for (const TDataset* M = Master; M != nullptr; M = M->FMaster) {
        if (M == this) {
            throw EDatabaseError("A view cannot be its own master");
        }
    }
    DetachMaster();
    FMaster = Master;
    // Detaching with a null master also drops the links, so an unlinked view has no link
    // conditions left.
    FLinks = Master != nullptr ? std::move(Links) : std::vector<std::pair<std::string, std::string>>{};
    if (Master != nullptr) {
        Master->FDetails.push_back(this);
    }
    FSelectStmt.reset();
    FTableSelects.clear();
    FLinkFields.clear();
    if (Active()) {
        // Link column indexes are resolved only for tables. An unknown link column throws here,
        // after the master has already been attached.
        if (!FIsQuery) {
            for (const auto& L : FLinks) {
                FLinkFields.push_back(FieldByName(L.first).FIndex);
            }
        }
        MasterChanged(true);
    }
}

// Calculated fields come after all table columns in FFields. Clearing the fields makes the next
// BuildFields create new field objects, which invalidates any TField taken before.
void TDataset::AddCalculatedField(const std::string& Name, TFieldType Type) {
    if (Active()) {
        throw EDatabaseError("Calculated fields are added before the view is opened");
    }
    FCalcDefs.emplace_back(Name, Type);
    FFields.clear();
    FFieldIndex.clear();
}

void TDataset::SetOnCalcFields(std::function<void(TDataset&)> Handler) { FOnCalcFields = std::move(Handler); }

void TDataset::ReadColumns() {
    TStatement St(FDb, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    St.Bind(1, FTable);
    std::vector<TColumnInfo> Cols;
    int PkCount = 0;
    int PkIndex = -1;
    while (St.Step()) {
        TColumnInfo C;
        C.Name = std::get<std::string>(St.Column(0));
        const TValue Type = St.Column(1);
        C.Declared = std::holds_alternative<std::string>(Type) ? std::get<std::string>(Type) : std::string();
        C.NotNull = std::get<int64_t>(St.Column(2)) != 0;
        const TValue Dflt = St.Column(3);
        if (const auto* D = std::get_if<std::string>(&Dflt)) {
            C.Default = *D;
        }
        if (std::get<int64_t>(St.Column(4)) > 0) {
            ++PkCount;
            PkIndex = static_cast<int>(Cols.size());
        }
        Cols.push_back(std::move(C));
    }
    if (Cols.empty()) {
        throw EDatabaseError("The table " + FTable + " does not exist in the database '" + FDb.Path() + "'");
    }
    // A table whose primary key is a single column declared exactly INTEGER, in any case, uses
    // that column as its rowid. Post then lets such a column be NULL on insert, so SQLite assigns
    // the key.
    if (PkCount == 1 && AsciiUpper(Cols[static_cast<size_t>(PkIndex)].Declared) == "INTEGER") {
        Cols[static_cast<size_t>(PkIndex)].RowIdAlias = true;
    }
    FColumns = std::move(Cols);
}

// Keeps the existing fields when their count matches and the table columns keep their names in
// order, so TField references remain valid across reopening. Calculated field names are not
// compared.
void TDataset::BuildFields() {
    const size_t Expected = FColumns.size() + FCalcDefs.size();
    bool Same = FFields.size() == Expected;
    for (size_t I = 0; Same && I < FColumns.size(); ++I) {
        Same = FFields[I]->FName == FColumns[I].Name;
    }
    if (Same) {
        return; // fields handed out earlier stay valid across Close/Open
    }
    FFields.clear();
    FFieldIndex.clear();
    for (size_t I = 0; I < FColumns.size(); ++I) {
        int Size = 0;
        const TFieldType T = FieldTypeFromDeclared(FColumns[I].Declared, &Size);
        FFields.push_back(std::unique_ptr<TField>(
            new TField(*this, static_cast<int>(I), FColumns[I].Name, T, Size, FColumns[I].NotNull, false)));
    }
    for (const auto& [Name, Type] : FCalcDefs) {
        FFields.push_back(std::unique_ptr<TField>(
            new TField(*this, static_cast<int>(FFields.size()), Name, Type, 0, false, true)));
    }
    for (size_t I = 0; I < FFields.size(); ++I) {
        // The index is keyed by upper-cased names, which makes FindField and FieldByName
        // case-insensitive for ASCII letters. For a duplicate name, only the first field is
        // reachable.
        FFieldIndex.emplace(AsciiUpper(FFields[I]->FName), static_cast<int>(I));
    }
}

// The WHERE clause of a table view. Link values are compared without regard
// to case. For ASCII text, SQLite's NOCASE gives the same answer as BVNOCASE
// (no other letter folds to an ASCII one) and can use the index of the link
// columns; text with other letters needs BVNOCASE, narrowed by the value's
// case spellings (KeyEqualsCondition) so that the index still serves.
std::string TDataset::Where(uint64_t FoldedLinks) const {
    std::string W;
    if (!FWhere.empty()) {
        W = "(" + FWhere + ")";
    }
    if (!FIsQuery) {
        for (size_t K = 0; K < FLinks.size(); ++K) {
            // Bit K of FoldedLinks marks link K as having non-ASCII text. Links past the 64th can
            // never be marked, so they always use NOCASE.
            const bool Folded = K < 64 && (FoldedLinks & (uint64_t{1} << K)) != 0;
            const auto* Text = Folded && K < FLinkValues.size() ? std::get_if<std::string>(&FLinkValues[K]) : nullptr;
            W += (W.empty() ? "" : " AND ") +
                 (Text != nullptr ? KeyEqualsCondition(QuoteIdent(FLinks[K].first), *Text)
                                  : QuoteIdent(FLinks[K].first) + " = ? COLLATE NOCASE");
        }
    }
    return W;
}

// Returns one value per link, in FLinks order, taken from the master's field named in each link's
// second part.
std::vector<TValue> TDataset::CurrentLinkValues() const {
    std::vector<TValue> V;
    if (FMaster == nullptr) {
        // Links without a master (it was destroyed first) match nothing.
        V.resize(FLinks.size());
        return V;
    }
    // A master in Insert state counts as having a row, so a detail can follow the master's edit
    // buffer before that row is posted.
    const bool HasRow = FMaster->Active() && (FMaster->FCur >= 0 || FMaster->FState == TDatasetState::Insert);
    for (const auto& L : FLinks) {
        V.push_back(HasRow ? FMaster->FieldByName(L.second).Value() : TValue());
    }
    return V;
}

// Every parameter is first bound to NULL, so a parameter with no value never keeps an earlier
// binding. Indexed values are bound next, then named ones, so a name wins when both address the
// same slot.
void TDataset::BindQueryParams(TStatement& St) const {
    for (int I = 1; I <= St.ParameterCount(); ++I) {
        St.Bind(I, TValue());
    }
    for (const auto& [Index, Value] : FParamsByIndex) {
        St.Bind(Index, Value);
    }
    for (const auto& [Name, Value] : FParamsByName) {
        St.Bind(Name, Value);
    }
    const std::vector<TValue> Links = CurrentLinkValues();
    for (size_t K = 0; K < FLinks.size(); ++K) {
        const std::string& P = FLinks[K].first;
        // Link names without a ':', '@' or '$' prefix get ':' added, so the link "Id" binds the
        // parameter :Id.
        St.Bind(P.empty() || P[0] == ':' || P[0] == '@' || P[0] == '$' ? P : ":" + P, Links[K]);
    }
}

// Replaces FRows with a fresh read and places the cursor: first on the row with KeepRowId, else on
// record KeepRecNo (capped at the last row), else on the first row. Example: KeepRecNo 12 over 10
// rows gives FCur 9.
void TDataset::ReadRows(std::optional<int64_t> KeepRowId, int KeepRecNo) {
    std::vector<TRow> Rows;
    const size_t NCols = FColumns.size();
    const size_t NFields = NCols + FCalcDefs.size();
    // The link values are saved here, so MasterChanged can later tell whether the master has moved
    // to different values.
    FLinkValues = CurrentLinkValues();
    if (FIsQuery) {
        if (!FSelectStmt) {
            FSelectStmt = std::make_unique<TStatement>(FDb, FSql);
        }
        BindQueryParams(*FSelectStmt);
        while (FSelectStmt->Step()) {
            TRow R;
            // Query rows have no rowid, so their position, counted from 1, stands in as RowId for
            // bookmarks and cursor restoring.
            R.RowId = static_cast<int64_t>(Rows.size()) + 1;
            R.Values.resize(NFields);
            for (size_t I = 0; I < NCols; ++I) {
                R.Values[I] = FSelectStmt->Column(static_cast<int>(I));
            }
            Rows.push_back(std::move(R));
        }
        // Resetting after the read lets the cached statement run again on the next Refresh.
        FSelectStmt->Reset();
    } else {
        // A detail whose master has no row (or a NULL link value) matches nothing.
        const bool NoMatch = std::any_of(FLinkValues.begin(), FLinkValues.end(), IsNullValue);
        if (!NoMatch) {
            uint64_t Folded = 0;
            for (size_t K = 0; K < FLinkValues.size(); ++K) {
                const auto* S = std::get_if<std::string>(&FLinkValues[K]);
                const bool Ascii = S == nullptr || std::all_of(S->begin(), S->end(), [](char C) {
                                       return (static_cast<unsigned char>(C) & 0x80) == 0;
                                   });
                if (!Ascii) {
                    // Example: the link values {"Anna", "Åsa"} give Folded = 0b10, so only the
                    // second link uses KeyEqualsCondition.
                    Folded |= K < 64 ? uint64_t{1} << K : 0;
                }
            }
            // A statement of folded links names the values' spellings, so
            // it serves those values only and is not kept.
            std::unique_ptr<TStatement> Once;
            // Only the statement without folded links is cached, under key 0. A folded statement
            // lives in Once and is freed when this block ends.
            auto& Stmt = Folded != 0 ? Once : FTableSelects[Folded];
            if (!Stmt) {
                std::string Sql = "SELECT rowid";
                for (const auto& C : FColumns) {
                    Sql += ", " + QuoteIdent(C.Name);
                }
                Sql += " FROM " + Quoted();
                const std::string W = Where(Folded);
                if (!W.empty()) {
                    Sql += " WHERE " + W;
                }
                if (!FOrderBy.empty()) {
                    Sql += " ORDER BY " + FOrderBy;
                } else if (Folded != 0) {
                    // The rows in the order they were added, as the whole
                    // table was read before the index served these look-ups.
                    Sql += " ORDER BY rowid";
                }
                Stmt = std::make_unique<TStatement>(FDb, Sql);
            }
            // Parameters are bound by position: the filter's values first, then one per link, in
            // the same order that Where wrote their conditions.
            int P = 1;
            for (const auto& V : FWhereParams) {
                Stmt->Bind(P++, V);
            }
            for (const auto& V : FLinkValues) {
                Stmt->Bind(P++, V);
            }
            while (Stmt->Step()) {
                TRow R;
                R.RowId = std::get<int64_t>(Stmt->Column(0));
                R.Values.resize(NFields);
                for (size_t I = 0; I < NCols; ++I) {
                    R.Values[I] = Stmt->Column(static_cast<int>(I) + 1);
                }
                Rows.push_back(std::move(R));
            }
            Stmt->Reset();
        }
    }
    for (TRow& R : Rows) {
        RunCalcFields(R);
    }
    FRows = std::move(Rows);
    FCur = FRows.empty() ? -1 : 0;
    if (!FRows.empty()) {
        bool Found = false;
        if (KeepRowId) {
            for (size_t I = 0; I < FRows.size(); ++I) {
                if (FRows[I].RowId == *KeepRowId) {
                    FCur = static_cast<int>(I);
                    Found = true;
                    break;
                }
            }
        }
        if (!Found && KeepRecNo > 0) {
            FCur = std::min(KeepRecNo, static_cast<int>(FRows.size())) - 1;
        }
    }
    // FBof stays true only when the cursor is on the first row or there is no row. FEof is set
    // only for an empty result.
    FBof = true;
    FEof = FRows.empty();
    if (FCur > 0) {
        FBof = false;
    }
}

// Rereads the current column values of the row with Row.RowId, leaving calculated values alone.
// Returns false and leaves Row unchanged if the row is gone.
bool TDataset::ReReadRow(TRow& Row) {
    if (!FRowStmt) {
        std::string Sql = "SELECT ";
        for (size_t I = 0; I < FColumns.size(); ++I) {
            Sql += (I == 0 ? "" : ", ") + QuoteIdent(FColumns[I].Name);
        }
        FRowStmt = std::make_unique<TStatement>(FDb, Sql + " FROM " + Quoted() + " WHERE rowid = ?");
    }
    FRowStmt->Bind(1, Row.RowId);
    const bool Found = FRowStmt->Step();
    if (Found) {
        for (size_t I = 0; I < FColumns.size(); ++I) {
            Row.Values[I] = FRowStmt->Column(static_cast<int>(I));
        }
    }
    FRowStmt->Reset();
    return Found;
}

void TDataset::RunCalcFields(TRow& Row) {
    if (FCalcDefs.empty() || !FOnCalcFields) {
        return;
    }
    // Calculated values are reset to NULL first, so a handler that skips a field leaves it NULL
    // rather than stale.
    for (size_t I = FColumns.size(); I < Row.Values.size(); ++I) {
        Row.Values[I] = TValue();
    }
    // While the handler runs, CurrentValue and SetFieldValue work on this row. The earlier pointer
    // is restored on both return and exception, so nested calculations unwind correctly.
    TRow* Saved = FCalcRow;
    FCalcRow = &Row;
    try {
        FOnCalcFields(*this);
    } catch (...) {
        FCalcRow = Saved;
        throw;
    }
    FCalcRow = Saved;
}

void TDataset::Open() {
    if (Active()) {
        return;
    }
    if (FIsQuery) {
        if (!FSelectStmt) {
            FSelectStmt = std::make_unique<TStatement>(FDb, FSql);
        }
        std::vector<TColumnInfo> Cols;
        // A query's columns come from the prepared statement, so no rows need to be read to learn
        // them.
        for (int I = 0; I < FSelectStmt->ColumnCount(); ++I) {
            TColumnInfo C;
            C.Name = FSelectStmt->ColumnName(I);
            C.Declared = FSelectStmt->ColumnDeclType(I);
            Cols.push_back(std::move(C));
        }
        FColumns = std::move(Cols);
        BuildFields();
    } else {
        ReadColumns();
        BuildFields();
        FLinkFields.clear();
        for (const auto& L : FLinks) {
            FLinkFields.push_back(FieldByName(L.first).FIndex);
        }
        // The column list may have changed since the last open, so statements built from it are
        // dropped and built again on demand.
        FTableSelects.clear();
        FRowStmt.reset();
        FInsertStmt.reset();
        FDefaultStmt.reset();
        FUpdateStmts.clear();
    }
    // The rows are read before the state becomes Browse. Listeners get StateChange, Refresh and
    // Scroll in that order.
    ReadRows(std::nullopt, 0);
    FState = TDatasetState::Browse;
    Notify(TDatasetEvent::StateChange);
    Notify(TDatasetEvent::Refresh);
    Notify(TDatasetEvent::Scroll);
}

void TDataset::Close() {
    if (!Active()) {
        return;
    }
    // The StateChange from SetState reaches the details, and they reread with a NULL link, because
    // an inactive master has no row.
    FEditBuffer = TRow();
    FRows.clear();
    FCur = -1;
    FEof = FBof = true;
    SetState(TDatasetState::Inactive);
}

// A pending edit is posted first, then the cursor returns to the same rowid, or to the same record
// number if that row is gone.
void TDataset::Refresh() {
    CheckActive();
    CheckBrowseMode();
    std::optional<int64_t> Keep;
    if (FCur >= 0) {
        Keep = FRows[static_cast<size_t>(FCur)].RowId;
    }
    ReadRows(Keep, RecNo());
    Notify(TDatasetEvent::Refresh);
    Notify(TDatasetEvent::Scroll);
}

// Rereads only when the master's link values differ from those of the last read, unless Force is
// set. With new values the cursor starts at the first row. With the same values, as on a forced
// reread, it stays on its row.
void TDataset::MasterChanged(bool Force) {
    if (!Active()) {
        return;
    }
    const std::vector<TValue> Now = CurrentLinkValues();
    const bool Same = Now == FLinkValues;
    if (!Force && Same) {
        return;
    }
    CheckBrowseMode();
    std::optional<int64_t> Keep;
    if (Same && FCur >= 0) {
        Keep = FRows[static_cast<size_t>(FCur)].RowId;
    }
    ReadRows(Keep, Same ? RecNo() : 0);
    Notify(TDatasetEvent::Refresh);
    Notify(TDatasetEvent::Scroll);
}

void TDataset::SetState(TDatasetState S) {
    if (FState != S) {
        FState = S;
        Notify(TDatasetEvent::StateChange);
    }
}

// Refresh forces details to reread. Scroll, StateChange and AfterPost reread only if the link
// values changed, and FieldChange only when the changed field is one the detail links to.
// AfterDelete does nothing for details.
void TDataset::NotifyDetails(TDatasetEvent Event, TField* Field) {
    if (FDetails.empty()) {
        return;
    }
    // The list is copied because a detail's reread runs listeners that may attach or detach views
    // while this loop runs.
    const std::vector<TDataset*> Details = FDetails;
    for (TDataset* D : Details) {
        switch (Event) {
        case TDatasetEvent::Refresh:
            D->MasterChanged(true);
            break;
        case TDatasetEvent::Scroll:
        case TDatasetEvent::StateChange:
        case TDatasetEvent::AfterPost:
            D->MasterChanged(false);
            break;
        case TDatasetEvent::FieldChange:
            if (Field != nullptr) {
                for (const auto& L : D->FLinks) {
                    if (AsciiUpper(L.second) == AsciiUpper(Field->FieldName())) {
                        D->MasterChanged(false);
                        break;
                    }
                }
            }
            break;
        case TDatasetEvent::AfterDelete:
            break;
        }
    }
}

void TDataset::Notify(TDatasetEvent Event, TField* Field) {
    const bool DataLink =
        Event == TDatasetEvent::Scroll || Event == TDatasetEvent::FieldChange || Event == TDatasetEvent::Refresh;
    // While controls are disabled, Refresh, Scroll and FieldChange events are only recorded and
    // then dropped. Other events still reach listeners, but not details.
    if (FDisableCount > 0) {
        if (Event == TDatasetEvent::Refresh) {
            FPendingRefresh = true;
        } else if (DataLink) {
            FPendingScroll = true;
        }
        if (DataLink) {
            return;
        }
    } else {
        NotifyDetails(Event, Field);
    }
    std::vector<int> Ids;
    Ids.reserve(FListeners.size());
    for (const auto& L : FListeners) {
        Ids.push_back(L.first);
    }
    for (const int Id : Ids) {
        // A listener may remove listeners; call only those still there.
        auto It = std::find_if(FListeners.begin(), FListeners.end(), [Id](const auto& L) { return L.first == Id; });
        if (It != FListeners.end()) {
            // The function is copied before the call, so a listener that removes itself does not
            // destroy the code it is running in.
            const TDatasetListener Fn = It->second;
            Fn(*this, Event, Field);
        }
    }
}

// Scroll is sent only when the index actually changes. The callers set FEof and FBof before
// calling.
void TDataset::MoveTo(int Index) {
    if (Index != FCur) {
        FCur = Index;
        Notify(TDatasetEvent::Scroll);
    }
}

void TDataset::First() {
    CheckActive();
    CheckBrowseMode();
    FBof = true;
    FEof = FRows.empty();
    if (!FRows.empty()) {
        MoveTo(0);
    }
}

void TDataset::Last() {
    CheckActive();
    CheckBrowseMode();
    FEof = true;
    FBof = FRows.empty();
    if (!FRows.empty()) {
        MoveTo(static_cast<int>(FRows.size()) - 1);
    }
}

// The target is computed in 64 bits so that a large Distance cannot overflow. Example: 5 rows,
// FCur 3 and Distance 4 give 7, which sets Eof and stays on the last row.
void TDataset::MoveBy(int Distance) {
    CheckActive();
    CheckBrowseMode();
    if (FRows.empty()) {
        FEof = FBof = true;
        return;
    }
    const int64_t Target = static_cast<int64_t>(FCur) + Distance;
    const auto Count = static_cast<int64_t>(FRows.size());
    FEof = FBof = false;
    if (Target >= Count) {
        FEof = true;
        MoveTo(static_cast<int>(Count - 1));
    } else if (Target < 0) {
        FBof = true;
        MoveTo(0);
    } else {
        MoveTo(static_cast<int>(Target));
    }
}

// At the last row, Next only sets Eof without moving. A later Next is then a no-op until First or
// Prior clears it.
void TDataset::Next() {
    CheckActive();
    if (FState == TDatasetState::Insert || FState == TDatasetState::Edit) {
        CheckBrowseMode();
    }
    if (!FEof) {
        MoveBy(1);
    }
}

void TDataset::Prior() {
    CheckActive();
    if (FState == TDatasetState::Insert || FState == TDatasetState::Edit) {
        CheckBrowseMode();
    }
    if (!FBof) {
        MoveBy(-1);
    }
}

bool TDataset::Eof() const { return !Active() || FEof; }
bool TDataset::Bof() const { return !Active() || FBof; }
int TDataset::RecordCount() const { return static_cast<int>(FRows.size()); }

// While inserting, this is the position the new row will take, which counts from 1.
int TDataset::RecNo() const {
    if (FState == TDatasetState::Insert) {
        return FInsertPos + 1;
    }
    return FCur + 1;
}

void TDataset::SetRecNo(int N) {
    CheckActive();
    CheckBrowseMode();
    if (FRows.empty()) {
        return;
    }
    // Out-of-range numbers are clamped, so 0 goes to the first row and 99 goes to the last.
    N = std::clamp(N, 1, static_cast<int>(FRows.size()));
    FEof = FBof = false;
    MoveTo(N - 1);
}

// A no-op when an edit or insert is already pending. The buffer starts as a copy of the current
// row, and FModified tracks only real columns, so the UPDATE touches just the changed ones.
void TDataset::Edit() {
    CheckActive();
    CheckWritable();
    if (FState == TDatasetState::Edit || FState == TDatasetState::Insert) {
        return;
    }
    if (FCur < 0) {
        throw EDatabaseError("Cannot edit: the view of table " + FTable + " has no current row");
    }
    FEditBuffer = FRows[static_cast<size_t>(FCur)];
    FModified.assign(FColumns.size(), false);
    SetState(TDatasetState::Edit);
}

void TDataset::EvaluateDefaults(TRow& Row) {
    // All defaults are evaluated by a single SELECT of their expressions. The statement is cached
    // until Open resets it.
    const bool Any = std::any_of(FColumns.begin(), FColumns.end(), [](const TColumnInfo& C) { return C.Default.has_value(); });
    if (!Any) {
        return;
    }
    try {
        if (!FDefaultStmt) {
            // The DEFAULT clauses are SQL expressions of the schema itself
            // (numbers, quoted text, NULL, CURRENT_TIME, ...); SQLite
            // evaluates them exactly as an INSERT would.
            std::string Sql = "SELECT ";
            for (size_t I = 0; I < FColumns.size(); ++I) {
                Sql += (I == 0 ? "" : ", ") + (FColumns[I].Default ? "(" + *FColumns[I].Default + ")" : std::string("NULL"));
            }
            FDefaultStmt = std::make_unique<TStatement>(FDb, Sql);
        }
        if (FDefaultStmt->Step()) {
            for (size_t I = 0; I < FColumns.size(); ++I) {
                if (FColumns[I].Default) {
                    Row.Values[I] = FDefaultStmt->Column(static_cast<int>(I));
                }
            }
        }
        FDefaultStmt->Reset();
    } catch (const EDatabaseError& E) {
        throw EDatabaseError("Cannot evaluate the column defaults of table " + FTable + ": " + E.what());
    }
}

// Posts any pending edit, then builds the new row: defaults first, then the master's link values
// over them, so a detail row always inherits its master's keys.
void TDataset::StartNewRow(bool AtEnd) {
    CheckActive();
    CheckWritable();
    CheckBrowseMode();
    TRow R;
    R.Values.resize(FFields.size());
    EvaluateDefaults(R);
    const std::vector<TValue> Links = CurrentLinkValues();
    for (size_t K = 0; K < FLinkFields.size(); ++K) {
        R.Values[static_cast<size_t>(FLinkFields[K])] = Links[K];
    }
    RunCalcFields(R);
    FPrevCur = FCur;
    // Append puts the row at the end. Insert puts it at the current row's position, before that
    // row, or at 0 when there is no current row.
    FInsertPos = AtEnd || FCur < 0 ? static_cast<int>(FRows.size()) : FCur;
    if (!AtEnd && FCur < 0) {
        FInsertPos = 0;
    }
    FEditBuffer = std::move(R);
    FModified.assign(FColumns.size(), false);
    FEof = FBof = false;
    SetState(TDatasetState::Insert);
    Notify(TDatasetEvent::Scroll);
}

void TDataset::Append() { StartNewRow(true); }
void TDataset::Insert() { StartNewRow(false); }

void TDataset::Post() {
    CheckActive();
    if (FState != TDatasetState::Edit && FState != TDatasetState::Insert) {
        return;
    }
    for (size_t I = 0; I < FColumns.size(); ++I) {
        // A NOT NULL check on the buffered values. A rowid alias is exempt because SQLite assigns
        // it when NULL is inserted.
        if (FColumns[I].NotNull && !FColumns[I].RowIdAlias && IsNullValue(FEditBuffer.Values[I])) {
            throw EDatabaseError("Field " + FTable + "." + FColumns[I].Name + " must have a value");
        }
    }
    if (FState == TDatasetState::Insert) {
        if (!FInsertStmt) {
            std::string Cols;
            std::string Marks;
            for (size_t I = 0; I < FColumns.size(); ++I) {
                Cols += (I == 0 ? "" : ", ") + QuoteIdent(FColumns[I].Name);
                Marks += I == 0 ? "?" : ", ?";
            }
            FInsertStmt = std::make_unique<TStatement>(FDb, "INSERT INTO " + Quoted() + " (" + Cols + ") VALUES (" + Marks + ")");
        }
        // Every column is written, so a column left NULL is stored as NULL even when it has a
        // DEFAULT. Defaults only apply through StartNewRow.
        for (size_t I = 0; I < FColumns.size(); ++I) {
            FInsertStmt->Bind(static_cast<int>(I) + 1, FEditBuffer.Values[I]);
        }
        FInsertStmt->Execute();
        TRow R = std::move(FEditBuffer);
        FEditBuffer = TRow();
        R.RowId = FDb.LastInsertRowId();
        // The row as stored: column affinity, triggers.
        ReReadRow(R);
        RunCalcFields(R);
        const int Pos = std::clamp(FInsertPos, 0, static_cast<int>(FRows.size()));
        FRows.insert(FRows.begin() + Pos, std::move(R));
        FCur = Pos;
    } else {
        // The UPDATE statement is cached per set of changed columns, so each distinct mask gets
        // its own prepared statement.
        std::vector<bool> Mask(FColumns.size(), false);
        bool Any = false;
        for (size_t I = 0; I < FColumns.size(); ++I) {
            Mask[I] = FModified[I];
            Any = Any || Mask[I];
        }
        TRow R = FEditBuffer;
        // When nothing was modified, no SQL runs and the buffered row replaces the cached one as
        // it stands.
        if (Any) {
            auto& St = FUpdateStmts[Mask];
            if (!St) {
                std::string Sql = "UPDATE " + Quoted() + " SET ";
                bool FirstCol = true;
                for (size_t I = 0; I < FColumns.size(); ++I) {
                    if (Mask[I]) {
                        Sql += (FirstCol ? "" : ", ") + QuoteIdent(FColumns[I].Name) + " = ?";
                        FirstCol = false;
                    }
                }
                St = std::make_unique<TStatement>(FDb, Sql + " WHERE rowid = ?");
            }
            int P = 1;
            for (size_t I = 0; I < FColumns.size(); ++I) {
                if (Mask[I]) {
                    St->Bind(P++, FEditBuffer.Values[I]);
                }
            }
            St->Bind(P, FEditBuffer.RowId);
            St->Execute();
            // Zero changed rows means the rowid no longer exists. The view then stays in Edit
            // state with its buffer intact.
            if (FDb.Changes() == 0) {
                throw EDatabaseError("The row of table " + FTable + " being edited no longer exists in the database");
            }
            ReReadRow(R);
            RunCalcFields(R);
        }
        FRows[static_cast<size_t>(FCur)] = std::move(R);
        FEditBuffer = TRow();
    }
    SetState(TDatasetState::Browse);
    // AfterPost lets details reread if a link column of this row changed.
    Notify(TDatasetEvent::AfterPost);
}

void TDataset::Cancel() {
    CheckActive();
    if (FState == TDatasetState::Edit) {
        FEditBuffer = TRow();
        SetState(TDatasetState::Browse);
        Notify(TDatasetEvent::Scroll);
    } else if (FState == TDatasetState::Insert) {
        FEditBuffer = TRow();
        // A cancelled insert returns to the row that was current before it, clamped into range.
        FCur = FRows.empty() ? -1 : std::clamp(FPrevCur, 0, static_cast<int>(FRows.size()) - 1);
        FEof = FRows.empty();
        FBof = FRows.empty();
        SetState(TDatasetState::Browse);
        Notify(TDatasetEvent::Scroll);
    }
}

// Deleting while inserting only cancels the new row. Otherwise the row is removed by rowid in the
// database, then from FRows.
void TDataset::Delete() {
    CheckActive();
    CheckWritable();
    if (FState == TDatasetState::Insert) {
        Cancel();
        return;
    }
    if (FCur < 0) {
        throw EDatabaseError("Cannot delete: the view of table " + FTable + " is empty");
    }
    if (!FDeleteStmt) {
        FDeleteStmt = std::make_unique<TStatement>(FDb, "DELETE FROM " + Quoted() + " WHERE rowid = ?");
    }
    FDeleteStmt->Bind(1, FRows[static_cast<size_t>(FCur)].RowId);
    FDeleteStmt->Execute();
    FEditBuffer = TRow();
    const bool WasLast = FCur == static_cast<int>(FRows.size()) - 1;
    FRows.erase(FRows.begin() + FCur);
    // The cursor stays on the same index, which is now the next row, or falls back to the new last
    // row. Example: deleting row 3 of 3 leaves FCur 1 with Eof set.
    if (FRows.empty()) {
        FCur = -1;
    } else if (FCur >= static_cast<int>(FRows.size())) {
        FCur = static_cast<int>(FRows.size()) - 1;
    }
    FEof = FRows.empty() || WasLast;
    FBof = FRows.empty();
    SetState(TDatasetState::Browse);
    Notify(TDatasetEvent::AfterDelete);
    Notify(TDatasetEvent::Scroll);
}

// Posts a pending edit or insert. If Post throws, the calling move does not happen.
void TDataset::CheckBrowseMode() {
    if (FState == TDatasetState::Edit || FState == TDatasetState::Insert) {
        Post();
    }
}

TField& TDataset::FieldByName(const std::string& Name) {
    TField* F = FindField(Name);
    if (F == nullptr) {
        throw EDatabaseError((FIsQuery ? std::string("The query") : "The view of table " + FTable) +
                             " has no field " + Name);
    }
    return *F;
}

TField* TDataset::FindField(const std::string& Name) {
    const auto It = FFieldIndex.find(AsciiUpper(Name));
    return It == FFieldIndex.end() ? nullptr : FFields[static_cast<size_t>(It->second)].get();
}

int64_t TDataset::RowId() const {
    if (FState == TDatasetState::Insert || FCur < 0) {
        return 0;
    }
    return FRows[static_cast<size_t>(FCur)].RowId;
}

// Reads come from the row being calculated first, then from the edit buffer, then from the current
// row. Without a current row, the shared NULL is returned.
const TValue& TDataset::CurrentValue(int Index) const {
    if (FCalcRow != nullptr) {
        return FCalcRow->Values[static_cast<size_t>(Index)];
    }
    CheckActive();
    if (FState == TDatasetState::Edit || FState == TDatasetState::Insert) {
        return FEditBuffer.Values[static_cast<size_t>(Index)];
    }
    if (FCur < 0) {
        return NullValue;
    }
    return FRows[static_cast<size_t>(FCur)].Values[static_cast<size_t>(Index)];
}

// Out-of-range positions or fields, and inactive views, give NULL instead of throwing. In Edit
// state the current record shows the buffered values.
const TValue& TDataset::RowValue(int RecNo, int FieldIndex) const {
    if (!Active() || RecNo < 1 || RecNo > RecordCount() || FieldIndex < 0 ||
        FieldIndex >= static_cast<int>(FFields.size())) {
        return NullValue;
    }
    const size_t I = static_cast<size_t>(FieldIndex);
    if (FState == TDatasetState::Edit && RecNo - 1 == FCur) {
        return FEditBuffer.Values[I];
    }
    return FRows[static_cast<size_t>(RecNo - 1)].Values[I];
}

// Lets the non-const overload reuse the const lookup. The object itself is not const, so writing
// through the result is allowed.
TValue& TDataset::CurrentValue(int Index) {
    return const_cast<TValue&>(static_cast<const TDataset&>(*this).CurrentValue(Index));
}

// Stores a value that is already converted. During a calculation only calculated fields may be
// set, and they go straight into the row being calculated.
void TDataset::SetFieldValue(int Index, TValue V) {
    TField& F = *FFields[static_cast<size_t>(Index)];
    if (FCalcRow != nullptr) {
        if (!F.Calculated()) {
            throw EDatabaseError("Field " + F.FieldName() + " is not calculated and cannot be set while calculating");
        }
        if (F.FOnValidate) {
            F.FOnValidate(F, V);
        }
        FCalcRow->Values[static_cast<size_t>(Index)] = std::move(V);
        return;
    }
    CheckActive();
    if (FState != TDatasetState::Edit && FState != TDatasetState::Insert) {
        throw EDatabaseError((FIsQuery ? std::string("The query") : "The view of table " + FTable) +
                             " is not in edit or insert state; field " + F.FieldName() + " cannot be set");
    }
    // The validator runs before the value is stored, so a validator that throws leaves the buffer
    // unchanged.
    if (F.FOnValidate) {
        F.FOnValidate(F, V);
    }
    FEditBuffer.Values[static_cast<size_t>(Index)] = std::move(V);
    if (!F.Calculated()) {
        FModified[static_cast<size_t>(Index)] = true;
    }
    // Changing any field recalculates the calculated fields, then FieldChange tells the details
    // that link to this field.
    RunCalcFields(FEditBuffer);
    Notify(TDatasetEvent::FieldChange, &F);
}

// All listed columns must match under LocateEqual's rules. An empty list matches every row.
bool TDataset::RowMatches(const TRow& Row, const std::vector<int>& Cols, const std::vector<TValue>& Values,
                          bool CaseSensitive) const {
    for (size_t K = 0; K < Cols.size(); ++K) {
        const auto C = static_cast<size_t>(Cols[K]);
        if (!LocateEqual(Row.Values[C], Values[K], FFields[C]->DataType(), CaseSensitive)) {
            return false;
        }
    }
    return true;
}

// Field names are resolved before any pending edit is posted, so an unknown name throws with the
// edit still pending. The search then starts at the first row, and the first match becomes
// current.
bool TDataset::Locate(const std::vector<std::string>& Columns, const std::vector<TValue>& Values,
                      TLocateOptions Options) {
    CheckActive();
    if (Columns.size() != Values.size() || Columns.empty()) {
        throw EDatabaseError("Locate needs one value for each of its columns");
    }
    std::vector<int> Cols;
    for (const auto& C : Columns) {
        Cols.push_back(FieldByName(C).FIndex);
    }
    CheckBrowseMode();
    for (size_t I = 0; I < FRows.size(); ++I) {
        if (RowMatches(FRows[I], Cols, Values, Options.CaseSensitive)) {
            FEof = FBof = false;
            MoveTo(static_cast<int>(I));
            return true;
        }
    }
    // When no row matches, the cursor stays where it was and no event is sent.
    return false;
}

// An invalid bookmark is returned while inserting or when there is no current row.
TBookmark TDataset::GetBookmark() const {
    TBookmark B;
    if (Active() && FState != TDatasetState::Insert && FCur >= 0) {
        B.RowId = FRows[static_cast<size_t>(FCur)].RowId;
        B.RecNo = FCur + 1;
        B.Valid = true;
    }
    return B;
}

// Only the rowid is checked. The row may have changed position since the bookmark was taken.
bool TDataset::BookmarkValid(const TBookmark& B) const {
    return B.Valid && std::any_of(FRows.begin(), FRows.end(), [&B](const TRow& R) { return R.RowId == B.RowId; });
}

void TDataset::GotoBookmark(const TBookmark& B) {
    CheckActive();
    CheckBrowseMode();
    if (!B.Valid || FRows.empty()) {
        return;
    }
    // The bookmark's rowid is searched first. If that row is gone, its old record number is used,
    // clamped into range.
    int Target = std::clamp(B.RecNo, 1, static_cast<int>(FRows.size())) - 1;
    for (size_t I = 0; I < FRows.size(); ++I) {
        if (FRows[I].RowId == B.RowId) {
            Target = static_cast<int>(I);
            break;
        }
    }
    FEof = FBof = false;
    MoveTo(Target);
}

void TDataset::DisableControls() { ++FDisableCount; }

// The calls nest, so events are released only when the count returns to 0, and extra calls are
// ignored. A pending Refresh also sends Scroll, and Refresh goes first.
void TDataset::EnableControls() {
    if (FDisableCount == 0) {
        return;
    }
    if (--FDisableCount > 0) {
        return;
    }
    const bool Refresh = FPendingRefresh;
    const bool Scroll = FPendingScroll || FPendingRefresh;
    FPendingRefresh = FPendingScroll = false;
    if (Refresh) {
        Notify(TDatasetEvent::Refresh);
    }
    if (Scroll) {
        Notify(TDatasetEvent::Scroll);
    }
}

// Ids count up from FNextListenerId and are not reused, so removing one listener never affects
// another.
int TDataset::AddListener(TDatasetListener Listener) {
    const int Id = FNextListenerId++;
    FListeners.emplace_back(Id, std::move(Listener));
    return Id;
}

void TDataset::RemoveListener(int Id) {
    FListeners.erase(std::remove_if(FListeners.begin(), FListeners.end(), [Id](const auto& L) { return L.first == Id; }),
                     FListeners.end());
}

// ------------------------------------------------------------------ TQuery

TQuery::TQuery(TDatabase& Db, std::string Sql) : TDataset(Db, std::move(Sql), true) {}

// Closing first, then clearing the fields, destroys every TField taken from the old query.
// Parameters must be set again after this call.
void TQuery::SetSQL(std::string Sql) {
    Close();
    FSql = std::move(Sql);
    FSelectStmt.reset();
    FExecStmt.reset();
    FParamsByName.clear();
    FParamsByIndex.clear();
    FColumns.clear();
    FFields.clear();
    FFieldIndex.clear();
}

// A name without a prefix gets ':', so "Id" is stored as ":Id". Names starting with ':', '@', '$'
// or '?' are kept as given.
void TQuery::SetParam(const std::string& Name, const TValue& Value) {
    const bool Prefixed = !Name.empty() && (Name[0] == ':' || Name[0] == '@' || Name[0] == '$' || Name[0] == '?');
    FParamsByName[Prefixed ? Name : ":" + Name] = Value;
}

void TQuery::SetParam(int Index, const TValue& Value) { FParamsByIndex[Index] = Value; }

// The statement is rebuilt only when the SQL text has changed. It gets the same parameter and link
// binding as the query's SELECT.
void TQuery::ExecSQL() {
    if (!FExecStmt || FExecStmt->Sql() != FSql) {
        FExecStmt = std::make_unique<TStatement>(FDb, FSql);
    }
    BindQueryParams(*FExecStmt);
    FExecStmt->Execute();
}
