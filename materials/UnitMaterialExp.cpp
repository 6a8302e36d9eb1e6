/*
 * Maps rows of the material archive (LayersPreDef) to TMaterial records through one column table,
 * which serves both to read the current row and to write the row being edited. Export works by
 * record number: each listed row is made current, loaded into a TMaterial and added to a file
 * writer, which saves only after every row has loaded. ExportMaterials first locates every ID,
 * dropping repeats by row, and then hands the collected rows to ExportMaterialRows.
 */
#include "materials/UnitMaterialExp.h"

#include "exchange/UnitExportImport.h"

#include <algorithm>
#include <limits>

namespace {

// Column and field, in the shape of the property table.
std::span<const TPropDef<TMaterial>> MaterialColumns() {
    using T = TMaterial;
    // Built once on first call. This order is the order LoadMaterial reads and
    // StoreMaterialColumns writes, and each name must be a column of the dataset, since
    // FieldByName is called for every entry.
    static const TPropDef<T> C[] = {
        TextProp<T>("ID", &T::PMaterialID),
        FloatProp<T>("THERMCOND", &T::PMaterialTHERMCOND),
        FloatProp<T>("SPECCAP", &T::PMaterialSPECCAP),
        FloatProp<T>("DENSITY", &T::PMaterialDENSITY),
        FloatProp<T>("DEPTH", &T::PMaterialDEPTH),
        BoolProp<T>("OUTERWALL", &T::PMaterialOUTERWALL),
        BoolProp<T>("INNERWALL", &T::PMaterialINNERWALL),
        BoolProp<T>("ROOF", &T::PMaterialROOF),
        BoolProp<T>("INNERROOF", &T::PMaterialINNERROOF),
        BoolProp<T>("GROUNDFLOOR", &T::PMaterialGROUNDFLOOR),
        BoolProp<T>("GROUNDWALL", &T::PMaterialGROUNDWALL),
        BoolProp<T>("GROUNDSLAB", &T::PMaterialGROUNDSLAB),
        BoolProp<T>("SOIL", &T::PMaterialSOIL),
        BoolProp<T>("LOCKEDDEPTH", &T::PMaterialLOCKEDDEPTH),
    };
    return C;
}

} // namespace

void LoadMaterial(TDataset& Table, TMaterial& M) {
    // Reset first, so any member outside the column table keeps its default value rather than one
    // from an earlier row.
    M = TMaterial();
    for (const TPropDef<TMaterial>& C : MaterialColumns()) {
        TField& F = Table.FieldByName(C.Name);
        switch (C.Field.index()) {
        case 1: M.*std::get<1>(C.Field) = F.AsBoolean(); break;
        // A null number reads as 0.0; booleans and strings take whatever the field returns.
        case 2: M.*std::get<2>(C.Field) = F.IsNull() ? 0.0 : F.AsFloat(); break;
        case 3: M.*std::get<3>(C.Field) = F.AsString(); break;
        default: break; // no integer columns
        }
    }
}

void StoreMaterialColumns(TDataset& Table, const TMaterial& M) {
    for (const TPropDef<TMaterial>& C : MaterialColumns()) {
        TField& F = Table.FieldByName(C.Name);
        switch (C.Field.index()) {
        case 1: F.SetBoolean(M.*std::get<1>(C.Field)); break;
        case 2: F.SetFloat(M.*std::get<2>(C.Field)); break;
        case 3: F.SetString(M.*std::get<3>(C.Field)); break;
        default: break;
        }
    }
}

std::unique_ptr<TQuery> MaterialArchiveQuery(TDatabase& Db) {
    return std::make_unique<TQuery>(Db, "SELECT * FROM LayersPreDef");
}

void ExportMaterialRows(TDataset& Table, const std::vector<int>& RecNos, const std::string& Path) {
    // The writer takes the count as int32_t, so the size is checked before the cast can wrap.
    if (RecNos.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw EExchangeError("Too many materials for one file");
    TMaterialFileWriter Writer(static_cast<int32_t>(RecNos.size()));
    for (const int N : RecNos) {
        // Record numbers are 1-based: 0 or anything past RecordCount raises before Save, so no
        // file is written even if earlier rows were already added.
        if (N < 1 || N > Table.RecordCount())
            throw EExchangeError("There is no material at row " + std::to_string(N));
        Table.SetRecNo(N);
        TMaterial M;
        LoadMaterial(Table, M);
        Writer.Add(M);
    }
    // Reached only after every row has loaded, so a failing row never leaves a partial file.
    Writer.Save(Path);
}

std::vector<std::string> ExportMaterials(TDatabase& Db, const std::vector<std::string>& IDs, const std::string& Path) {
    TQuery Q(Db, "SELECT * FROM LayersPreDef");
    Q.Open();
    std::vector<int> RecNos;
    std::vector<std::string> Written;
    for (const std::string& ID : IDs) {
        if (!Q.Locate({"ID"}, {ID}, TLocateOptions{true}))
            throw EExchangeError("There is no material " + ID);
        // Repeats are found by record number, so {"A", "B", "A"} exports the rows of A and B once
        // each and returns {"A", "B"}.
        if (std::find(RecNos.begin(), RecNos.end(), Q.RecNo()) == RecNos.end()) {
            RecNos.push_back(Q.RecNo());
            Written.push_back(ID);
        }
    }
    // Every ID has been located by now, so an unknown name has already raised before anything is
    // written.
    ExportMaterialRows(Q, RecNos, Path);
    return Written;
}
