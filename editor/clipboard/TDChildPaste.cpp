#include "editor/clipboard/TDChildPaste.h"

#include "core/TPreferences.h"
#include "core/files/ClipboardBlocks.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/markup/MarkupEscapes.h"
#include "core/markup/PastedText.h"
#include "core/markup/TTextFlags.h"
#include "document/TDatei.h"
#include "document/objects/TQRXObjects.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/TQRXObjRef.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"
#include "document/transfer/TImportConverters.h"
#include "document/text/markup/TScopedMark.h"
#include "editor/clipboard/ClipboardFormats.h"
#include "editor/clipboard/TQRXClipbrd.h"
#include "editor/popups/TStringPopupDlg.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommand.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QWidget>
#include <cmath>
#include <cstring>
#include <vector>

using namespace ClipboardFormats;

namespace {

constexpr int32_t PasteAsCommand = 41342;
constexpr int32_t PasteAsCaption = 312;

// Layout units (1/10000 mm) per tenth of a millimetre.
constexpr int32_t FinePerTmm = 1000;

// Closes the clipboard however the paste ends.
class TOpenClipboard {
public:
    TOpenClipboard() : FClip(ProgramClipbrd()) { FOpen = FClip.OpenClipbrd(); }
    ~TOpenClipboard()
    {
        if (FOpen)
            FClip.CloseClipbrd();
    }
    bool IsOpen() const { return FOpen; }
    TQRXClipbrd& Clip() { return FClip; }

private:
    TQRXClipbrd& FClip;
    bool FOpen = false;
};

// Clipboard text is UTF-8 here; it ends at its first NUL.
QByteArray CleanText(const QByteArray& data)
{
    QByteArray text(data.constData(), qsizetype(qstrnlen(data.constData(), size_t(data.size()))));
    CleanPastedText(text);
    return text;
}

int32_t RunPopup(QWidget* owner, QPoint screenPos, const QStringList& items)
{
    int32_t chosen = -1;
    TStringPopupDlg popup(owner, screenPos, TPopupFrm::AlignTop | TPopupFrm::AlignLeft, items, chosen,
                          LoadStr(PasteAsCaption));
    popup.ShowModal();
    return chosen;
}

}  // namespace

TPasteAsChoice& PasteAsChoice()
{
    return TAppContext::Current().Global<TPasteAsChoice>();
}

TDChildPaste::TDChildPaste(TDChild& AW) : W(AW), F(AW.Part()), D(AW.Document())
{
}

double TDChildPaste::SourceDateiID()
{
    const TClipboardState& state = ClipboardState();
    const uint32_t halves[2] = {state.DateiIDLow, state.DateiIDHigh};
    double id = 0;
    static_assert(sizeof(halves) == sizeof(id));
    std::memcpy(&id, halves, sizeof(id));
    return id;
}

bool TDChildPaste::Restricted() const
{
    return D != nullptr && D->Format && D->Format->RestrictedFormatting;
}

TQRXObjects* TDChildPaste::Objects() const
{
    return D != nullptr ? dynamic_cast<TQRXObjects*>(D->Objects()) : nullptr;
}

// The range is deleted once; the paste then goes in at N.
void TDChildPaste::PrepareRange(int32_t& N, int32_t& M)
{
    if (N < 0 && M < 0) {
        if (W.HasHighlight())
            W.OverwriteMarked();
    } else if (N > 0 && M > 0) {
        if (M > N)
            F.DeleteText(N, M - 1, 0);
        M = N;
    }
}

bool TDChildPaste::EditPaste(int32_t N, int32_t M, TSchrift& NeuSchr)
{
    bool pasted = false;
    {
        TOpenClipboard open;
        if (!open.IsOpen())
            return false;
        PrepareRange(N, M);
        TQRXClipbrd& clip = open.Clip();
        for (QString format = clip.EnumClipbrdFormats(QString()); !format.isEmpty() && !pasted;
             format = clip.EnumClipbrdFormats(format))
            pasted = W.PasteData(format, nullptr, SourceDateiID(), clip.Cut(), N, M, NeuSchr);
    }
    if (!pasted)
        pasted = PasteObject(N, NeuSchr);
    if (pasted)
        F.SetUndo(TUndoSteps::Paste, false);
    return pasted;
}

