/*
 * Drives a dialog that edits one layered construction of the current building, of the kind chosen
 * by SetComponentMode. The materials of that kind are listed on the left, and the construction's
 * layers, area and thickness on the right; the four move buttons hand the selected material to the
 * building data's layer operations. Bind rebuilds the kind-dependent grids and edits whenever the
 * kind has changed since the last build. showEvent calls Bind before opening an undoable editor
 * action and attaching the dialog as a status observer. Ok applies the typed name and recomputes
 * the construction with the kind's surface resistances; Avbryt cancels the action, and hideEvent
 * ends it when the window is hidden without closing.
 */
#include "ui/UnitOuterWallEdit.h"

#include "data/UnitBuildingData.h"
#include "data/UnitPreDefData.h"
#include "model/UnitConstructionObjects.h"
#include "ui/EnergyPanel.h"
#include "ui/MessageBox.h"
#include "ui/UnitFileHandler.h"
#include "ui/UnitMainLayout.h"
#include "ui/bind/DBControls.h"
#include "ui/bind/DBTableModel.h"
#include "ui/bind/DataSources.h"
#include "ui/help/HelpContexts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace bvui;

TFormOuterWallEdit::TFormOuterWallEdit(TDataModuleBuildingData& Data, TDataModulePreDefData& PreDef,
                                       TDataSources& Sources, QWidget* Parent)
    : QDialog(Parent), FData(Data), FPreDef(PreDef), FSources(Sources) {
    setObjectName(QStringLiteral("FormOuterWallEdit"));
    setProperty(bvhelp::kContextProperty, bvhelp::LayeredEdit);
    setWindowTitle(QStringLiteral("Flerlagerskomponent"));
    setModal(true);
    // Index 6 is the too-long-name text passed to CheckNameLength by both FormClose and the
    // archive command.
    Messages = {
        QStringLiteral("Insida"),
        QStringLiteral("Utsida"),
        QStringLiteral("Det finns redan en konstruktion med det namnet. Vill du ersätta den med den här?"),
        QStringLiteral("Namn på konstruktionen i arkivet:"),
        QStringLiteral("Arkivet har redan en konstruktion med det namnet."),
        QStringLiteral("Vill du skriva över?"),
        NameTooLongText(),
    };

    FAvailable = new QGroupBox(QStringLiteral("Tillgängliga materiallager"), this);
    FAvailable->setObjectName(QStringLiteral("GroupBoxAvailiableLayers"));
    FPreDefPlace = new QVBoxLayout(FAvailable);

    // The commands between the two lists.
    auto* Moves = new QVBoxLayout;
    // Each move button is described by its object name, caption, hint and the member handler its
    // clicked signal is connected to, so adding a command means adding one more row to the table.
    struct TMove {
        const char* Name;
        const char* Caption;
        const char* Hint;
        void (TFormOuterWallEdit::*Handler)();
    };
    const TMove MoveButtons[] = {
        {"IBEAntialiasButtonAdd", "Lägg till", "Lägg till|Lägger till materialet sist i konstruktionen",
         &TFormOuterWallEdit::IBEAntialiasButtonAddClick},
        {"IBEAntialiasButtonInsert", "Infoga", "Infoga|Infogar materialet före det markerade lagret",
         &TFormOuterWallEdit::ssClick},
        {"IBEAntialiasButtonReplace", "Ersätt", "Ersätt|Ersätter det markerade lagret med materialet",
         &TFormOuterWallEdit::IBEAntialiasButtonReplaceClick},
        {"IBEAntialiasButtonRemove", "Ta bort", "Ta bort|Tar bort det markerade lagret",
         &TFormOuterWallEdit::IBEAntialiasButtonRemoveClick},
    };
    // The stretches above and below the buttons centre them vertically between the two lists.
    Moves->addStretch(1);
    for (const TMove& M : MoveButtons) {
        auto* B = new QPushButton(QString::fromUtf8(M.Caption), this);
        B->setObjectName(QString::fromLatin1(M.Name));
        B->setAutoDefault(false);
        SetHint(B, QString::fromUtf8(M.Hint));
        connect(B, &QPushButton::clicked, this, M.Handler);
        Moves->addWidget(B);
    }
    Moves->addStretch(1);

    FComponent = new QGroupBox(QStringLiteral("Komponentdata"), this);
    FComponent->setObjectName(QStringLiteral("GroupBoxComponent"));
    FComponentGrid = new QGridLayout(FComponent);
    auto* NameCap = MakeLabel(FComponent, "LabelName", QStringLiteral("&Namn"));
    FName = new QLineEdit(FComponent);
    FName->setObjectName(QStringLiteral("EditName"));
    FName->setMaxLength(100);
    SetHint(FName, QStringLiteral("Namn|Konstruktionens namn i byggnaden"));
    NameCap->setBuddy(FName);
    FComponentGrid->addWidget(NameCap, 0, 0);
    FComponentGrid->addWidget(FName, 0, 1, 1, 2);
    FComponentGrid->addWidget(MakeLabel(FComponent, "LabelArea", QStringLiteral("Area (m²)")), 1, 0);
    FComponentGrid->addWidget(MakeLabel(FComponent, "LabelUsedLayer", QStringLiteral("Ingående materiallager")), 2, 0,
                              1, 3);
    FInside = MakeLabel(FComponent, "LabelInside", QStringLiteral("Insida"));
    FOutside = MakeLabel(FComponent, "LabelOutside", QStringLiteral("Utsida"));
    for (QLabel* L : {FInside, FOutside}) {
        QFont F = L->font();
        F.setBold(true);
        L->setFont(F);
    }
    // Rows 3 and 5 hold the side labels around the layer grid that Bind puts in row 4, the only
    // stretching row. Bind also fills column 1 of rows 1 and 6 with the area and thickness edits.
    FComponentGrid->addWidget(FInside, 3, 0, 1, 3);
    FComponentGrid->addWidget(FOutside, 5, 0, 1, 3);
    FComponentGrid->addWidget(MakeLabel(FComponent, "LabelThickness", QStringLiteral("Tjocklek (mm)")), 6, 0);
    FComponentGrid->setRowStretch(4, 1);
    FComponentGrid->setColumnStretch(2, 1);

    auto* Archive = new QPushButton(QStringLiteral("Archive"), this);
    Archive->setObjectName(QStringLiteral("IBEAntialiasButtonSave"));
    Archive->setAutoDefault(false);
    SetHint(Archive, QStringLiteral("Arkivera|Sparar konstruktionen i konstruktionsarkivet"));
    connect(Archive, &QPushButton::clicked, this, &TFormOuterWallEdit::IBEAntialiasButtonSaveClick);
    auto* Ok = new QPushButton(QStringLiteral("Ok"), this);
    Ok->setObjectName(QStringLiteral("IBEAntialiasButtonOk"));
    Ok->setDefault(true);
    SetHint(Ok, QStringLiteral("Ok|Stänger fönstret och räknar om konstruktionen"));
    connect(Ok, &QPushButton::clicked, this, &TFormOuterWallEdit::IBEAntialiasButtonOkClick);
    auto* Cancel = new QPushButton(QStringLiteral("Avbryt"), this);
    Cancel->setObjectName(QStringLiteral("IBEAntialiasButtonCancel"));
    Cancel->setAutoDefault(false);
    SetHint(Cancel, QStringLiteral("Avbryt|Stänger fönstret och återställer konstruktionen som den var när fönstret öppnades"));
    connect(Cancel, &QPushButton::clicked, this, &TFormOuterWallEdit::IBEAntialiasButtonCancelClick);

    auto* Lists = new QHBoxLayout;
    Lists->addWidget(FAvailable, 1);
    Lists->addLayout(Moves);
    Lists->addWidget(FComponent, 1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(Archive);
    Buttons->addWidget(Ok);
    Buttons->addWidget(Cancel);
    auto* Main = new QVBoxLayout(this);
    Main->addLayout(Lists, 1);
    Main->addLayout(Buttons);
    resize(760, 480);
    // The bound controls exist from the start, so that a language can set
    // their texts before the editor is first shown.
    Bind();
}

// Detaches unconditionally, which also covers an editor destroyed while it is still observing.
TFormOuterWallEdit::~TFormOuterWallEdit() { FData.DetachObserver(this); }

// FKind changes only once the kind passes the check. The controls follow the new kind at the next
// show, when Bind sees that FKind differs from FBoundKind.
void TFormOuterWallEdit::SetComponentMode(int Kind) {
    ComponentTypeName(Kind); // refuses a kind outside 0..6
    FKind = Kind;
}

// For example, an outer wall or roof is computed with 0.04 outside and 0.13 inside, and both faces
// of an inner wall or inner roof with 0.13. Every other kind is treated as a foundation
// construction: a ground floor, a ground wall, or otherwise a slab.
std::pair<double, double> TFormOuterWallEdit::SurfaceResistances(int Kind) {
    switch (Kind) {
    case ckOuterWall:
    case ckRoof:
        return {0.04, 0.13};
    case ckInnerWall:
    case ckInnerRoof:
        return {0.13, 0.13};
    default: {
        // A foundation construction, by where its faces lie under the
        // building's foundation kind, as the calculation computes it.
        const char* Type = Kind == ckGroundFloor ? kComponentTypeGroundFloor
                           : Kind == ckGroundWall ? kComponentTypeGroundWall
                                                  : kComponentTypeGroundSlab;
        // The foundation values are returned in the (outside, inside) order that Recalculate
        // unpacks.
        const TSurfaceResistances Rs = FoundationSurfaceResistances(FoundationSpaceOf(FData.CurrentGroundType()), Type);
        return {Rs.Outside, Rs.Inside};
    }
    }
}

// Does nothing while the controls already belong to FKind; because FBoundKind starts at -1, the
// first call always builds. Otherwise the old grids and edits are deleted (deleting the null
// pointers on the first call does nothing) and made anew on the views of the new kind: the
// archive's materials on the left, the construction and its layers on the right.
void TFormOuterWallEdit::Bind() {
    if (FBoundKind == FKind) {
        return;
    }
    FBoundKind = FKind;
    // The texts of the controls made anew for the kind are carried over:
    // the language may have changed them.
    const QString LayerTitle = FLayers != nullptr ? FLayers->Model().Columns().front().Title : QStringLiteral("Namn");
    // Reads a control's current tool tip and status tip, or falls back to the defaults when the
    // control does not exist yet, as on the first build.
    const auto Tips = [](const QWidget* W, const QString& Short, const QString& Long) {
        return W != nullptr ? std::pair{W->toolTip(), W->statusTip()} : std::pair{Short, Long};
    };
    const auto AreaTips = Tips(FArea, QStringLiteral("Area"), QStringLiteral("Konstruktionens area i m²"));
    const auto ThicknessTips = Tips(FThickness, QString(), QString());
    delete FPreDefLayers;
    delete FLayers;
    delete FArea;
    delete FThickness;
    TDataSource& Materials = FSources.Of(FPreDef.ArchiveViews(FKind).Materials);
    FPreDefLayers = new TDBGrid(Materials, FAvailable);
    FPreDefLayers->setObjectName(QStringLiteral("DBGridPreDefLayers"));
    FPreDefLayers->SetColumns({{"ID", QStringLiteral("Material"), std::nullopt, {}, QStringLiteral("Materialets namn")}});
    // Activating a material row does the same as the Lägg till button.
    connect(FPreDefLayers, &TDBGrid::Activated, this, &TFormOuterWallEdit::IBEAntialiasButtonAddClick);
    FPreDefPlace->addWidget(FPreDefLayers);

    TDataSource& Component = FSources.Of(FData.ComponentView(FKind));
    TDataSource& Layers = FSources.Of(FData.LayerView(FKind));
    FArea = MakeEdit(FComponent, Component, "AREA", "DBEditArea", nullptr);
    FArea->Link().SetCaption(QStringLiteral("Area"));
    FArea->setToolTip(AreaTips.first);
    FArea->setStatusTip(AreaTips.second);
    FComponentGrid->addWidget(FArea, 1, 1);
    FLayers = new TDBGrid(Layers, FComponent);
    FLayers->setObjectName(QStringLiteral("DBGridLayers"));
    FLayers->SetColumns({{"ID", LayerTitle, std::nullopt, {}, QStringLiteral("Materialets namn")},
                         {"DEPTH", QStringLiteral("mm"), std::nullopt, {}, QStringLiteral("Lagrets tjocklek i mm")}});
    FComponentGrid->addWidget(FLayers, 4, 0, 1, 3);
    FThickness = MakeEdit(FComponent, Layers, "DEPTH", "DBEditThickness", nullptr);
    FThickness->Link().SetCaption(QStringLiteral("Tjocklek"));
    FThickness->setToolTip(ThicknessTips.first);
    FThickness->setStatusTip(ThicknessTips.second);
    FComponentGrid->addWidget(FThickness, 6, 1);
    // The tab order is set again because the edits and the grid are new widgets after each build.
    setTabOrder(FName, FArea);
    setTabOrder(FArea, FLayers);
    setTabOrder(FLayers, FThickness);
}

// Bind runs before anything reads the views, so the controls belong to any kind set since the last
// show. An empty construction begins the action with an empty ID.
void TFormOuterWallEdit::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    Bind();
    if (!FInAction) {
        TDataset& Edited = FData.ComponentView(FKind);
        try {
            FData.BeginAction(TActionKind::Editor, FKind,
                              Edited.IsEmpty() ? std::string() : Edited.FieldByName("ID").AsString());
            FInAction = true;
        } catch (const std::exception& E) {
            // A pending edit that cannot be written: the editor still opens,
            // but Avbryt cannot take its changes back.
            TMessageBox::Inform(this, QString::fromUtf8(E.what()));
        }
    }
    // For an inner wall or inner roof, both faces get the first side text, Messages 0. A side
    // marked heated by InsideHeated or OutsideHeated is shown in the energy panel's red, and the
    // other side in blue.
    const bool BothInside = FKind == ckInnerWall || FKind == ckInnerRoof;
    FInside->setText(Messages.value(0));
    FOutside->setText(BothInside ? Messages.value(0) : Messages.value(1));
    const auto Colour = [](QLabel* L, bool Heated) {
        L->setStyleSheet(QStringLiteral("color: %1").arg(Heated ? TEnergyPanel::Red().name() : QStringLiteral("#0000c0")));
    };
    Colour(FInside, InsideHeated);
    Colour(FOutside, OutsideHeated);
    TDataset& C = FData.ComponentView(FKind);
    FName->setText(C.IsEmpty() ? QString() : QString::fromStdString(C.FieldByName("ID").AsString()));
    // The cursor at position 0 shows the start of a long name, while focus goes to the area edit
    // rather than the name.
    FName->setCursorPosition(0);
    FArea->setFocus();
    FArea->selectAll();
    // The dialog observes the building data only while it is shown; StopObserving ends this on
    // Avbryt, in FormClose on Ok, and on hide. The archive views are refreshed and StatusChanged
    // is called, so the thickness edit has the right state before any notice arrives.
    FData.AttachObserver(this);
    FObserving = true;
    FPreDef.ArchiveViews(FKind).Materials.Refresh();
    FPreDef.ArchiveViews(FKind).Components.Refresh();
    StatusChanged();
}

