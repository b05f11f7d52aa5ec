// The markup areas as the line reads them: paragraph and section tags,
// margin text, chapters, commands and embedded objects.
#include "layout/classic/TClassicLine.h"

#include "document/text/markup/PartMarkup.h"
#include "document/text/part/TDCFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "layout/LineCommands.h"
#include "layout/classic/TClassicLineSupport.h"
#include "core/numbers/Units.h"
#include "document/text/markup/TQRXObjRef.h"
#include "layout/TLayoutPreferences.h"
#include "layout/fonts/TDesignSchrift.h"

#include <algorithm>

using namespace ClassicLineSupport;

// The paragraph's format comes from the part's query, so that it reads the
// same here as everywhere else, however long its text.
void TClassicLine::ReadParagraphFormat(int32_t pos)
{
    FAbsatz = FDefAbsatz;
    FParagraphPos = pos;
    const int32_t tag = FFile.Pos2PosAbsatzFormat(pos);
    if (tag >= 0)
        FFile.GetAbsatz(tag, FAbsatz);
    FParaSchrift = FPara.Schrift;
    FParaSchrift.NoUndefined(DefaultSchrift);
}

// A line that starts inside margin text outside the edit view goes on
// after that text: the margin printer sets it in its own column.
void TClassicLine::SkipMarginAtStart()
{
    if (FModus == Ansicht::Edit || (FFlags & PrintFlags::MarginColumn) != 0)
        return;
    while (FR->Flg.IsBereichText()) {
        const uint8_t kind = FR->Flg.Bereich();
        const int32_t end = FFile.Search(FR->Pos, kind == TTextFlags::KindInnerMargin ? "\\I}" : "\\O}");
        FR->Pos = end >= 0 ? end + 3 : PartEnd() + 1;
        FR->Flg.SubtractEnd(kind);
    }
}

void TClassicLine::ProcessAreaOpening(uint8_t letter)
{
    const int32_t p = FR->Pos;
    switch (letter) {
    case 'F':
        SkipToParamsEnd();
        SelectFont(p + 1);
        return;
    case 'P':
        SkipPast("\\P}", false);
        return;
    case 'S':
        FR->Abschnitt = true;
        SkipPast("\\S}", false);
        return;
    case 'C':
        ProcessChapter();
        return;
    case 'I':
    case 'O':
        ProcessMarginOpening(letter);
        return;
    case 'Q':
        ProcessCommand();
        return;
    case ' ':
        SkipToParamsEnd();
        PushArea(TTextFlags::KindFootnote);
        return;
    case 'V':
        SkipToParamsEnd();
        PushArea(TTextFlags::KindSiglum);
        return;
    case 'W':
        SkipToParamsEnd();
        PushArea(TTextFlags::KindEntry);
        return;
    case 'R':
        SkipToParamsEnd();
        PushArea(TTextFlags::KindReference);
        return;
    case 'T':
        if (IsGraphicField(p)) {
            ProcessObject(letter);
            return;
        }
        SkipToParamsEnd();
        PushArea(TTextFlags::KindReference);
        return;
    case 'E':
        SkipToParamsEnd();
        PushArea(TTextFlags::KindField);
        return;
    case 'N':
        InsertHeaderReference(p);
        return;
    case 'L':
        ProcessObject(letter);
        return;
    default:
        FR->Pos = p + (Byte(p + 2) == '\\' ? 2 : 3);
    }
}

void TClassicLine::ProcessChapter()
{
    const int32_t p = FR->Pos;
    FR->Kapitel2 = p;
    QByteArray params;
    if (GetParams(FFile, p + 1, 'C', params)) {
        // The document's default chapter completes the tag; a negative line
        // number continues the count of the chapter before.
        FFile.GetChapterData(p + 2, FR->Chapter);
        FR->ChapterRead = true;
        const int32_t first = FR->Chapter.LineNumber == NotSetInt ? 1 : FR->Chapter.LineNumber;
        if (FR->nKZeile >= 0 && first >= 0)
            FR->nKZeile = first;
    }
    SkipToParamsEnd();
    PushArea(TTextFlags::KindChapter);
}

// Margin text: its own column with flag 8, inline in the edit view, and in
// the other views taken out of the line (its first place noted for the
// margin printer).
void TClassicLine::ProcessMarginOpening(uint8_t letter)
{
    const int32_t p = FR->Pos;
    const uint8_t kind = letter == 'I' ? TTextFlags::KindInnerMargin : TTextFlags::KindOuterMargin;
    if (FModus == Ansicht::Edit || (FFlags & PrintFlags::MarginColumn) != 0) {
        SkipToParamsEnd();
        PushArea(kind);
        SelectFont(-1);
        return;
    }
    if ((FFlags & PrintFlags::Position) != 0) {
        int32_t& first = letter == 'I' ? FR->FirstInner : FR->FirstOuter;
        if (first < 0)
            first = p;
    }
    SkipPast(letter == 'I' ? "\\I}" : "\\O}", true);
}

void TClassicLine::ProcessMarginClosing(uint8_t kind)
{
    if ((FFlags & PrintFlags::MarginColumn) != 0) {
        PopArea(kind);
        SelectFont(FR->Flg.IsBereichText() ? FR->PosBerSchr : FR->PosLastSchr);
        return;
    }
    SetBreak(FR->Pos, 1);
    PopArea(kind);
    SelectFont(FR->Flg.IsBereichText() ? FR->PosBerSchr : FR->PosLastSchr);
    SetBreak(FR->Pos, 1);
}

