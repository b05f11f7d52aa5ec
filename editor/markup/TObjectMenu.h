#pragma once

#include <QStringList>
#include <memory>

// The main window's Format > Object menu as the object commands fill it
// when it opens: with an object its scale item is enabled and its ten
// entries take the object's own names (an empty name hides its entry);
// without one the scale item and the ten entries are disabled. The
// default does nothing; the windowed start installs the main window's.
class TObjectMenu {
public:
    virtual ~TObjectMenu() = default;

    virtual void Show(bool HasObject, const QStringList& Entries) {}

    static TObjectMenu& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TObjectMenu> menu);
};
