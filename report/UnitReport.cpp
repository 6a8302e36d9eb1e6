/*
 * Makes the building report. Named text parameters and the datasets' rows become Mustache data,
 * and a layout file is filled into HTML under limits on look-ups and bytes. That HTML becomes a
 * QTextDocument with the monthly chart, foundation drawing and balance chart as image resources.
 * PaintReportPages lays the document out in pages between header and footer bands on a paged
 * device, and WritePdf does so into an in-memory A4 PDF that is then written to disk. Build copies
 * the parameters as they stand, so SetLabelParameters and SetRowParameters, fed by DefaultChoices,
 * must run first.
 */
#include "report/UnitReport.h"

#include "data/UnitBVDir.h"
#include "data/UnitBuildingData.h"
#include "db/FileIO.h"
#include "model/GroundKinds.h"
#include "model/UnitConstructionObjects.h"
#include "data/UnitHeatBalance.h"
#include "report/BalanceChart.h"
#include "report/ReportChart.h"
#include "report/ReportTexts.h"
#include "ui/bind/FieldFormat.h"

#include <kainjow/mustache.hpp>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cmath>
#include <optional>
#include <filesystem>

namespace mstch = kainjow::mustache;

QString ReportNumber(double Value, int Decimals) {
    QLocale L;
    L.setNumberOptions(QLocale::OmitGroupSeparator);
    if (std::fabs(Value) >= 1e8) {
        return L.toString(Value, 'e', Decimals);
    }
    if (std::fabs(Value) * std::pow(10.0, Decimals) < 0.5) {
        Value = 0.0;
    }
    return L.toString(Value, 'f', Decimals);
}

// Only references are kept. Data and Params must outlive the report, and later changes to either
// show in what Build and Paint produce.
TBuildingReport::TBuildingReport(TDataModuleBuildingData& Data, TReportParameters& Params)
    : FData(Data), FParams(Params) {}

// Always Swedish, whatever the system locale: the day, the full month name and a four-digit year.
QString ReportDate(const QDate& Date) {
    return QLocale(QLocale::Swedish, QLocale::Sweden).toString(Date, QStringLiteral("d MMMM yyyy"));
}

// The data folder string is joined to the file name without a separator being added here.
QString TBuildingReport::DefaultLayoutPath() {
    return QString::fromStdString(GetDataFolder()) + QStringLiteral("buildingreport.html");
}

