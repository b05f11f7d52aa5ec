#pragma once

#include "editor/markup/TObjectMenu.h"

// The object menu of the main window: its "MIObjectScale" item and the ten
// entries "MIObjectDo1" to "MIObjectDo9" and "MIObjectDo0".
class TMainFormObjectMenu : public TObjectMenu {
public:
    void Show(bool HasObject, const QStringList& Entries) override;
};
