/*
 * Builds the Edit menu's Undo and Redo actions and carries the commands out. It keeps their texts
 * and enabled state in step with the building data module's undo and redo entries. Refresh is the
 * one place that reads UndoEntry and RedoEntry; it runs after Connect, on each StatusChanged from
 * the module, when the menu opens, after each step and after a text changes. The texts live in
 * FTexts in TText order and can be replaced through the text-list interface.
 */
#include "ui/UndoCommands.h"

#include "data/UnitBuildingData.h"
#include "ui/MessageBox.h"
#include "ui/UnitMain.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

TUndoCommands::TUndoCommands(QWidget* Window, QMenu* Menu) : QObject(Window), FWindow(Window) {
    setObjectName(QStringLiteral("UndoCommands"));
    // The order must match TText: six command texts, then the step kinds in TActionKind order,
    // then the parts in index order; StepText reaches the last two groups as txKinds + kind and
    // txParts + part.
    FTexts = {
        QStringLiteral("Ångra"),
        QStringLiteral("Gör om"),
        QStringLiteral("Ångra: %1"),
        QStringLiteral("Gör om: %1"),
        QStringLiteral("Det går inte att ångra: byggnadens uppgifter har ändrats på annat håll sedan dess (till "
                       "exempel i materialhanteringen). Inget har ändrats, och det finns inget mer att ångra eller "
                       "göra om."),
        QStringLiteral("Det går inte att göra om: byggnadens uppgifter har ändrats på annat håll sedan dess (till "
                       "exempel i materialhanteringen). Inget har ändrats, och det finns inget mer att ångra eller "
                       "göra om."),
        // The kinds of step.
        QStringLiteral("ändring av %1"),
        QStringLiteral("tillägg av %2"),
        QStringLiteral("%2 hämtad ur arkivet"),
        QStringLiteral("borttagning av %2"),
        QStringLiteral("namnbyte till %2"),
        QStringLiteral("ändring av skikten i %2"),
        QStringLiteral("redigering av %2"),
        QStringLiteral("byte av grundtyp"),
        QStringLiteral("klimatprofilen %2"),
        QStringLiteral("marktypen %2"),
        QStringLiteral("beräkning"),
        // The parts.
        QStringLiteral("Ytterväggar"),
        QStringLiteral("Innerväggar"),
        QStringLiteral("Tak"),
        QStringLiteral("Mellanbjälklag"),
        QStringLiteral("Golv mot grund"),
        QStringLiteral("Markplattor"),
        QStringLiteral("Grundmurar"),
        QStringLiteral("Fönster"),
        QStringLiteral("Ytterdörrar"),
        QStringLiteral("Husgrund"),
        QStringLiteral("Klimatdata"),
        QStringLiteral("Byggnaden"),
    };
    // Ties the two group lengths to txParts = txKinds + 11 and txCount = txParts + 12 in the
    // header; a change in either count stops compiling here until the list and the enum follow it.
    static_assert(kActionKindCount == 11 && kActionPartCount == 12, "the texts follow the kinds and parts");

    FUndo = new QAction(FTexts.at(txUndo), Window);
    FUndo->setObjectName(QStringLiteral("EditUndo"));
    FUndo->setShortcuts(QKeySequence::Undo);
    FUndo->setStatusTip(QStringLiteral("Tar tillbaka den senaste ändringen av byggnaden"));
    FRedo = new QAction(FTexts.at(txRedo), Window);
    FRedo->setObjectName(QStringLiteral("EditRedo"));
    // Ctrl+Shift+Z and Ctrl+Y on every platform.
    FRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    FRedo->setStatusTip(QStringLiteral("Gör om den senast ångrade ändringen av byggnaden"));
    // Both start disabled; the Refresh in Connect enables whichever has a step.
    for (QAction* A : {FUndo, FRedo}) {
        A->setEnabled(false);
        Window->addAction(A);
        Menu->addAction(A);
    }
    connect(FUndo, &QAction::triggered, this, &TUndoCommands::Undo);
    connect(FRedo, &QAction::triggered, this, &TUndoCommands::Redo);
    // Refreshing as the menu opens builds the captions from the module's entries at the moment the
    // menu is shown.
    connect(Menu, &QMenu::aboutToShow, this, &TUndoCommands::Refresh);
}

