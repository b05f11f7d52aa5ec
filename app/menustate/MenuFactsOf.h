#pragma once

#include "app/menustate/TMenuFacts.h"

class QWidget;

// The property in which an MDI child that is neither a document window nor
// the preview names its kind (WindowKind bits; the stemma and road-map
// windows); a child without it is "other".
constexpr const char* WindowKindProperty = "windowKind";

// The facts of the active MDI child as the menus read them: a document
// window by its class and caret, the print preview, another child by its
// kind property, no child as "other". The active document comes from the
// open documents.
TMenuFacts MenuFactsOf(QWidget* activeChild);
// The preferences, the location history and the macro recorder.
TMenuEnvironment CurrentMenuEnvironment();
