#pragma once

// An action attached to the status line: a click on the line runs it.
// Owned by the main window, freed when replaced or when the line changes.
class TStatusClickEvent {
public:
    virtual ~TStatusClickEvent() = default;
    virtual void DoClick() = 0;
};
