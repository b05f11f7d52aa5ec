/*
 * Ties a marked-up text to its document, through D, and to its window, through Wnd. Either pointer
 * can be null; the methods then return a fallback such as -1 or do nothing. A part is built in two
 * steps, construction and then an Init method, which reaches CommonInit as a virtual call. The
 * window methods create, replace or restore the one window that Wnd points to.
 */
#include "document/text/part/TDCFile.h"
#include "document/text/part/TPartPositions.h"

#include "core/markup/MarkupConversion.h"
#include "core/TDateiFormatBasic.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"

namespace {

constexpr int32_t TemplateNameLength = 31;  // template names compare in their first 31 characters
constexpr char16_t OwnFormatMark = u'\x0001';  // a name starting with it means a part's own format

bool SameTemplateName(const QString& a, const QString& b)
{
    return a.left(TemplateNameLength) == b.left(TemplateNameLength);
}

// The document format's lookups by name, as far as a part uses them.
int32_t ParaTemplateToID(const TDateiFormatBasic& f, const QString& name)
{
    if (name.isEmpty())
        return -1;
    if (name.front() == OwnFormatMark)
        return 0;
    for (const auto& t : f.ParaVorl)
        if (SameTemplateName(t.Name, name))
            return t.ID;
    return -2;
}

// The codes differ from those of the paragraph lookup: the own-format mark gives -2 here but 0
// there, and an unknown name -3 here but -2 there. A caller must not read both by one rule.
int32_t FontTemplateToID(const TDateiFormatBasic& f, const QString& name)
{
    if (name.isEmpty())
        return -1;
    if (name.front() == OwnFormatMark)
        return -2;
    for (const auto& t : f.FontVorl)
        if (SameTemplateName(t.Name, name))
            return t.ID;
    return -3;
}

// The six bytes of an empty part: frame byte, paragraph end, three frame bytes.
void AppendEmptyText(TFile& f)
{
    f.Append("\x01\r\n\x01\x01\x01", 6);
}

}  // namespace

TDCFile::TDCFile(TPhysicalStore, const QString& AName, bool AReadOnly)
    : TQRXFile(TPhysicalStore{}, AName, AReadOnly)
{
}

TDCFile::TDCFile(TVirtualStore) : TQRXFile(TVirtualStore{}, nullptr, 0) {}

std::unique_ptr<TDCFile> TDCFile::CreatePhysical(TDateiBasic* ADatei, const QString& AName, bool AReadOnly)
{
    // The constructor is protected, so std::make_unique cannot reach it and new is called here.
    std::unique_ptr<TDCFile> part(new TDCFile(TPhysicalStore{}, AName, AReadOnly));
    part->InitPhysical(ADatei);
    return part;
}

std::unique_ptr<TDCFile> TDCFile::CreateVirtual(TDateiBasic* ADatei, const char* PC)
{
    std::unique_ptr<TDCFile> part(new TDCFile(TVirtualStore{}));
    part->InitVirtual(ADatei, PC);
    return part;
}

void TDCFile::InitPhysical(TDateiBasic* ADatei)
{
    CommonInit(ADatei);
    WindowUpdate = 0;
    Wnd = nullptr;
    FootnoteStyle = 0;
    // Turns undo recording on; a part made by InitVirtual is left with the default uiNever.
    InsMode = uiUndo;
}

void TDCFile::InitVirtual(TDateiBasic* ADatei, const char* PC)
{
    CommonInit(ADatei);
    if (PC != nullptr) {
        AppendEmptyText(*this);
        // No byte lies strictly between 0 and 1, so this only inserts: PC lands after the first
        // frame byte and before the CR LF.
        Insert(0, 1, PC);
    }
}

TDCFile::~TDCFile()
{
    // Called while Wnd is still set. The derived part is already destroyed here, so virtual calls
    // on this object reach TDCFile's own versions.
    TPartEnvironment::Current().PartClosing(*this);
    if (Wnd != nullptr)
        Wnd->Free();
    Wnd = nullptr;
    TPartPositions::Drop(*this);
}

void TDCFile::CommonInit(TDateiBasic* ADatei)
{
    D = ADatei;
    LastSchriftPos = -1;
    LastSchriftA = 0;
}

TDateiFormatBasic* TDCFile::GetDateiFormat() const
{
    return D != nullptr ? D->DateiFormat() : nullptr;
}

TDCFile* TDCFile::TxtFile()
{
    return D != nullptr ? D->TxtFile() : nullptr;
}

int32_t TDCFile::TextFilePos1(int32_t A)
{
    // Casting a null pointer gives null, so a part without a document and one whose main text is
    // no TTxtFile both end in -1.
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    if (text == nullptr)
        return -1;
    int32_t W1 = 0, W2 = 0;
    GetSynchronize(A, A, W1, W2);
    return text->Wort2Pos(W1);
}

