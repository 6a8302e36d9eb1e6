// The chart of the yearly heat balance by part: the losses stacked in one
// bar, the heating demand and the utilised gains in the other, both of the
// same height, the gains that are not utilised above them. One look for the
// result tab, the comparison window and the report; drawn with a QPainter.
#pragma once

#include "model/HeatBalanceParts.h"

#include <QColor>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QPainter;
class QImage;

namespace bvreport {

// What a segment of the chart stands for: the seven losses (TBalanceLoss),
// then the right bar.
enum TBalanceSegment : int {
    bsHeating = kBalanceLossCount,
    bsInternal,       // internal gains, the utilised part
    bsSolar,          // solar gains, the utilised part
    bsUnused,         // gains not utilised
};
constexpr int kBalanceSegmentCount = kBalanceLossCount + 4;

// The texts of the chart: a name per segment, the two bar titles, and how a
// value is written ("%1 kWh", "%1 %").
struct TBalanceChartTexts {
    QStringList Segments; // kBalanceSegmentCount names
    QString Losses;       // title of the loss bar
    QString Gains;        // title of the gain bar
    QString Empty;        // shown when there is no balance
};
// The built-in Swedish texts.
TBalanceChartTexts DefaultBalanceChartTexts();
// The further built-in Swedish names of the balance's table: the total
// loss, the utilised gains, and the six orientations of the windows (the
// last for other direction codes).
struct TBalanceTableNames {
    QString TotalLoss;
    QString Utilised;
    QStringList Orientations;
};
TBalanceTableNames DefaultBalanceTableNames();

// The yearly values of the chart, in kWh.
struct TBalanceChartValues {
    std::array<double, kBalanceSegmentCount> KWh{};
    double TotalLoss = 0;
    double TotalGain = 0;
};
TBalanceChartValues BalanceChartValues(const TBalancePeriod& Year);

// The fill colour of a segment, derived from the palette: the losses in
// shades of its highlight colour, the heating dark, the gains in the
// complementary hue.
QColor SegmentColor(const QPalette& Palette, int Segment);

// A drawn segment and its label, for finding what the mouse points at.
struct TBalanceChartHit {
    int Segment;
    QRectF Bar;
    QRectF Label;
};

// Draws the chart into Area. Values that are all 0 (no balance) show
// Texts.Empty. The text colour, the lines and the background come from
// Palette; the font from the painter. Returns where each segment and its
// label lie.
std::vector<TBalanceChartHit> PaintBalanceChart(QPainter& P, const QRectF& Area, const TBalanceChartValues& Values,
                                                const TBalanceChartTexts& Texts, const QPalette& Palette);

// A value as the chart writes it: whole kWh with digit grouping.
QString BalanceKWh(double KWh);
// A share (fraction) as the chart writes it: whole percent.
QString BalanceShare(double Fraction);

// The chart drawn into an image of Pixels; Scale enlarges fonts and lines
// for a print resolution (1 on the screen). The light palette of the report.
QImage RenderBalanceChart(const TBalanceChartValues& Values, const TBalanceChartTexts& Texts, QSize Pixels,
                          double Scale);

// ---------------------------------------------------------------------------
// Buildings side by side: for each category (the losses by part, then the
// heating demand) one bar per building, the buildings told apart by colour
// and named in a legend above.

struct TCompareChartBuilding {
    QString Name;
    // kWh per category; none for a building whose figures are not current.
    std::optional<std::array<double, kBalanceLossCount + 1>> KWh;
};

// The colour of building Index (0..3) in the comparison.
QColor BuildingColor(const QPalette& Palette, int Index);

// Draws the grouped bars into Area. Categories holds kBalanceLossCount + 1
// names; NotCalculated is written beside the legend entry of a building
// without figures.
void PaintCompareChart(QPainter& P, const QRectF& Area, const std::vector<TCompareChartBuilding>& Buildings,
                       const QStringList& Categories, const QString& NotCalculated, const QPalette& Palette);

// The comparison chart drawn into an image (the report's light palette).
QImage RenderCompareChart(const std::vector<TCompareChartBuilding>& Buildings, const QStringList& Categories,
                          const QString& NotCalculated, QSize Pixels, double Scale);

} // namespace bvreport