// In the edit view with objects not drawn, an object taller than the line
// spacing stands as a square of it, so that a large picture does not
// stretch the line being edited.
int32_t TClassicLine::MeasureObject(int32_t pos)
{
    TQRXObjRef ref;
    FFile.GetObjRef(pos + 1, ref);
    int32_t zeile = DeciPtToFine(std::abs(DeciPtField(FPara.Zeile)));
    if (zeile == 0)
        zeile = Font().D.Ascent + Font().D.Descent;  // spacing by the font
    if (FModus == Ansicht::Edit && !FPrefs.DrawObjects && ref.SY > zeile) {
        FR->MaxOben = std::max(FR->MaxOben, zeile);
        return zeile;
    }
    const int32_t below = ref.DBaseLine + Font().Shift;
    FR->MaxOben = std::max(FR->MaxOben, ref.SY - below);
    FR->MaxUnten = std::max(FR->MaxUnten, below);
    return ref.SX;
}

// Embedded objects and graphic fields stand as one item of their own width.
void TClassicLine::ProcessObject(uint8_t letter)
{
    const int32_t p = FR->Pos;
    const char* closing = letter == 'L' ? "\\L}" : "\\T}";
    if (FModus != Ansicht::Edit && SkipsHidden()) {
        SkipPast(closing, false);
        return;
    }
    const int32_t paramsEnd = ParamsEnd(FFile, p + 2);
    const int32_t inside = paramsEnd >= 0 ? paramsEnd + 1 : p + 1;
    AddElement(ElementCode::Hidden, p, 0);
    const bool shown = FModus == Ansicht::Edit || FR->Flg.IsNormalText();
    const int32_t w = letter == 'L' ? MeasureObject(p) : MeasureGraphicField(p);
    AddElement(letter == 'L' ? ElementCode::Object : ElementCode::Field, shown ? inside : 0, w);
    SkipPast(closing, false);
    FR->PBreite += w;
    FR->UBreite -= w;
    FR->FirstChar = false;
    FR->KernPrev = 0;
    if (FR->NoUmbruch && FR->UBreite >= 0)
        SetBreak(FR->Pos, 0);
}

void TClassicLine::ProcessAreaClosing(uint8_t letter)
{
    const int32_t after = FR->Pos + 3;
    FR->Pos = after;
    switch (letter) {
    case 'F':
        SelectFont(-1);
        return;
    case 'C': PopArea(TTextFlags::KindChapter); return;
    case 'E': PopArea(TTextFlags::KindField); return;
    case ' ': PopArea(TTextFlags::KindFootnote); return;
    case 'R':
    case 'T': PopArea(TTextFlags::KindReference); return;
    case 'V': PopArea(TTextFlags::KindSiglum); return;
    case 'W': PopArea(TTextFlags::KindEntry); return;
    case 'I': ProcessMarginClosing(TTextFlags::KindInnerMargin); return;
    case 'O': ProcessMarginClosing(TTextFlags::KindOuterMargin); return;
    case 'Q':
        FR->CommandHidden = false;
        PopArea(TTextFlags::KindCommand);
        return;
    case 'N':
        if (!Ansicht::IsDeviceOutput(FModus))
            PopArea(TTextFlags::KindReference);
        return;
    default:
        return;
    }
}

// Outside the edit view a command's text is hidden and "cl" and "drop"
// commands take effect; in the edit view it is shown in brackets when its
// class is switched on, else one invisible item stands for it.
void TClassicLine::ProcessCommand()
{
    const int32_t p = FR->Pos;
    TMarkupWalker walker(FFile);
    TCommandStr command;
    const bool read = walker.GetCommand(p + 1, command);
    SkipToParamsEnd();
    PushArea(TTextFlags::KindCommand);
    if (FModus == Ansicht::Edit) {
        if (IsCommandShown(FFile, p + 1)) {
            FR->Pending.prepend('[');
            return;
        }
        const char16_t letter = read ? char16_t(uchar(command.Command.front())) : u'?';
        AddControl(ElementCode::Hidden, letter, p);
        FR->CommandHidden = true;
        return;
    }
    FR->CommandHidden = true;
    if (!read)
        return;
    if (command.Command == "drop") {
        FR->DropCommand = true;
        FR->DropCommandY = std::max(FR->DropCommandY, FR->MaxUnten);
        FR->MaxUnten = 0;
        AddElement(ElementCode::DropCapital, p, 0).P = 1;
        FR->HasDrop = true;
        return;
    }
    if (command.Command.startsWith("cl"))
        FR->nKZeile = ApplyChapterLineCommand(FR->nKZeile, command.Command.mid(2));
}

// Skips the parameters of the area opening at the current position; a
// missing separator leaves the position one byte on.
void TClassicLine::SkipToParamsEnd()
{
    const int32_t end = ParamsEnd(FFile, FR->Pos + 2);
    FR->Pos = end >= 0 ? end + 1 : FR->Pos + 1;
}

void TClassicLine::SkipPast(const char* closing, bool toPartEndWhenMissing)
{
    const int32_t end = FFile.Search(FR->Pos, closing);
    if (end >= 0)
        FR->Pos = end + 3;
    else
        FR->Pos = toPartEndWhenMissing ? PartEnd() + 1 : FR->Pos + 1;
}

void TClassicLine::PushArea(uint8_t kind)
{
    FR->Flg.AddEnd(kind);
    AddElement(ElementCode::Areas, int32_t(FR->Flg.FF), 0);
}

void TClassicLine::PopArea(uint8_t kind)
{
    FR->Flg.SubtractEnd(kind);
    AddElement(ElementCode::Areas, int32_t(FR->Flg.FF), 0);
}
