/*
 * Builds the Swedish progress title and message, which IImportNotifier's default SetProgress
 * passes to SetTexts.
 */
#include "exchange/UnitImportNotifier.h"

std::string ImportProgressTitle(int Number, int Count) {
    return "Importerar byggnad " + std::to_string(Number) + " av " + std::to_string(Count);
}

std::string ImportProgressMessage(const std::string& BuildingID) { return "Importerar " + BuildingID; }

void IImportNotifier::SetProgress(int Number, int Count, const std::string& BuildingID) {
    SetTexts(ImportProgressTitle(Number, Count), ImportProgressMessage(BuildingID));
}