// The thickness edit is usable only while the construction has at least one layer.
void TFormOuterWallEdit::StatusChanged() {
    if (FThickness != nullptr) {
        FThickness->setEnabled(!FData.LayerView(FKind).IsEmpty());
    }
}

// Each layer command first commits the focused input, so a typed area or thickness reaches its row
// before the layer list changes.
void TFormOuterWallEdit::IBEAntialiasButtonAddClick() {
    CommitFocusedInput();
    FData.AddLayer(FKind);
}

void TFormOuterWallEdit::ssClick() {
    CommitFocusedInput();
    FData.InsertLayer(FKind);
}

void TFormOuterWallEdit::IBEAntialiasButtonReplaceClick() {
    CommitFocusedInput();
    FData.ReplaceLayer(FKind);
}

void TFormOuterWallEdit::IBEAntialiasButtonRemoveClick() {
    CommitFocusedInput();
    // Removing is skipped when there is no layer to remove.
    if (!FData.LayerView(FKind).IsEmpty()) {
        FData.RemoveLayer(FKind);
    }
}

void TFormOuterWallEdit::IBEAntialiasButtonOkClick() { accept(); }

void TFormOuterWallEdit::IBEAntialiasButtonCancelClick() { reject(); }

// Both the construction row and its layers are brought to browse mode before the copy is made. A
// false return from ArchiveComponent is taken as the name already being used; after a Yes, the
// archived entry is deleted and the construction is archived again.
void TFormOuterWallEdit::IBEAntialiasButtonSaveClick() {
    CommitFocusedInput();
    const std::optional<QString> Answer = TMessageBox::AskText(this, Messages.value(3), FName->text());
    // Cancel archives nothing.
    if (!Answer || Answer->trimmed().isEmpty() || !CheckNameLength(this, Answer->trimmed(), Messages.value(6))) {
        return;
    }
    const std::string Name = Answer->trimmed().toStdString();
    FData.ComponentView(FKind).CheckBrowseMode();
    FData.LayerView(FKind).CheckBrowseMode();
    if (FData.ArchiveComponent(FKind, Name)) {
        return;
    }
    if (TMessageBox::Ask(this, Messages.value(4) + QStringLiteral("\r\n") + Messages.value(5), TMessageBox::Warning) ==
        TMessageBox::Yes) {
        FPreDef.DeleteArchivedComponent(FKind, Name);
        FData.ArchiveComponent(FKind, Name);
    }
}

