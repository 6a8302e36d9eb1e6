/*
 * Builds, afresh on each call, the fixed item lists whose selected entry the report prints; an
 * item's position is its stored code.
 */
#include "report/ReportTexts.h"

namespace bvreport {

QStringList VentTypeItems() {
    return {QStringLiteral("Simple"), QStringLiteral("P50 - Aeric infiltration"),
            QStringLiteral("N50 - Volumetric infiltration")};
}

QStringList ShieldingItems() {
    return {QStringLiteral("Utsatt läge"), QStringLiteral("Normalt läge"), QStringLiteral("Skyddat läge")};
}

QStringList FacadesItems() { return {QStringLiteral("Mer än en fasad"), QStringLiteral("En fasad")}; }

QStringList GroundTypeItems() {
    return {
        QStringLiteral("ISO Platta på mark utan kantisolering"),
        QStringLiteral("ISO Platta på mark med lågdensitetsgrund"),
        QStringLiteral("ISO Platta på mark med vertikal kantisolering"),
        QStringLiteral("ISO Platta på mark med horisontel kantisolering"),
        QStringLiteral("ISO Torpargrund"),
        QStringLiteral("ISO Uppvärmd källare"),
        QStringLiteral("ALBA Platta på mark"),
        QStringLiteral("ALBA Kryprumsgrund"),
        QStringLiteral("Finland 1"),
        QStringLiteral("Finland 2"),
        QStringLiteral("Finland 3"),
        QStringLiteral("Finland 4"),
    };
}

// Same order as VentTypeItems, so a stored type picks the same entry in both lists.
QStringList ReportVentTypes() {
    return {QStringLiteral("Enkel"), QStringLiteral("P50 - Infiltration per omslutningsarea"),
            QStringLiteral("N50 - Infiltration per volym")};
}

// A copy of GroundTypeItems with only the name at index 3 replaced, so both lists keep the same
// twelve kinds in the same order.
QStringList ReportGroundTypes() {
    QStringList Names = GroundTypeItems();
    Names[3] = QStringLiteral("ISO Platta på mark med horisontell kantisolering");
    return Names;
}

} // namespace bvreport
