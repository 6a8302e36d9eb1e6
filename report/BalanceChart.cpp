/*
 * Draws two charts for the report, either onto a given painter or into a white image. The first is
 * the year's heat balance as two stacked bars, losses beside heating plus gains, with labels
 * spread along each bar. The second is a grouped bar chart that compares buildings per category.
 * BalanceChartValues turns a period into the per-segment kWh that PaintBalanceChart stacks, and
 * PaintBalanceChart returns the rectangle of each drawn segment with its label box. Every colour
 * is derived from the palette's highlight, and the Render functions fix the font, the margin and
 * ReportPalette.
 */
#include "report/BalanceChart.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace bvreport {

// The names are looked up by segment number with Texts.Segments.value(S), so their order must
// follow the segment numbers: the losses first, then heating, internal gain, solar gain and unused
// gain. A missing entry gives an empty name.
TBalanceChartTexts DefaultBalanceChartTexts() {
    TBalanceChartTexts T;
    T.Segments = {QStringLiteral("Ytterväggar"),       QStringLiteral("Tak"),
                  QStringLiteral("Fönster"),           QStringLiteral("Dörrar"),
                  QStringLiteral("Husgrund"),          QStringLiteral("Ventilation"),
                  QStringLiteral("Luftläckage"),       QStringLiteral("Uppvärmning"),
                  QStringLiteral("Internt tillskott"), QStringLiteral("Solinstrålning"),
                  QStringLiteral("Ej nyttjat tillskott")};
    T.Losses = QStringLiteral("Förluster");
    T.Gains = QStringLiteral("Uppvärmning och tillskott");
    T.Empty = QStringLiteral("Ingen beräknad värmebalans");
    return T;
}

TBalanceTableNames DefaultBalanceTableNames() {
    return {QStringLiteral("Summa förluster"), QStringLiteral("Nyttjat tillskott"),
            {QStringLiteral("mot norr"), QStringLiteral("mot söder"), QStringLiteral("mot väster"),
             QStringLiteral("mot öster"), QStringLiteral("horisontella"), QStringLiteral("övriga riktningar")}};
}

// Worked example: TotalGain 10000 kWh with UtilisedGains 6000 gives Factor 0.6, so an internal
// gain of 4000 shows as 2400, a solar gain of 6000 as 3600, and 4000 is unused. UtilisedGains of
// 12000 is clamped to 10000, leaving nothing unused. A non-positive TotalGain gives Used 0 and
// Factor 0.
TBalanceChartValues BalanceChartValues(const TBalancePeriod& Year) {
    TBalanceChartValues V;
    for (size_t L = 0; L < static_cast<size_t>(kBalanceLossCount); ++L) {
        V.KWh[L] = Year.Losses[L].KWh;
    }
    V.TotalLoss = Year.TotalLoss();
    V.TotalGain = Year.TotalGain();
    // The utilised gains are the internal and the solar gain in proportion:
    // the month's utilisation factor applies to both alike.
    const double Used = std::clamp(Year.UtilisedGains, 0.0, std::max(0.0, V.TotalGain));
    const double Factor = V.TotalGain > 0 ? Used / V.TotalGain : 0.0;
    V.KWh[bsHeating] = Year.Heating;
    V.KWh[bsInternal] = Year.InternalGain * Factor;
    V.KWh[bsSolar] = Year.SolarGain * Factor;
    V.KWh[bsUnused] = std::max(0.0, V.TotalGain - Used);
    return V;
}

