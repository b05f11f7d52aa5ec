#pragma once

#include <QPointer>
#include <QWidget>

// The window that receives commands, and the last one remembered.

// The last command target; floating tool windows set it when they become
// active. Cleared by itself when the window goes.
QPointer<QWidget>& CommandTargetForm();

// The remembered target while it is visible; else the main window's active
// document child when it has the focus, else the active floating tool
// window when it has the focus (each remembered); otherwise the remembered
// window unchanged, which may be hidden or none.
QWidget* GetCommandTarget();
