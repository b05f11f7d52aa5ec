/*
 * Hands the formatting tool window's questions and commands to the main window; without one,
 * formatting is refused and commands are dropped.
 */
#include "app/mainwindow/TMainFormFormatToolTarget.h"

#include "app/mainwindow/TMainForm.h"

bool TMainFormFormatToolTarget::MayFormat()
{
    return MainForm() != nullptr && MainForm()->MayFormat();
}

void TMainFormFormatToolTarget::Command(int32_t id, int32_t value)
{
    if (MainForm() != nullptr)
        MainForm()->PassAllCommand(id, value);
}

void TMainFormFormatToolTarget::FocusDocument()
{
    if (MainForm() != nullptr)
        MainForm()->SetInputFocus();
}