TUndoCommands::~TUndoCommands() {
    if (FData != nullptr) {
        FData->DetachObserver(this);
    }
}

// Detaches from a previously connected module first, so only one module notifies this object and
// the destructor detaches from the right one.
void TUndoCommands::Connect(TDataModuleBuildingData& Data) {
    if (FData != nullptr) {
        FData->DetachObserver(this);
    }
    FData = &Data;
    FData->AttachObserver(this);
    Refresh();
}

QString TUndoCommands::StepText(const TUndoEntry& Entry) const {
    const int Kind = static_cast<int>(Entry.Kind);
    // A part outside 0 to kActionPartCount - 1 is named as the building.
    const int Part = Entry.Part >= 0 && Entry.Part < kActionPartCount ? Entry.Part : apBuilding;
    QString Name = QString::fromStdString(Entry.Name);
    if (Name.isEmpty()) {
        Name = FTexts.value(txParts + Part);
    }
    // Example: an edit of the outer walls with an empty name takes the kind "ändring av %1", whose
    // %1 becomes "Ytterväggar"; Refresh then shows "Ångra: ändring av Ytterväggar".
    QString Text = FTexts.value(txKinds + Kind);
    // Only the markers the text has are filled in: a translation may leave
    // out the part or the member.
    Text.replace(QStringLiteral("%1"), FTexts.value(txParts + Part));
    Text.replace(QStringLiteral("%2"), Name);
    return Text;
}

void TUndoCommands::Refresh() {
    const TUndoEntry* U = FData != nullptr ? FData->UndoEntry() : nullptr;
    const TUndoEntry* R = FData != nullptr ? FData->RedoEntry() : nullptr;
    FUndo->setEnabled(U != nullptr);
    FRedo->setEnabled(R != nullptr);
    FUndo->setText(U != nullptr ? QString(FTexts.value(txUndoStep)).replace(QStringLiteral("%1"), StepText(*U))
                                : FTexts.value(txUndo));
    FRedo->setText(R != nullptr ? QString(FTexts.value(txRedoStep)).replace(QStringLiteral("%1"), StepText(*R))
                                : FTexts.value(txRedo));
    // The tips name the step as the menu does, with the shortcut, in the
    // language the texts are in.
    for (QAction* A : {FUndo, FRedo}) {
        QString Tip = A->text();
        // The '&' mnemonic markers are removed and the first shortcut is added, so the undo tip
        // reads, for example, "Ångra: ändring av Ytterväggar (Ctrl+Z)".
        Tip.remove(QLatin1Char('&'));
        if (!A->shortcut().isEmpty()) {
            Tip += QStringLiteral(" (%1)").arg(A->shortcut().toString(QKeySequence::NativeText));
        }
        A->setToolTip(Tip);
    }
}

void TUndoCommands::Undo() { Take(true); }

void TUndoCommands::Redo() { Take(false); }

void TUndoCommands::Take(bool Undo) {
    if (FData == nullptr) {
        return;
    }
    // A value typed and not yet left is a change of its own, taken back first.
    TFormMain::CommitFocusedInput();
    try {
        if (Undo) {
            FData->Undo();
        } else {
            FData->Redo();
        }
    } catch (const EUndoRefused&) {
        // Refresh runs before the message in both failure branches, so the commands already show
        // the state after the failed step while the box is open.
        Refresh();
        TMessageBox::Inform(FWindow, FTexts.value(Undo ? txUndoRefused : txRedoRefused));
        return;
    } catch (const std::exception& E) {
        Refresh();
        TMessageBox::Inform(FWindow, QString::fromUtf8(E.what()));
        return;
    }
    Refresh();
}

QString TUndoCommands::ListText(int Index) const { return FTexts.value(Index); }

// An index outside 0 to txCount - 1 is refused; a change refreshes at once, so the menu captions
// and tips show the new wording.
bool TUndoCommands::SetListText(int Index, const QString& Text) {
    if (Index < 0 || Index >= FTexts.size()) {
        return false;
    }
    FTexts[Index] = Text;
    Refresh();
    return true;
}
