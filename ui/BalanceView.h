// The heat balance by part on the result tab: the chart of the year (losses
// in one bar, heating and gains in the other) beside a table of the same
// figures that can be copied. Clicking a part in the chart, or activating
// its row in the table, asks to show where that part is entered.
#pragma once

#include "data/UnitHeatBalance.h"
#include "report/BalanceChart.h"
#include "ui/TextList.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QLabel;
class QStandardItemModel;
class QTreeView;

// The chart alone: paints the balance and reports clicks on its parts.
class TBalanceChartView : public QWidget {
    Q_OBJECT
public:
    explicit TBalanceChartView(QWidget* Parent = nullptr);
    // Nothing: the empty text of Texts.
    void SetValues(const std::optional<bvreport::TBalanceChartValues>& Values, const bvreport::TBalanceChartTexts& Texts);
    const std::optional<bvreport::TBalanceChartValues>& Values() const { return FValues; }
    // Where segment S was drawn last (an empty rectangle when it was not).
    QRectF SegmentRect(int Segment) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void SegmentClicked(int Segment);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    int SegmentAt(const QPointF& Pos) const;
    std::optional<bvreport::TBalanceChartValues> FValues;
    bvreport::TBalanceChartTexts FTexts;
    std::vector<bvreport::TBalanceChartHit> FHits;
};

class TBalanceView : public QWidget, public ITextList {
    Q_OBJECT
public:
    // The texts of the view, by number (the language switch sets them).
    enum TText : int {
        txSegments = 0,                                     // the chart's eleven segment names
        txTotalLoss = txSegments + bvreport::kBalanceSegmentCount, // "Summa förluster"
        txUtilised,                                         // "Nyttjat tillskott"
        txOrientations,                                     // six: north, south, west, east, horizontal, other
        txColumns = txOrientations + kOrientationCount + 1, // four column titles
        txLossesTitle = txColumns + 4,
        txGainsTitle,
        txNotCalculated, // in place of the chart when there is no balance to show
        txOutdated,      // over the chart when the building has changed since
        txTextCount,
    };

    explicit TBalanceView(QWidget* Parent = nullptr);

    // Shows B's balance; nothing (or a B whose results do not belong to its
    // inputs) shows the request to calculate. Calculated false marks the
    // figures as those of the last calculation.
    void SetBalance(const std::optional<TBuildingBalance>& B, bool Calculated);
    const std::optional<TBuildingBalance>& Balance() const { return FBalance; }

    // The table as text: tab-separated, one line per row, the numbers in the
    // locale without digit grouping (what Copy puts on the clipboard).
    QString TableText() const;
    void Copy() const;

    TBalanceChartView* Chart() const { return FChart; }
    QTreeView* Table() const { return FTable; }

    QString ListText(int Index) const override;
    bool SetListText(int Index, const QString& Text) override;

signals:
    // A part (a TBalanceLoss or a bvreport::TBalanceSegment) was chosen.
    void PartActivated(int Segment);

private:
    void Rebuild();
    bvreport::TBalanceChartTexts ChartTexts() const;

    QStringList FTexts;
    std::optional<TBuildingBalance> FBalance;
    bool FCalculated = false;
    TBalanceChartView* FChart;
    QTreeView* FTable;
    QStandardItemModel* FModel;
    QLabel* FNote;
    QAction* FCopy;
};
