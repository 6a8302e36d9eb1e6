// The door editor: one door of the current building.
#pragma once

#include "ui/UnitMemberEdit.h"

class TFormDoorEdit : public TFormMemberEdit {
    Q_OBJECT
public:
    TFormDoorEdit(TDataModuleBuildingData& Data, TDataModulePreDefData& PreDef, TDataSource& Doors,
                  QWidget* Parent = nullptr);

protected:
    // Reports apDoors as the part this editor handles.
    int Part() const override;
    // Each of the four hooks below maps to a single data-module call for doors.
    void Rename(const std::string& Name) override;
    void DeleteCurrent() override;
    bool Archive(const std::string& Name) override;
    void DeleteArchived(const std::string& Name) override;
};