// The loss segments share the highlight hue and differ only in lightness. The gain segments use
// the opposite hue, except heating, which stays dark in the highlight hue.
QColor SegmentColor(const QPalette& Palette, int Segment) {
    const QColor Base = Palette.color(QPalette::Active, QPalette::Highlight);
    float H = 0, S = 0, L = 0;
    Base.getHslF(&H, &S, &L);
    // getHslF reports a hue of -1 for achromatic colours.
    if (H < 0) {
        H = 0.6f; // a grey highlight: blue
    }
    // The saturation floor keeps the segments coloured even when the highlight is nearly grey.
    S = std::max(S, 0.45f);
    if (Segment < kBalanceLossCount) {
        // From dark to light down the bar, every step told apart.
        const float Light = 0.30f + 0.075f * static_cast<float>(Segment);
        return QColor::fromHslF(H, S, Light);
    }
    // The hue opposite the highlight, for example 0.6 becomes 0.1.
    const float Warm = std::fmod(H + 0.5f, 1.0f);
    switch (Segment) {
    case bsHeating:
        return QColor::fromHslF(H, std::min(1.0f, S + 0.1f), 0.22f);
    case bsInternal:
        return QColor::fromHslF(Warm, S, 0.50f);
    case bsSolar:
        return QColor::fromHslF(std::fmod(Warm + 0.035f, 1.0f), S, 0.62f);
    default:
        return QColor::fromHslF(Warm, S * 0.6f, 0.78f);
    }
}

QString BalanceKWh(double KWh) {
    // As every energy of the result tab: whole kWh without digit grouping.
    QLocale L;
    L.setNumberOptions(QLocale::OmitGroupSeparator);
    // Values that round to zero are printed from 0.0, so that for example -0.3 shows as "0 kWh"
    // rather than a negative zero.
    return QStringLiteral("%1 kWh").arg(L.toString(std::round(KWh) == 0 ? 0.0 : KWh, 'f', 0));
}

// Rounds the percentage to a whole number, for example 0.256 gives "26 %", with a non-breaking
// space before the sign except in English, which writes "26%".
QString BalanceShare(double Fraction) {
    QLocale L;
    const QString N = L.toString(Fraction * 100, 'f', 0);
    return L.language() == QLocale::English ? N + QLatin1Char('%') : N + QStringLiteral("\u00a0%");
}

namespace {

// The colours of the printed report: dark text on white, the report's navy.
QPalette ReportPalette() {
    QPalette Light;
    Light.setColor(QPalette::WindowText, QColor(0x1a, 0x1a, 0x1a));
    Light.setColor(QPalette::Base, Qt::white);
    Light.setColor(QPalette::Mid, QColor(0x99, 0x99, 0x99));
    // SegmentColor and BuildingColor derive every chart colour from this highlight.
    Light.setColor(QPalette::Highlight, QColor(0x14, 0x34, 0x6f));
    return Light;
}

// One label per drawn segment. Want is the segment's vertical centre, and it is also where the
// leader line meets the bar.
struct TLabel {
    int Segment;
    double Want; // the y the label's centre would like
    double Y;    // the y of its top, after spreading
    QString Name;
    QString Value;
};

// Spreads labels of height H over [Top, Bottom] so that none overlaps,
// each as near its wanted centre as the others let it be.
void Spread(std::vector<TLabel>& Labels, double H, double Top, double Bottom) {
    // The forward pass pushes each label below the one before it. The backward pass then pulls
    // labels up so the last ends by Bottom, and the final clamp keeps them under Top. If the
    // labels need more room than Bottom minus Top, the first ones are clamped back to Top and
    // overlap. Example with H 20 on [0, 100] and wanted centres 10 and 15: the tops become 0 and
    // 20.
    std::sort(Labels.begin(), Labels.end(), [](const TLabel& A, const TLabel& B) { return A.Want < B.Want; });
    double Next = Top;
    for (TLabel& L : Labels) {
        L.Y = std::max(L.Want - H / 2, Next);
        Next = L.Y + H;
    }
    double Limit = Bottom;
    for (auto It = Labels.rbegin(); It != Labels.rend(); ++It) {
        It->Y = std::min(It->Y, Limit - H);
        Limit = It->Y;
    }
    for (TLabel& L : Labels) {
        L.Y = std::max(L.Y, Top);
    }
}

} // namespace

