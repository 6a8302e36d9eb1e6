/*
 * A non-modal, always-on-top progress window that the import drives through the IImportNotifier
 * calls. Start resets the abort flag and the event timer and shows the window; during the import,
 * SetProgress or SetTexts and SetPosition update it, and ProcessEvents lets the window respond.
 * The importer polls AbortRequested, which "Avbryt" or closing the window sets, and Finish hides
 * the window.
 */
#include "ui/exchange/UnitImportNotifier.h"

#include "ui/TextList.h"
#include "ui/UnitMainLayout.h"
#include "ui/help/HelpContexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace bvui;

TFormImportNotifier::TFormImportNotifier(QWidget* Parent) : QDialog(Parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormImportNotifier"));
    setProperty(bvhelp::kContextProperty, bvhelp::ImportProgress);
    setWindowTitle(QStringLiteral("Importerar"));
    setModal(false);
    FTexts = new TTextList(this, {QStringLiteral("Importerar byggnad %1 av %2"), QStringLiteral("Importerar %1")});
    FMessage = MakeLabel(this, "LabelMessage", QString());
    FMessage->setMinimumWidth(360);
    FBar = new QProgressBar(this);
    FBar->setObjectName(QStringLiteral("ProgressBar1"));
    auto* Abort = new QPushButton(QStringLiteral("Avbryt"), this);
    Abort->setObjectName(QStringLiteral("IBEAntialiasButtonAbort"));
    SetHint(Abort, QStringLiteral("Avbryt|Avbryter importen efter den här byggnaden"));
    connect(Abort, &QPushButton::clicked, this, &TFormImportNotifier::IBEAntialiasButtonAbortClick);
    auto* Row = new QHBoxLayout;
    Row->addStretch(1);
    Row->addWidget(Abort);
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(FMessage);
    Main->addWidget(FBar);
    Main->addLayout(Row);
}

void TFormImportNotifier::Start(int Maximum) {
    FAbort = false;
    // An invalid timer makes the first ProcessEvents after Start handle events at once instead of
    // waiting out the 20 ms.
    FSinceEvents.invalidate();
    // A negative maximum is raised to 0; a range of 0..0 makes the bar show a busy indicator
    // instead of a fraction.
    FBar->setRange(0, std::max(Maximum, 0));
    FBar->setValue(0);
    FMessage->clear();
    show();
    ProcessEvents();
}

void TFormImportNotifier::ProcessEvents() {
    // The only place where the import lets the window repaint and the
    // abort button be pressed; no pause. Small buildings are read faster
    // than a screen refreshes: events are handled every 20 ms at most, which
    // keeps the window live and "Avbryt" prompt without slowing the import.
    if (FSinceEvents.isValid() && FSinceEvents.elapsed() < 20) {
        return;
    }
    QApplication::processEvents();
    // Restarted only after events have been handled, so the 20 ms count from the last time the
    // window was serviced.
    FSinceEvents.start();
}

void TFormImportNotifier::SetPosition(int Position) {
    FBar->setValue(Position);
    emit PositionChanged(Position);
}

void TFormImportNotifier::SetTexts(const std::string& Title, const std::string& Message) {
    // Shows the window if it is hidden, so texts can be set even without Start.
    if (!isVisible()) {
        show();
    }
    setWindowTitle(QString::fromStdString(Title));
    FMessage->setText(QString::fromStdString(Message));
}

void TFormImportNotifier::SetProgress(int Number, int Count, const std::string& BuildingID) {
    // With the default texts, building 3 of 12 with the ID "A1" gives the title "Importerar
    // byggnad 3 av 12" and the message "Importerar A1".
    SetTexts((*FTexts)[0].arg(Number).arg(Count).toStdString(),
             (*FTexts)[1].arg(QString::fromStdString(BuildingID)).toStdString());
}

void TFormImportNotifier::Finish() { hide(); }

void TFormImportNotifier::IBEAntialiasButtonAbortClick() { FAbort = true; }

// QDialog::reject is not called, so Esc or the close button only raise the flag and the window
// stays until Finish hides it.
void TFormImportNotifier::reject() { FAbort = true; }
