/*
 * Keeps the report's named text parameters without regard to letter case. Each entry is keyed by
 * the upper-cased name and holds the name as last given together with its value. Set, Get and Has
 * all upper-case the name first, so "TitleStr" and "TITLESTR" reach the same entry, and All hands
 * entries back under their stored spelling. SetLabelParameters fills the store with the built-in
 * Swedish label and unit texts. The report's SetRowParameters reads these through Get, so
 * SetLabelParameters must run before it.
 */
#include "report/ReportParameters.h"

// An empty value erases the entry instead of storing it, so setting a name to empty is the same as
// never setting it. A non-empty value replaces both the value and the stored spelling:
// Set("titlestr", …) after Set("TitleStr", …) leaves one entry, which All reports as "titlestr".
void TReportParameters::Set(const QString& Name, const QString& Value) {
    const QString Key = Name.toUpper();
    if (Value.isEmpty()) {
        FValues.erase(Key);
    } else {
        FValues[Key] = {Name, Value};
    }
}

// A name never set gives an empty string. Since empty values are never stored, an empty result
// always means the name is absent.
QString TReportParameters::Get(const QString& Name) const {
    const auto It = FValues.find(Name.toUpper());
    return It == FValues.end() ? QString() : It->second.second;
}

// True only for names that hold a non-empty value, because Set erases the empty ones.
bool TReportParameters::Has(const QString& Name) const { return FValues.count(Name.toUpper()) > 0; }

// Names that differ only in letter case share one entry, so the result holds one pair per
// upper-cased name, keyed by the spelling of its last Set. The report's layout sees each parameter
// under that spelling.
std::map<QString, QString> TReportParameters::All() const {
    std::map<QString, QString> R;
    for (const auto& [Key, NV] : FValues) {
        R[NV.first] = NV.second;
    }
    return R;
}

