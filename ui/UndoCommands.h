// The Undo and Redo commands of the main window's Edit menu: they take back
// (and again) the building data module's steps and name the step they would
// take ("Ångra: ändring av Ytterväggar"). A step that cannot be taken back
// because its rows were changed elsewhere is refused with a message.
#pragma once

#include "data/UnitObserver.h"
#include "ui/TextList.h"

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;
class TDataModuleBuildingData;
struct TUndoEntry;

class TUndoCommands : public QObject, public ITextList, public IStatusObserver {
    Q_OBJECT
public:
    // The texts of ListText, in this order.
    enum TText {
        txUndo,          // the Undo command without a step
        txRedo,          // the Redo command without a step
        txUndoStep,      // "Ångra: %1", %1 the step
        txRedoStep,      // "Gör om: %1"
        txUndoRefused,   // the message when an undo cannot be carried out
        txRedoRefused,   // the same for redo
        txKinds,         // the kinds of step (TActionKind order), %1 the part, %2 the member
        txParts = txKinds + 11, // the parts of the building (construction kinds, windows, ...)
        txCount = txParts + 12,
    };

    // Makes the actions EditUndo and EditRedo, adds them to Menu and to
    // Window (so that their shortcuts work wherever the focus is).
    TUndoCommands(QWidget* Window, QMenu* Menu);
    ~TUndoCommands() override;
    void Connect(TDataModuleBuildingData& Data);

    QAction* UndoAction() const { return FUndo; }
    QAction* RedoAction() const { return FRedo; }
    // The name of a step as the menu shows it after "Ångra: ".
    QString StepText(const TUndoEntry& Entry) const;

    void Undo();
    void Redo();
    // Enables the commands and names their steps.
    void Refresh();

    QString ListText(int Index) const override;
    bool SetListText(int Index, const QString& Text) override;
    void StatusChanged() override { Refresh(); }

private:
    void Take(bool Undo);

    QWidget* FWindow;
    QAction* FUndo;
    QAction* FRedo;
    TDataModuleBuildingData* FData = nullptr;
    QStringList FTexts;
};
