// The heat balance by part as braskvalla-cli prints it: the "balance" object
// of calc --json and show --json, and the texts of the balance and compare
// tables in the interface language.
#pragma once

#include "cli/CliCommand.h"
#include "data/UnitHeatBalance.h"

#include <nlohmann/json.hpp>

namespace cli {

// {"year": B, "months": [B x 12], "envelope": {...}}, each B holding
// "losses" ({"h", "kwh", "share"} per part), "gains", "solar_by_orientation",
// "windows_by_orientation", "utilised_gains" and "heating"; null when the
// building's stored results are not current.
nlohmann::ordered_json BalanceJson(const TBuildingBalance& B);

// The interface language of the tool's tables: the language remembered in
// the data folder ("language.llf") when English, else Swedish; Swedish with
// --db, which uses no data folder.
bool EnglishTexts(const Options& Opts);

} // namespace cli
