#pragma once

#include <functional>

class QWidget;
class TDatei;
class TMainForm;
class TMenuDocumentRoutines;

// A document routine as a menu item runs it.
using TDocumentRoutine = void (TMenuDocumentRoutines::*)(TDatei&);

// The named menu item or action runs handler when triggered; a name the
// menus lack wires nothing.
void OnMenuItem(TMainForm& form, const char* name, std::function<void()> handler);

// Runs a menu command; what it raises is shown in the error box, never lost
// in the event loop, and a silent abort has been reported already.
void RunReporting(const std::function<void()>& command);

// The routine on the active document; nothing without one.
void OnActiveDocument(TDocumentRoutine routine);

// A floating tool window opened from a menu hides with the main window's
// others while a print preview shows; none: nothing.
void RememberToolWindow(TMainForm& form, QWidget* window);

// Sets the check mark of a checkable item.
void CheckMenuItem(TMainForm& form, const char* name, bool checked);