namespace {

// Returns Otherwise when the column is missing, the dataset has no rows or the field is null.
// DefaultChoices passes -1 so that such a value finds no list item.
int IntOf(TDataset& D, const char* Column, int Otherwise) {
    const TField* F = D.FindField(Column);
    if (F == nullptr || D.IsEmpty() || F->IsNull()) {
        return Otherwise;
    }
    return F->AsInteger();
}

// A missing, empty or null value reads as 0, so the report prints a zero for a value never
// entered.
double NumberOf(TDataset& D, const char* Column) {
    const TField* F = D.FindField(Column);
    if (F == nullptr || D.IsEmpty() || F->IsNull()) {
        return 0.0;
    }
    return F->AsFloat();
}

// Only a missing column or a dataset without rows gives an empty string here.
QString TextOf(TDataset& D, const char* Column) {
    const TField* F = D.FindField(Column);
    if (F == nullptr || D.IsEmpty()) {
        return {};
    }
    return QString::fromStdString(F->AsString());
}

// One item per row of View (only the current row when CurrentOnly): every
// column by its name, in its display format.
mstch::data Rows(TDataset& View, bool CurrentOnly = false) {
    // Each item maps every field name to its text in that table's display format for the column,
    // so the layout gets formatted text, never raw values. An inactive or empty dataset gives an
    // empty list.
    mstch::data List{mstch::data::type::list};
    if (!View.Active() || View.IsEmpty()) {
        return List;
    }
    // With CurrentOnly, First and Last are both RecNo, which gives a one-item list.
    const int First = CurrentOnly ? View.RecNo() : 1;
    const int Last = CurrentOnly ? View.RecNo() : View.RecordCount();
    for (int R = First; R <= Last; ++R) {
        mstch::data Item;
        for (const auto& F : View.Fields()) {
            const QString Text = FormatValue(View.RowValue(R, F->Index()), ColumnFormat(View.TableName(), F->FieldName()));
            Item.set(F->FieldName(), Text.toStdString());
        }
        List.push_back(Item);
    }
    return List;
}

// The constructions of View, each with its layers in position order.
mstch::data Constructions(TDataset& View, TDataset& AllLayers) {
    // A layer belongs to a construction when its TYPE and COMPONENT, compared under SameText as
    // unformatted text, match the construction's TYPE and ID. Layers keep AllLayers' row order,
    // and each construction scans all of AllLayers.
    mstch::data List{mstch::data::type::list};
    if (!View.Active()) {
        return List;
    }
    const TField* Type = View.FindField("TYPE");
    const TField* ID = View.FindField("ID");
    const TField* LType = AllLayers.FindField("TYPE");
    const TField* LComp = AllLayers.FindField("COMPONENT");
    for (int R = 1; R <= View.RecordCount(); ++R) {
        mstch::data Item;
        for (const auto& F : View.Fields()) {
            const QString Text = FormatValue(View.RowValue(R, F->Index()), ColumnFormat(View.TableName(), F->FieldName()));
            Item.set(F->FieldName(), Text.toStdString());
        }
        mstch::data Layers{mstch::data::type::list};
        // If any of the four columns is missing or AllLayers is inactive, each construction still
        // gets a Layers entry, an empty list, so the layout's layer section renders nothing.
        if (Type != nullptr && ID != nullptr && LType != nullptr && LComp != nullptr && AllLayers.Active()) {
            const std::string T = FormatValue(View.RowValue(R, Type->Index()), {}).toStdString();
            const std::string I = FormatValue(View.RowValue(R, ID->Index()), {}).toStdString();
            for (int L = 1; L <= AllLayers.RecordCount(); ++L) {
                if (SameText(FormatValue(AllLayers.RowValue(L, LType->Index()), {}).toStdString(), T) &&
                    SameText(FormatValue(AllLayers.RowValue(L, LComp->Index()), {}).toStdString(), I)) {
                    mstch::data Layer;
                    for (const auto& F : AllLayers.Fields()) {
                        const QString Text =
                            FormatValue(AllLayers.RowValue(L, F->Index()), ColumnFormat("Layers", F->FieldName()));
                        Layer.set(F->FieldName(), Text.toStdString());
                    }
                    Layers.push_back(Layer);
                }
            }
        }
        Item.set("Layers", Layers);
        // The first construction of a list can carry the section's heading,
        // so that a heading never stands alone at the foot of a page.
        if (R == 1) {
            // Set only on the first item; Mustache treats the absent key on the other items as
            // false.
            Item.set("First", std::string("1"));
        }
        List.push_back(Item);
    }
    return List;
}

// The heat balance by part as the layout's rows: the losses (the windows by
// orientation under theirs), the total, the gains (the sun by orientation),
// the utilised gains and the heating. Fixed Swedish names, as every label
// of the report.
mstch::data BalanceRows(const THeatBalance& B) {
    // Segment names are indexed by loss number and orientation names by orientation number;
    // QStringList::value gives an empty name for an index past the end. Shares are fractions of
    // the total loss.
    const bvreport::TBalanceChartTexts Names = bvreport::DefaultBalanceChartTexts();
    const bvreport::TBalanceTableNames More = bvreport::DefaultBalanceTableNames();
    const TBalancePeriod& Y = B.Year;
    const double Total = Y.TotalLoss();
    mstch::data Rows{mstch::data::type::list};
    // H is written with one decimal, kWh as whole numbers, and the share as a percent with one
    // decimal (0.1234 gives 12.3). A missing H or share leaves its cell empty. Sub and Total are
    // set only when true, so a layout section on them opens only for those rows.
    const auto Row = [&](const QString& Name, std::optional<double> H, double KWh, std::optional<double> Share,
                         bool Sub, bool Sum) {
        mstch::data R;
        R.set("Name", Name.toStdString());
        R.set("H", H ? ReportNumber(*H, 1).toStdString() : std::string());
        R.set("KWh", ReportNumber(KWh, 0).toStdString());
        R.set("Share", Share ? ReportNumber(*Share * 100, 1).toStdString() : std::string());
        if (Sub) {
            R.set("Sub", std::string("1"));
        }
        if (Sum) {
            R.set("Total", std::string("1"));
        }
        Rows.push_back(R);
    };
    // With no loss at all there is no share, rather than a division by zero. 2500 of 10000 kWh
    // gives 0.25, printed as 25.0.
    const auto Share = [&](double KWh) { return Total > 0 ? std::optional(KWh / Total) : std::nullopt; };
    for (int L = 0; L < kBalanceLossCount; ++L) {
        const TPartLoss& P = Y.Losses[size_t(L)];
        Row(Names.Segments.value(L), P.H, P.KWh, Share(P.KWh), false, false);
        if (L == blWindows) {
            // The loop runs to kOrientationCount inclusive, so Windows holds one entry more than
            // the orientations. Only entries with a non-zero H get an indented row under the
            // window loss.
            for (size_t O = 0; O <= size_t(kOrientationCount); ++O) {
                if (Y.Windows[O].H != 0) {
                    Row(More.Orientations.value(int(O)), Y.Windows[O].H, Y.Windows[O].KWh, Share(Y.Windows[O].KWh),
                        true, false);
                }
            }
        }
    }
    Row(More.TotalLoss, Y.TotalH(), Total, Share(Total), false, true);
    // Gains carry neither H nor share. Only the utilised gains and the heating below get a share
    // of the total loss.
    Row(Names.Segments.value(bvreport::bsInternal), std::nullopt, Y.InternalGain, std::nullopt, false, false);
    Row(Names.Segments.value(bvreport::bsSolar), std::nullopt, Y.SolarGain, std::nullopt, false, false);
    // Only the kOrientationCount orientations with a non-zero solar gain get an indented row.
    for (size_t O = 0; O < size_t(kOrientationCount); ++O) {
        if (Y.SolarByOrientation[O] != 0) {
            Row(More.Orientations.value(int(O)), std::nullopt, Y.SolarByOrientation[O], std::nullopt, true, false);
        }
    }
    Row(More.Utilised, std::nullopt, Y.UtilisedGains, Share(Y.UtilisedGains), false, false);
    Row(Names.Segments.value(bvreport::bsHeating), std::nullopt, Y.Heating, Share(Y.Heating), false, true);
    return Rows;
}

// What filling a layout may take at most: the look-ups of values and
// entries into section items, and the bytes of rich text. The shipped
// layout takes some 750 look-ups for an example building (nine
// constructions, 22 layers), a building of hundreds of rows some ten
// thousand, and some hundred kilobytes.
constexpr long MaxLayoutSteps = 500'000;
// 64 << 20 is 67,108,864 bytes, 64 MiB of text.
constexpr size_t MaxLayoutBytes = 64u << 20;

// Filling a layout went past one of the limits above.
struct TLayoutTooLarge {};

// The values of a layout as the template sees them, counting every look-up
// and entry into a section item; partials find nothing.
class TLayoutContext : public mstch::basic_context<std::string> {
public:
    // Wraps the library's ordinary context over Values, which must outlive it. Only push and get
    // add to the count; pop does not.
    explicit TLayoutContext(const mstch::data& Values) : FInner(&Values) {}
    void push(const mstch::data* Item) override {
        Step();
        FInner.push(Item);
    }
    void pop() override { FInner.pop(); }
    const mstch::data* get(const std::string& Name) const override {
        Step();
        return FInner.get(Name);
    }
    const mstch::data* get_partial(const std::string&) const override { return nullptr; }

private:
    // The count is mutable because get is const, and it runs over the whole render. The 500,001st
    // look-up or entry throws, which ends rendering at once.
    void Step() const {
        if (++FSteps > MaxLayoutSteps) {
            throw TLayoutTooLarge{};
        }
    }
    mstch::context<std::string> FInner;
    mutable long FSteps = 0;
};

// The rich text as the template writes it, up to MaxLayoutBytes.
class TLayoutOutput {
public:
    // The test is written as Text.size() > Max − FText.size() so that it cannot overflow. FText
    // never passes the limit, so the subtraction cannot wrap below zero.
    TLayoutOutput& operator<<(const std::string& Text) {
        if (Text.size() > MaxLayoutBytes - FText.size()) {
            throw TLayoutTooLarge{};
        }
        FText += Text;
        return *this;
    }
    std::string& Text() { return FText; }

private:
    std::string FText;
};

} // namespace

