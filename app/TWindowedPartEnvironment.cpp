/*
 * Passes redraw locks and idle notices on to the main window, and drops them while there is none.
 * Colours come from the shell's drawing settings instead.
 */
#include "app/TWindowedPartEnvironment.h"

#include "app/startup/ShellGlobals.h"
#include "app/mainwindow/TMainForm.h"
#include "app/timers/TMainTimers.h"

void TWindowedPartEnvironment::LockRedraw()
{
    if (MainForm() != nullptr)
        MainForm()->LockRedraw();
}

void TWindowedPartEnvironment::UnlockRedraw()
{
    if (MainForm() != nullptr)
        MainForm()->UnlockRedraw();
}

uint32_t TWindowedPartEnvironment::WindowColor(bool readOnly)
{
    // Until the globals are made, the drawing settings stay untouched and the base class picks the
    // colour.
    if (!ShellGlobals().Made())
        return TEditorPartEnvironment::WindowColor(readOnly);
    const TShellDrawing& drawing = ShellGlobals().Drawing();
    return readOnly ? drawing.LockedWindowColor : drawing.WindowColor;
}

void TWindowedPartEnvironment::NotIdle()
{
    if (MainForm() != nullptr)
        MainForm()->Timers().NotIdle();
}