void TReportParameters::SetLabelParameters() {
    // Pairs of parameter name and text, in UTF-8. Some names carry the same text, such as
    // PrintDateStr and DateStr; each is still a separate parameter. The first text is joined at
    // compile time with the BV_VERSION string.
    static const char* const Labels[][2] = {
        {"PageHeaderInfoStr", "Braskvalla " BV_VERSION},
        {"PrintDateStr", "Utskriftsdatum"},
        {"TitleStr", "Beräkningsrapport för uppvärmningsenergi enligt ISO 13790:2004"},
        {"BuildingStr", "Byggnad"},
        {"DateStr", "Utskriftsdatum"},
        {"KeyValuesStr", "Nyckeltal"},
        {"AreaStr", "Area"},
        {"SurfaceAreaStr", "Omslutningsarea"},
        {"AverageUValueStr", "Genomsnittligt U-värde"},
        {"InnerTempStr", "Innetemperatur"},
        {"kWhPerFloorStr", "kWh per golvarea"},
        {"kWhPerSurfaceStr", "kWh per omslutningsarea"},
        {"HeatLossCoeffStr", "Värmeöverföringskoefficient"},
        {"TimeConstStr", "Tidskonstant"},
        {"TotalCapacityStr", "Total kapacitet"},
        {"kWhPerM2YearStr", "kWh/(m²·år)"},
        {"ClimateStr", "Klimatprofil"},
        {"ClimateDataHeaderStr", "Klimatdata"},
        {"InternalGainStr", "Internt värmetillskott"},
        {"UndefinedGainStr", "Ospecificerat"},
        {"MetabolicGainStr", "Metaboliskt"},
        {"AppliancesGainStr", "Apparatur"},
        {"LightingGainStr", "Belysning"},
        {"SolarStr", "Solinstrålning"},
        {"MonthStr", "Månad"},
        {"TempStr", "Temperatur"},
        {"SouthStr", "Söder"},
        {"WestStr", "Väster"},
        {"EastStr", "Öster"},
        {"NorthStr", "Norr"},
        {"HorStr", "Horisontellt"},
        {"VentilationTypeStr", "Ventilationstyp"},
        {"VSUPStr", "Ventilation tilluft"},
        {"VEXStr", "Ventilation frånluft"},
        {"HeatExcFactorStr", "Värmeväxlingsgrad"},
        {"LeakageStr", "Luftläckage"},
        {"V50Str", "V50"},
        {"WindshieldingStr", "Skärmning för vind"},
        {"ExpFacadsStr", "Exponerade fasader"},
        {"AirVolumeStr", "Volym"},
        {"AirExchangePHourStr", "Luftomsättningar/h"},
        {"TotalStr", "Total"},
        {"EnergyBalanceStr", "Energibalans"},
        {"TransmissionStr", "Transmission"},
        {"VentilationStr", "Ventilation"},
        {"AirLeakageStr", "Luftläckage"},
        {"IntGainStr", "Internt tillskott"},
        {"SunGainStr", "Solinstrålning"},
        {"UsageStr", "Nyttjandegrad"},
        {"HeatinStr", "Uppvärmning"},
        {"LossesStr", "Förluster [kWh]"},
        {"GainsStr", "Tillskott [kWh]"},
        {"ChartTextStr", "Månadsvis energiåtgång för uppvärmning"},
        {"BalancePartsStr", "Värmebalans per byggnadsdel"},
        {"BalancePartStr", "Del"},
        {"BalanceHStr", "H [W/K]"},
        {"BalanceKWhStr", "kWh/år"},
        {"BalanceShareStr", "Andel [%]"},
        {"ExclThermalBridgesStr", "exkl. köldbryggor"},
        {"BalanceNoteStr", "Delarna räknas utan avrundning; deras summa kan skilja sig från de avrundade "
                           "månadsvärdena med högst en halv kWh per månad."},
        {"GroundAreaStr", "Area"},
        {"GroundUValueStr", "U-värde"},
        {"GroundPerimeterStr", "Omkrets"},
        {"GroundDepthStr", "D: Grundmurens djup under mark"},
        {"GroundSoilTypeStr", "Marktyp"},
        {"GroundSoilCondStr", "Markens konduktivitet"},
        {"GroundIsoThicknessStr", "Isoleringens tjocklek"},
        {"GroundWallThicknessStr", "Grundmurens tjocklek"},
        {"GroundIsoDepthUnderGroundStr", "Isoleringens djup under mark"},
        {"GroundWallDepthUnderGroundStr", "Grundmurens djup under mark"},
        {"GroundIsoLengthStr", "Isoleringens längd"},
        {"GroundIsoCondStr", "Isoleringens konduktivitet"},
        {"GroundWallCondStr", "Grundmurens konduktivitet"},
        {"GroundVentArea", "Ventilationsarea"},
        {"GroundWindShieldFactorStr", "Vindexponering"},
        {"GroundWindSpeedStr", "Vindhastighet"},
        {"GroundWallAboveHightStr", "Grundmurens höjd över mark"},
        {"GroundElementDepthStr", "Kantelementets djup"},
        {"GroundFloorHeaderStr", "Bottenbjälklag"},
        {"GroundSlabHeaderStr", "Grundplatta"},
        {"GroundWallsHeaderStr", "Grundmur"},
        {"ConstructionsHeadinStr", "Ingående konstruktioner"},
        {"ConstructionsHeadingStr", "Ingående konstruktioner"},
        {"OuterWallsHeaderStr", "Ytterväggar"},
        {"RoofsHeaderStr", "Tak"},
        {"InnerWallsHeaderStr", "Innerväggar"},
        {"InnerRoofsHeaderStr", "Mellanbjälklag"},
        {"InnerCapacityStr", "Inre kapacitet"},
        {"OuterCapacityStr", "Yttre kapacitet"},
        {"UValueStr", "U-värde"},
        {"ContainedLayersStr", "Ingående lager"},
        {"ThicknessStr", "Tjocklek"},
        {"ConductivityStr", "Konduktivitet"},
        {"DensityStr", "Densitet"},
        {"WIndowsHeaderStr", "Fönster"},
        {"WindowAreaStr", "Area"},
        {"WindowUValueStr", "U-värde"},
        {"WindowGValueStr", "G-värde"},
        {"WindowShadingStr", "Skuggfaktor"},
        {"WindowFramePercentStr", "Ramandel"},
        {"WindowDirectionStr", "Riktning"},
        {"DoorsHeaderStr", "Ytterdörrar och dylikt"},
        {"InformationHeaderStr", "Information om byggnaden och beräkningarna"},
        {"InformationCalcHeaderStr", "Information om beräkningarna"},
        {"InformationBuildingHeaderStr", "Information om byggnaden"},
        {"InfoCalcRow1Str", "Energiåtgång beräknad enligt ISO 13790:2004"},
        {"InfoCalcRow2Str",
         "Termiska egenskaper för konstruktioner av flera lager beräknade enligt ISO 13786:2007 och ISO 6946:2007"},
        {"InfoCalcRow3Str", "Termiska egenskaper för husgrunden beräknade enligt ISO 13370:2007"},
        {"GroundResultHeaderStr", "Resultat enligt ISO 13370"},
        {"InfoCalcRow4Str", "Termiska egenskaper för byggnaden totalt beräknade enligt ISO 13789:1999"},
        {"M2Str", "m²"},
        {"M3Str", "m³"},
        {"M3PerHStr", "m³/h"},
        {"PercentStr", "%"},
        {"UValueUnitStr", "W/(m²·K)"},
        {"MStr", "m"},
        {"MmStr", "mm"},
        {"CondUnitStr", "W/(m·K)"},
        {"WindSpeedUnitstr", "m/s"},
        {"Cm2Str", "cm²"},
        {"CapacityUnitStr", "kJ/(m²·K)"},
        {"DensityUnitStr", "kg/m³"},
        {"Wm2Str", "W/m²"},
        {"Wstr", "W"},
        {"P50UnitStr", "l/(s·m²)"},
        {"N50UnitStr", "(m³/h)/m³"},
        {"LsekUnitStr", "l/s"},
        {"LsekM2UnitStr", "l/(s·m²)"},
    };
    // Each pair goes through Set, so an earlier value under the same name in any case is replaced
    // by the built-in text. Parameters set under other names stay as they are.
    for (const auto& L : Labels) {
        Set(QString::fromUtf8(L[0]), QString::fromUtf8(L[1]));
    }
}