// A layout that does not parse is reported with the library's message before anything is rendered.
// Passing a limit becomes an EBVException saying the layout repeats its sections too often. The
// template's state is checked again after rendering, and an error found then is reported with the
// library's message.
std::string FillReportLayout(const std::string& Layout, const mstch::data& Values, const QString& LayoutPath) {
    mstch::mustache Template{Layout};
    if (!Template.is_valid()) {
        throw EBVException(("Rapportmallen " + LayoutPath + " är inte en giltig mall: ").toStdString() +
                           Template.error_message());
    }
    TLayoutContext Context(Values);
    TLayoutOutput Out;
    try {
        Template.render(Context, Out);
    } catch (const TLayoutTooLarge&) {
        throw EBVException(("Rapportmallen " + LayoutPath +
                            " kunde inte fyllas i: den upprepar sina avsnitt för många gånger"
                            " (listor i listor?).")
                               .toStdString());
    }
    if (!Template.is_valid()) {
        throw EBVException(("Rapportmallen " + LayoutPath + " kunde inte fyllas i: ").toStdString() +
                           Template.error_message());
    }
    return std::move(Out.Text());
}

// Each list text is picked by its stored code. A missing or null code gives -1, and
// QStringList::value(-1) gives an empty string, so the report prints no name. The ventilation type
// comes from the report's Swedish list, shielding and facades from the windows' lists. An
// unrecognised foundation kind leaves GroundPage and GroundType at their defaults.
TReportChoices TBuildingReport::DefaultChoices(TDataModuleBuildingData& Data) {
    TDataset& B = Data.TableBuildings();
    TReportChoices C;
    C.VentType = bvreport::ReportVentTypes().value(IntOf(B, "VENTTYPE", -1));
    C.Shielding = bvreport::ShieldingItems().value(IntOf(B, "SHIELDING", -1));
    C.Facades = bvreport::FacadesItems().value(IntOf(B, "FACADES", -1));
    // The kind is matched as the calculation matches it: without regard to
    // letter case.
    const int K = GroundTypeFromKey(TextOf(Data.TableGrounds(), "TYPE").toStdString());
    if (K >= 0) {
        C.GroundPage = K;
        // The combo shows only the offered kinds; the others show no name.
        C.GroundType = GroundKindOf(K).OfferedNationally ? bvreport::ReportGroundTypes().value(K) : QString();
    }
    return C;
}

