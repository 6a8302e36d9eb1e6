/*
 * Provides the shared base dialog for editing one member row of a dataset. Derived editors add
 * bound rows with AddInput or AddRow, then call FinishLayout, and supply Rename, DeleteCurrent,
 * Archive, DeleteArchived and Part. Showing the editor opens an undoable editor action keyed by
 * the member's ID. done() ends that action on Ok, once FormClose has applied the typed name, or
 * cancels it on Avbryt; hideEvent ends it when the window is hidden without closing. FInAction
 * records whether an action is open, so it is ended or cancelled at most once.
 */
#include "ui/UnitMemberEdit.h"

#include "data/UnitBuildingData.h"
#include "ui/MessageBox.h"
#include "ui/UnitFileHandler.h"
#include "ui/UnitMainLayout.h"
#include "ui/bind/DBControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace bvui;

TFormMemberEdit::TFormMemberEdit(TDataModuleBuildingData& Data, TDataModulePreDefData& PreDef, TDataSource& Source,
                                 const QString& NameHint, QWidget* Parent)
    : QDialog(Parent), FData(Data), FPreDef(PreDef), FSource(Source) {
    setModal(true);
    // Row 0 of the grid holds the name, which is why FRows starts at 1 and every added row goes
    // below it.
    FGrid = new QGridLayout;
    auto* Cap = MakeLabel(this, "LabelName", QStringLiteral("&Namn"));
    FName = new QLineEdit(this);
    FName->setObjectName(QStringLiteral("EditName"));
    FName->setMaxLength(100);
    // The name box is made wide enough for about 32 'x' characters of the dialog's font.
    FName->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 32);
    SetHint(FName, NameHint);
    Cap->setBuddy(FName);
    FGrid->addWidget(Cap, 0, 0);
    FGrid->addWidget(FName, 0, 1, 1, 2);
}

TDataset& TFormMemberEdit::View() const { return FSource.Dataset(); }

// Places the caption in column 0 and the bound edit in column 1 of row FRows, adds the unit label
// in column 2 only when Unit is not empty, then advances FRows. The caption becomes the edit's
// buddy, so its & shortcut focuses the edit.
TDBEdit* TFormMemberEdit::AddInput(const char* LabelName, const QString& Caption, const char* Field,
                                   const char* EditName, const QString& Unit, const QString& Hint) {
    auto* Cap = MakeLabel(this, LabelName, Caption);
    TDBEdit* E = MakeEdit(this, FSource, Field, EditName, Cap);
    SetHint(E, Hint);
    Cap->setBuddy(E);
    FGrid->addWidget(Cap, FRows, 0);
    FGrid->addWidget(E, FRows, 1);
    if (!Unit.isEmpty()) {
        FGrid->addWidget(new QLabel(Unit, this), FRows, 2);
    }
    ++FRows;
    return E;
}

// Unlike AddInput, the control spans columns 1 and 2, as the name box does, and no unit is shown.
void TFormMemberEdit::AddRow(const char* LabelName, const QString& Caption, QWidget* Field) {
    auto* Cap = MakeLabel(this, LabelName, Caption);
    Cap->setBuddy(Field);
    FGrid->addWidget(Cap, FRows, 0);
    FGrid->addWidget(Field, FRows, 1, 1, 2);
    ++FRows;
}

// The grid reaches the dialog only here, through the QVBoxLayout that becomes the dialog's layout,
// so the rows show once this has run and it is meant for a single call. Column 2 takes all extra
// width, so the inputs keep their own size.
void TFormMemberEdit::FinishLayout() {
    FGrid->setColumnStretch(2, 1);
    auto* Archive = new QPushButton(QStringLiteral("Archive"), this);
    Archive->setObjectName(QStringLiteral("IBEAntialiasButtonSave"));
    // Ok is the default button; Archive and Cancel have auto-default turned off so that Enter goes
    // to Ok.
    Archive->setAutoDefault(false);
    SetHint(Archive, QStringLiteral("Arkivera|Sparar posten i arkivet"));
    connect(Archive, &QPushButton::clicked, this, &TFormMemberEdit::IBEAntialiasButtonSaveClick);
    auto* Ok = new QPushButton(QStringLiteral("Ok"), this);
    Ok->setObjectName(QStringLiteral("IBEAntialiasButtonOk"));
    Ok->setDefault(true);
    SetHint(Ok, QStringLiteral("Ok|Stänger fönstret"));
    connect(Ok, &QPushButton::clicked, this, &TFormMemberEdit::IBEAntialiasButtonOkClick);
    auto* Cancel = new QPushButton(QStringLiteral("Avbryt"), this);
    Cancel->setObjectName(QStringLiteral("IBEAntialiasButtonCancel"));
    Cancel->setAutoDefault(false);
    SetHint(Cancel, QStringLiteral("Avbryt|Stänger fönstret och återställer posten som den var när fönstret öppnades"));
    connect(Cancel, &QPushButton::clicked, this, &TFormMemberEdit::IBEAntialiasButtonCancelClick);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(Archive);
    Buttons->addWidget(Ok);
    Buttons->addWidget(Cancel);
    auto* Main = new QVBoxLayout(this);
    Main->addLayout(FGrid);
    Main->addStretch(1);
    Main->addLayout(Buttons);
    setSizeGripEnabled(false);
}

