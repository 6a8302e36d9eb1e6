/*
 * Lets the user pick a building by name, either to open it or to save the current building under a
 * new name. Prepare is called before showing: it sets the mode, records the current building's ID,
 * shows only the matching button and fills the list with every other building. A click or row
 * change in the list copies that name into the edit. A double-click, or Enter in the edit, runs
 * Open or Save according to the mode. Open checks that the name exists, settles unsaved changes
 * and then opens; Save trims and validates the name and then saves.
 */
#include "ui/UnitFileHandler.h"

#include "data/UnitBuildingData.h"
#include "ui/MessageBox.h"
#include "ui/UnitMainLayout.h"
#include "ui/help/HelpContexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The limit stated in this text has to match the 45 checked in CheckNameLength.
QString NameTooLongText() { return QStringLiteral("Det angivna namnet är för långt, namnet får högst innehålla 45 tecken"); }

bool CheckNameLength(QWidget* Parent, const QString& Name, const QString& TooLong) {
    // Counts code points through UTF-32, so a character outside the basic plane counts once, not
    // twice as in UTF-16 length. For example, 45 letters plus one emoji make 46, which is refused.
    if (Name.toStdU32String().size() > 45) {
        TMessageBox::Inform(Parent, TooLong);
        return false;
    }
    return true;
}


TFormFileHandler::TFormFileHandler(TDataModuleBuildingData& Data, QWidget* Parent) : QDialog(Parent), FData(Data) {
    setObjectName(QStringLiteral("FormFileHandler"));
    setProperty(bvhelp::kContextProperty, bvhelp::FileHandler);
    setWindowTitle(QStringLiteral("Filhanterare"));
    setModal(true);
    // The code below uses these texts by index: 0 name already taken, 1 no such building, 2 ask to
    // save changes, 3 empty name, 4 name too long.
    Messages = {QStringLiteral("Namnet används redan av en annan byggnad. Välj ett annat namn."),
                QStringLiteral("Det finns ingen byggnad med namnet"),
                QStringLiteral("Vill du spara ändringarna i byggnaden"), QStringLiteral("Ange ett namn på byggnaden."),
                NameTooLongText()};

    FLabelID = new QLabel(QStringLiteral("&Namn"), this);
    FLabelID->setObjectName(QStringLiteral("LabelID"));
    auto* Edit = new bvui::TEnterLineEdit(this);
    // Enter in the edit does what the visible button does, depending on the mode set by Prepare.
    Edit->OnEnter = [this] {
        if (FMode == SaveAs) {
            IBEAntialiasButtonSaveClick();
        } else {
            IBEAntialiasButtonOpenClick();
        }
    };
    FEditName = Edit;
    FEditName->setObjectName(QStringLiteral("EditName"));
    // The edit accepts up to 100 characters, so names over 45 still reach the length check in Save
    // and are refused there with a message.
    FEditName->setMaxLength(100);
    FLabelID->setBuddy(FEditName);
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("ListBoxBuildings"));
    FList->setMinimumSize(320, 240);
    FOpen = new QPushButton(QStringLiteral("Öppna"), this);
    FOpen->setObjectName(QStringLiteral("IBEAntialiasButtonOpen"));
    FSave = new QPushButton(QStringLiteral("Spara"), this);
    FSave->setObjectName(QStringLiteral("IBEAntialiasButtonSave"));
    FCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    FCancel->setObjectName(QStringLiteral("IBEAntialiasButtonCancel"));
    // Auto-default is off so that focusing a button does not change which one is the default;
    // Prepare sets the default per mode.
    for (QPushButton* B : {FOpen, FSave, FCancel}) {
        B->setAutoDefault(false);
    }

    auto* Top = new QHBoxLayout;
    Top->addWidget(FLabelID);
    Top->addWidget(FEditName, 1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(FOpen);
    Buttons->addWidget(FSave);
    Buttons->addWidget(FCancel);
    auto* Main = new QVBoxLayout(this);
    Main->addLayout(Top);
    Main->addWidget(FList, 1);
    Main->addLayout(Buttons);

    connect(FOpen, &QPushButton::clicked, this, &TFormFileHandler::IBEAntialiasButtonOpenClick);
    connect(FSave, &QPushButton::clicked, this, &TFormFileHandler::IBEAntialiasButtonSaveClick);
    connect(FCancel, &QPushButton::clicked, this, &TFormFileHandler::IBEAntialiasButtonCancelClick);
    connect(FList, &QListWidget::itemClicked, this, &TFormFileHandler::ListBoxBuildingsClick);
    // Both a click and a keyboard change of the current row copy the name into the edit.
    connect(FList, &QListWidget::currentRowChanged, this, &TFormFileHandler::ListBoxBuildingsClick);
    connect(FList, &QListWidget::itemDoubleClicked, this, &TFormFileHandler::ListBoxBuildingsDblClick);
}