// Losses are stacked in the left bar down from TotalLoss. The right bar rises from zero through
// heating, internal gain, solar gain and unused gain. Both bars share one scale, so equal kWh
// means equal height. Every segment drawn gets a hit, and the label box is added once labels are
// placed.
std::vector<TBalanceChartHit> PaintBalanceChart(QPainter& P, const QRectF& Area, const TBalanceChartValues& V,
                                                const TBalanceChartTexts& Texts, const QPalette& Pal) {
    std::vector<TBalanceChartHit> Hits;
    P.save();
    P.setRenderHint(QPainter::Antialiasing);
    const QColor Text = Pal.color(QPalette::Active, QPalette::WindowText);
    const QColor Line = Pal.color(QPalette::Active, QPalette::Mid);
    const QColor Back = Pal.color(QPalette::Active, QPalette::Base);
    const QFontMetricsF FM(P.font());
    const double LineH = FM.lineSpacing();
    // The right bar includes the unused gain, so it can stand taller than the losses, and the
    // scale takes the larger of the two.
    const double Right = V.KWh[bsHeating] + V.KWh[bsInternal] + V.KWh[bsSolar] + V.KWh[bsUnused];
    const double Scale = std::max(V.TotalLoss, Right);
    // The negated test also sends a NaN total to the empty message.
    if (!(Scale > 0)) {
        P.setPen(Pal.color(QPalette::Disabled, QPalette::WindowText));
        P.drawText(Area, Qt::AlignCenter | Qt::TextWordWrap, Texts.Empty);
        P.restore();
        return Hits;
    }

    // Titles with the totals on two lines over the bars; the bars below.
    const double Pad = std::max(2.0, LineH * 0.25);
    // Example: a width of 600 with LineH 15 gives 66, inside the clamp range [27, 67.5], and the
    // gap between the bars is then 29.7.
    const double BarW = std::clamp(Area.width() * 0.11, LineH * 1.8, LineH * 4.5);
    const double Gap = BarW * 0.45;
    const double LeftX = Area.center().x() - Gap / 2 - BarW;
    const double RightX = Area.center().x() + Gap / 2;
    // Two text lines plus padding are reserved above the bars for the titles and the total.
    const double Top = Area.top() + 2 * LineH + 2 * Pad;
    const double Bottom = Area.bottom() - Pad;
    const double Height = std::max(1.0, Bottom - Top);
    // Maps kWh to y: zero sits at Bottom and Scale reaches Top.
    const auto Y = [&](double KWh) { return Bottom - KWh / Scale * Height; };

    QFont Bold = P.font();
    Bold.setBold(true);
    P.setPen(Text);
    P.setFont(Bold);
    // The titles are elided to half the area minus half the gap.
    const double TitleW = Area.width() / 2 - Gap / 2;
    P.drawText(QRectF(Area.left(), Area.top(), LeftX + BarW - Area.left(), LineH), Qt::AlignRight | Qt::AlignVCenter,
               QFontMetricsF(Bold).elidedText(Texts.Losses, Qt::ElideRight, TitleW));
    // The other bar has no total under its title: a long title may take
    // both lines.
    const QRectF GainsTitle(RightX, Area.top(), Area.right() - RightX, 2 * LineH);
    const QFontMetricsF BoldFM(Bold);
    // A title that fits on one line takes only the first line. A longer one wraps over both lines.
    if (BoldFM.horizontalAdvance(Texts.Gains) <= GainsTitle.width()) {
        P.drawText(GainsTitle.adjusted(0, 0, 0, -LineH), Qt::AlignLeft | Qt::AlignVCenter, Texts.Gains);
    } else {
        P.drawText(GainsTitle, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Texts.Gains);
    }
    P.setFont(QFont(P.font()));
    QFont Normal = Bold;
    Normal.setBold(false);
    P.setFont(Normal);
    // One total: the other bar is as high (the heating demand is what the
    // utilised gains leave of the loss).
    P.drawText(QRectF(Area.left(), Area.top() + LineH, LeftX + BarW - Area.left(), LineH),
               Qt::AlignRight | Qt::AlignVCenter, BalanceKWh(V.TotalLoss));

    // The bars: the losses from the top down in the order of the table;
    // heating at the foot of the other, the gains above it, what is not
    // utilised hatched on top.
    std::vector<TLabel> LeftLabels;
    std::vector<TLabel> RightLabels;
    // Skips segments that are zero, negative or NaN. Otherwise it fills the rectangle from Y(To)
    // at the top to Y(From) at the bottom, records a hit with an empty label box, and queues a
    // label for the left or right side.
    const auto Segment = [&](int S, double X, double From, double To, bool Left) {
        const double KWh = V.KWh[static_cast<size_t>(S)];
        if (!(KWh > 0)) {
            return;
        }
        const QRectF R(QPointF(X, Y(To)), QPointF(X + BarW, Y(From)));
        const QColor C = SegmentColor(Pal, S);
        if (S == bsUnused) {
            // The background is filled first, so the hatch pattern shows on the background colour.
            P.fillRect(R, Back);
            P.fillRect(R, QBrush(C.darker(130), Qt::BDiagPattern));
            P.setPen(QPen(C.darker(130), 1, Qt::DashLine));
            P.setBrush(Qt::NoBrush);
            P.drawRect(R.adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            P.fillRect(R, C);
        }
        // A thin line of the background between neighbours.
        P.setPen(QPen(Back, 1));
        P.drawLine(R.topLeft(), R.topRight());
        Hits.push_back({S, R, {}});
        // Shares on both bars are taken of TotalLoss, for example 8000 kWh of heating against
        // 20000 of loss shows 40 %. The unused gain shows no share.
        const double Share = S == bsUnused ? 0.0 : (V.TotalLoss > 0 ? KWh / V.TotalLoss : 0.0);
        TLabel L{S, R.center().y(), 0, Texts.Segments.value(S),
                 S == bsUnused ? BalanceKWh(KWh) : BalanceKWh(KWh) + QStringLiteral(" · ") + BalanceShare(Share)};
        (Left ? LeftLabels : RightLabels).push_back(L);
    };
    // Stacking starts at TotalLoss, so the first loss sits at the top, and the last loss ends at
    // zero only when the losses add up to TotalLoss.
    double Sum = V.TotalLoss;
    for (int S = 0; S < kBalanceLossCount; ++S) {
        const double KWh = std::max(0.0, V.KWh[static_cast<size_t>(S)]);
        Segment(S, LeftX, Sum - KWh, Sum, true);
        Sum -= KWh;
    }
    Sum = 0;
    // The right bar stacks from zero upward, so heating sits at the foot and the unused gain on
    // top.
    for (int S : {int(bsHeating), int(bsInternal), int(bsSolar), int(bsUnused)}) {
        const double KWh = std::max(0.0, V.KWh[static_cast<size_t>(S)]);
        Segment(S, RightX, Sum, Sum + KWh, false);
        Sum += KWh;
    }
    // The foot line.
    P.setPen(QPen(Line, 1));
    // The half-pixel offset centres the one-pixel line on a pixel row.
    P.drawLine(QPointF(LeftX - Pad, Bottom + 0.5), QPointF(RightX + BarW + Pad, Bottom + 0.5));

    // The labels beside their bars: two lines (name, value) when they fit
    // one over another, else one.
    const auto Place = [&](std::vector<TLabel>& Labels, bool Left) {
        if (Labels.empty()) {
            return;
        }
        // Two lines are used only if every label fits at double height. For example, 7 labels with
        // LineH 15 need 210 ≤ Height + Pad.
        const bool TwoLines = Labels.size() * 2 * LineH <= Height + Pad;
        const double H = TwoLines ? 2 * LineH : LineH;
        // Labels may reach half a line above the bars and one pad below the foot.
        Spread(Labels, H, Top - LineH * 0.5, Bottom + Pad);
        const double Stub = std::max(6.0, LineH * 0.6);
        // Left labels run from the area's edge to just short of the leader stub. Right labels
        // start past the bar, the stub and the pad.
        const double X0 = Left ? Area.left() : RightX + BarW + Stub + Pad;
        const double X1 = Left ? LeftX - Stub - Pad : Area.right();
        const double W = std::max(0.0, X1 - X0);
        const Qt::Alignment Align = (Left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        for (const TLabel& L : Labels) {
            const QRectF Box(X0, L.Y, W, H);
            P.setPen(Text);
            if (TwoLines) {
                P.drawText(QRectF(X0, L.Y, W, LineH), Align, FM.elidedText(L.Name, Qt::ElideRight, W));
                P.drawText(QRectF(X0, L.Y + LineH, W, LineH), Align, FM.elidedText(L.Value, Qt::ElideRight, W));
            } else {
                const QString One = L.Name + QStringLiteral("  ") + L.Value;
                // Eliding in the middle keeps the start of the name and the end of the value.
                P.drawText(Box, Align, FM.elidedText(One, Qt::ElideMiddle, W));
            }
            // A leader from the label to the middle of its segment.
            const double Ly = L.Y + H / 2;
            const double BarEdge = Left ? LeftX : RightX + BarW;
            const double LabelEdge = Left ? X1 + Pad / 2 : X0 - Pad / 2;
            P.setPen(QPen(Line, 1));
            // The leader runs from the label's edge at its centre to a point half a stub off the
            // bar at the segment's centre, then straight into the bar.
            P.drawLine(QPointF(LabelEdge, Ly), QPointF(BarEdge + (Left ? -Stub / 2 : Stub / 2), L.Want));
            P.drawLine(QPointF(BarEdge + (Left ? -Stub / 2 : Stub / 2), L.Want), QPointF(BarEdge, L.Want));
            // The label box is matched to its hit by segment number. Only drawn segments have
            // hits, and each of them has a label.
            for (TBalanceChartHit& Hit : Hits) {
                if (Hit.Segment == L.Segment) {
                    Hit.Label = Box;
                }
            }
        }
    };
    Place(LeftLabels, true);
    Place(RightLabels, false);
    P.restore();
    return Hits;
}

// Scale multiplies the 12-pixel font and the 6-pixel margin together, so the layout keeps its
// proportions at any resolution. The image is filled white because a new QImage holds undefined
// pixels. The hit list is not used here.
QImage RenderBalanceChart(const TBalanceChartValues& Values, const TBalanceChartTexts& Texts, QSize Pixels,
                          double Scale) {
    QImage Image(Pixels, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    QPainter P(&Image);
    QFont F(QStringLiteral("DejaVu Sans"));
    F.setPixelSize(static_cast<int>(std::lround(12 * Scale)));
    P.setFont(F);
    const QPalette Light = ReportPalette();
    const double M = 6 * Scale;
    PaintBalanceChart(P, QRectF(M, M, Pixels.width() - 2 * M, Pixels.height() - 2 * M), Values, Texts, Light);
    return Image;
}

// ---------------------------------------------------------------------------
// Buildings side by side

QColor BuildingColor(const QPalette& Palette, int Index) {
    const QColor Base = Palette.color(QPalette::Active, QPalette::Highlight);
    float H = 0, S = 0, L = 0;
    Base.getHslF(&H, &S, &L);
    if (H < 0) {
        H = 0.6f;
    }
    // The first building in the highlight colour, the others in hues far
    // from it and from each other.
    const float Turn[4] = {0.0f, 0.5f, 0.25f, 0.75f};
    const float Light[4] = {0.38f, 0.52f, 0.45f, 0.60f};
    return QColor::fromHslF(std::fmod(H + Turn[Index & 3], 1.0f), std::max(S, 0.5f), Light[Index & 3]);
}

namespace {

// A round step for an axis up to Max with about Ticks steps.
double NiceStep(double Max, int Ticks) {
    // Example: Max 9000 with 4 ticks gives Raw 2250 and Magnitude 1000, and the first multiple at
    // or above it is 2.5, so the step is 2500. Max 23000 gives Raw 5750 and a step of 10000. The
    // caller passes only a positive Max, so the logarithm is defined.
    const double Raw = Max / std::max(1, Ticks);
    const double Magnitude = std::pow(10.0, std::floor(std::log10(Raw)));
    for (const double M : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (Raw <= M * Magnitude) {
            return M * Magnitude;
        }
    }
    return 10 * Magnitude;
}

} // namespace

// Draws a legend that wraps, a kWh axis with round steps, and one group per category. Within a
// group each building keeps its own slot by index. A building without values is greyed in the
// legend, marked with NotCalculated, and leaves its slot empty. Category C reads entry C of each
// building's values.
void PaintCompareChart(QPainter& P, const QRectF& Area, const std::vector<TCompareChartBuilding>& Buildings,
                       const QStringList& Categories, const QString& NotCalculated, const QPalette& Pal) {
    P.save();
    P.setRenderHint(QPainter::Antialiasing);
    const QColor Text = Pal.color(QPalette::Active, QPalette::WindowText);
    const QColor Line = Pal.color(QPalette::Active, QPalette::Mid);
    const QFontMetricsF FM(P.font());
    const double LineH = FM.lineSpacing();
    const double Pad = std::max(2.0, LineH * 0.3);

    // The legend, wrapping onto further lines when it must.
    double X = Area.left();
    double Y = Area.top();
    const double Swatch = LineH * 0.7;
    for (size_t I = 0; I < Buildings.size(); ++I) {
        QString Name = Buildings[I].Name;
        if (!Buildings[I].KWh) {
            Name += QStringLiteral(" (") + NotCalculated + QLatin1Char(')');
        }
        const double MaxW = Area.width() - Swatch - 2 * Pad;
        Name = FM.elidedText(Name, Qt::ElideMiddle, MaxW);
        const double W = Swatch + Pad + FM.horizontalAdvance(Name) + 3 * Pad;
        // A new line starts only when the current one already holds an item, so a too-wide first
        // item still stays on the first line.
        if (X > Area.left() && X + W > Area.right()) {
            X = Area.left();
            Y += LineH;
        }
        P.fillRect(QRectF(X, Y + (LineH - Swatch) / 2, Swatch, Swatch), BuildingColor(Pal, int(I)));
        P.setPen(Buildings[I].KWh ? Text : Pal.color(QPalette::Disabled, QPalette::WindowText));
        P.drawText(QRectF(X + Swatch + Pad, Y, W, LineH), Qt::AlignLeft | Qt::AlignVCenter, Name);
        X += W;
    }
    Y += LineH + Pad;

    double Max = 0;
    for (const TCompareChartBuilding& B : Buildings) {
        if (B.KWh) {
            for (double V : *B.KWh) {
                Max = std::max(Max, V);
            }
        }
    }
    const int Count = kBalanceLossCount + 1;
    const double LabelsH = LineH + Pad;
    // A line for the unit over the axis, then the plot.
    QLocale L0;
    // The axis numbers get the width of six digits. Only the top-left point of this rectangle is
    // used.
    const QRectF Plot(Area.left() + FM.horizontalAdvance(QStringLiteral("000000")) + 2 * Pad, Y + LineH * 1.5,
                      0, 0);
    const double PlotLeft = Plot.left();
    const double PlotTop = Plot.top();
    const double PlotBottom = Area.bottom() - LabelsH;
    const double PlotRight = Area.right();
    // When the plot would be too small, only the legend is drawn.
    if (PlotBottom - PlotTop < LineH || PlotRight - PlotLeft < Count * 4) {
        P.restore();
        return;
    }
    L0.setNumberOptions(QLocale::OmitGroupSeparator);
    // Each tick takes about 2.2 lines, with at least 2 ticks. Example: a plot 330 high with LineH
    // 15 allows 10 ticks, Max 23000 gives a step of 2500, and the top of the axis becomes 25000.
    const double Step = Max > 0 ? NiceStep(Max, std::max(2, int((PlotBottom - PlotTop) / (LineH * 2.2)))) : 1.0;
    const double Top = Max > 0 ? std::ceil(Max / Step) * Step : Step;
    const auto YOf = [&](double V) { return PlotBottom - V / Top * (PlotBottom - PlotTop); };
    const QLocale& L = L0;
    P.setPen(QPen(Line, 1));
    // Half a step of slack lets the top tick survive rounding in the repeated sums.
    for (double V = 0; V <= Top + Step / 2; V += Step) {
        const double Yv = std::round(YOf(V)) + 0.5;
        P.setPen(QPen(V == 0 ? Line : Line.lighter(130), 1, V == 0 ? Qt::SolidLine : Qt::DotLine));
        P.drawLine(QPointF(PlotLeft, Yv), QPointF(PlotRight, Yv));
        P.setPen(Text);
        P.drawText(QRectF(Area.left(), Yv - LineH / 2, PlotLeft - Area.left() - Pad, LineH),
                   Qt::AlignRight | Qt::AlignVCenter, L.toString(V, 'f', 0));
    }
    P.drawText(QRectF(Area.left(), Y, PlotLeft - Area.left() - Pad, LineH), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("kWh"));

    const double GroupW = (PlotRight - PlotLeft) / Count;
    // The bars fill 78 % of a group, starting 11 % in, so the margins on both sides of a group are
    // equal.
    const int N = std::max<int>(1, int(Buildings.size()));
    const double BarW = std::max(1.0, GroupW * 0.78 / N);
    for (int C = 0; C < Count; ++C) {
        const double GroupX = PlotLeft + C * GroupW;
        for (int I = 0; I < N && I < int(Buildings.size()); ++I) {
            const auto& Values = Buildings[size_t(I)].KWh;
            if (!Values) {
                continue;
            }
            const double V = std::max(0.0, (*Values)[size_t(C)]);
            const double Bx = GroupX + GroupW * 0.11 + I * BarW;
            // Neighbouring bars are kept apart by one pixel when there is more than one building.
            P.fillRect(QRectF(QPointF(Bx, YOf(V)), QPointF(Bx + BarW - (N > 1 ? 1 : 0), PlotBottom)),
                       BuildingColor(Pal, I));
        }
        P.setPen(Text);
        P.drawText(QRectF(GroupX, PlotBottom + Pad, GroupW, LineH), Qt::AlignHCenter | Qt::AlignTop,
                   FM.elidedText(Categories.value(C), Qt::ElideRight, GroupW - Pad));
    }
    P.restore();
}

QImage RenderCompareChart(const std::vector<TCompareChartBuilding>& Buildings, const QStringList& Categories,
                          const QString& NotCalculated, QSize Pixels, double Scale) {
    QImage Image(Pixels, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    QPainter P(&Image);
    QFont F(QStringLiteral("DejaVu Sans"));
    // The font is a pixel smaller than in the balance chart, scaled the same way with the same
    // margin.
    F.setPixelSize(static_cast<int>(std::lround(11 * Scale))); // eight categories under the bars
    P.setFont(F);
    const QPalette Light = ReportPalette();
    const double M = 6 * Scale;
    PaintCompareChart(P, QRectF(M, M, Pixels.width() - 2 * M, Pixels.height() - 2 * M), Buildings, Categories,
                      NotCalculated, Light);
    return Image;
}

} // namespace bvreport
