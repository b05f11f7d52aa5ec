/*
 * Inserts a file the user picks at the caret of the main text. The file is loaded as a document of
 * its own, handed to InsertFile, then closed or released. A caret outside plain text or an empty
 * file name ends the command silently, a null source brings a message, and a later failure only a
 * beep.
 */
#include "document/TDatei.h"

#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "document/seams/TDateiShell.h"
#include "document/TDateien.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

namespace {

const char* const InsertFileFilter =
    "Readable Files|*.qrx;*.txt;*.rtf;*.doc;*.docx;*.cfg;*.xml;*sgml|Lectiora (*.qrx)|*.qrx|XML (*.xml)|*.xml|"
    "Text  (*.txt)|*.txt|Rich Text Format (*.rtf)|*.rtf|Microsoft Word (*.docx; *.doc)|*.doc;*.docx|"
    "VRNA Configuration (*.cfg)|*.cfg|Any File|*.*";

// Insertion happens at the caret of a shown main-text window, and never
// inside an area.
bool CanInsertAtCaret(TTxtFile& text)
{
    TDChildBas* W = text.Wnd;
    // The null test comes first; M_InsertFile relies on it when it later uses text.Wnd unchecked.
    return W != nullptr && !W->IsMinimized() && text.Pos2Flag(W->PosAtCaret()).IsText();
}

QString AskFileToInsert()
{
    TOpenDialogRequest R;
    R.DefaultExt = QStringLiteral("qrx");
    R.Filter = QString::fromLatin1(InsertFileFilter);
    R.Title = LoadStr(28);
    R.HelpContext = 203;
    return DateiShell().OpenDialog(R);
}

// The file as a document without windows; none when it cannot be read.
TDatei* LoadSource(const QString& file)
{
    try {
        return Dateien().Import(file, false);
    } catch (const EQrxError&) {
        // Other exceptions pass through, at a point where M_InsertFile has not yet raised the
        // update counter or the busy state.
        return nullptr;
    }
}

}  // namespace

void TDatei::M_InsertFile()
{
    TTxtFile& text = *Format->TxtFile;
    if (!CanInsertAtCaret(text))
        return;
    const QString file = AskFileToInsert();
    if (file.isEmpty())
        return;
    // A document loaded before (shown, or needed by another) stays loaded.
    TDatei* loadedBefore = Dateien().DateiFromPath(file);
    TDatei* source = LoadSource(file);
    if (source == nullptr) {
        ResMessageBox(406, 28, MsgBox::Ok | MsgBox::IconWarning);
        return;
    }
    DateiShell().SetStatusLine(LoadStr(85));
    IncWindowUpdates(1);
    BeginBusy();
    bool failed = false;
    try {
        InsertFile(*source, text, Preferences().CopyPasteWithNotes, false, -1, text.Wnd->PosAtCaret());
    } catch (const std::exception&) {
        // Only noted here, so that the source is still closed or released and the counter and busy
        // state are still undone below.
        failed = true;
    }
    try {
        // Only a source that this command itself loaded and that is not shown is closed; this
        // document, picked as its own source, goes to Release.
        if (source != this && !source->IsAuf() && source != loadedBefore)
            source->CloseWithoutSaving();
        else
            Dateien().Release(source, this);
    } catch (const std::exception&) {
        failed = true;
    }
    IncWindowUpdates(-1);
    EndBusy();
    DateiShell().SetStatusLine(QString());
    DocumentCommandHost().UpdateToolbar(*this, true);
    Update();
    if (failed)
        TAppContext::Current().UI().Beep();
}
