#pragma once

class QWidget;

// Delivers the pending paint and update requests, those of window's
// top-level window first (window may be nullptr), then every other one of
// the thread; user input and other events stay queued.
void PumpPaintMessages(QWidget* window);
