#pragma once

class QToolBar;

// The print preview's "Show paragraph areas" button "BParagraphAreas":
// while it is down the preview draws the paragraph areas; a click repaints
// the open preview.
void AddParagraphAreasButton(QToolBar& printPanel);
// The button exists and is down.
bool ParagraphAreasDown();