// Writes rows as parameters named Group + "Row" + N + Label, Value or Unit. Labels and units are
// looked up from the label parameters, so SetLabelParameters must already have run. Because Set
// erases on an empty value, an emptied row leaves no parameter behind, and a layout test on it
// reads as false.
void TBuildingReport::SetRowParameters(const TReportChoices& C) {
    TDataset& B = FData.TableBuildings();
    TReportParameters& P = FParams;
    const auto Row = [&P](const QString& Group, int N, const QString& LabelParam, const QString& Value,
                          const QString& UnitParam) {
        P.Set(QStringLiteral("%1Row%2Label").arg(Group).arg(N), LabelParam.isEmpty() ? QString() : P.Get(LabelParam));
        P.Set(QStringLiteral("%1Row%2Value").arg(Group).arg(N), Value);
        if (!(Group == QLatin1String("Ventilation") && N == 1)) {
            P.Set(QStringLiteral("%1Row%2Unit").arg(Group).arg(N), UnitParam.isEmpty() ? QString() : P.Get(UnitParam));
        }
    };
    const auto Empty = [&Row](const QString& Group, int N) { Row(Group, N, {}, {}, {}); };

    // Ventilation.
    const int VentType = IntOf(B, "VENTTYPE", 0);
    const QString V = QStringLiteral("Ventilation");
    P.Set(QStringLiteral("VentilationRow1Label"), P.Get(QStringLiteral("VentilationTypeStr")));
    P.Set(QStringLiteral("VentilationRow1Value"), C.VentType);
    // The simple type uses only rows 2 and 3. Rows 4 to 7 are cleared so that nothing remains from
    // an earlier call.
    if (VentType == 0) {
        Row(V, 2, QStringLiteral("AirExchangePHourStr"), ReportNumber(NumberOf(B, "AIRCHANGESPERH"), 1), {});
        Row(V, 3, QStringLiteral("AirVolumeStr"), ReportNumber(NumberOf(B, "VOLUME"), 1), QStringLiteral("M3Str"));
        for (int N = 4; N <= 7; ++N) {
            Empty(V, N);
        }
    } else {
        // VENTUNIT picks the flow columns and their unit together. 1 selects the l/s columns and 2
        // the per-area columns; anything else, a missing unit included, selects the m³/h columns.
        const int Unit = IntOf(B, "VENTUNIT", 0);
        const char* Sup = Unit == 1 ? "VSUPLSEK" : Unit == 2 ? "VSUPLAREA" : "VSUP";
        const char* Ex = Unit == 1 ? "VEXLSEK" : Unit == 2 ? "VEXLAREA" : "VEX";
        const QString UnitParam = Unit == 1   ? QStringLiteral("LsekUnitStr")
                                  : Unit == 2 ? QStringLiteral("LsekM2UnitStr")
                                              : QStringLiteral("M3PerHStr");
        Row(V, 2, QStringLiteral("VSUPStr"), ReportNumber(NumberOf(B, Sup), 2), UnitParam);
        Row(V, 3, QStringLiteral("VEXStr"), ReportNumber(NumberOf(B, Ex), 2), UnitParam);
        Row(V, 4, QStringLiteral("HeatExcFactorStr"), ReportNumber(NumberOf(B, "HEATEX"), 1),
            QStringLiteral("PercentStr"));
        Row(V, 6, QStringLiteral("WindshieldingStr"), C.Shielding, {});
        Row(V, 7, QStringLiteral("ExpFacadsStr"), C.Facades, {});
        // Row 5: the leakage, labelled with the ventilation type's own text.
        P.Set(QStringLiteral("VentilationRow5Label"), C.VentType);
        // Type 1 prints P50; any other non-simple type prints N50.
        if (VentType == 1) {
            P.Set(QStringLiteral("VentilationRow5Value"), ReportNumber(NumberOf(B, "P50"), 2));
            P.Set(QStringLiteral("VentilationRow5Unit"), P.Get(QStringLiteral("P50UnitStr")));
        } else {
            P.Set(QStringLiteral("VentilationRow5Value"), ReportNumber(NumberOf(B, "N50"), 2));
            P.Set(QStringLiteral("VentilationRow5Unit"), P.Get(QStringLiteral("N50UnitStr")));
        }
    }

    // Internal gains.
    const bool Watts = IntOf(B, "INTGAINUNIT", 0) != 0;
    P.Set(QStringLiteral("IntgainUnitStr"), P.Get(Watts ? QStringLiteral("Wstr") : QStringLiteral("Wm2Str")));
    P.Set(QStringLiteral("UndefinedGainValue"), ReportNumber(NumberOf(B, Watts ? "INTPUNDEFW" : "INTPUNDEF"), 2));
    P.Set(QStringLiteral("MetabolicGainValue"),
          ReportNumber(NumberOf(B, Watts ? "INTPMETABOLICW" : "INTPMETABOLIC"), 2));
    P.Set(QStringLiteral("AppliancesGainValue"),
          ReportNumber(NumberOf(B, Watts ? "INTPAPPLIANCESW" : "INTPAPPLIANCES"), 2));
    P.Set(QStringLiteral("LightingGainValue"), ReportNumber(NumberOf(B, Watts ? "INTPLIGHTINGW" : "INTPLIGHTING"), 2));

    // Foundation.
    TDataset& G = FData.TableGrounds();
    const QString Gr = QStringLiteral("Ground");
    // Rows 1 to 3 are the same for every kind. Rows 4 to 10 come from the kind's own list below.
    P.Set(QStringLiteral("GroundTypeLabel"), C.GroundType);
    Row(Gr, 1, QStringLiteral("GroundAreaStr"), ReportNumber(NumberOf(G, "AREA"), 1), QStringLiteral("M2Str"));
    Row(Gr, 2, QStringLiteral("GroundUValueStr"), ReportNumber(NumberOf(G, "UVALUE"), 5), QStringLiteral("UValueUnitStr"));
    Row(Gr, 3, QStringLiteral("GroundPerimeterStr"), ReportNumber(NumberOf(G, "PERIMETER"), 2), QStringLiteral("MStr"));
    struct TGroundRow {
        QString Label;
        QString Value;
        QString Unit;
    };
    const TGroundRow Soil{QStringLiteral("GroundSoilTypeStr"), TextOf(G, "SOILNAME"), {}};
    const TGroundRow SoilCond{QStringLiteral("GroundSoilCondStr"), ReportNumber(NumberOf(G, "GROUNDTHERMCOND"), 3),
                              QStringLiteral("CondUnitStr")};
    const auto Mm = [&G](const QString& Label, const char* Column) {
        return TGroundRow{Label, ReportNumber(NumberOf(G, Column), 0), QStringLiteral("MmStr")};
    };
    const TGroundRow WallThickness = Mm(QStringLiteral("GroundWallThicknessStr"), "WALLDEPTH");
    const TGroundRow VentArea{QStringLiteral("GroundVentArea"), ReportNumber(NumberOf(G, "VENTILATIONAREA"), 1),
                              QStringLiteral("Cm2Str")};
    const TGroundRow Shield{QStringLiteral("GroundWindShieldFactorStr"), ReportNumber(NumberOf(G, "SHIELDING"), 1),
                            QStringLiteral("PercentStr")};
    const TGroundRow Wind{QStringLiteral("GroundWindSpeedStr"), ReportNumber(NumberOf(G, "WINDSPEED"), 1),
                          QStringLiteral("WindSpeedUnitstr")};
    std::vector<TGroundRow> Rows;
    // The Finnish kinds store list positions; the report prints the dimensions they stand for.
    const auto FromList = [&G](const QString& Label, const char* Column, const QStringList& Items) {
        const int I = IntOf(G, Column, -1);
        return TGroundRow{Label, I >= 0 && I < Items.size() ? Items.at(I) : QString(), QStringLiteral("MmStr")};
    };
    const QStringList Wall9 = {"150", "200", "240", "290", "340", "380"};
    const QStringList WallOther = {"290", "380"};
    const QStringList Insu9 = {"50", "100"};
    // A kind not listed here, or a GroundPage never set, gives no rows, so rows 4 to 10 are all
    // cleared.
    switch (C.GroundPage) {
    case Slab:
        Rows = {WallThickness, Soil, SoilCond};
        break;
    case LowDensityWall:
        // The wall is the edge insulation: its conductivity is an input.
        Rows = {WallThickness, Mm(QStringLiteral("GroundWallDepthUnderGroundStr"), "ISOLENGTH"),
                TGroundRow{QStringLiteral("GroundWallCondStr"), ReportNumber(NumberOf(G, "ISOCOND"), 3),
                           QStringLiteral("CondUnitStr")},
                Soil, SoilCond};
        break;
    case SlabVerticalInsulation:
    case SlabHorizontalInsulation:
        Rows = {WallThickness, Mm(QStringLiteral("GroundIsoDepthUnderGroundStr"), "ISOLENGTH"),
                Mm(QStringLiteral("GroundIsoThicknessStr"), "ISOWIDTH"),
                TGroundRow{QStringLiteral("GroundIsoCondStr"), ReportNumber(NumberOf(G, "ISOCOND"), 3),
                           QStringLiteral("CondUnitStr")},
                Soil, SoilCond};
        break;
    case SuspendedFloor:
        Rows = {WallThickness, Mm(QStringLiteral("GroundWallAboveHightStr"), "WALLHEIGHT"), VentArea, Shield, Wind,
                Soil, SoilCond};
        break;
    case HeatedCellar:
        Rows = {WallThickness, Mm(QStringLiteral("GroundWallDepthUnderGroundStr"), "WALLHEIGHT"), Soil, SoilCond};
        break;
    case AlbaSlab:
        Rows = {Mm(QStringLiteral("GroundElementDepthStr"), "ISOLENGTH"), Soil, SoilCond};
        break;
    case AlbaCrawlSpace:
        Rows = {Mm(QStringLiteral("GroundWallAboveHightStr"), "WALLHEIGHT"), VentArea, Shield, Wind, Soil, SoilCond};
        break;
    case FinlandVertical1:
        Rows = {FromList(QStringLiteral("GroundWallThicknessStr"), "SPECIALVAR1", Wall9),
                FromList(QStringLiteral("GroundIsoThicknessStr"), "SPECIALVAR2", Insu9),
                Mm(QStringLiteral("GroundWallDepthUnderGroundStr"), "ISOLENGTH"), Soil, SoilCond};
        break;
    case FinlandVertical2:
        Rows = {FromList(QStringLiteral("GroundWallThicknessStr"), "SPECIALVAR1", WallOther),
                Mm(QStringLiteral("GroundWallDepthUnderGroundStr"), "ISOLENGTH"), Soil, SoilCond};
        break;
    case FinlandSuspended1:
        Rows = {FromList(QStringLiteral("GroundWallThicknessStr"), "SPECIALVAR1", WallOther),
                Mm(QStringLiteral("GroundWallAboveHightStr"), "WALLHEIGHT"), VentArea, Shield, Wind, Soil, SoilCond};
        break;
    case FinlandHeatedCellar1:
        Rows = {FromList(QStringLiteral("GroundWallThicknessStr"), "SPECIALVAR1", WallOther),
                // h1, the insulating blocks, and h2, the standard blocks, below ground.
                Mm(QStringLiteral("GroundIsoDepthUnderGroundStr"), "SPECIALVAR2"),
                Mm(QStringLiteral("GroundWallDepthUnderGroundStr"), "SPECIALVAR3"),
                Soil, SoilCond};
        break;
    default:
        break;
    }
    // The longest lists hold seven rows and fill rows 4 to 10 exactly. Slots past the end of a
    // shorter list are cleared.
    for (int N = 4; N <= 10; ++N) {
        const size_t I = static_cast<size_t>(N - 4);
        if (I < Rows.size()) {
            Row(Gr, N, Rows[I].Label, Rows[I].Value, Rows[I].Unit);
        } else {
            Empty(Gr, N);
        }
    }

    // The quantities of the ground calculation a reviewer checks, as the
    // foundation page shows them: symbol, value, unit. Rows the kind has
    // not, or a foundation never calculated, stay empty.
    const std::vector<TGroundQuantity> Quantities = GroundResultQuantities(C.GroundPage);
    for (int N = 1; N <= 7; ++N) {
        const QString Name = QStringLiteral("GroundResultRow%1").arg(N);
        const size_t I = static_cast<size_t>(N - 1);
        if (I < Quantities.size() && !G.IsEmpty() && !G.FieldByName(Quantities[I].Column).IsNull()) {
            const TGroundQuantity& Q = Quantities[I];
            P.Set(Name + QStringLiteral("Label"),
                  QStringLiteral("%1 (%2)").arg(QString::fromUtf8(Q.Description), QString::fromUtf8(Q.Symbol)));
            P.Set(Name + QStringLiteral("Value"), ReportNumber(NumberOf(G, Q.Column), 3));
            P.Set(Name + QStringLiteral("Unit"), QString::fromUtf8(Q.Unit));
        } else {
            P.Set(Name + QStringLiteral("Label"), QString());
            P.Set(Name + QStringLiteral("Value"), QString());
            P.Set(Name + QStringLiteral("Unit"), QString());
        }
    }
}

