/*
 * Switches to the national setup: the template building becomes "Default", and the main form's
 * ground types are cut to the nationally offered kinds before its combo is rebuilt.
 */
#include "ui/UnitNational.h"

#include "data/UnitBuildingData.h"
#include "model/GroundKinds.h"
#include "ui/UnitMain.h"

void TNationalSetter::Apply(TDataModuleBuildingData& Data, TFormMain& Main) const {
    Data.SetTemplateBuildingName("Default");
    Main.GroundTypes.clear();
    for (const TGroundKind& K : GroundKinds()) {
        if (K.OfferedNationally) {
            Main.GroundTypes.push_back(K.Kind);
        }
    }
    Main.RebuildGroundTypeCombo();
}
