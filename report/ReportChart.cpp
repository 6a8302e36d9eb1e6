/*
 * Turns the monthly results table into bar labels and heat values, puts them into a Qt Charts bar
 * series with a rounded value scale, and renders that chart, or a foundation kind's SVG drawing,
 * into report images. RenderMonthlyChart builds a scene of its own around the chart and calls
 * FillMonthlyChart. After that call it widens the bar pens by Scale, which must come after the
 * fill because the fill makes a new set with a 1-pixel pen.
 */
#include "report/ReportChart.h"

#include "db/Dataset.h"
#include "model/GroundKinds.h"
#include "ui/Icons.h"
#include "ui/bind/FieldFormat.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFile>
#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>
#include <QValueAxis>

#include <cmath>

namespace bvreport {

// Rows are numbered from 1. An inactive dataset, or one without MONTH or HEATUSAGE, yields empty
// lists, and the two lists always grow together.
TMonthlyValues MonthlyHeatUsage(const TDataset& Months) {
    TMonthlyValues R;
    if (!Months.Active()) {
        return R;
    }
    TDataset& M = const_cast<TDataset&>(Months);
    const TField* Month = M.FindField("MONTH");
    const TField* Heat = M.FindField("HEATUSAGE");
    for (int Row = 1; Month != nullptr && Heat != nullptr && Row <= M.RecordCount(); ++Row) {
        R.Labels << FormatValue(M.RowValue(Row, Month->Index()), {});
        const TValue& V = M.RowValue(Row, Heat->Index());
        double D = 0;
        // A heat value that is neither double nor int64, a null among them, counts as 0.
        if (const auto* X = std::get_if<double>(&V)) {
            D = *X;
        } else if (const auto* I = std::get_if<int64_t>(&V)) {
            D = static_cast<double>(*I);
        }
        R.Values << D;
    }
    return R;
}

void FillMonthlyChart(QBarSeries* Series, QBarCategoryAxis* X, QValueAxis* Y, const TMonthlyValues& Values) {
    double Top = 0;
    for (const double V : Values.Values) {
        Top = std::max(Top, V);
    }
    auto* Set = new QBarSet(QStringLiteral("MonthlyHeatUsage"));
    Set->append(Values.Values);
    QLinearGradient Fill(0, 0, 0, 1);
    Fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    Fill.setColorAt(0.0, QColor(86, 140, 214));
    Fill.setColorAt(1.0, QColor(20, 52, 120));
    Set->setBrush(Fill);
    Set->setPen(QPen(QColor(20, 52, 120), 1));
    // Clearing the series deletes its earlier sets, so each fill leaves exactly one set.
    Series->clear();
    Series->append(Set);
    X->clear();
    X->append(Values.Labels);
    // A round top of the scale, with room above the highest bar.
    double Step = 2;
    if (Top > 0) {
        const double Mag = std::pow(10.0, std::floor(std::log10(Top)));
        // Step is half of 1, 2, 2.5, 5 or 10 times the power of ten at or below Top, taking the
        // first that gives at most 8 steps. For Top 9000, Mag is 1000, and 500 (18 steps) and 1000
        // (9) are passed over for 1250 (7.2).
        for (const double M : {1.0, 2.0, 2.5, 5.0, 10.0}) {
            Step = M * Mag / 2;
            if (Top / Step <= 8) {
                break;
            }
        }
    }
    // The axis lays its ticks out again at each of these calls. With dynamic
    // ticks the new range under the old interval (0..20000 under the 2 of a
    // building without results) makes thousands of tick items and blocks the
    // window for seconds; with fixed ticks it makes the fixed few.
    Y->setTickType(QValueAxis::TicksFixed);
    // Adds 5 % headroom and rounds up to a whole step. 9000 × 1.05 = 9450 is 7.56 steps, so the
    // top is 8 × 1250 = 10000. With Top 0 the range is 0..10 at Step 2.
    Y->setRange(0, Top > 0 ? std::ceil(Top * 1.05 / Step) * Step : 10);
    Y->setTickAnchor(0);
    Y->setTickInterval(Step);
    // Dynamic ticks come back only after range, anchor and interval are all set, so they start
    // from the new interval.
    Y->setTickType(QValueAxis::TicksDynamic);
}

QImage RenderMonthlyChart(const TMonthlyValues& Values, QSize Pixels, double Scale) {
    QGraphicsScene Scene;
    auto* Chart = new QChart;
    Scene.addItem(Chart);
    Chart->legend()->hide();
    Chart->setBackgroundRoundness(0);
    Chart->setBackgroundBrush(Qt::white);
    Chart->setBackgroundPen(Qt::NoPen);
    // Margins, font sizes, grid width and bar outline width all grow by Scale, so a print image
    // keeps the screen's proportions.
    Chart->setMargins(QMargins(4, 4, 4, 4) * Scale);
    auto* Series = new QBarSeries(Chart);
    Series->setBarWidth(0.7);
    Chart->addSeries(Series);
    auto* X = new QBarCategoryAxis(Chart);
    auto* Y = new QValueAxis(Chart);
    X->setTitleText(QStringLiteral("Månad"));
    Y->setTitleText(QStringLiteral("kWh"));
    Y->setLabelFormat(QStringLiteral("%.0f"));
    X->setGridLineVisible(false);
    QFont F;
    F.setPointSizeF(8 * Scale);
    QFont T = F;
    T.setBold(true);
    X->setLabelsFont(F);
    Y->setLabelsFont(F);
    X->setTitleFont(T);
    Y->setTitleFont(T);
    QPen Grid = Y->gridLinePen();
    Grid.setWidthF(Scale);
    Y->setGridLinePen(Grid);
    Chart->addAxis(X, Qt::AlignBottom);
    Chart->addAxis(Y, Qt::AlignLeft);
    Series->attachAxis(X);
    Series->attachAxis(Y);
    FillMonthlyChart(Series, X, Y, Values);
    for (QBarSet* Set : Series->barSets()) {
        QPen P = Set->pen();
        P.setWidthF(Scale);
        Set->setPen(P);
    }
    Chart->resize(Pixels);
    QImage Image(Pixels, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Scene.render(&Painter, QRectF(QPointF(0, 0), QSizeF(Pixels)), QRectF(QPointF(0, 0), QSizeF(Pixels)));
    return Image;
}

QImage RenderGroundDrawing(int Kind, double Scale) {
    InitGuiResources();
    QSvgRenderer Svg(QString::fromStdString(GroundKindOf(Kind).Drawing));
    if (!Svg.isValid()) {
        return {};
    }
    // The image is 273 by 193 times Scale. A drawing that is not valid gives a null image instead.
    QImage Image(QSize(273, 193) * Scale, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Svg.render(&Painter);
    return Image;
}

} // namespace bvreport