void TFormFileHandler::Prepare(TMode Mode) {
    FMode = Mode;
    // The ID is read before FillList, which uses it to leave the current building out of the list.
    FCurrentName = QString::fromStdString(FData.TableBuildings().FieldByName("ID").AsString());
    FOpen->setVisible(Mode == Open);
    FSave->setVisible(Mode == SaveAs);
    FOpen->setDefault(Mode == Open);
    FSave->setDefault(Mode == SaveAs);
    // Save As starts from the current name so it can be edited; Open starts with an empty edit.
    FEditName->setText(Mode == SaveAs ? FCurrentName : QString());
    FillList();
}

void TFormFileHandler::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Filling the list again on each show makes it reflect the building IDs at that moment, not
    // only those at Prepare.
    FillList();
    FEditName->setFocus();
    FEditName->selectAll();
}

void TFormFileHandler::FillList() {
    // The names added in one go: the list of a database of thousands of
    // buildings fills in a blink.
    QStringList Names;
    for (const std::string& ID : FData.BuildingIDs()) {
        const QString Name = QString::fromStdString(ID);
        if (Name != FCurrentName) {
            Names << Name;
        }
    }
    // Signals are blocked so that clearing and refilling do not fire currentRowChanged and
    // overwrite the edit's text.
    FList->blockSignals(true);
    FList->clear();
    FList->addItems(Names);
    FList->blockSignals(false);
}

void TFormFileHandler::ListBoxBuildingsClick() {
    // Without a current item, for example when the list is empty, the edit is left unchanged.
    if (QListWidgetItem* Item = FList->currentItem()) {
        FEditName->setText(Item->text());
    }
}

void TFormFileHandler::ListBoxBuildingsDblClick() {
    // The clicked name is copied first so the action uses it rather than whatever the edit held.
    ListBoxBuildingsClick();
    if (FMode == SaveAs) {
        IBEAntialiasButtonSaveClick();
    } else {
        IBEAntialiasButtonOpenClick();
    }
}

void TFormFileHandler::IBEAntialiasButtonCancelClick() { reject(); }

void TFormFileHandler::IBEAntialiasButtonOpenClick() {
    const std::string Name = FEditName->text().toStdString();
    TDataset& B = FData.TableBuildings();
    // The bookmark is restored after Locate, so checking the name does not move the buildings
    // table off the current building.
    const TBookmark Here = B.GetBookmark();
    const bool Found = B.Locate({"ID"}, {Name});
    B.GotoBookmark(Here);
    if (!Found) {
        TMessageBox::Inform(this, Messages.value(1) + QStringLiteral(" \"") + FEditName->text() + QStringLiteral("\""));
        return;
    }
    // Unsaved changes are settled before switching buildings: Yes saves them, No reverts them.
    if (FData.IsModified()) {
        switch (TMessageBox::AskSaveChanges(
            this, Messages.value(2) + QStringLiteral(" \"") + FCurrentName + QStringLiteral("\"?"))) {
        case TMessageBox::Yes:
            FData.SaveBuilding();
            break;
        case TMessageBox::No:
            FData.RevertBuilding();
            break;
        default:
            // Cancel: the open is not done, and the building stays as it is,
            // its changes too.
            reject();
            return;
        }
    }
    try {
        FData.OpenBuilding(Name);
    } catch (const std::exception& E) {
        // Nothing is lost: the building stays as stored, and the window goes
        // back to the default building.
        TMessageBox::Inform(this, QStringLiteral("Byggnaden \"%1\" innehåller felaktig data och kan inte öppnas:\n%2\n\n"
                                                 "Standardbyggnaden öppnas i stället.")
                                      .arg(FEditName->text(), QString::fromUtf8(E.what())));
        reject();
        // The dialog is already rejected when FOnFatal runs; if no callback is set, only the
        // message and the rejection happen.
        if (FOnFatal) {
            FOnFatal();
        }
        return;
    }
    accept();
}

void TFormFileHandler::IBEAntialiasButtonSaveClick() {
    // Trimming comes first, so "   " counts as empty and surrounding spaces do not count toward
    // the 45-character limit.
    const QString Name = FEditName->text().trimmed();
    // The length check runs before the empty check. Both leave the dialog open for another try.
    if (!CheckNameLength(this, Name, Messages.value(4))) {
        return;
    }
    if (Name.isEmpty()) {
        TMessageBox::Inform(this, Messages.value(3));
        return;
    }
    // A false result is reported as a name already in use (message 0), and the dialog stays open.
    if (!FData.SaveBuildingAs(Name.toStdString())) {
        TMessageBox::Inform(this, Messages.value(0));
        return;
    }
    accept();
}