// On Ok, FormClose stops observing itself, and only when it lets the editor close; a refused close
// keeps both the observer and the action. On Avbryt the observer is detached before the action is
// cancelled. FInAction is cleared before QDialog::done hides the window, so hideEvent does not end
// the action again.
void TFormOuterWallEdit::done(int Result) {
    if (Result == Accepted) {
        if (!FormClose()) {
            return;
        }
        if (FInAction) {
            FInAction = false;
            FData.EndAction();
        }
    } else {
        StopObserving();
        if (FInAction) {
            FInAction = false;
            try {
                FData.CancelAction();
            } catch (const EBVException& E) {
                TMessageBox::Inform(this, QString::fromUtf8(E.what()));
            }
        }
    }
    QDialog::done(Result);
}

void TFormOuterWallEdit::hideEvent(QHideEvent* Event) {
    // Hidden without closing (the application ending): what was done stays.
    StopObserving();
    if (FInAction) {
        FInAction = false;
        FData.EndAction();
    }
    QDialog::hideEvent(Event);
}

void TFormOuterWallEdit::StopObserving() {
    if (FObserving) {
        FData.DetachObserver(this);
        FObserving = false;
    }
}

// Unlike the member editor, declining the rename question keeps this editor open. The layer and
// component rows are put in browse mode before the ID is read. An empty name or an empty
// construction closes without recalculating, and an unchanged name only recalculates.
bool TFormOuterWallEdit::FormClose() {
    CommitFocusedInput();
    const QString Name = FName->text().trimmed();
    if (!CheckNameLength(this, Name, Messages.value(6))) {
        return false;
    }
    TDataset& C = FData.ComponentView(FKind);
    FData.LayerView(FKind).CheckBrowseMode();
    C.CheckBrowseMode();
    const auto Finish = [this] {
        StopObserving();
        return true;
    };
    if (Name.isEmpty() || C.IsEmpty()) {
        return Finish();
    }
    const std::string Current = C.FieldByName("ID").AsString();
    const std::string NewName = Name.toStdString();
    if (NewName == Current) {
        Recalculate();
        return Finish();
    }
    // The duplicate check is limited to the construction's building and the type name of its kind.
    const std::string Building = C.FieldByName("BUILDING").AsString();
    try {
        if (FData.ComponentExists(Building, ComponentTypeName(FKind), NewName)) {
            if (TMessageBox::Ask(this, Messages.value(2), TMessageBox::Warning) != TMessageBox::Yes) {
                return false;
            }
            // The other construction and its layers go; the edited one takes its name.
            C.Locate({"ID"}, {NewName}, TLocateOptions{true});
            FData.DeleteLayeredComponent(FKind);
            // Locate returns to the edited construction by its old ID, so that it is current again
            // for RenameComponent.
            C.Locate({"ID"}, {Current}, TLocateOptions{true});
        }
        FData.RenameComponent(FKind, NewName);
    } catch (const EBVException& E) {
        TMessageBox::Inform(this, QString::fromUtf8(E.what()));
        return false;
    }
    // Recalculate reads the ID from the row, so running it after the rename loads the construction
    // under its new name.
    Recalculate();
    return Finish();
}

