/*
 * Fits the generic export-list dialog to the material archive. Rows gives the list the archive
 * query to show, and Write hands the chosen record numbers and the target path to the material
 * exporter.
 */
#include "ui/materials/UnitExportMaterial.h"

#include "db/Dataset.h"
#include "materials/UnitMaterialExp.h"
#include "ui/help/HelpContexts.h"

TFormExportMaterial::TFormExportMaterial(TDatabase& Db, QWidget* Parent)
    : TFormExportList({QStringLiteral("Exportera material"), QStringLiteral("Tillgängliga material"),
                       QStringLiteral("Valda material"), QStringLiteral("New material export"),
                       QStringLiteral("Braskvalla Material File (*.bmf)"), QStringLiteral("bmf")},
                      Parent),
      FQuery(MaterialArchiveQuery(Db)) {
    setObjectName(QStringLiteral("FormExportMaterial"));
    setProperty(bvhelp::kContextProperty, bvhelp::MaterialExport);
}

TFormExportMaterial::~TFormExportMaterial() = default;

TDataset& TFormExportMaterial::Rows() {
    // The first call opens the query and later calls refresh it, so changes made to the archive
    // since the last call show in the list.
    if (FQuery->Active()) {
        FQuery->Refresh();
    } else {
        FQuery->Open();
    }
    return *FQuery;
}

void TFormExportMaterial::Write(const std::vector<int>& RecNos, const std::string& Path) {
    ExportMaterialRows(*FQuery, RecNos, Path);
}
