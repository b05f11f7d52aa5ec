#pragma once

#include "platform/TRect.h"

#include <QList>
#include <QPoint>
#include <cstdint>

class QWidget;

// Where a tool window goes so that it does not hide the caret, all in
// screen pixels: the caret band runs from 5 pixels above the caret's top to
// 5 below its bottom. A window holding the point (caretX, band top) or
// (caretX, band bottom) goes below the band; when its bottom would then
// reach the screen's bottom, above it (its bottom 10 pixels above the band)
// if its top stays more than 10 pixels below the screen's top or the band
// lies below the screen. Gives the window's new top, its old one when it
// stays.
int32_t ToolWindowTopFromCaret(const TRect& window, int32_t caretX, int32_t caretTop, int32_t caretHeight,
                               int32_t screenHeight);

// Moves every visible window of tools that covers the caret, keeping its
// left edge, size, stacking and activation. point is the caret's top in
// form's client coordinates, height its height. Nothing where the program
// cannot place top-level windows (Wayland).
void MoveToolWindowsFromCaret(QWidget* form, QPoint point, int32_t height, const QList<QWidget*>& tools);