// At the caret the store may show a choice there first.
bool TDChildPaste::PasteObject(int32_t N, TSchrift& NeuSchr)
{
    TQRXObjects* objects = Objects();
    if (objects == nullptr || !objects->CanPaste())
        return false;
    TQRXObjRef ref;
    bool made = false;
    if (N < 0) {
        QPoint caret;
        W.GetCaret().GetPos(&caret, nullptr);
        made = objects->Paste(ref, W.Client()->mapToGlobal(caret));
    }
    if (!made)
        made = objects->Paste(ref, QString(), QByteArray());
    if (made)
        InsertObjectRef(ref, -1, -1, NeuSchr);
    return made;
}

bool TDChildPaste::PasteData(const QString& ClipFrm, const QByteArray* Hnd, double DateiID, bool Cut)
{
    TSchrift none;
    none.Undefine();
    return W.PasteData(ClipFrm, Hnd, DateiID, Cut, -1, -1, none);
}

bool TDChildPaste::PasteData(const QString& ClipFrm, const QByteArray* Hnd, double DateiID, bool Cut, int32_t N,
                             int32_t M, TSchrift& NeuSchr)
{
    const bool withNotes = Preferences().CopyPasteWithNotes;
    const bool atCaret = N < 0;
    if (atCaret)
        N = W.GetPosCaret();
    F.InsertMode = im_Paste;
    const bool rich = ClipFrm == RtfFormat || ClipFrm == HtmlFormat;
    if (rich && Restricted())
        return false;
    const bool known = ClipFrm == QRXTextFormat || rich || IsPlainText(ClipFrm);
    const QByteArray data = !known ? QByteArray() : Hnd != nullptr ? *Hnd : ProgramClipbrd().GetClipbrdData(ClipFrm);
    if (!known || data.isNull())
        return PasteObjectData(ClipFrm, Hnd, N, M, NeuSchr);
    if (ClipFrm == QRXTextFormat) {
        if (!PasteQRXBlock(data, DateiID, Cut, N, withNotes, atCaret))
            return false;
    } else if (ClipFrm == RtfFormat) {
        PasteRtf(data, N, atCaret);
    } else if (ClipFrm == HtmlFormat) {
        // Data the import cannot take is never lost without a word.
        int32_t after = N;
        const TScopedMark mark(F, after);
        const bool pasted = D == nullptr || ImportConverters().ImportHTML(data, F, N) || data.trimmed().isEmpty();
        if (atCaret)
            PlaceCaretAfterPaste(after);
        F.SetUndo(TUndoSteps::Paste, false);
        if (!pasted) {
            ResFmtMessageBox(679, 1121, {}, MsgBox::Ok | MsgBox::IconError);
            return false;
        }
    } else {
        PastePlainText(CleanText(data), N, M, NeuSchr, atCaret);
    }
    W.Host().UpdateToolbar(D, false);
    return true;
}

// After a paste at the caret the caret stands where the text after it now
// begins, outside the areas the pasted text closes itself (a link's hidden
// area, a bold span): the words typed next take the format they would have
// had without it.
void TDChildPaste::PlaceCaretAfterPaste(int32_t After)
{
    W.SetCaretActPos(After);
    W.SetCaretToActPos(true, false);
}

// A block of our own format may come from another program, damaged: the
// user hears why, the text stays as it was (the insertion rolls back what
// it began) and the event that asked for the paste ends normally.
// A mark at the insertion point follows the insertion to the block's end.
bool TDChildPaste::PasteQRXBlock(const QByteArray& data, double DateiID, bool Cut, int32_t N, bool withNotes,
                                 bool atCaret)
{
    int32_t after = N;
    const TScopedMark mark(F, after);
    try {
        F.PasteQRXText(data, DateiID, Cut, N, withNotes);
        if (atCaret)
            PlaceCaretAfterPaste(after);
        return true;
    } catch (const ESilentAbort&) {
        return false;  // the reader has said why
    } catch (const std::exception& e) {
        TAppContext::Current().UI().MessageBox(LoadStr(20) + QStringLiteral("\n\n") + QString::fromStdString(e.what()),
                                               LoadStr(19), MsgBox::Ok | MsgBox::IconError);
        return false;
    }
}