// Loads the current construction and its layers into a TLayeredComponent keyed by building and ID,
// sets the kind's surface resistances, then computes and stores the results. All of this runs
// inside one database transaction, which is committed only when every step succeeds. With no
// construction row there is nothing to compute.
void TFormOuterWallEdit::Recalculate() {
    TDataset& C = FData.ComponentView(FKind);
    TDataset& L = FData.LayerView(FKind);
    if (C.IsEmpty()) {
        return;
    }
    try {
        TDatabase::TTransaction T(FData.Database());
        TLayeredComponent Object;
        Object.SetComponentTable(&C);
        Object.SetLayerTable(&L);
        Object.SetBuilding(C.FieldByName("BUILDING").AsString());
        Object.SetID(C.FieldByName("ID").AsString());
        Object.Load();
        const auto [Outside, Inside] = SurfaceResistances(FKind);
        Object.SetOuterSurfaceResistance(Outside);
        Object.SetInnerSurfaceResistance(Inside);
        Object.Compute();
        Object.Store();
        T.Commit();
    } catch (...) {
        // A construction that cannot be computed yet (no layers, a layer
        // without conductivity) keeps its stored results; the rows go back
        // to what the database holds.
        try {
            // Errors while refreshing are swallowed, so no error leaves Recalculate from here.
            C.Refresh();
            L.Refresh();
        } catch (...) {
        }
    }
}
