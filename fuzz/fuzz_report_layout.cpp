// Fuzzes the report layout: the bytes up to the first NUL are the layout (a
// Mustache template of Qt rich text), the rest is the text a user typed
// into the building (its name and description). The layout is filled with
// a small fixed set of parameters and sections shaped as the report's, and
// the rich text is set into a document as the report does. A layout may be
// refused with an error, but must neither crash nor take unbounded time or
// memory.
#include "FuzzCommon.h"

#include "model/UnitConstructionObjects.h"
#include "report/UnitReport.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace mstch = kainjow::mustache;

namespace {

mstch::data Item(std::initializer_list<std::pair<const char*, std::string>> Values) {
    mstch::data D;
    for (const auto& [Name, Value] : Values)
        D.set(Name, Value);
    return D;
}

mstch::data List(std::initializer_list<mstch::data> Items) {
    mstch::data L{mstch::data::type::list};
    for (const mstch::data& I : Items)
        L.push_back(I);
    return L;
}

// The values of a small building; Typed is the user's text.
mstch::data Values(const std::string& Typed) {
    mstch::data D;
    D.set("TitleStr", std::string("Energiberäkning"));
    D.set("BuildingStr", std::string("Byggnad"));
    D.set("VentilationRow1Label", std::string("Luftomsättning"));
    D.set("VentilationRow1Value", std::string("0,50"));
    D.set("VentilationRow2Label", std::string());
    D.set("PrintDate", std::string("2024-03-05"));
    D.set("ProgramVersion", std::string("0.1.0"));
    D.set("BVBuildings", List({Item({{"ID", Typed}, {"INFO", Typed + Typed}, {"AREA", "142,0"}})}));
    D.set("BVMonths", List({Item({{"MONTH", "1"}, {"HEATUSAGE", "2 104"}}), Item({{"MONTH", "2"}, {"HEATUSAGE", "1 877"}}),
                            Item({{"MONTH", "3"}, {"HEATUSAGE", "1 320"}})}));
    mstch::data Wall = Item({{"ID", "Yttervägg"}, {"U", "0,180"}, {"First", "1"}});
    Wall.set("Layers", List({Item({{"MATERIAL", "Gips"}, {"THICKNESS", "13"}}),
                             Item({{"MATERIAL", Typed}, {"THICKNESS", "195"}})}));
    mstch::data Other = Item({{"ID", "Vägg mot garage"}, {"U", "0,250"}});
    Other.set("Layers", List({}));
    D.set("BVOuterWalls", List({Wall, Other}));
    D.set("BVWindows", List({}));
    return D;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication App(*Argc, *Argv);
    // Qt's warnings about the rich text (unknown colours, ...) are expected.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const auto* Text = reinterpret_cast<const char*>(Data);
    const void* Nul = std::memchr(Data, 0, Size);
    const size_t LayoutSize = Nul != nullptr ? size_t(static_cast<const uint8_t*>(Nul) - Data) : Size;
    const std::string Layout(Text, LayoutSize);
    const std::string Typed = LayoutSize < Size ? std::string(Text + LayoutSize + 1, Size - LayoutSize - 1) : "";
    std::string Html;
    try {
        Html = FillReportLayout(Layout, Values(Typed), QStringLiteral("fuzz.html"));
    } catch (const EBVException&) {
        return 0;
    }
    QTextDocument Doc;
    Doc.setHtml(QString::fromUtf8(Html.data(), qsizetype(Html.size())));
    return 0;
}