bool TDChildPaste::PasteObjectData(const QString& ClipFrm, const QByteArray* Hnd, int32_t N, int32_t M,
                                   TSchrift& NeuSchr)
{
    TQRXObjects* objects = Objects();
    if (objects == nullptr)
        return false;
    TQRXObjRef ref;
    bool made = false;
    if (Hnd != nullptr)
        made = objects->Paste(ref, ClipFrm, *Hnd);
    else if (objects->CanPaste(ClipFrm))
        made = objects->Paste(ref, ClipFrm, ProgramClipbrd().GetClipbrdData(ClipFrm));
    if (made)
        InsertObjectRef(ref, N, M, NeuSchr);
    return made;
}

// Each pasted paragraph takes the format of the paragraph it lands in.
void TDChildPaste::PastePlainText(const QByteArray& text, int32_t N, int32_t M, TSchrift& NeuSchr, bool atCaret)
{
    QByteArray s = EscapeMarkupA(text, false);
    if (s.contains('\n')) {
        const int32_t tag = F.Pos2PosAllAbsatzFormat(atCaret ? W.GetPosCaret() : N);
        const int32_t end = tag > 0 ? F.Search(tag, "\\P}") : -1;
        if (end > 0)
            s.replace("\r\n", F.GetAnsiString(tag, end + 2) + "\r\n");
    }
    if (atCaret)
        W.ExIns(s);
    else
        W.ExInsAt(N, M, s, NeuSchr, true);
}

// The imported text stands outside any character span: a span governing N
// is closed before it and opened again after it. A mark just after the
// insertion point follows the changes and gives the caret its place.
void TDChildPaste::PasteRtf(const QByteArray& data, int32_t N, bool atCaret)
{
    const bool inMargin = F.Pos2BerFlag(N) != TTextFlags::KindText;
    const int32_t letter = inMargin ? F.Pos2BereichSchrift(N) : F.Pos2LastSchrift(N);
    int32_t mark = N;
    F.SetMark(mark);
    int32_t reopened = 0;  // the span's opening again after the text
    if (letter >= 0 && letter - 1 < N) {
        const int32_t paramsEnd = F.Search(letter, "\\");
        if (paramsEnd > 0) {
            const QByteArray split = "\\F}" + F.GetAnsiString(letter - 1, paramsEnd);
            F.Ins(N - 1, N, split.constData());
            N += 3;
            reopened = int32_t(split.size()) - 3;
        }
    }
    const QByteArray text(data.constData(), qsizetype(qstrnlen(data.constData(), size_t(data.size()))));
    bool complete = true;
    try {
        if (D != nullptr)
            complete = ImportConverters().ImportRTF(text, *D, N - 1, 0, F);
    } catch (...) {
        F.ReleaseMark(mark);
        throw;
    }
    F.ReleaseMark(mark);
    if (atCaret)
        PlaceCaretAfterPaste(mark - reopened);
    F.SetUndo(TUndoSteps::Paste, false);
    // What was read stays pasted; the user learns that the rest is missing.
    if (!complete)
        ImportConverters().ReportRtfFailure();
}

// The paragraph at the caret bounds the picture's width; its aspect stays.
void TDChildPaste::InsertObjectRef(TQRXObjRef& ORef, int32_t N, int32_t M, TSchrift& NeuSchr)
{
    TAbsatz paragraph;
    W.GetAbsatz(W.GetPosCaret(), W.GetPosCaret(), paragraph, nullptr);
    const int32_t width = (paragraph.A[0].Right - paragraph.A[0].Left) * FinePerTmm;
    if (ORef.SX > width && ORef.O != nullptr && ORef.O->CX() > 0) {
        ORef.SX = width;
        ORef.RX = double(width) / ORef.O->CX();
        ORef.RY = ORef.RX;
        ORef.SY = int32_t(std::nearbyint(ORef.O->CY() * ORef.RY));
    }
    const QByteArray text = "{" + ObjRefToString(ORef) + "\\x\\L}";
    if (N < 0 || M < 0)
        W.ExIns(text);
    else
        W.ExInsAt(N, M, text, NeuSchr, true);
    W.Update1(-1);
}

