#pragma once

class TMainForm;

// The View menu's own items: tool bar and ruler, refresh, zoom, the window
// sizes, full size, arranging and fitting a document's windows, and tiling,
// cascading and arranging the document windows. Needs the tool bar made.
void WireViewActions(TMainForm& form);

// The order of the document windows: the one active before comes back
// when the active one closes; Ctrl+Tab and Ctrl+Shift+Tab go through all.
void InstallWindowOrder(TMainForm& form);

// Tiles the document windows in the tile mode of the preferences.
void TileChildren(TMainForm& form);
// Cascades the shown document windows, each at three quarters of the MDI
// area, the top one in front.
void CascadeChildren(TMainForm& form);
// Lines up the minimised document windows along the bottom of the MDI area.
void ArrangeIcons(TMainForm& form);
// Minimises every document window, the last first.
void MinimizeAllChildren(TMainForm& form);