// Runs after the base class, so the dialog is already shown. The member's ID field is both the
// action's key and the text put into the name box, which is selected so that typing replaces it.
void TFormMemberEdit::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (View().IsEmpty()) {
        // Nothing to edit: the editor closes at once.
        QTimer::singleShot(0, this, [this] { QDialog::done(Rejected); });
        return;
    }
    // FInAction stays false when BeginAction throws, so done and hideEvent then have nothing to
    // end or cancel.
    if (!FInAction) {
        try {
            FData.BeginAction(TActionKind::Editor, Part(), View().FieldByName("ID").AsString());
            FInAction = true;
        } catch (const std::exception& E) {
            // A pending edit that cannot be written: the editor still opens,
            // but Avbryt cannot take its changes back.
            TMessageBox::Inform(this, QString::fromUtf8(E.what()));
        }
    }
    FName->setText(QString::fromStdString(View().FieldByName("ID").AsString()));
    FName->setFocus();
    FName->selectAll();
}

void TFormMemberEdit::IBEAntialiasButtonOkClick() { accept(); }

void TFormMemberEdit::IBEAntialiasButtonCancelClick() { reject(); }

// Commits the focused input first, so a typed but unposted value is part of the archived copy. The
// archive name is asked with the current name prefilled. A false result from Archive is taken as
// the name already being in the archive; only after the overwrite question is answered Yes is the
// old entry deleted and Archive run a second time.
void TFormMemberEdit::IBEAntialiasButtonSaveClick() {
    CommitFocusedInput();
    const std::optional<QString> Answer = TMessageBox::AskText(this, Messages.value(0), FName->text());
    // Cancel archives nothing.
    if (!Answer || Answer->trimmed().isEmpty() || !CheckNameLength(this, Answer->trimmed(), Messages.value(4))) {
        return;
    }
    const std::string Name = Answer->trimmed().toStdString();
    View().CheckBrowseMode();
    if (Archive(Name)) {
        return;
    }
    if (TMessageBox::Ask(this, Messages.value(1) + QStringLiteral("\r\n") + Messages.value(3), TMessageBox::Warning) ==
        TMessageBox::Yes) {
        DeleteArchived(Name);
        Archive(Name);
    }
}

// On Ok the dialog stays open when FormClose refuses, and the action stays open with it. FInAction
// is cleared before QDialog::done hides the window, so hideEvent does not end the action a second
// time. A failing CancelAction is reported, and the editor still closes.
void TFormMemberEdit::done(int Result) {
    if (Result == Accepted) {
        if (!FormClose()) {
            return;
        }
        if (FInAction) {
            FInAction = false;
            FData.EndAction();
        }
    } else if (FInAction) {
        FInAction = false;
        try {
            FData.CancelAction();
        } catch (const EBVException& E) {
            TMessageBox::Inform(this, QString::fromUtf8(E.what()));
        }
    }
    QDialog::done(Result);
}

void TFormMemberEdit::hideEvent(QHideEvent* Event) {
    // Hidden without closing (the application ending): what was done stays.
    if (FInAction) {
        FInAction = false;
        FData.EndAction();
    }
    QDialog::hideEvent(Event);
}

// Returns false, keeping the editor open, only for a name that fails the length check or a
// database error. An empty name, an empty view or an unchanged name closes without renaming. The
// duplicate search compares row ids, so the edited row is never taken as its own duplicate.
bool TFormMemberEdit::FormClose() {
    CommitFocusedInput();
    const QString Name = FName->text().trimmed();
    if (!CheckNameLength(this, Name, Messages.value(4))) {
        return false;
    }
    TDataset& V = View();
    if (V.IsEmpty()) {
        return true;
    }
    V.CheckBrowseMode();
    const std::string Current = V.FieldByName("ID").AsString();
    const std::string NewName = Name.toStdString();
    if (Name.isEmpty() || NewName == Current) {
        return true;
    }
    try {
        // Another member of that name (letter case ignored)?
        const TBookmark Here = V.GetBookmark();
        bool Other = false;
        for (V.First(); !V.Eof(); V.Next()) {
            if (V.RowId() != Here.RowId && SameText(V.FieldByName("ID").AsString(), NewName)) {
                Other = true;
                break;
            }
        }
        if (Other) {
            if (TMessageBox::Ask(this, Messages.value(2), TMessageBox::Warning) != TMessageBox::Yes) {
                V.GotoBookmark(Here);
                return true; // the editor closes; the member keeps its name
            }
            // When the loop broke, the cursor still stands on the other member, so DeleteCurrent
            // runs there. Locate then returns to the edited row by its old ID before Rename.
            DeleteCurrent();
            V.Locate({"ID"}, {Current}, TLocateOptions{true});
        } else {
            // The loop left the cursor at Eof, so the edited row is made current again before
            // Rename.
            V.GotoBookmark(Here);
        }
        Rename(NewName);
    } catch (const EBVException& E) {
        TMessageBox::Inform(this, QString::fromUtf8(E.what()));
        return false;
    }
    return true;
}
