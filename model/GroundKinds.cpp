/*
 * Builds one fixed table describing every foundation kind: its key, the calculation it uses, the
 * space under the floor, which of the floor, wall and slab groups it holds, the row columns it
 * reads and offers as choices, the quantities it reports, and whether it is offered nationally.
 * Make fills one entry and derives the caption, help context and drawing from the kind number, so
 * these never need listing. GroundKinds builds the table once, on first use. GroundKindOf then
 * looks a kind up by its position, so the entries in MakeKinds must stay in the order of their
 * GROUNDTYPE values.
 */
#include "model/GroundKinds.h"

#include <utility>

namespace {

// The quantities a reviewer checks, per calculation. Symbols and units are
// the standard's; the descriptions are in the words of the pages.
const TGroundQuantity kU = {"U", "UVALUE", "W/(m²·K)", "Husgrundens U-värde enligt ISO 13370, mot den area det gäller",
                            "The foundation's U-value by ISO 13370, for the area it applies to"};
// With A = 100 m² and P = 40 m, B′ = 100 / 20 = 5 m.
const TGroundQuantity kB = {"B′", "BPRIME", "m", "Golvets karakteristiska mått B′ = A / (P/2)",
                            "The characteristic dimension of the floor, B′ = A / (P/2)"};
const TGroundQuantity kDt = {"dt", "DT", "m", "Golvets ekvivalenta tjocklek", "The equivalent thickness of the floor"};
const TGroundQuantity kU0 = {"U0", "U0", "W/(m²·K)", "U-värde utan kantisolering", "U-value without the edge insulation"};
const TGroundQuantity kDPsi = {"ΔΨ", "DPSI", "W/(m·K)",
                               "Kantisoleringens korrektion av den linjära värmegenomgångskoefficienten",
                               "The edge insulation's correction of the linear thermal transmittance"};
const TGroundQuantity kDg = {"dg", "DG", "m", "Ekvivalent tjocklek av marken under krypgrunden",
                             "The equivalent thickness of the ground under the crawl space"};
const TGroundQuantity kUg = {"Ug", "UG", "W/(m²·K)", "U-värde från krypgrunden genom marken",
                             "U-value from the crawl space through the ground"};
const TGroundQuantity kUx = {"Ux", "UX", "W/(m²·K)", "Ekvivalent U-värde för krypgrundens väggar och ventilation",
                             "Equivalent U-value of the crawl space's walls and ventilation"};
const TGroundQuantity kUf = {"Uf", "UF", "W/(m²·K)", "Bjälklagets U-värde, rumsluft till krypgrundsluft",
                             "U-value of the suspended floor, room air to crawl-space air"};
const TGroundQuantity kUw = {"Uw", "UWALL", "W/(m²·K)", "Krypgrundsväggarnas U-värde, krypgrundsluft till uteluft",
                             "U-value of the crawl-space walls, crawl-space air to outdoor air"};
const TGroundQuantity kDtCellar = {"dt", "DT", "m", "Källargolvets ekvivalenta tjocklek",
                                   "The equivalent thickness of the basement floor"};
const TGroundQuantity kDw = {"dw", "DW", "m", "Källarväggarnas ekvivalenta tjocklek",
                             "The equivalent thickness of the basement walls"};
const TGroundQuantity kUbf = {"Ubf", "UBF", "W/(m²·K)", "Källargolvets U-värde", "U-value of the basement floor"};
const TGroundQuantity kUbw = {"Ubw", "UBW", "W/(m²·K)", "Källarväggarnas U-värde under mark",
                              "U-value of the basement walls below ground"};

// Each list begins with U and B′. The edge list adds ΔΨ to the slab list, for the kinds that have
// edge insulation. The crawl-space and basement lists swap dt for their own equivalent thicknesses
// and part U-values.
const std::vector<TGroundQuantity> kSlabResults = {kU, kB, kDt, kU0};
const std::vector<TGroundQuantity> kEdgeResults = {kU, kB, kDt, kU0, kDPsi};
const std::vector<TGroundQuantity> kCrawlResults = {kU, kB, kDg, kUg, kUx, kUf, kUw};
const std::vector<TGroundQuantity> kCellarResults = {kU, kB, kDtCellar, kDw, kUbf, kUbw};

// The caption of kind k is language text 109 + k; its guide page has help
// context 10201 + k; its drawing is ImageGround<k>.
constexpr int kFirstCaptionText = 109;
// Kind numbers start at 0, so kind 0 has caption 109 and help context 10201.
constexpr int kFirstHelpContext = 10201;

// The three flags after Space say, in order, whether the kind has floors, walls and slabs. Inputs
// and Choices are moved into the entry, while Results is copied from a shared list, so several
// kinds may name the same quantities.
TGroundKind Make(GROUNDTYPE Kind, const char* Key, TGroundCalculation Calculation, TFoundationSpace Space, bool Floors,
                 bool Walls, bool Slabs, std::vector<const char*> Inputs, std::vector<const char*> Choices,
                 const std::vector<TGroundQuantity>& Results, bool Offered) {
    // Value-initialised, so any field not set below starts at zero or empty.
    TGroundKind K{};
    K.Kind = Kind;
    K.Key = Key;
    K.Calculation = Calculation;
    K.Space = Space;
    K.Floors = Floors;
    K.Walls = Walls;
    K.Slabs = Slabs;
    K.InputColumns = std::move(Inputs);
    K.ChoiceColumns = std::move(Choices);
    K.Results = Results;
    K.OfferedNationally = Offered;
    // A kind numbered 3 gets caption 112, help context 10204 and drawing
    // ":/drawings/ImageGround3.svg".
    K.CaptionText = kFirstCaptionText + Kind;
    K.HelpContext = kFirstHelpContext + Kind;
    K.Drawing = ":/drawings/ImageGround" + std::to_string(Kind) + ".svg";
    return K;
}

// The FinlandHeatedCellar1 inputs list SPECIALVAR2 and SPECIALVAR3, the two typed depths, in place
// of WALLHEIGHT. The AlbaCrawlSpace row has neither walls nor slabs in its group flags.
std::vector<TGroundKind> MakeKinds() {
    using C = TGroundCalculation;
    using S = TFoundationSpace;
    // Kinds whose wall or block is a product (Alba, the Finnish blocks)
    // read neither the wall thickness nor the edge insulation from the row.
    return {
        Make(Slab, "Slab", C::SlabOnGround, S::Ground, false, false, true,
         {"PERIMETER", "WALLDEPTH", "GROUNDTHERMCOND"}, {}, kSlabResults, true),
        Make(LowDensityWall, "LowDensityWall", C::SlabVertical, S::Ground, false, false, true,
         {"PERIMETER", "WALLDEPTH", "ISOLENGTH", "ISOCOND", "GROUNDTHERMCOND"}, {}, kEdgeResults, true),
        Make(SlabVerticalInsulation, "SlabVerticalInsulation", C::SlabVertical, S::Ground, false, false, true,
         {"PERIMETER", "WALLDEPTH", "ISOWIDTH", "ISOLENGTH", "ISOCOND", "GROUNDTHERMCOND"}, {}, kEdgeResults, true),
        Make(SlabHorizontalInsulation, "SlabHorizontalInsulation", C::SlabHorizontal, S::Ground, false, false, true,
         {"PERIMETER", "WALLDEPTH", "ISOWIDTH", "ISOLENGTH", "ISOCOND", "GROUNDTHERMCOND"}, {}, kEdgeResults, true),
        Make(SuspendedFloor, "SuspendedFloor", C::SuspendedFloor, S::CrawlSpace, true, true, true,
         {"PERIMETER", "WALLDEPTH", "WALLHEIGHT", "VENTILATIONAREA", "SHIELDING", "WINDSPEED", "GROUNDTHERMCOND"},
         {}, kCrawlResults, true),
        Make(HeatedCellar, "HeatedCellar", C::HeatedCellar, S::Basement, true, true, true,
         {"PERIMETER", "WALLDEPTH", "WALLHEIGHT", "GROUNDTHERMCOND"}, {}, kCellarResults, true),
        Make(AlbaSlab, "AlbaSlab", C::SlabVertical, S::Ground, false, false, true,
         {"PERIMETER", "ISOLENGTH", "GROUNDTHERMCOND"}, {}, kEdgeResults, true),
        Make(AlbaCrawlSpace, "AlbaCrawlSpace", C::SuspendedFloor, S::CrawlSpace, true, false, false,
         {"PERIMETER", "WALLHEIGHT", "VENTILATIONAREA", "SHIELDING", "WINDSPEED", "GROUNDTHERMCOND"}, {},
         kCrawlResults, true),
        Make(FinlandVertical1, "FinlandVertical1", C::SlabVertical, S::Ground, false, false, true,
         {"PERIMETER", "ISOLENGTH", "GROUNDTHERMCOND"}, {"SPECIALVAR1", "SPECIALVAR2"}, kEdgeResults, false),
        Make(FinlandVertical2, "FinlandVertical2", C::SlabVertical, S::Ground, false, false, true,
         {"PERIMETER", "ISOLENGTH", "GROUNDTHERMCOND"}, {"SPECIALVAR1"}, kEdgeResults, false),
        Make(FinlandSuspended1, "FinlandSuspended1", C::SuspendedFloor, S::CrawlSpace, true, true, true,
         {"PERIMETER", "WALLHEIGHT", "VENTILATIONAREA", "SHIELDING", "WINDSPEED", "GROUNDTHERMCOND"},
         {"SPECIALVAR1"}, kCrawlResults, false),
        // The two depths of the basement wall are typed in millimetres into
        // the integer columns SPECIALVAR2 and SPECIALVAR3.
        Make(FinlandHeatedCellar1, "FinlandHeatedCellar1", C::HeatedCellar, S::Basement, true, false, true,
         {"PERIMETER", "SPECIALVAR2", "SPECIALVAR3", "GROUNDTHERMCOND"}, {"SPECIALVAR1"}, kCellarResults, false),
    };
}

} // namespace

const std::vector<TGroundKind>& GroundKinds() {
    // A function-local static, built by the first call and shared by all later ones; the language
    // makes its one-time initialisation safe across threads.
    static const std::vector<TGroundKind> Kinds = MakeKinds();
    return Kinds;
}

// Negative numbers and numbers past the end both throw rather than read outside the table.
const TGroundKind& GroundKindOf(int Kind) {
    if (Kind < 0 || Kind >= static_cast<int>(GroundKinds().size())) {
        // The message carries the rejected number.
        throw EBVException("Okänd grundtyp: " + std::to_string(Kind));
    }
    // The position in the table is the kind number, which holds only while MakeKinds lists the
    // kinds in GROUNDTYPE order.
    return GroundKinds()[static_cast<size_t>(Kind)];
}
