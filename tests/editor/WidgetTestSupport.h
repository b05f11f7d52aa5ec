#pragma once

#include <functional>

class QWidget;

// Starts the widget application that window tests need, once.
void PrepareWidgetTests();

// Runs action on the modal window as soon as one is up: a timer of the Qt
// timer seam, started before the box opens, polls for it. The box must be
// closed by the action (or by what the action sets moving).
void WhenModal(std::function<void(QWidget*)> action);
