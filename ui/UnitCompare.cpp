/*
 * A non-modal dialog that compares the energy figures of up to kMaxBuildings stored buildings, the
 * first two lists required and the rest optional. Buildings collects the chosen IDs in list order.
 * Refresh reads each one's balance from the database into FBalances and rebuilds the table model
 * and the chart from it. TableText, CalculateClick and PrintDocument work from FBalances and the
 * model that Refresh left. The dialog observes the data module only while shown; ScheduleRefresh
 * gathers its status notices into one later refill and refresh. Differences are taken against the
 * first building.
 */
#include "ui/UnitCompare.h"

#include "calc/MathError.h"
#include "data/UnitBuildingData.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "report/BalanceChart.h"
#include "report/UnitReport.h"
#include "ui/EnergyPanel.h"
#include "ui/MessageBox.h"
#include "ui/UnitMainLayout.h"
#include "ui/help/HelpContexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace bvreport;

// The grouped bars of the losses by part and the heating demand.
class TCompareChartView : public QWidget {
public:
    explicit TCompareChartView(QWidget* Parent) : QWidget(Parent) {
        setObjectName(QStringLiteral("ChartCompare"));
        // The widget paints every pixel itself, so WA_OpaquePaintEvent lets Qt skip clearing the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // Takes over the values and labels and repaints; Buildings returns the stored copy, which
    // PrintDocument renders again at print size.
    void Set(std::vector<TCompareChartBuilding> Buildings, QStringList Categories, QString NotCalculated) {
        FBuildings = std::move(Buildings);
        FCategories = std::move(Categories);
        FNotCalculated = std::move(NotCalculated);
        update();
    }
    const std::vector<TCompareChartBuilding>& Buildings() const { return FBuildings; }
    // Sizes follow the font: with a line spacing of 16 pixels the hint is 640 by 224 and the
    // minimum 384 by 144.
    QSize sizeHint() const override {
        const int L = fontMetrics().lineSpacing();
        return {L * 40, L * 14};
    }
    QSize minimumSizeHint() const override {
        const int L = fontMetrics().lineSpacing();
        return {L * 24, L * 9};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter P(this);
        P.fillRect(rect(), palette().base());
        P.setFont(font());
        // A margin of a third of a line, 5 pixels at a line spacing of 16, keeps the bars off the
        // edges.
        const int M = fontMetrics().lineSpacing() / 3;
        PaintCompareChart(P, QRectF(rect()).adjusted(M, M, -M, -M), FBuildings, FCategories, FNotCalculated,
                          palette());
    }

private:
    std::vector<TCompareChartBuilding> FBuildings;
    QStringList FCategories;
    QString FNotCalculated;
};

namespace {

// The built-in Swedish texts, in TFormCompare::TText order.
QStringList BuiltInTexts() {
    return {QStringLiteral("Uppvärmning"),
            QStringLiteral("Uppvärmning per m² bruksarea"),
            QStringLiteral("Transmission, H"),
            QStringLiteral("Ventilation, H"),
            QStringLiteral("Luftläckage, H"),
            QStringLiteral("Um, exkl. köldbryggor"),
            QStringLiteral("Ytterväggar"),
            QStringLiteral("Tak"),
            QStringLiteral("Fönster"),
            QStringLiteral("Dörrar"),
            QStringLiteral("Husgrund"),
            QStringLiteral("Ventilation"),
            QStringLiteral("Luftläckage"),
            QStringLiteral("Summa förluster"),
            QStringLiteral("Internt tillskott"),
            QStringLiteral("Solinstrålning"),
            QStringLiteral("Nyttjat tillskott"),
            QStringLiteral("(ingen)"),
            QStringLiteral("ej beräknad"),
            QStringLiteral("indata ändrade sedan beräkningen"),
            QStringLiteral("Nyckeltal"),
            QStringLiteral("Enhet"),
            QStringLiteral("Skillnad"),
            QStringLiteral("Jämförelse av byggnader"),
            QStringLiteral("Byggnaden %1 kunde inte beräknas:"),
            QStringLiteral("Sida %1 av %2")};
}

// Formats in the user's locale with fixed decimals. A value that would round to zero is set to
// exactly zero first, so -0.04 with one decimal shows "0.0" rather than "-0.0". Signed then puts
// the locale's plus sign only before a value still above zero, such as "+12.5".
QString Number(double V, int Decimals, bool Grouped, bool Signed = false) {
    QLocale L;
    if (!Grouped) {
        L.setNumberOptions(QLocale::OmitGroupSeparator);
    }
    if (std::abs(V) * std::pow(10.0, Decimals) < 0.5) {
        V = 0.0;
    }
    QString S = L.toString(V, 'f', Decimals);
    if (Signed && V > 0) {
        S.prepend(L.positiveSign());
    }
    return S;
}

// Right-aligned like the right-aligned headers, so the digits line up in each column.
QStandardItem* NumberItem(const QString& Text) {
    auto* I = new QStandardItem(Text);
    I->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return I;
}

} // namespace

TFormCompare::TFormCompare(TDataModuleBuildingData& Data, TDataModulePreDefData& PreDef, QWidget* Parent)
    : QDialog(Parent), FData(Data), FPreDef(PreDef), FTexts(BuiltInTexts()) {
    setObjectName(QStringLiteral("FormCompare"));
    setProperty(bvhelp::kContextProperty, bvhelp::Compare);
    setWindowTitle(QStringLiteral("Jämför byggnader"));
    setModal(false);

    auto* Choose = new QGridLayout;
    for (int I = 0; I < kMaxBuildings; ++I) {
        auto* Label = bvui::MakeLabel(this, qPrintable(QStringLiteral("LabelBuilding%1").arg(I + 1)),
                                      QStringLiteral("Byggnad &%1").arg(I + 1));
        auto* Box = new QComboBox(this);
        Box->setObjectName(QStringLiteral("ComboBoxBuilding%1").arg(I + 1));
        Box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        Box->setMinimumContentsLength(18);
        Label->setBuddy(Box);
        FChoices[size_t(I)] = Box;
        FChoiceLabels[size_t(I)] = Label;
        Choose->addWidget(Label, I / 2, (I % 2) * 2);
        Choose->addWidget(Box, I / 2, (I % 2) * 2 + 1);
        // FFilling is set while code fills or sets the lists, so only a user's choice refreshes
        // through this signal; code that fills them calls Refresh itself where it needs one.
        connect(Box, &QComboBox::currentIndexChanged, this, [this] {
            if (!FFilling) {
                Refresh();
            }
        });
    }
    Choose->setColumnStretch(1, 1);
    Choose->setColumnStretch(3, 1);
    FNote = bvui::MakeLabel(this, "LabelCompareNote",
                            QStringLiteral("Skillnaderna räknas mot byggnad 1. En byggnad utan aktuella resultat "
                                           "saknar värden tills den beräknas."));
    FNote->setWordWrap(true);
    // The note takes the palette's placeholder colour, so it reads as a hint beside the figures.
    QPalette NP = FNote->palette();
    NP.setColor(QPalette::WindowText, NP.color(QPalette::PlaceholderText));
    FNote->setPalette(NP);

    auto* Figures = new QGroupBox(QStringLiteral("Nyckeltal"), this);
    Figures->setObjectName(QStringLiteral("GroupBoxCompareFigures"));
    FTable = new QTableView(Figures);
    FTable->setObjectName(QStringLiteral("GridCompare"));
    // The model is parented to the dialog, and each Refresh clears it and fills it again; the
    // table never edits it.
    FModel = new QStandardItemModel(this);
    FTable->setModel(FModel);
    FTable->verticalHeader()->hide();
    FTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    FTable->setAlternatingRowColors(true);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setWordWrap(false);
    FTable->horizontalHeader()->setTextElideMode(Qt::ElideMiddle);
    FTable->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // ActionsContextMenu makes the table's own actions, here the copy action, its context menu.
    FTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* FL = new QVBoxLayout(Figures);
    FL->addWidget(FTable);

    auto* Bars = new QGroupBox(QStringLiteral("Förluster per byggnadsdel och uppvärmning"), this);
    Bars->setObjectName(QStringLiteral("GroupBoxCompareChart"));
    FChart = new TCompareChartView(Bars);
    auto* BL = new QVBoxLayout(Bars);
    BL->addWidget(FChart);

    auto* Split = new QSplitter(Qt::Vertical, this);
    Split->setObjectName(QStringLiteral("SplitterCompare"));
    Split->setChildrenCollapsible(false);
    Split->addWidget(Figures);
    Split->addWidget(Bars);
    Split->setStretchFactor(0, 3);
    Split->setStretchFactor(1, 2);

    FCalculate = new QPushButton(QStringLiteral("&Beräkna"), this);
    FCalculate->setObjectName(QStringLiteral("ButtonCompareCalculate"));
    bvui::SetHint(FCalculate, QStringLiteral("Beräkna|Beräknar de valda byggnader som saknar aktuella resultat"));
    FCopy = new QPushButton(QStringLiteral("&Kopiera"), this);
    FCopy->setObjectName(QStringLiteral("ButtonCompareCopy"));
    bvui::SetHint(FCopy, QStringLiteral("Kopiera|Kopierar tabellen, till exempel till ett kalkylblad"));
    FPrint = new QPushButton(QStringLiteral("Skriv &ut..."), this);
    FPrint->setObjectName(QStringLiteral("ButtonComparePrint"));
    bvui::SetHint(FPrint, QStringLiteral("Skriv ut|Skriver ut jämförelsen"));
    FClose = new QPushButton(QStringLiteral("Stäng"), this);
    FClose->setObjectName(QStringLiteral("ButtonCompareClose"));
    // Only Close reacts to Enter; the other buttons do not become the default when they take
    // focus.
    for (QPushButton* B : {FCalculate, FCopy, FPrint}) {
        B->setAutoDefault(false);
    }
    FClose->setDefault(true);
    connect(FCalculate, &QPushButton::clicked, this, &TFormCompare::CalculateClick);
    connect(FCopy, &QPushButton::clicked, this, &TFormCompare::CopyClick);
    connect(FPrint, &QPushButton::clicked, this, &TFormCompare::PrintClick);
    connect(FClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* CopyAction = new QAction(QStringLiteral("Kopiera"), this);
    CopyAction->setObjectName(QStringLiteral("ActionCompareCopy"));
    CopyAction->setShortcut(QKeySequence::Copy);
    // WidgetShortcut limits the copy key to the table with focus, while the print shortcut below
    // works anywhere in the dialog.
    CopyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(CopyAction, &QAction::triggered, this, &TFormCompare::CopyClick);
    FTable->addAction(CopyAction);
    auto* PrintAction = new QAction(this);
    PrintAction->setShortcut(QKeySequence::Print);
    connect(PrintAction, &QAction::triggered, this, &TFormCompare::PrintClick);
    addAction(PrintAction);

    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(FCalculate);
    Buttons->addWidget(FCopy);
    Buttons->addWidget(FPrint);
    Buttons->addStretch(1);
    Buttons->addWidget(FClose);

    auto* Main = new QVBoxLayout(this);
    Main->addLayout(Choose);
    Main->addWidget(FNote);
    Main->addWidget(Split, 1);
    Main->addLayout(Buttons);
    setMinimumSize(760, 560);
    resize(980, 720);
}

// Detaches only when still attached, for a dialog destroyed while shown.
TFormCompare::~TFormCompare() {
    if (FObserving) {
        FData.DetachObserver(this);
    }
}

QString TFormCompare::ListText(int Index) const { return FTexts.value(Index); }

bool TFormCompare::SetListText(int Index, const QString& Text) {
    if (Index < 0 || Index >= FTexts.size()) {
        return false;
    }
    FTexts[Index] = Text;
    // Text txNone is also the first item of every optional list, so it is renamed there in place;
    // the rebuilt headers and rows wait for ScheduleRefresh, which does nothing while the dialog
    // is hidden.
    if (Index == txNone) {
        for (int I = 2; I < kMaxBuildings; ++I) {
            if (FChoices[size_t(I)]->count() > 0) {
                FChoices[size_t(I)]->setItemText(0, Text);
            }
        }
    }
    ScheduleRefresh();
    return true;
}

QString TFormCompare::CurrentBuildingID() const {
    TDataset& B = FData.TableBuildings();
    // Empty when the table is closed or holds no building, which then matches no chosen ID.
    return B.Active() && !B.IsEmpty() ? QString::fromStdString(B.FieldByName("ID").AsString()) : QString();
}

// Rebuilds each list from the module's building IDs and keeps the chosen building by its ID.
// Example: if the third list held "B" and "B" is gone, it falls back to "(ingen)" at index 0. A
// required first or second list falls back to index -1, nothing chosen.
void TFormCompare::FillChoices() {
    QStringList IDs;
    for (const std::string& ID : FData.BuildingIDs()) {
        IDs << QString::fromStdString(ID);
    }
    FFilling = true;
    for (int I = 0; I < kMaxBuildings; ++I) {
        QComboBox* Box = FChoices[size_t(I)];
        const QString Was = Box->currentData().toString();
        const bool Optional = I >= 2;
        Box->clear();
        if (Optional) {
            Box->addItem(FTexts.value(txNone), QString());
        }
        for (const QString& ID : IDs) {
            Box->addItem(ID, ID);
        }
        const int At = Box->findData(Was);
        Box->setCurrentIndex(At >= 0 ? At : (Optional ? 0 : -1));
    }
    FFilling = false;
}

// IDs[I] goes to list I, matched with SameText against the item data; the empty data of "(ingen)"
// never matches. An absent ID, or a list past the end of IDs, gets "(ingen)" or no choice as in
// FillChoices, and one Refresh follows.
void TFormCompare::SetBuildings(const QStringList& IDs) {
    FillChoices();
    FFilling = true;
    for (int I = 0; I < kMaxBuildings; ++I) {
        QComboBox* Box = FChoices[size_t(I)];
        int At = -1;
        if (I < IDs.size()) {
            for (int J = 0; J < Box->count(); ++J) {
                if (!Box->itemData(J).toString().isEmpty() &&
                    SameText(Box->itemData(J).toString().toStdString(), IDs[I].toStdString())) {
                    At = J;
                }
            }
        }
        Box->setCurrentIndex(At >= 0 ? At : (I >= 2 ? 0 : -1));
    }
    FFilling = false;
    Refresh();
}

// Lists with no choice or with "(ingen)" are left out; a building chosen in two lists appears
// twice.
QStringList TFormCompare::Buildings() const {
    QStringList IDs;
    for (QComboBox* Box : FChoices) {
        const QString ID = Box->currentData().toString();
        if (!ID.isEmpty()) {
            IDs << ID;
        }
    }
    return IDs;
}

// The loss categories from outer walls to leakage, then heating: the order in which Refresh fills
// each building's chart values, losses first and heat usage last.
QStringList TFormCompare::ChartCategories() const {
    QStringList C;
    for (int F = cfOuterWalls; F <= cfLeakage; ++F) {
        C << FTexts.value(txFigures + F);
    }
    C << FTexts.value(txFigures + int(cfHeating));
    return C;
}

void TFormCompare::Refresh() {
    // Clearing the flag first makes a refresh already queued by ScheduleRefresh do nothing when
    // its timer fires.
    FRefreshPending = false;
    FBalances.clear();
    const QString Open = CurrentBuildingID();
    for (const QString& ID : Buildings()) {
        try {
            TBuildingBalance B = ReadBuildingBalance(FData.Database(), ID.toStdString());
            // The open building has the state the main window shows.
            if (SameText(B.ID, Open.toStdString()) && !FData.IsCalculated()) {
                B.Calculated = false;
            }
            FBalances.push_back(std::move(B));
        } catch (const EBVException&) {
            // A building without its months: shown as not calculated.
            TBuildingBalance B;
            B.ID = ID.toStdString();
            FBalances.push_back(std::move(B));
        }
    }

    FModel->clear();
    const size_t N = FBalances.size();
    // Columns are the figure and unit, one value column for the first building, and value,
    // difference and percent for each other. With three buildings that is 2 + 1 + 3 + 3 = 9
    // columns, and Col below steps the same way, 1 then 3 each.
    QStringList Heads{FTexts.value(txFigureColumn), FTexts.value(txUnitColumn)};
    bool AnyMissing = false;
    for (size_t I = 0; I < N; ++I) {
        // The column of building N is titled as its list above is.
        Heads << bvui::WithoutMnemonic(FChoiceLabels[I]->text());
        if (I > 0) {
            Heads << FTexts.value(txDifferenceColumn) << QStringLiteral("%");
        }
    }
    FModel->setHorizontalHeaderLabels(Heads);
    FModel->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FModel->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    int Col = 2;
    for (size_t I = 0; I < N; ++I) {
        const TBuildingBalance& B = FBalances[I];
        QStandardItem* H = FModel->horizontalHeaderItem(Col);
        QString Tip = QString::fromStdString(B.ID);
        // A building without current results gets its reason in the header text and tip and a red
        // header, and any such building enables Calculate.
        if (!B.Current()) {
            AnyMissing = true;
            const QString Why = FTexts.value(B.Calculated ? txNotCurrent : txNotCalculated);
            H->setText(H->text() + QStringLiteral(" (") + Why + QLatin1Char(')'));
            H->setForeground(TEnergyPanel::Red());
            Tip += QStringLiteral(": ") + Why;
        }
        H->setToolTip(Tip);
        if (I > 0) {
            // The tip of the difference and percent columns states the subtraction, this building
            // minus the first.
            const QString Against = QStringLiteral("%1 − %2").arg(QString::fromStdString(B.ID),
                                                                  QString::fromStdString(FBalances[0].ID));
            FModel->horizontalHeaderItem(Col + 1)->setToolTip(Against);
            FModel->horizontalHeaderItem(Col + 2)->setToolTip(Against);
        }
        Col += I > 0 ? 3 : 1;
    }
    for (int F = 0; F < kCompareFigureCount; ++F) {
        QList<QStandardItem*> Row;
        Row << new QStandardItem(FTexts.value(txFigures + F))
            << new QStandardItem(QString::fromUtf8(CompareFigureUnit(F)));
        const int Dec = CompareFigureDecimals(F);
        for (size_t I = 0; I < N; ++I) {
            const std::optional<double> V = CompareFigure(FBalances[I], F);
            // A figure CompareFigure cannot give shows a dash, as does a difference or percent
            // CompareDifference cannot give; differences are signed, so an increase reads "+".
            Row << NumberItem(V ? Number(*V, Dec, false) : QStringLiteral("–"));
            if (I > 0) {
                const std::optional<TCompareDifference> D = CompareDifference(FBalances[0], FBalances[I], F);
                Row << NumberItem(D ? Number(D->Value, Dec, false, true) : QStringLiteral("–"))
                    << NumberItem(D && D->Percent ? Number(*D->Percent, 1, false, true) : QStringLiteral("–"));
            }
        }
        // The heating row is bold in every cell.
        if (F == cfHeating) {
            for (QStandardItem* I : Row) {
                QFont Bold = FTable->font();
                Bold.setBold(true);
                I->setFont(Bold);
            }
        }
        FModel->appendRow(Row);
    }
    FTable->resizeColumnsToContents();
    // Long building names are cut in the middle; the tip names them whole.
    const int Widest = fontMetrics().averageCharWidth() * 22;
    for (int C = 2; C < FModel->columnCount(); ++C) {
        if (FTable->columnWidth(C) > Widest) {
            FTable->setColumnWidth(C, Widest);
        }
    }
    // Copy and Print need at least one building; Calculate needs a building without current
    // results.
    FCalculate->setEnabled(AnyMissing);
    FCopy->setEnabled(N > 0);
    FPrint->setEnabled(N > 0);

    // The legend names the buildings as the lists above and the table do.
    std::vector<TCompareChartBuilding> Chart;
    for (size_t I = 0; I < FBalances.size(); ++I) {
        const TBuildingBalance& B = FBalances[I];
        // A building without current results gets no values, and the txNotCalculated text goes to
        // the chart with them.
        TCompareChartBuilding C{bvui::WithoutMnemonic(FChoiceLabels[I]->text()), std::nullopt};
        if (B.Current()) {
            std::array<double, kBalanceLossCount + 1> V{};
            for (size_t L = 0; L < size_t(kBalanceLossCount); ++L) {
                V[L] = B.Balance.Year.Losses[L].KWh;
            }
            // The last value is the heat usage, matching the heating category that ChartCategories
            // puts last.
            V[kBalanceLossCount] = B.HeatUsage;
            C.KWh = V;
        }
        Chart.push_back(C);
    }
    FChart->Set(std::move(Chart), ChartCategories(), FTexts.value(txNotCalculated));
}

// The table's figures, tab-separated, one line per row with a closing newline, for pasting into a
// spreadsheet. Unlike the table, the heads use building IDs, missing values are empty fields and
// numbers have no plus sign.
QString TFormCompare::TableText() const {
    QStringList Lines;
    // The buildings by name, each followed by its differences.
    QStringList Head{FTexts.value(txFigureColumn), FTexts.value(txUnitColumn)};
    for (size_t I = 0; I < FBalances.size(); ++I) {
        Head << QString::fromStdString(FBalances[I].ID);
        if (I > 0) {
            Head << FTexts.value(txDifferenceColumn) << QStringLiteral("%");
        }
    }
    Lines << Head.join(QLatin1Char('\t'));
    for (int F = 0; F < kCompareFigureCount; ++F) {
        QStringList Fields{FTexts.value(txFigures + F), QString::fromUtf8(CompareFigureUnit(F))};
        const int Dec = CompareFigureDecimals(F);
        for (size_t I = 0; I < FBalances.size(); ++I) {
            const std::optional<double> V = CompareFigure(FBalances[I], F);
            Fields << (V ? Number(*V, Dec, false) : QString());
            if (I > 0) {
                const std::optional<TCompareDifference> D = CompareDifference(FBalances[0], FBalances[I], F);
                Fields << (D ? Number(D->Value, Dec, false) : QString())
                       << (D && D->Percent ? Number(*D->Percent, 1, false) : QString());
            }
        }
        Lines << Fields.join(QLatin1Char('\t'));
    }
    return Lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TFormCompare::CopyClick() {
    if (!FBalances.empty()) {
        QApplication::clipboard()->setText(TableText());
    }
}

void TFormCompare::CalculateClick() {
    // Posts pending edits first, so the calculations read the building as it stands on screen.
    FData.PostAll();
    const std::string Open = CurrentBuildingID().toStdString();
    bool Others = false;
    std::vector<std::string> Done;
    // Works on a copy of FBalances, so the loop does not depend on FBalances staying unchanged
    // while buildings are calculated; Done skips a building chosen in more than one list.
    for (const TBuildingBalance& B : std::vector<TBuildingBalance>(FBalances)) {
        if (B.Current() ||
            std::any_of(Done.begin(), Done.end(), [&](const std::string& D) { return SameText(D, B.ID); })) {
            continue;
        }
        Done.push_back(B.ID);
        if (SameText(B.ID, Open)) {
            // The open building as Calculate does it; its errors are shown
            // by the main window.
            FData.CalculateBuilding();
            continue;
        }
        // Any other building on a module of its own, as the command-line
        // tool calculates it.
        struct TCollect : ICalcErrorReport {
            std::string Text;
            void ShowCalcError(const std::string& T) override { Text = T; }
        } Errors;
        QString Failure;
        try {
            // A temporary module on the same database and predefined data opens and calculates the
            // building and is destroyed at the end of the try block. Its calculation errors go to
            // Errors, which keeps the last text reported; "\r\n" line ends are turned into "\n".
            TDataModuleBuildingData M(FData.Database(), FPreDef);
            M.SetCalcErrorReport(&Errors);
            M.OpenBuilding(B.ID);
            if (!M.CalculateBuilding()) {
                Failure = QString::fromStdString(Errors.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            }
            // Set whenever the module ran without throwing, a failed calculation included, so
            // RefreshAllData runs after any such attempt.
            Others = true;
        } catch (const std::exception& E) {
            Failure = QString::fromUtf8(E.what());
        }
        // Each failed building gets its own critical message: its ID in the txCalcFailed line,
        // then the reason.
        if (!Failure.isEmpty()) {
            TMessageBox::Inform(this, FTexts.value(txCalcFailed).arg(QString::fromStdString(B.ID)) +
                                          QLatin1Char('\n') + Failure,
                                TMessageBox::Critical);
        }
    }
    if (Others) {
        // The main window's views hold the other buildings' rows too.
        FData.RefreshAllData();
    }
    // Refresh reads the new results from the database at once rather than waiting for a scheduled
    // refresh.
    Refresh();
}

// Builds the printout as HTML from FBalances, the note and the table model. The printed table
// therefore has the same headers, notes of missing results and dashes as the one on screen, and
// every text is escaped before it goes in.
std::unique_ptr<QTextDocument> TFormCompare::PrintDocument() const {
    const auto Esc = [](const QString& S) { return S.toHtmlEscaped(); };
    QString Html = QStringLiteral(
        "<html><head><style>"
        "body { font-family: 'DejaVu Sans', sans-serif; font-size: 9pt; color: #1a1a1a; }"
        "h1 { font-size: 15pt; font-weight: bold; color: #14346f; margin-bottom: 6px; }"
        "table.data { border-collapse: collapse; }"
        "table.data th { background-color: #e4eaf4; font-weight: bold; text-align: right; }"
        "td.n { text-align: right; } td.miss { color: #b00000; }"
        "tr.total td { font-weight: bold; }"
        "</style></head><body>");
    Html += QStringLiteral("<h1>%1</h1>").arg(Esc(FTexts.value(txPrintTitle)));
    Html += QStringLiteral("<p>");
    for (size_t I = 0; I < FBalances.size(); ++I) {
        const TBuildingBalance& B = FBalances[I];
        Html += QStringLiteral("%1: <b>%2</b>")
                    .arg(Esc(bvui::WithoutMnemonic(FChoiceLabels[I]->text())), Esc(QString::fromStdString(B.ID)));
        if (!B.Current()) {
            Html += QStringLiteral(" <span style='color: #b00000'>(%1)</span>")
                        .arg(Esc(FTexts.value(B.Calculated ? txNotCurrent : txNotCalculated)));
        }
        Html += QStringLiteral("<br>");
    }
    Html += QStringLiteral("</p><p>%1</p>").arg(Esc(FNote->text()));
    Html += QStringLiteral("<table class='data' cellspacing='0' cellpadding='3' width='100%'><thead><tr>");
    for (int C = 0; C < FModel->columnCount(); ++C) {
        const QString Head = FModel->horizontalHeaderItem(C)->text();
        Html += QStringLiteral("<th%1>%2</th>")
                    .arg(C < 2 ? QStringLiteral(" style='text-align: left'") : QString(), Esc(Head));
    }
    Html += QStringLiteral("</tr></thead>");
    for (int R = 0; R < FModel->rowCount(); ++R) {
        // The row index equals the figure number because Refresh appends one row per figure in
        // order, so the row at cfHeating is the bold total row.
        Html += R == cfHeating ? QStringLiteral("<tr class='total'>") : QStringLiteral("<tr>");
        for (int C = 0; C < FModel->columnCount(); ++C) {
            Html += QStringLiteral("<td%1>%2</td>")
                        .arg(C >= 2 ? QStringLiteral(" class='n'") : QString(), Esc(FModel->item(R, C)->text()));
        }
        Html += QStringLiteral("</tr>");
    }
    Html += QStringLiteral("</table><p></p><p align='center'><img src='ChartCompare' width='640' height='300'></p>");
    Html += QStringLiteral("</body></html>");
    auto Doc = std::make_unique<QTextDocument>();
    Doc->setDocumentMargin(0);
    QFont Base(QStringLiteral("DejaVu Sans"));
    Base.setPointSizeF(9);
    Doc->setDefaultFont(Base);
    // The chart is rendered again at 1920 by 900 pixels with scale 3.0 and shown at 640 by 300, a
    // third in each direction. The aspect ratio matches and the printer gets three pixels per
    // displayed pixel; the name "ChartCompare" ties the resource to the img tag.
    Doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("ChartCompare")),
                     RenderCompareChart(FChart->Buildings(), ChartCategories(), FTexts.value(txNotCalculated),
                                        QSize(1920, 900), 3.0));
    Doc->setHtml(Html);
    return Doc;
}

void TFormCompare::PrintClick() {
    if (FBalances.empty()) {
        return;
    }
    // Doc and Now live until this function returns, which is after the preview closes, so the
    // lambda below may take them by reference.
    std::unique_ptr<QTextDocument> Doc = PrintDocument();
    const QDateTime Now = QDateTime::currentDateTime();
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setPageSize(QPageSize(QPageSize::A4));
    Printer.setPageMargins(QMarginsF(18, 14, 15, 12), QPageLayout::Millimeter);
    Printer.setDocName(FTexts.value(txPrintTitle));
    QPrintPreviewDialog Preview(&Printer, this);
    Preview.setObjectName(QStringLiteral("ComparePrintPreview"));
    Preview.setProperty(bvhelp::kContextProperty, bvhelp::Compare);
    Preview.setWindowTitle(FTexts.value(txPrintTitle));
    Preview.resize(900, 1000);
    // Each request from the preview paints the same document with the running title, the date and
    // the txPageFormat page text; an error while painting is shown in a message box.
    connect(&Preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* P) {
        try {
            PaintReportPages(*Doc, *P, QStringLiteral("Braskvalla ") + QStringLiteral(BV_VERSION),
                             FTexts.value(txPrintTitle), QLocale().toString(Now.date(), QLocale::ShortFormat),
                             FTexts.value(txPageFormat));
        } catch (const std::exception& E) {
            TMessageBox::Inform(this, QString::fromUtf8(E.what()), TMessageBox::Critical);
        }
    });
    // In test mode the preview is built but not run, so no pages are painted.
    if (!TMessageBox::TestMode()) {
        Preview.exec();
    }
}

// Gathers any number of status notices into one FillChoices and Refresh after control returns to
// the event loop. Nothing is scheduled while hidden, because showEvent fills and refreshes anyway.
// With the dialog as context, the timer is dropped if the dialog is destroyed first.
void TFormCompare::ScheduleRefresh() {
    if (FRefreshPending || !isVisible()) {
        return;
    }
    FRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (FRefreshPending) {
            FillChoices();
            Refresh();
        }
    });
}

void TFormCompare::StatusChanged() { ScheduleRefresh(); }

void TFormCompare::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // The observer is attached only while the dialog is shown and detached in hideEvent, so a
    // hidden dialog takes no notices; FObserving keeps a second showEvent from attaching twice.
    if (!FObserving) {
        FData.AttachObserver(this);
        FObserving = true;
    }
    FillChoices();
    // The first time: the open building against the next one.
    if (FChoices[0]->currentIndex() < 0) {
        const QString Open = CurrentBuildingID();
        QStringList IDs{Open};
        for (int J = 0; J < FChoices[1]->count(); ++J) {
            const QString ID = FChoices[1]->itemData(J).toString();
            if (ID != Open && ID != QString::fromStdString(FData.TemplateBuildingName())) {
                IDs << ID;
                break;
            }
        }
        SetBuildings(IDs);
    } else {
        Refresh();
    }
    FChoices[0]->setFocus();
}

void TFormCompare::hideEvent(QHideEvent* Event) {
    if (FObserving) {
        FData.DetachObserver(this);
        FObserving = false;
    }
    QDialog::hideEvent(Event);
}
