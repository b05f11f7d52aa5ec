/*
 * Splits a transliteration into a question and an action: Choose asks for a table and answers its
 * name as the command argument, and Perform applies the named table to the selection. Perform
 * tests the selection and the name again, because it takes the argument on its own and relies on
 * no earlier call of Choose.
 */
#include "editor/commands/TransliterateSelection.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDatei.h"
#include "document/text/find/TTransliteration.h"
#include "document/text/part/TDCFile.h"
#include "editor/window/TDChild.h"

namespace TransliterateSelection {

std::optional<TCommandArg> Choose(TDChild& W)
{
    if (!W.HasHighlight())
        return std::nullopt;
    QString name = Transliteration().TableName();
    if (!ExecuteTransliterationDlg(&W, name) || name.isEmpty())
        return std::nullopt;
    return TCommandArg(name);
}

void Perform(TDChild& W, const TCommandArg& arg)
{
    const QString name = ArgString(arg);
    TDCFile* F = W.File();
    if (F == nullptr || name.isEmpty() || !W.HasHighlight())
        return;
    F->Transliterate(W.GetPosCaret(), W.GetPosMark(), name);
    // The part holds its windows' updates while it replaces: show the result.
    if (TDatei* D = W.Document())
        D->Update();
}

}  // namespace TransliterateSelection
