#pragma once

#include "app/menustate/TMenuFacts.h"

class QWidget;

// The facts of the active MDI child as the menus read them: a document
// window by its class and caret, the print preview, anything else (or no
// child) as "other". The active document comes from the open documents.
TMenuFacts MenuFactsOf(QWidget* activeChild);
// The preferences, the location history and the macro recorder.
TMenuEnvironment CurrentMenuEnvironment();
