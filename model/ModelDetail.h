// What the units of the building model share inside the model: the
// surface resistances, reading and writing a row's columns as the store
// pattern wants them, and the sentences that say why a member cannot be
// calculated. Not part of the model's interface: only model/*.cpp include
// it.
#pragma once

#include "calc/MathError.h"
#include "db/Dataset.h"
#include "model/InputLimits.h"
#include "model/UnitConstructionObjects.h"

#include <string>
#include <vector>

namespace bvmodel_detail {

// Surface resistances the building gives its constructions, m2 K/W.
constexpr double kRsiWallRoof = 0.13;
constexpr double kRseOuter = 0.04;
constexpr double kRseInner = 0.13;

// Surface resistances of the foundation's constructions, m2 K/W, by where
// each face lies (ISO 6946:2007, Table 1: downward heat flow 0.17,
// horizontal 0.13, outdoor air 0.04). A face against the ground has none of its own: the
// ground's resistance is in the equivalent thicknesses of ISO 13370.
constexpr double kRsFloorAir = 0.17;  // floor or slab against the air of a room, basement or crawl space
constexpr double kRsWallAir = 0.13;   // wall against the air of a crawl space or basement
constexpr double kRsOutdoor = 0.04;   // wall of a crawl space against outdoor air
constexpr double kRsGround = 0.0;     // face against the ground

inline const char* const kFoundationName = "Husgrund";
inline const char* const kNoBuildingID = "Kan ej skapa byggnad utan ID!";

inline TDataset& Need(TDataset* Table, const char* What) {
    if (Table == nullptr) {
        throw EBVException(std::string("Tabellen för ") + What + " är inte angiven");
    }
    return *Table;
}

inline double ReadFloat(TDataset& T, const char* Column) { return T.FieldByName(Column).AsFloat(); }
inline int32_t ReadInt(TDataset& T, const char* Column) { return T.FieldByName(Column).AsInteger(); }
inline std::string ReadString(TDataset& T, const char* Column) { return T.FieldByName(Column).AsString(); }

// A whole number of kWh stored in a REAL column.
inline int32_t ReadWhole(TDataset& T, const char* Column) {
    return RoundHalfEven(T.FieldByName(Column).AsFloat(), Column);
}

// The writers leave a column alone when it already holds exactly the value
// (same storage class, same value): a row that a store finds unchanged is
// posted without an UPDATE, and the database ends up the same.
template <class T>
inline bool Holds(const TField& F, const T& V) {
    const TValue Cur = F.Value();
    const T* P = std::get_if<T>(&Cur);
    return P != nullptr && *P == V;
}

inline void WriteFloat(TDataset& T, const char* Column, double V) {
    TField& F = T.FieldByName(Column);
    if (!Holds(F, V)) {
        F.SetFloat(V);
    }
}
inline void WriteInt(TDataset& T, const char* Column, int64_t V) {
    TField& F = T.FieldByName(Column);
    if (!Holds(F, V)) {
        F.SetInteger(V);
    }
}
inline void WriteString(TDataset& T, const char* Column, const std::string& V) {
    TField& F = T.FieldByName(Column);
    if (!Holds(F, V)) {
        F.SetString(V);
    }
}
// Booleans are stored as 'Y' and 'N'.
inline void WriteBool(TDataset& T, const char* Column, bool V) {
    TField& F = T.FieldByName(Column);
    if (!Holds(F, std::string(V ? "Y" : "N"))) {
        F.SetBoolean(V);
    }
}

// A column stored scaled: read divided by Scale (remembering the column
// value), written as Held x Scale unless the remembered value gives Held.
inline double ReadScaled(TDataset& T, const char* Column, double Scale, TLoadedColumn& Loaded) {
    Loaded.Value = ReadFloat(T, Column);
    Loaded.Loaded = true;
    return Loaded.Value / Scale;
}
inline void WriteScaled(TDataset& T, const char* Column, double Held, double Scale, const TLoadedColumn& Loaded) {
    WriteFloat(T, Column, Loaded.Loaded && Loaded.Value / Scale == Held ? Loaded.Value : Held * Scale);
}

// The store pattern: find the row by its key (case ignored), edit it, or
// append a new one.
inline void EditOrAppend(TDataset& T, const std::vector<std::string>& Columns,
                  const std::vector<TValue>& Values) {
    if (T.Locate(Columns, Values)) {
        T.Edit();
    } else {
        T.Append();
    }
}

// ---------------------------------------------------------------------------
// The texts that say why a member cannot be calculated, in the words of the
// input pages.

inline std::string Number(double V) { return PageNumber(V); }

// "a", "a och b", "a, b och c".
inline std::string JoinAnd(const std::vector<std::string>& Parts) {
    std::string S;
    for (size_t k = 0; k < Parts.size(); ++k) {
        S += (k == 0 ? "" : k + 1 == Parts.size() ? " och " : ", ") + Parts[k];
    }
    return S;
}

// Sentences one after the other.
inline std::string Sentences(const std::vector<std::string>& Parts) {
    std::string S;
    for (const std::string& P : Parts) {
        S += (S.empty() ? "" : " ") + P;
    }
    return S;
}

// Adds "What är V Unit." when V, which the calculation divides by or takes
// the logarithm of, is not positive.
inline void NeedPositive(std::vector<std::string>& Faults, double V, const std::string& What, const char* Unit,
                  double Scale = 1.0) {
    if (!(V > 0)) {
        Faults.push_back(What + " är " + Number(V * Scale) + " " + Unit + ".");
    }
}

// Runs F and turns an arithmetic failure inside it into the calculation
// error that names the member and what is wrong with it: what Describe sees
// in the member's inputs or, when it sees nothing, the arithmetic fault.
template <class Fn, class Why>
void AsCalcStep(const std::string& Name, Fn&& F, Why&& Describe) {
    const auto Fail = [&](const std::exception& E) {
        std::string Cause = Describe();
        if (Cause.empty()) {
            Cause = std::string("Något värde går inte att räkna med (") + E.what() + ").";
        }
        return ECalcException(Name, Cause);
    };
    try {
        ClearMathFlags();
        F();
    } catch (const EMathError& E) {
        throw Fail(E);
    } catch (const EInputError& E) {
        throw Fail(E);
    }
}

// Restores a table's remembered row when the bookmark is usable.
inline void ReturnTo(TDataset* T, const TBookmark& B) {
    if (T != nullptr && B.Valid) {
        T->GotoBookmark(B);
    }
}

inline TBookmark Remember(TDataset* T) { return T != nullptr ? T->GetBookmark() : TBookmark{}; }

} // namespace bvmodel_detail
