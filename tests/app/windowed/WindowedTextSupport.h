#pragma once

#include <QByteArray>
#include <QEvent>
#include <QPoint>

#include <cstdint>

class TDChild;

// Reading a text window's part and clicking into it as a mouse would, for
// the windowed tests of carets and selections.

// The part's text without the filler after its last paragraph.
QByteArray WindowedPartBody(TDChild& W);

// The client point of the caret drawn at the caret place pos, at half the
// line's height: where a click reaches that place.
QPoint WindowedCaretPoint(TDChild& W, int32_t pos);

// A press, release, move or double click of the left button at p.
void WindowedMouse(TDChild& W, QEvent::Type type, QPoint p);
void WindowedClick(TDChild& W, QPoint p);