// Reads the layout file as UTF-8. If it cannot be opened, an EBVException names the file and
// suggests installing it or choosing another. Every parameter becomes a string under its stored
// spelling, next to PrintDate, ProgramVersion and one list per table.
std::unique_ptr<QTextDocument> TBuildingReport::Build(const QString& LayoutPath, const QDateTime& When) const {
    QFile In(LayoutPath);
    if (!In.open(QIODevice::ReadOnly)) {
        throw EBVException(("Rapportmallen " + LayoutPath + " kan inte läsas (" + In.errorString() +
                            "). Installera den med braskvalla-cli install-data eller välj en annan mall.")
                               .toStdString());
    }
    const std::string Layout = QString::fromUtf8(In.readAll()).toStdString();
    mstch::data D;
    for (const auto& [Name, Value] : FParams.All()) {
        D.set(Name.toStdString(), Value.toStdString());
    }
    D.set("PrintDate", ReportDate(When.date()).toStdString());
    D.set("ProgramVersion", std::string(BV_VERSION));
    TDataModuleBuildingData& M = FData;
    TDataset& AllLayers = M.QueryAllLayersSorted();
    // The layer query is refreshed before any construction reads it. An inactive query is left
    // alone and gives empty layer lists.
    if (AllLayers.Active()) {
        AllLayers.Refresh();
    }
    // The building view holds every building; the report is of the current one.
    D.set("BVBuildings", Rows(M.TableBuildings(), true));
    D.set("BVMonths", Rows(M.TableMonths()));
    D.set("BVGround", Rows(M.TableGrounds()));
    D.set("BVGroundFloors", Constructions(M.TableGroundFloors(), AllLayers));
    D.set("BVGroundWalls", Constructions(M.TableGroundWalls(), AllLayers));
    D.set("BVGroundSlabs", Constructions(M.TableGroundSlabs(), AllLayers));
    D.set("BVOuterWalls", Constructions(M.TableOuterWalls(), AllLayers));
    D.set("BVRoofs", Constructions(M.TableRoofs(), AllLayers));
    D.set("BVInnerWalls", Constructions(M.TableInnerWalls(), AllLayers));
    D.set("BVInnerRoofs", Constructions(M.TableInnerRoofs(), AllLayers));
    D.set("BVWindows", Rows(M.TableWindows()));
    D.set("BVDoors", Rows(M.TableDoors()));
    D.set("BVAllLayers", Rows(AllLayers));
    // The heat balance by part, when the stored results belong to the rows.
    std::optional<TBuildingBalance> Balance;
    TDataset& Buildings = M.TableBuildings();
    // Only an EBVException is caught, leaving no balance; any other error from reading ends Build.
    if (Buildings.Active() && !Buildings.IsEmpty()) {
        try {
            Balance = ReadBuildingBalance(M.Database(), Buildings.FieldByName("ID").AsString());
        } catch (const EBVException&) {
            // A building without its months has no balance to show.
        }
    }
    // A list of zero or one item, so the layout's balance section renders once, and only when the
    // stored results are current. The balance chart image below is added under the same condition.
    mstch::data BalanceSection{mstch::data::type::list};
    if (Balance && Balance->Current()) {
        mstch::data Item;
        Item.set("UM", ReportNumber(Balance->Balance.Envelope.MeanU(), 3).toStdString());
        Item.set("Rows", BalanceRows(Balance->Balance));
        BalanceSection.push_back(Item);
    }
    D.set("BVBalance", BalanceSection);
    const std::string Html = FillReportLayout(Layout, D, LayoutPath);

    auto Doc = std::make_unique<QTextDocument>();
    Doc->setDocumentMargin(0);
    QFont Base(QStringLiteral("DejaVu Sans"));
    Base.setPointSizeF(9);
    Doc->setDefaultFont(Base);
    // The pictures, drawn at three times the size the page shows them.
    Doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("ChartMonths")),
                     bvreport::RenderMonthlyChart(bvreport::MonthlyHeatUsage(M.TableMonths()), QSize(1920, 660), 3.0));
    // The kind as the calculation reads it: without regard to letter case.
    const int Kind = GroundTypeFromKey(TextOf(M.TableGrounds(), "TYPE").toStdString());
    // Without a recognised kind no GroundBMP image is added. With one, the drawing is 819 × 579
    // pixels, which is 273 × 193 at scale 3.
    if (Kind >= 0) {
        Doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("GroundBMP")),
                         bvreport::RenderGroundDrawing(Kind, 3.0));
    }
    // Like the monthly chart's 1920 × 660, which is 640 × 220 enlarged three times, the balance
    // chart's 1140 × 870 at scale 3 is a 380 × 290 chart enlarged.
    if (Balance && Balance->Current()) {
        Doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("ChartBalanceParts")),
                         bvreport::RenderBalanceChart(bvreport::BalanceChartValues(Balance->Balance.Year),
                                                      bvreport::DefaultBalanceChartTexts(), QSize(1140, 870), 3.0));
    }
    // The layout refers to the pictures by the resource names ChartMonths, GroundBMP and
    // ChartBalanceParts given above.
    Doc->setHtml(QString::fromStdString(Html));
    return Doc;
}

