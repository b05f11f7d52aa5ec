#pragma once

#include "app/mainwindow/TStatusClickEvent.h"
#include "document/text/part/TLocation.h"

// The status line's click after a reference update that changed text: it
// shows the first changed place in its part's window.
class TSCEUpdateReferences : public TStatusClickEvent {
public:
    explicit TSCEUpdateReferences(const TLocation& AL) : L(AL) {}
    void DoClick() override { L.Show(); }

    TLocation L;
};
