/*
 * Opens the two hyphenation dialogs modally. Each launcher first checks that its window has
 * something to work on and returns silently if not; the shared template then creates the dialog,
 * runs it and has it freed.
 */
#include "dialogs/hyphenation/HyphenationLaunchers.h"

#include "dialogs/hyphenation/TChildHyphDlg.h"
#include "dialogs/hyphenation/TPrevHyphenationDlg.h"
#include "editor/preview/TPrevWnd.h"
#include "print/arrange/TPrintOuts.h"
#include "editor/window/TDChild.h"

#include <QPointer>

namespace {

template <class TDialog, class TOwner>
void RunHyphenationDialog(TOwner& owner)
{
    QPointer<TDialog> dialog = new TDialog(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}

}  // namespace

void ExecuteChildHyphDlg(TDChild& W)
{
    if (W.File() == nullptr || W.Document() == nullptr)
        return;
    RunHyphenationDialog<TChildHyphDlg>(W);
}

void ExecutePrevHyphenationDlg(TPrevWnd& P)
{
    // A closed preview or one without any print-out has no pages to walk.
    if (P.Closed() || P.PO() == nullptr || P.PO()->nPO() < 1)
        return;
    RunHyphenationDialog<TPrevHyphenationDlg>(P);
}