// The header carries the page header text, "Building: ID" in its label's words and the labelled
// print date. The footer format reads "page n of m" in Swedish.
int TBuildingReport::Paint(QTextDocument& Doc, QPagedPaintDevice& Device, const QDateTime& When) const {
    const QString Building = QString::fromStdString(FData.TableBuildings().FieldByName("ID").AsString());
    return PaintReportPages(Doc, Device, FParams.Get(QStringLiteral("PageHeaderInfoStr")),
                            FParams.Get(QStringLiteral("BuildingStr")) + QStringLiteral(": ") + Building,
                            FParams.Get(QStringLiteral("PrintDateStr")) + QStringLiteral(" ") +
                                ReportDate(When.date()),
                            QStringLiteral("Sida %1 av %2"));
}

// Throws an EBVException when the painter cannot start on Device or a new page cannot be begun.
// Otherwise it returns the number of pages.
int PaintReportPages(QTextDocument& Doc, QPagedPaintDevice& Device, const QString& Left, const QString& Centre,
                     const QString& Right, const QString& PageFormat) {
    QPainter P;
    if (!P.begin(&Device)) {
        throw EBVException("Rapporten kan inte skrivas ut: utskriften kunde inte startas.");
    }
    const double Dpi = Device.logicalDpiY();
    // Pixels per millimetre at the device's logical resolution. At 300 dpi this is about 11.81, so
    // each 9 mm band is about 106 pixels.
    const double Mm = Dpi / 25.4;
    const QRectF Paper = Device.pageLayout().paintRectPixels(Device.logicalDpiX());
    // Header and footer bands of the page, the body between them.
    const double Band = 9 * Mm;
    const QRectF Body(0, Band, Paper.width(), Paper.height() - 2 * Band);
    // The document is laid out in screen units (96 per inch) and scaled.
    const double Scale = Dpi / 96.0;
    Doc.setPageSize(QSizeF(Body.width() / Scale, Body.height() / Scale));
    const int Pages = Doc.pageCount();
    QFont Small(QStringLiteral("DejaVu Sans"));
    Small.setPointSizeF(7.5);
    for (int Page = 0; Page < Pages; ++Page) {
        if (Page > 0 && !Device.newPage()) {
            throw EBVException("Rapporten kan inte skrivas ut: en ny sida kunde inte påbörjas.");
        }
        P.setFont(Small);
        P.setPen(QColor(0x40, 0x40, 0x40));
        // Header texts sit at the foot of the top band, 2 mm above its edge. The two rules lie 1
        // mm inside the bands, between the texts and the body.
        const QRectF Head(0, 0, Paper.width(), Band - 2 * Mm);
        P.drawText(Head, Qt::AlignLeft | Qt::AlignBottom, Left);
        P.drawText(Head, Qt::AlignHCenter | Qt::AlignBottom, Centre);
        P.drawText(Head, Qt::AlignRight | Qt::AlignBottom, Right);
        P.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.2 * Mm));
        P.drawLine(QPointF(0, Band - Mm), QPointF(Paper.width(), Band - Mm));
        P.drawLine(QPointF(0, Paper.height() - Band + Mm), QPointF(Paper.width(), Paper.height() - Band + Mm));
        P.setPen(QColor(0x40, 0x40, 0x40));
        P.drawText(QRectF(0, Paper.height() - Band + 2 * Mm, Paper.width(), Band - 2 * Mm),
                   Qt::AlignHCenter | Qt::AlignTop, PageFormat.arg(Page + 1).arg(Pages));
        P.save();
        P.translate(Body.topLeft());
        P.scale(Scale, Scale);
        // Page n shows the slice of the one long layout that starts n page-heights down: with
        // pages 1000 units high, index 2 shows 2000 to 3000. The painter is shifted up by that
        // amount and clipped to it, so only that slice shows.
        const QRectF View(0, Page * Doc.pageSize().height(), Doc.pageSize().width(), Doc.pageSize().height());
        P.translate(0, -View.top());
        QAbstractTextDocumentLayout::PaintContext Ctx;
        Ctx.clip = View;
        P.setClipRect(View);
        Doc.documentLayout()->draw(&P, Ctx);
        P.restore();
    }
    P.end();
    return Pages;
}

