/*
 * Specialises the shared member editor for outer doors. The constructor sets the window's name,
 * help context and title, fills the five message texts, and adds the area and U-value inputs
 * before finishing the layout. The overrides that follow forward renaming, deleting and archiving
 * the current door to the building data, and deleting an archived door to the predefined data.
 * Part reports apDoors as the part being edited.
 */
#include "ui/UnitDoorEdit.h"

#include "data/UnitBuildingData.h"
#include "data/UnitPreDefData.h"
#include "ui/UnitFileHandler.h"
#include "ui/help/HelpContexts.h"

TFormDoorEdit::TFormDoorEdit(TDataModuleBuildingData& Data, TDataModulePreDefData& PreDef, TDataSource& Doors,
                             QWidget* Parent)
    : TFormMemberEdit(Data, PreDef, Doors, QStringLiteral("Ytterdörrens namn"), Parent) {
    setObjectName(QStringLiteral("FormDoorEdit"));
    setProperty(bvhelp::kContextProperty, bvhelp::DoorEdit);
    setWindowTitle(QStringLiteral("Dörrhanterare"));
    // The five texts keep a fixed order. The last one is the same too-long-name text that the file
    // handler uses.
    Messages = {QStringLiteral("Namn på dörren i arkivet:"),
                QStringLiteral("Arkivet har redan en dörr med det namnet."),
                QStringLiteral("Byggnaden har redan en dörr med det namnet. Vill du ersätta den med den här?"),
                QStringLiteral("Vill du skriva över?"), NameTooLongText()};
    // Each input pairs a label name and caption with a data field ("AREA", "UVALUE") and an edit
    // name. All inputs are added before FinishLayout, which is called last.
    AddInput("LabelArea", QStringLiteral("Area [m²]"), "AREA", "DBEditArea", QString(),
             QStringLiteral("Ytterdörrens area| Ytterdörrens area i m2"));
    AddInput("LabelUValue", QStringLiteral("U-värde [W/(m²*K)]"), "UVALUE", "DBEditUValue", QString(),
             QStringLiteral("Ytterdörrens U-värde| Ytterdörrens U-värde i W/(m2*K)"));
    FinishLayout();
}

void TFormDoorEdit::Rename(const std::string& Name) { FData.RenameDoor(Name); }
void TFormDoorEdit::DeleteCurrent() { FData.DeleteDoor(); }
bool TFormDoorEdit::Archive(const std::string& Name) { return FData.ArchiveDoor(Name); }
void TFormDoorEdit::DeleteArchived(const std::string& Name) { FPreDef.DeleteArchivedDoor(Name); }

int TFormDoorEdit::Part() const { return apDoors; }