void TDChildPaste::PasteAs(int32_t N, int32_t M, TSchrift& NeuSchr, int32_t ClipFrm)
{
    PrepareRange(N, M);
    if (ClipFrm == CF_ObjectStore) {
        TQRXObjRef ref;
        TQRXObjects* objects = Objects();
        if (objects == nullptr || !objects->PasteOwn(ref)) {
            TAppContext::Current().UI().Beep();
            return;
        }
        InsertObjectRef(ref, -1, -1, NeuSchr);
    } else {
        TOpenClipboard open;
        if (!open.IsOpen()) {
            TAppContext::Current().UI().Beep();
            return;
        }
        W.PasteData(FormatName(ClipFrm), nullptr, SourceDateiID(), open.Clip().Cut(), N, M, NeuSchr);
    }
    F.SetUndo(TUndoSteps::Paste, false);
    TDChildCommand::RecordItem(W.Host(), PasteAsCommand, int32_t(ClipFrm), false);
}

void TDChildPaste::PasteAsDialog(int32_t N, int32_t M, TSchrift& NeuSchr)
{
    ProgramClipbrd();  // the list asks the program's clipboard object
    QStringList list;
    std::vector<QString> formats;
    std::vector<int32_t> numbers;
    const struct {
        const QString& format;
        int32_t ident, number;
    } entries[] = {{QRXTextFormat, 313, CF_QRXText}, {RtfFormat, 314, CF_RichText}, {HtmlFormat, 440, CF_Html},
                   {PlainTextFormat, 315, CF_UNICODETEXT}, {PlainTextFormat, 316, CF_TEXT}};
    for (const auto& e : entries) {
        AddPasteFormatIfAvailable(e.format, e.ident, list, formats);
        if (numbers.size() < formats.size())
            numbers.push_back(e.number);
    }
    if (TQRXObjects* objects = Objects()) {
        std::vector<QString> objectFormats;
        objects->GetPasteList(list, objectFormats);
        for (const QString& f : objectFormats)
            numbers.push_back(f.isEmpty() ? CF_ObjectStore : FormatNumber(f));
    }
    if (list.isEmpty())
        return;
    QPoint caret;
    W.GetCaret().GetPos(&caret, nullptr);
    const QPoint at = W.Client()->mapToGlobal(caret);
    const int32_t chosen =
        PasteAsChoice().Choose ? PasteAsChoice().Choose(&W, at, list) : RunPopup(&W, at, list);
    if (chosen >= 0 && chosen < int32_t(numbers.size()))
        PasteAs(N, M, NeuSchr, numbers[size_t(chosen)]);
}

bool TDChildPaste::CanPaste()
{
    TQRXClipbrd& clip = ProgramClipbrd();
    for (const QString& format : {PlainTextFormat, RtfFormat, HtmlFormat, QRXTextFormat, FileListFormat})
        if (clip.HasFormat(format))
            return true;
    TQRXObjects* objects = Objects();
    try {
        return objects != nullptr && objects->CanPaste();
    } catch (const std::exception&) {
        return false;
    }
}

bool TDChildPaste::CanPaste(const QString& ClpFrm, TDatei* D)
{
    if (IsPlainText(ClpFrm) || ClpFrm == RtfFormat || ClpFrm == HtmlFormat || ClpFrm == QRXTextFormat
        || ClpFrm == FileListFormat)
        return true;
    auto* objects = D != nullptr ? dynamic_cast<TQRXObjects*>(D->Objects()) : nullptr;
    return objects != nullptr && objects->CanPaste(ClpFrm);
}

bool TDChildPaste::EditCopy(int32_t N, int32_t M, bool Cut)
{
    if (N < 0 || M < 0 || N == M)
        return false;
    ProgramClipbrd();  // copies pass through the program's clipboard object
    if (!F.EditCopy(N, M, Cut))
        return false;
    if (Cut)
        W.DeleteSelection(true, true);
    return true;
}