int32_t TDCFile::TextFilePos2(int32_t A)
{
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    if (text == nullptr)
        return -1;
    int32_t W1 = 0, W2 = 0;
    GetSynchronize(A, A, W1, W2);
    return text->Wort2Pos2(W2);
}

void TDCFile::SetUndo(int32_t ID, bool InRedo)
{
    if (D != nullptr)
        D->SetUndo(ID, InRedo);
}

int32_t TDCFile::GetTemplateID(const QString& Temp)
{
    const TDateiFormatBasic* f = GetDateiFormat();
    // Without a document format the answer is the same -1 as for an empty name.
    return f != nullptr ? ParaTemplateToID(*f, Temp) : -1;
}

int32_t TDCFile::GetFontTemplateID(const QString& Temp)
{
    const TDateiFormatBasic* f = GetDateiFormat();
    return f != nullptr ? FontTemplateToID(*f, Temp) : -1;
}

void TDCFile::UndefineSettings()
{
    FIndices.Undefine();
}

void TDCFile::ApplySettings()
{
    if (Wnd != nullptr)
        Wnd->PlaceAt(rectWnd);
}

void TDCFile::OnMetricChange()
{
    if (Wnd != nullptr)
        Wnd->Invalidate();
}

void TDCFile::InsertHyphenation(int32_t A, const QByteArray& HyS)
{
    if (Wnd != nullptr)
        Wnd->SetPosAtCaret(A);
    // Replaces nothing: with A = 10 the range is what lies strictly between 9 and 10, so HyS goes
    // in just before the byte at 10.
    Ins(A - 1, A, HyS.constData());
    SetUndo(TUndoSteps::Hyphenation, false);
}

void TDCFile::InsertWideString(int32_t N, int32_t M, const QString& S)
{
    Ins(N, M, StrToMarkup(S, false).constData());
}

void TDCFile::AssignFrom(TDCFile& AF)
{
    // BasedOn is taken over only within one document; otherwise this part keeps its own value,
    // while the settings below are copied in either case.
    if (AF.D == D)
        BasedOn = AF.BasedOn;
    Ab = AF.Ab;
    Abschnitt = AF.Abschnitt;
    AnsichtModus = AF.AnsichtModus;
    ShowAbsatzmarken = AF.ShowAbsatzmarken;
    WndZoom = AF.WndZoom;
    rectWnd = AF.rectWnd;
    ModifySettings(AF);
}

// Windows ---------------------------------------------------------------------

TDChildBas* TDCFile::OpenWindow()
{
    if (Wnd != nullptr) {
        Wnd->Show();
        if (Wnd->IsMinimized())
            Wnd->Restore();
        return Wnd;
    }
    const TWindowClass cls = WindowClass();
    if (cls == TWindowClass::None)
        return nullptr;
    if (D != nullptr)
        D->UpdateWordChanges();
    TPartEnvironment& environment = TPartEnvironment::Current();
    environment.LockRedraw();
    // Redrawing must be unlocked on both ways out. On an exception Wnd is cleared too, so that a
    // later call tries again to create the window.
    try {
        Wnd = environment.CreateWindow(*this, cls, true);
    } catch (...) {
        Wnd = nullptr;
        environment.UnlockRedraw();
        throw;
    }
    environment.UnlockRedraw();
    return Wnd;
}

void TDCFile::ReOpenWindow()
{
    if (Wnd == nullptr || Wnd->WindowClass() == WindowClass())
        return;
    // Both positions are read before Free, as they come from the old window. They are dropped when
    // OpenWindow gives no new one.
    const int32_t caret = Wnd->PosAtCaret();
    const int32_t mark = Wnd->PosAtMark();
    Wnd->Free();
    Wnd = nullptr;
    if (OpenWindow() != nullptr) {
        Wnd->SetPosAtCaret(caret);
        Wnd->SetPosAtMark(mark);
    }
}

void TDCFile::EnsureOpenWindow()
{
    TPartEnvironment& environment = TPartEnvironment::Current();
    // Noted before a window is created or restored, so that the window active until then can be
    // activated again at the end.
    TDChildBas* active = environment.ActiveWindow();
    if (Wnd == nullptr) {
        if (WindowClass() != TWindowClass::None)
            Wnd = environment.CreateWindow(*this, WindowClass(), false);
    } else if (Wnd->IsMinimized()) {
        Wnd->Restore();
    }
    if (active != nullptr && active != Wnd)
        environment.ActivateWindow(*active);
}

void TDCFile::WndUpdate()
{
    if (Wnd != nullptr)
        Wnd->UpdateAll();
}

uint32_t TDCFile::ColorTxtBk() const
{
    return TPartEnvironment::Current().WindowColor(ReadOnly);
}
