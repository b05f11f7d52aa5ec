/*
 * Fills the table of view commands with the program's own functions and hands out the application
 * context's one instance.
 */
#include "app/viewhandlers/TViewCommands.h"

#include "app/keyboard/TKeymapDlg.h"
#include "editor/window/TDChild.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "platform/TAppContext.h"

// StarField gets no function here and stays empty, so callers must test it before calling.
TViewCommands::TViewCommands()
    : Arrange([](TDatei& D) { D.M_Arrange(); }),
      ScaleDoc([](TDatei& D, int32_t Typ) { D.M_ScaleDoc(Typ); }),
      ScaleAll([] { Dateien().Scale(); }),
      UpdateAll([] { Dateien().UpdateAll(); }),
      KeyboardMap(ShowKeymapDlg),
      DontCombineNext([] { TDChild::LastChar() = 1; })
{
}

TViewCommands& ViewCommands()
{
    return TAppContext::Current().Global<TViewCommands>();
}