// The writer prints A4 at 300 dpi, with margins of 18 mm left, 14 top, 15 right and 12 bottom, and
// takes the report title as its title.
void TBuildingReport::WritePdf(const QString& LayoutPath, const QString& PdfPath, const QDateTime& When) const {
    std::unique_ptr<QTextDocument> Doc = Build(LayoutPath, When);
    // The PDF is made in memory and written as every file of the program
    // is: through a temporary file, flushed to disk and renamed into place.
    QBuffer Bytes;
    Bytes.open(QIODevice::WriteOnly);
    {
        // The writer exists only inside this block, so the bytes are read after it is gone.
        QPdfWriter Pdf(&Bytes);
        Pdf.setPageSize(QPageSize(QPageSize::A4));
        Pdf.setPageMargins(QMarginsF(18, 14, 15, 12), QPageLayout::Millimeter);
        Pdf.setResolution(300);
        Pdf.setTitle(FParams.Get(QStringLiteral("TitleStr")));
        Pdf.setCreator(QStringLiteral("Braskvalla ") + QStringLiteral(BV_VERSION));
        Paint(*Doc, Pdf, When);
    }
    const QByteArray& Data = Bytes.data();
    try {
        // Any standard exception raised while writing becomes an EBVException naming the PDF path.
        WriteFileAtomically(PdfPath.toStdString(), std::string_view(Data.constData(), static_cast<size_t>(Data.size())));
    } catch (const std::exception& E) {
        throw EBVException(("PDF-filen " + PdfPath + " kunde inte skrivas: ").toStdString() + E.what());
    }
}
