#pragma once

#include "app/mainwindow/MenuItemHandler.h"

#include <functional>

class QWidget;
class TDatei;
class TMainForm;
class TMenuDocumentRoutines;

// A document routine as a menu item runs it.
using TDocumentRoutine = void (TMenuDocumentRoutines::*)(TDatei&);

// The routine on the active document; nothing without one.
void OnActiveDocument(TDocumentRoutine routine);
// The routine on the active master document; nothing without one.
void OnActiveMaster(TDocumentRoutine routine);

// A floating tool window opened from a menu hides with the main window's
// others while a print preview shows; none: nothing.
void RememberToolWindow(TMainForm& form, QWidget* window);

// Sets the check mark of a checkable item.
void CheckMenuItem(TMainForm& form, const char* name, bool checked);
