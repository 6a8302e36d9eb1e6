/*
 * Edits one window row of the windows data source inside the shared member-edit form. The
 * constructor adds bound inputs for the numeric fields, then a direction combo box that is not a
 * bound control. ShowDirection copies DIRECTION from the view into the combo box, and
 * ComboBoxDirectionChange writes the user's choice back, so the two stay in step by hand.
 * Renaming, deleting and archiving are passed to the building data module, and deleting an
 * archived entry to the predefined data module.
 */
#include "ui/UnitWindowEdit.h"

#include "data/UnitBuildingData.h"
#include "data/UnitPreDefData.h"
#include "ui/UnitFileHandler.h"
#include "ui/DirectionList.h"
#include "ui/UnitMainLayout.h"
#include "ui/bind/DataSource.h"
#include "ui/help/HelpContexts.h"

#include <QComboBox>
#include <QEvent>

using namespace bvui;

TFormWindowEdit::TFormWindowEdit(TDataModuleBuildingData& Data, TDataModulePreDefData& PreDef, TDataSource& Windows,
                                 QWidget* Parent)
    : TFormMemberEdit(Data, PreDef, Windows, QStringLiteral("Fönstrets namn"), Parent) {
    setObjectName(QStringLiteral("FormWindowEdit"));
    setProperty(bvhelp::kContextProperty, bvhelp::WindowEdit);
    setWindowTitle(QStringLiteral("Fönsterhanterare"));
    // Five message texts in a fixed order: the archive-name prompt, the two duplicate-name texts
    // (archive, then building), the overwrite question, and the too-long-name text.
    Messages = {QStringLiteral("Namn på fönstret i arkivet:"),
                QStringLiteral("Arkivet har redan ett fönster med det namnet."),
                QStringLiteral("Byggnaden har redan ett fönster med det namnet. Vill du ersätta det med det här?"),
                QStringLiteral("Vill du skriva över?"), NameTooLongText()};
    // Each call gives the label's name, its caption, the dataset field, the edit's name and a unit
    // text; the unit is empty for the U and G values.
    AddInput("LabelArea", QStringLiteral("Area"), "AREA", "DBEditArea", QStringLiteral("m²"),
             QStringLiteral("Fönstrets area|Fönstrets area i m², karmen inräknad"));
    AddInput("LabelUValue", QStringLiteral("U-värde [W/(m²*K)]"), "UVALUE", "DBEditUValue", QString(),
             QStringLiteral("Fönstrets U-värde|Fönstrets U-värde i W/(m²·K)"));
    AddInput("LabelGValue", QStringLiteral("G-värde"), "GVALUE", "DBEditGValue", QString(),
             QStringLiteral("G-värde|Glasets totala solenergitransmittans, 0 till 1"));
    AddInput("LabelShading", QStringLiteral("Skuggfaktor"), "SHADING", "DBEditShading", QStringLiteral("%"),
             QStringLiteral("Skuggfaktor|Andel av solstrålningen som skuggas bort i %"));
    AddInput("LabelFrame", QStringLiteral("Ramandel [%]"), "FRAMEFACTOR", "DBEditFrame", QStringLiteral("%"),
             QStringLiteral("Ramandel|Karmens andel av fönsterarean i %"));
    // The item index is the stored DIRECTION integer: item 0 stands for DIRECTION 0, and so on.
    FDirection = new QComboBox(this);
    FDirection->setObjectName(QStringLiteral("ComboBoxDirection"));
    FDirection->addItems(WindowDirectionItems());
    SetHint(FDirection, QStringLiteral("Riktning|Det väderstreck fönstret vetter mot"));
    // activated is emitted only for a choice the user makes, not for setCurrentIndex, so
    // ShowDirection never triggers a write back.
    connect(FDirection, qOverload<int>(&QComboBox::activated), this, &TFormWindowEdit::ComboBoxDirectionChange);
    AddRow("LabelDirection", QStringLiteral("Riktning"), FDirection);
    FinishLayout();
    // DataChanged covers another row and a re-read, so the combo box follows the current window.
    connect(&Windows, &TDataSource::DataChanged, this, &TFormWindowEdit::ShowDirection);
}

// clear() drops the selection, so the index is saved first; if the new list is shorter than the
// saved index, setCurrentIndex leaves no selection.
void TFormWindowEdit::RefreshDirections() {
    const int I = FDirection->currentIndex();
    FDirection->clear();
    FDirection->addItems(WindowDirectionItems());
    FDirection->setCurrentIndex(I);
}

void TFormWindowEdit::ShowDirection() {
    TDataset& W = View();
    int D = -1;
    // D stays -1 for an inactive or empty view and for a null DIRECTION, which shows no selection.
    if (W.Active() && !W.IsEmpty() && !W.FieldByName("DIRECTION").IsNull()) {
        D = W.FieldByName("DIRECTION").AsInteger();
    }
    // An out-of-range value also shows no selection: with 8 items, a stored 9 gives -1.
    FDirection->setCurrentIndex(D >= 0 && D < FDirection->count() ? D : -1);
}

void TFormWindowEdit::showEvent(QShowEvent* Event) {
    TFormMemberEdit::showEvent(Event);
    // Re-reads DIRECTION each time the form is shown.
    ShowDirection();
}

void TFormWindowEdit::changeEvent(QEvent* Event) {
    TFormMemberEdit::changeEvent(Event);
    // Re-reads only when the form gains activation, not when it loses it.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow()) {
        ShowDirection();
    }
}

void TFormWindowEdit::ComboBoxDirectionChange() {
    TDataset& W = View();
    // Without a row there is nothing to write the direction into.
    if (W.IsEmpty()) {
        return;
    }
    // The edit is opened here only from Browse; in Edit or Insert the value goes into the pending
    // row, and Post completes that as well.
    const bool Started = W.State() == TDatasetState::Browse;
    try {
        if (Started) {
            W.Edit();
        }
        W.FieldByName("DIRECTION").SetInteger(FDirection->currentIndex());
        W.Post();
    } catch (...) {
        // Cancels only an edit this method opened, leaving the dataset in Browse before the error
        // is rethrown.
        if (Started && W.State() != TDatasetState::Browse) {
            W.Cancel();
        }
        throw;
    }
}

void TFormWindowEdit::Rename(const std::string& Name) { FData.RenameWindow(Name); }
void TFormWindowEdit::DeleteCurrent() { FData.DeleteWindow(); }
bool TFormWindowEdit::Archive(const std::string& Name) { return FData.ArchiveWindow(Name); }
void TFormWindowEdit::DeleteArchived(const std::string& Name) { FPreDef.DeleteArchivedWindow(Name); }

// Identifies this form's part as the windows.
int TFormWindowEdit::Part() const { return apWindows; }
