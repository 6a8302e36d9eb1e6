// The twelve foundation kinds and all that the program knows of each, in one
// table: the key stored in Grounds.TYPE, the calculation that serves it,
// what lies under its floor, the construction groups and Grounds columns it
// uses, its choice lists, the quantities its calculation shows, whether the
// national settings offer it, the number of its caption among the language
// texts, its drawing and the page of the user guide that describes it.
//
// The model's factory, the input checks, the data module's change of kind,
// the foundation pages, the report and the national settings read from
// here. Adding a kind: a row here, an enumerator in GROUNDTYPE, its class in
// the factory's switch (the compiler names a switch that misses it), its
// page's controls and drawing, its guide page and language text; the table
// test of the kinds fails until every one of them is there.
#pragma once

#include "model/UnitConstructionObjects.h"

#include <string>
#include <vector>

// The ISO 13370 calculation a kind's foundation object runs.
enum class TGroundCalculation { SlabOnGround, SlabHorizontal, SlabVertical, SuspendedFloor, HeatedCellar };

struct TGroundKind {
    GROUNDTYPE Kind;
    const char* Key;                   // Grounds.TYPE as the program writes it
    TGroundCalculation Calculation;
    TFoundationSpace Space;            // what lies under the floor
    bool Floors;                       // uses floor constructions ("GroundFloor")
    bool Walls;                        // uses foundation-wall constructions ("GroundWall")
    bool Slabs;                        // uses slab constructions ("GroundSlab")
    // Grounds columns read as inputs: typed on its page, in the page's order,
    // and the ground's conductivity, which comes with the soil.
    std::vector<const char*> InputColumns;
    std::vector<const char*> ChoiceColumns; // Grounds columns holding a list position (its choice lists)
    std::vector<TGroundQuantity> Results;   // what its calculation shows, U first
    bool OfferedNationally;            // in the foundation list of the national settings
    int CaptionText;                   // language text number of its caption
    std::string Drawing;               // resource path of its drawing
    int HelpContext;                   // help context number of its guide page
};

// Every kind, in ordinal order.
const std::vector<TGroundKind>& GroundKinds();

// The kind with ordinal Kind; raises EBVException for an ordinal outside
// 0..11.
const TGroundKind& GroundKindOf(int Kind);
