// "Jämför byggnader": two to four buildings side by side. Their key figures
// (heating demand, per m² of floor area, the coefficients, Um, each part's
// loss and the gains) in columns with the difference of each to the first
// building in kWh and percent, and the losses by part as grouped bars. A
// building that is not calculated (or whose results no longer belong to its
// inputs) is marked and has no figures; "Beräkna" calculates it. The table
// can be copied and the comparison printed. Not modal; it follows the
// current building.
#pragma once

#include "data/UnitHeatBalance.h"
#include "data/UnitObserver.h"
#include "ui/TextList.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTextDocument;
class TDataModuleBuildingData;
class TDataModulePreDefData;
class TCompareChartView;

class TFormCompare : public QDialog, public IStatusObserver, public ITextList {
    Q_OBJECT
public:
    static constexpr int kMaxBuildings = 4;

    // The texts of the window that are no control's, by number.
    enum TText : int {
        txFigures = 0,                          // the names of the figures, in TCompareFigure order
        txNone = txFigures + kCompareFigureCount, // the empty choice of buildings 3 and 4
        txNotCalculated,                        // a building without results
        txNotCurrent,                           // results that no longer belong to the inputs
        txFigureColumn,                         // column titles: figure, unit, difference
        txUnitColumn,
        txDifferenceColumn,
        txPrintTitle,
        txCalcFailed, // "%1 kunde inte beräknas:" and the reason on the next line
        txPageFormat, // "Sida %1 av %2"
        txTextCount,
    };

    TFormCompare(TDataModuleBuildingData& Data, TDataModulePreDefData& PreDef, QWidget* Parent = nullptr);
    ~TFormCompare() override;

    // Chooses the buildings (the first is the one compared against); the
    // lists offer every building, 3 and 4 also none. IDs that are no
    // building are left out.
    void SetBuildings(const QStringList& IDs);
    QStringList Buildings() const;
    // Reads the chosen buildings again and shows them.
    void Refresh();
    const std::vector<TBuildingBalance>& Balances() const { return FBalances; }

    // The table as tab-separated text (numbers without digit grouping).
    QString TableText() const;
    void CopyClick();
    // Calculates every chosen building that has no current results.
    void CalculateClick();
    void PrintClick();
    // The printed comparison: a title, the table and the chart.
    std::unique_ptr<QTextDocument> PrintDocument() const;

    void StatusChanged() override;
    QString ListText(int Index) const override;
    bool SetListText(int Index, const QString& Text) override;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void FillChoices();
    void ScheduleRefresh();
    QString CurrentBuildingID() const;
    QStringList ChartCategories() const;

    TDataModuleBuildingData& FData;
    TDataModulePreDefData& FPreDef;
    QStringList FTexts;
    std::array<QComboBox*, kMaxBuildings> FChoices{};
    std::array<QLabel*, kMaxBuildings> FChoiceLabels{};
    QLabel* FNote;
    QTableView* FTable;
    QStandardItemModel* FModel;
    TCompareChartView* FChart;
    QPushButton* FCalculate;
    QPushButton* FCopy;
    QPushButton* FPrint;
    QPushButton* FClose;
    // The shown buildings; the open one counts as calculated only while
    // the main window shows it so.
    std::vector<TBuildingBalance> FBalances;
    bool FRefreshPending = false;
    bool FFilling = false;
    bool FObserving = false;
};
