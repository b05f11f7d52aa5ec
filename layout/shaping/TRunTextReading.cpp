// Reading a run's text from the line's reader: the inline markup, escapes,
// special characters, line ends and case rendering.
#include "layout/shaping/TRunText.h"

#include "core/markup/TCommandStr.h"
#include "core/text/CaseMapping.h"
#include "core/text/Cp1252Text.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/part/TDCFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/markup/TQRXObjRef.h"
#include "document/text/references/TFieldServices.h"
#include "core/numbers/Units.h"
#include "layout/LineCommands.h"
#include "layout/PrintLine.h"
#include "layout/shaping/TCommonLineSettings.h"
#include "layout/shaping/TDCFileX.h"
#include "layout/shaping/TFontMachine.h"
#include "layout/THeaderRefs.h"
#include "layout/TLayoutPreferences.h"
#include "layout/shaping/TRun.h"
#include "platform/TAppContext.h"

#include <QChar>
#include <cstdlib>
#include <exception>
#include <memory>
#include <unicode/uchar.h>

namespace {

// Marks a field as unset. Line number, line spacing, position and language are tested against it
// before any arithmetic, and 0, or 1 for the line number, takes its place.
constexpr int32_t RunTextReadingNotSet = int32_t(0x80000001);
constexpr char ZeroWidthSpace[] = "\xE2\x80\x8B";

bool IsLower(char32_t c)
{
    return QChar::isLower(c);
}

bool IsCombining(char32_t c)
{
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

bool IsControlOrFormat(char32_t c)
{
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Other_Control || cat == QChar::Other_Format;
}

// The first code point of the character's canonical decomposition; 0 when
// that is a diacritic, which the format strips.
char32_t BaseCharacter(char32_t c)
{
    // For é (U+00E9) the decomposition is e followed by U+0301, so e comes back. A lone U+0301
    // gives 0, which AddChar leaves out of the text while still passing its bytes.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    const char32_t base = decomposed.isEmpty() ? c : decomposed.toUcs4().front();
    return u_hasBinaryProperty(UChar32(base), UCHAR_DIACRITIC) ? 0 : base;
}

}  // namespace

// Adds to this run, step by step, until a break opportunity is met, the run is closed or the text
// ends. A step that meets something needing a run of its own closes a filled run and mostly leaves
// the reader where it is, so the same bytes can be read again for an empty run.
void TRunText::Weiterversuchen()
{
    const int32_t before = FText.Len();
    ResetCaches();
    UmbruchChar = TUmbruchChar();
    FBreak = false;
    // Pushed text keeps the loop going even when the position has passed TextEnde, so a header
    // text or the tail of a case mapping is not lost.
    while ((F.AP() <= LS.TextEnde || !F.PushChars().isEmpty()) && !FBreak && !Run.Abgeschlossen()) {
        const int32_t ap = F.AP();
        const qsizetype pushed = F.PushChars().size();
        const int32_t length = FText.Len();
        ReadStep();
        // Every step reads something or ends the run; a step that did
        // neither would read the same bytes forever.
        if (F.AP() == ap && F.PushChars().size() == pushed && FText.Len() == length && !FBreak &&
            !Run.Abgeschlossen())
            F.IncAP(1);
    }
    // A text run that gained nothing in this call and met no break keeps the break mark it had
    // before.
    if (FBreak)
        Run.SetUmbruch(true);
    else if (Run.Typus != TRunTypus::rt_Text || FText.Len() > before)
        Run.SetUmbruch(false);
    CP.AP = F.AP();
}

void TRunText::ReadStep()
{
    // Markup is handled before the hidden test, so hidden text still tracks areas and fonts, and
    // the closing of a hidden command is seen at all: it is what sets ShowCommand back to true.
    const uint8_t b = F.GetChar(0);
    if (b == '\\') {
        ReadClosing(F.GetChar(1));
        return;
    }
    if (b == '{') {
        ReadOpening(F.GetChar(1));
        return;
    }
    // The hidden font style only hides outside the edit view, whereas ShowCommand being false
    // hides in every view.
    const bool hidden = (LS.AnsichtModus != Ansicht::Edit && Run.Schrift.GetFontStyle(TSchrift::fsHidden) == 1) ||
                        !CP.ShowCommand;
    if (hidden)
        ReadHidden(b);
    else
        ReadVisible(b);
}

bool TRunText::MarksShown() const
{
    return (LS.Flags & PrintFlags::ShowControls) != 0;
}

int32_t TRunText::SpaceWidth() const
{
    return Run.Machine().GetCharacterWidth(U' ');
}

// A hidden paragraph end joins the next paragraph to this line in that
// paragraph's format.
void TRunText::ReadHidden(uint8_t b)
{
    // An escape is passed together with its letter. Other bytes go singly, which is harmless for
    // UTF-8, as no byte of a multi-byte character equals a backslash, brace, caret or line end.
    F.IncAP(b == '^' ? 2 : 1);
    if (b != '\r' || !CP.Flg.IsNormalText())
        return;
    TDCFile& file = F.File();
    // The default is loaded first, so a paragraph without a format tag does not inherit the format
    // of the one before it.
    LS.Abs = LS.DefAbsatz;
    const int32_t tag = file.Pos2PosAbsatzFormat(F.AP());
    if (tag >= 0)
        file.GetAbsatz(tag, LS.Abs);
    LS.AbsTl = &LS.Abs.A[0];
    // Without this reset SetFont would return early when the span position is unchanged, although
    // the same position can give another font in the new paragraph.
    ActPosSchrift = TSpanField::None;
    SetFont(CP.PosLastSchr, F.AP());
}

// Area closings --------------------------------------------------------------

namespace {

// Whether another span opens before the next visible character, with no
// margin area in between: the two spans then meet without a change.
bool AnotherSpanFollows(const TDCFileX& F)
{
    // Starts behind the three bytes of the closing itself. In "\F}\E}{F" the closing at 3 is
    // stepped over, and the opening at 6 gives true. The limit of 4096 bounds the scan, and
    // reaching it counts as no span.
    for (int32_t n = 3; n < 4096;) {
        const uint8_t b = F.GetChar(n);
        if (b == '\\' && F.GetChar(n + 2) == '}') {
            n += 3;
            continue;
        }
        if (b != '{')
            return false;
        const uint8_t letter = F.GetChar(n + 1);
        if (letter == 'F')
            return true;
        if (letter == 'I' || letter == 'O')
            return false;
        // Any other opening is passed up to and including its backslash, as its parameters are not
        // visible text.
        while (n < 4096 && F.GetChar(n) != '\\' && F.GetChar(n) != 0)
            ++n;
        ++n;
    }
    return false;
}

}  // namespace

void TRunText::ReadClosing(uint8_t letter)
{
    switch (letter) {
    case ' ':
    case 'E':
    case 'R':
    case 'T':
    case 'W':
        F.IncAP(3);
        LeaveArea(TTextFlags::AlphaToFlag(char(letter)));
        return;
    case 'C':
        F.IncAP(3);
        LeaveArea(TTextFlags::KindChapter);
        return;
    case 'F':
        // The font is dropped only if no new span follows. Otherwise the old one stays in force
        // until the next opening, so two spans of equal format can share one run instead of being
        // split by the font between them.
        if (!AnotherSpanFollows(F))
            SetFont(-1, F.AP());
        F.IncAP(3);
        return;
    case 'I':
    case 'O':
        // Margin text read in the flow ends where its area does; with flag 8
        // the margin column is the line, so no break comes with it.
        if ((LS.Flags & PrintFlags::MarginColumn) == 0)
            FBreak = !TextEmpty();
        F.IncAP(3);
        LeaveArea(letter == 'I' ? TTextFlags::KindInnerMargin : TTextFlags::KindOuterMargin);
        return;
    case 'L':
        F.IncAP(3);
        return;
    case 'N':
        F.IncAP(3);
        LeaveArea(TTextFlags::KindReference);
        return;
    case 'Q':
        // Ends the hiding that ReadCommand began, so bytes after the command are read as visible
        // again.
        CP.ShowCommand = true;
        F.IncAP(3);
        LeaveArea(TTextFlags::KindCommand);
        return;
    case 'V':
        // A siglum directly after another stays in the same siglum area.
        if (F.GetString(3, 5) == "{V\\") {
            // For "\V}{V\" both the closing and the next opening are passed without touching the
            // area flags, so the run is not closed between them.
            F.IncAP(3);
            F.GoAfterNext("\\");
            return;
        }
        F.IncAP(3);
        LeaveArea(TTextFlags::KindSiglum);
        return;
    default:
        // An unknown letter costs only the backslash; the letter itself is then read as ordinary
        // text.
        F.IncAP(1);
    }
}

// Area openings ----------------------------------------------------------------

void TRunText::SkipPast(const char* closing)
{
    F.GoAfterNext(closing);
}

// Openings run up to their first backslash, so their parameters never become text. Plain areas are
// passed first and then entered, which closes a filled run with the new area already recorded.
// Objects, graphic fields and commands instead close a filled run and leave the opening unread, to
// be taken by an empty one.
void TRunText::ReadOpening(uint8_t letter)
{
    const int32_t p = F.AP();
    switch (letter) {
    case ' ': SkipPast("\\"); EnterArea(TTextFlags::KindFootnote); return;
    case 'E': SkipPast("\\"); EnterArea(TTextFlags::KindField); return;
    case 'R': SkipPast("\\"); EnterArea(TTextFlags::KindReference); return;
    case 'V': SkipPast("\\"); EnterArea(TTextFlags::KindSiglum); return;
    case 'W': SkipPast("\\"); EnterArea(TTextFlags::KindEntry); return;
    case 'T':
        // True also covers a field that was only skipped, or that merely closed the run, so
        // nothing more may be read here in those cases.
        if (ReadGraphicField())
            return;
        SkipPast("\\");
        EnterArea(TTextFlags::KindReference);
        return;
    case 'C': {
        CP.Kapitel2 = p;
        F.File().GetChapterData(p + 2, CP.Chapter);
        SkipPast("\\");
        EnterArea(TTextFlags::KindChapter);
        const int32_t first = CP.Chapter.LineNumber;
        // The count changes only while it is not negative. An unset line number restarts it at 1,
        // a given 12 sets it to 12, and any other negative number leaves it alone.
        if (CP.nKZeile >= 0 && (first == RunTextReadingNotSet || first >= 0))
            CP.nKZeile = first == RunTextReadingNotSet ? 1 : first;
        return;
    }
    case 'F':
        SetFont(p + 1, -1);
        // If the new font closed the run while pushed text is still pending, the opening stays
        // unread.
        if (!(Run.Abgeschlossen() && !F.PushChars().isEmpty()))
            SkipPast("\\");
        return;
    case 'I':
    case 'O': ReadMargin(letter); return;
    case 'L':
        // Outside the edit view an object in hidden text or inside a command is passed whole and
        // leaves no run.
        if (LS.AnsichtModus != Ansicht::Edit &&
            (Run.Schrift.GetFontStyle(TSchrift::fsHidden) == 1 || CP.Flg.HasFlag(TTextFlags::KindCommand))) {
            SkipPast("\\L}");
        } else if (TextEmpty()) {
            ReadObject();
        } else {
            Run.Close();
        }
        return;
    case 'N': ReadHeaderReference(); return;
    case 'P': SkipPast("\\P}"); return;
    case 'Q': ReadCommand(); return;
    case 'S':
        CP.Abschnitt = true;
        SkipPast("\\S}");
        return;
    default: F.IncAP(1);
    }
}

// Margin text is read in the flow with flag 8 and in the edit view; the
// other views skip it and note where the line's first one stood.
void TRunText::ReadMargin(uint8_t letter)
{
    const uint8_t kind = letter == 'I' ? TTextFlags::KindInnerMargin : TTextFlags::KindOuterMargin;
    const bool inFlow = (LS.Flags & PrintFlags::MarginColumn) != 0 || LS.AnsichtModus == Ansicht::Edit;
    // Without the column flag a filled run closes with the opening still unread, so the skipping
    // and noting below happen only for an empty run. With the flag, EnterArea does the closing
    // after the opening has been passed.
    if (!TextEmpty() && (LS.Flags & PrintFlags::MarginColumn) == 0) {
        Run.Close();
        return;
    }
    if (inFlow) {
        SkipPast("\\");
        EnterArea(kind);
        return;
    }
    if ((LS.Flags & PrintFlags::Position) != 0 && !CP.Flg.HasFlag(TTextFlags::KindCommand)) {
        int32_t& first = letter == 'I' ? LS.IMrgPos : LS.OMrgPos;
        // -1 means none noted yet, so later margin texts do not overwrite the first position.
        if (first == -1)
            first = F.AP();
    }
    SkipPast(letter == 'I' ? "\\I}" : "\\O}");
}

void TRunText::ReadHeaderReference()
{
    QByteArray params;
    // Collects the parameters behind the brace and letter without moving the reader, stopping at
    // markup, at a zero byte or at the limit.
    for (int32_t n = 2; n < 4096; ++n) {
        const uint8_t b = F.GetChar(n);
        if (b == '\\' || b == 0 || b == '{' || b == '}')
            break;
        params += char(b);
    }
    EnterArea(TTextFlags::KindReference);
    THeaderRefs& refs = LS.HeaderRefs != nullptr ? *LS.HeaderRefs : HeaderRefs();
    QByteArray text;
    refs.GetHeaderChapter(params, F.File().Datei(), text);
    // The reader is put in front of the closing before the text is pushed, so the header text is
    // read first, inside the reference area, and the closing then leaves that area.
    F.GoBeforeNext("\\N}");
    F.PushString(text);
}

void TRunText::ReadCommand()
{
    if (!TextEmpty()) {
        Run.Close();
        return;
    }
    // The start is kept because the reader moves on below, while the command's visibility and
    // caret position still refer to it.
    const int32_t p = F.AP();
    TMarkupWalker walker(F.File());
    TCommandStr command;
    const bool named = walker.GetCommand(p + 1, command);
    SkipPast("\\");
    EnterArea(TTextFlags::KindCommand);
    // Outside the edit view the command's text is swallowed until its closing. Only its effect
    // remains: "drop" marks runs, and a name starting with "cl" passes its remainder, such as "5"
    // from "cl5", on to the chapter line count.
    if (LS.AnsichtModus != Ansicht::Edit) {
        CP.ShowCommand = false;
        if (!named)
            return;
        if (command.Command == "drop")
            MarkDropRuns();
        else if (command.Command.startsWith("cl"))
            CP.nKZeile = ApplyChapterLineCommand(CP.nKZeile, command.Command.mid(2));
        return;
    }
    CP.ShowCommand = IsCommandShown(F.File(), p + 1);
    if (CP.ShowCommand) {
        F.PushString("[");
        return;
    }
    // The hidden command stands as its first letter, seen with the marks.
    if (named && MarksShown()) {
        // Closing keeps further text out of the run, so the letter stands alone. Its caret entry
        // is the start of the command, not the place the reader has reached.
        Run.Close();
        Run.Typus = TRunTypus::rt_Sonderzeichen;
        Run.FCode = 0;
        Run.FFixedWidth = -1;
        FText.Append(QString(QChar(command.Command.front())));
        CaretPos.push_back(p);
    }
}

void TRunText::MarkDropRuns()
{
    if (CP.LastRun == nullptr) {
        Run.SetDrop(true);
        return;
    }
    // The mark goes back over the whole chain of earlier runs; the current run is marked only when
    // there is none.
    for (TRun* r = CP.LastRun; r != nullptr; r = r->Previous)
        r->SetDrop(true);
}

// An object stands as one run of its reference's size; in the edit view
// without drawn objects a tall one keeps to the line spacing.
void TRunText::ReadObject()
{
    const int32_t p = F.AP();
    TDCFile& file = F.File();
    TQRXObjRef ref;
    file.GetObjRef(p + 1, ref);
    const int32_t params = ParamsEnd(file, p + 2);
    const int32_t spacing = DeciPtToFine(std::abs(LS.AbsTl != nullptr && LS.AbsTl->Zeile != RunTextReadingNotSet ? LS.AbsTl->Zeile : 0));
    const int32_t shift = DeciPtToFine(Run.Schrift.Pos != RunTextReadingNotSet ? Run.Schrift.Pos : 0);
    const bool drawn = TAppContext::Current().Global<TLayoutPreferences>().DrawObjects;
    Run.Typus = TRunTypus::rt_OLE;
    Run.FCode = p + 1;
    // With a spacing of 12, an object 40 high becomes a 12 by 12 square in the edit view without
    // drawing, while one 10 high keeps its own size.
    if (drawn || LS.AnsichtModus != Ansicht::Edit || ref.SY <= spacing) {
        Run.FFixedWidth = ref.SX;
        Run.FObjHeight = ref.SY;
        Run.FObjBaseline = ref.DBaseLine + shift;
    } else {
        Run.FFixedWidth = spacing;
        Run.FObjHeight = spacing;
        Run.FObjBaseline = shift;
    }
    // The baseline is measured up from the bottom of the box: height 100 and baseline 20 give 80
    // above and 20 below. A positive shift moves more of the box below the line.
    Run.FOben = Run.FAscent = Run.FObjHeight - Run.FObjBaseline;
    Run.FUnten = Run.FDescent = Run.FObjBaseline;
    // The caret stands behind the parameters if there are any, otherwise directly behind the
    // opening's two bytes.
    CaretPos.push_back(params >= 0 ? params + 1 : p + 2);
    Run.Close();
    SkipPast("\\L}");
}

// A graphic field stands as one run of its box in the format in force, as
// an object does; false for any other field, whose content is read as text.
bool TRunText::ReadGraphicField()
{
    const int32_t p = F.AP();
    TDCFile& file = F.File();
    std::unique_ptr<TTextFieldObject> field;
    try {
        field = TFieldServices::Current().GetField(file, p);
    } catch (const std::exception&) {
        // A field that cannot be made is read as text.
    }
    // The reader has not moved here, so the caller can still take the field as a text area.
    if (!field || !field->IsGraphic())
        return false;
    if (LS.AnsichtModus != Ansicht::Edit &&
        (Run.Schrift.GetFontStyle(TSchrift::fsHidden) == 1 || CP.Flg.HasFlag(TTextFlags::KindCommand))) {
        SkipPast("\\T}");
        return true;
    }
    // Returns true although nothing was read: the field is graphic and must not be taken as text,
    // and an empty run will meet it again.
    if (!TextEmpty()) {
        Run.Close();
        return true;
    }
    const int32_t params = ParamsEnd(file, p + 2);
    const int32_t shift = DeciPtToFine(Run.Schrift.Pos != RunTextReadingNotSet ? Run.Schrift.Pos : 0);
    Run.Typus = TRunTypus::rt_Field;
    // The position of the brace itself is stored, where an object stores the one after it; the
    // drawing code hands each to its own painter unchanged.
    Run.FCode = p;
    Run.FFixedWidth = field->GraphicWidth(Run.Schrift);
    Run.FObjHeight = field->GraphicHeight(Run.Schrift);
    Run.FObjBaseline = field->GraphicBaseline(Run.Schrift) + shift;
    Run.FOben = Run.FAscent = Run.FObjHeight - Run.FObjBaseline;
    Run.FUnten = Run.FDescent = Run.FObjBaseline;
    CaretPos.push_back(params >= 0 ? params + 1 : p + 2);
    Run.Close();
    SkipPast("\\T}");
    return true;
}

// Areas and fonts ----------------------------------------------------------------

void TRunText::EnterArea(uint8_t kind)
{
    CP.Flg.AddEnd(kind);
    AreaCheck();
}

void TRunText::LeaveArea(uint8_t kind)
{
    CP.Flg.SubtractEnd(kind);
    AreaCheck();
}

// Follows every change of the area flags. A filled run keeps the areas it was read in and is
// closed; an empty one takes over the new areas and looks up its font again, which is why the
// remembered span is cleared first. Margin and body text each have their own span position, so
// leaving a margin text returns to the body's font.
void TRunText::AreaCheck()
{
    if (!TextEmpty()) {
        Run.Close();
        return;
    }
    Run.BerFlg = CP.Flg;
    ActPosSchrift = TSpanField::None;
    SetFont(CP.Flg.IsBereichText() ? CP.PosBerSchr : CP.PosLastSchr, F.AP());
}

// A is the position of the format span, or negative for none; B, if not negative, is the place to
// look the format up for. The lookup is skipped when the same span is already active for the same
// kind of text.
void TRunText::SetFont(int32_t A, int32_t B)
{
    const bool margin = CP.Flg.IsBereichText();
    int32_t& field = margin ? CP.PosBerSchr : CP.PosLastSchr;
    const TSpanField which = margin ? TSpanField::Ber : TSpanField::Last;
    if (A >= 0 && A == field && ActPosSchrift == which)
        return;
    const TSchrift s = TRun::FormatAt(LS, CP.Flg.Bereich(), B >= 0 ? B : A, A);
    // Formats equal for shaping stay in one run, and only the OpenType flags change for what
    // follows. A real difference closes the run.
    if (!TextEmpty() && !s.IsEqualOpenType(Run.Schrift))
        Run.Close();
    // Recorded even if the run was just closed, so the new span is not lost with it.
    field = A < 0 ? -1 : A;
    ActPosSchrift = which;
    if (Run.Abgeschlossen())
        return;
    FText.SetCurrentFlag(s.OTFlags);
    if (TextEmpty()) {
        Run.Schrift = s;
        // The format is fresh and at full size, so a later small capital may be reduced again.
        Run.FReducedCaps = false;
        Run.UpdateMetrics();
    }
}

// Visible bytes ------------------------------------------------------------------

void TRunText::AddChar(char32_t c, int32_t extra)
{
    if (Run.Schrift.GetFontStyle(TSchrift::fsNoDiacritics) == 1 && c > U' ')
        c = BaseCharacter(c);
    if (c != 0)
        AppendCodePoint(c, F.AP());
    // Extra counts the bytes beyond the first: 1 for an escape such as "^/", 2 for a three-byte
    // character. The reader moves even if the character was dropped.
    F.IncAP(1 + extra);
}

// Puts a special character into a run of its own, or into the current text when marks are off and
// no width is prescribed. False means the run already held text: it is now closed, nothing was
// read, and the caller must not treat the character as taken.
bool TRunText::AddSpecial(char32_t shown, char32_t code, int32_t width, int32_t extra)
{
    // A code of 0 adds no text here but still passes the bytes: "^!" moves the reader by two and
    // returns true, so its break still counts.
    if (!MarksShown() && width < 0) {
        F.IncAP(extra);
        Run.FCode = int32_t(code);
        AddChar(code);
        return true;
    }
    Run.Close();
    if (!TextEmpty())
        return false;
    Run.Typus = TRunTypus::rt_Sonderzeichen;
    // With marks off the code itself is the text. Codes below 0x20, such as 9 for a tab or 0 for a
    // fixed space, are not drawn by Print, and the run only takes up its width.
    const char32_t text = MarksShown() ? shown : code;
    FText.Append(QString::fromUcs4(&text, 1));
    Run.FFixedWidth = width;
    Run.FCode = int32_t(code);
    F.IncAP(extra);
    for (int32_t i = 0; i < FText.Len(); ++i)
        CaretPos.push_back(F.AP());
    F.IncAP(1);
    ResetCaches();
    return true;
}

void TRunText::ReadVisible(uint8_t b)
{
    switch (b) {
    case '\t': {
        const bool against = Run.RTL() != (LS.AbsTl != nullptr && LS.AbsTl->IsRTL());
        // The break is set whether or not the tab was taken, so a text run closed in front of a
        // tab can end the line too.
        AddSpecial(against ? 0x2039 : 0x203A, 9, 0, 0);
        FBreak = true;
        return;
    }
    case '\n': F.IncAP(1); return;
    case '\r':
        if (F.GetChar(1) == '\n')
            ReadLineEnd(10, 1);
        else
            ReadLineEnd(13, 0);
        return;
    case 29: AddSpecial(U':', 0, -1, 0); return;
    case ' ':
        // Each space becomes a run of its own, with a break after it. The strike-out fill relies
        // on this, as it looks for a run holding exactly one space.
        if (!TextEmpty()) {
            Run.Close();
            return;
        }
        if (LS.AnsichtModus == Ansicht::Edit)
            AddSpecial(0xB7, 32, SpaceWidth(), 0);
        else
            AddChar(U' ');
        Run.Close();
        FBreak = true;
        return;
    case '^': ReadEscape(F.GetChar(1)); return;
    default: break;
    }
    if (b < 0x80) {
        ReadCharacter(b, 0);
        return;
    }
    ReadMultiByte();
}

void TRunText::ReadEscape(uint8_t letter)
{
    switch (letter) {
    case '!':
        if (AddSpecial(U'|', 0, -1, 1))
            FBreak = true;
        return;
    case '"': AddChar(U'^', 1); return;
    case '#':
        if (MarksShown()) {
            AddSpecial(U'#', 0, -1, 1);
        } else if (!TextEmpty()) {
            // A filled run closes first and the escape is met again by an empty one, whose
            // predecessor is then told to drop its last character at a line end.
            Run.Close();
        } else {
            F.IncAP(2);
            if (CP.LastRun != nullptr)
                CP.LastRun->DontPrintLastCharOnEOL();
        }
        return;
    case '*':
        // With marks off, "^*." adds nothing for the escape and so gives one point, while "^*x"
        // gives a point and then x.
        if (F.GetChar(2) == '.')
            AddSpecial(U'.', 0, -1, 1);
        else
            AddSpecial(U'.', U'.', -1, 1);
        return;
    case '+':
        AddSpecial(U'-', U'-', -1, 1);
        FBreak = true;
        return;
    case '-': {
        const char32_t next = F.GetWideChar(2);
        // Directly before a U+0085 line end the hyphen is real text. Otherwise, on output or with
        // marks off, it stays out of the text and is kept in UmbruchChar with its position and the
        // following character.
        if (next == 0x85) {
            AddSpecial(0xAC, U'-', -1, 1);
        } else if (Ansicht::IsDeviceOutput(LS.AnsichtModus) || !MarksShown()) {
            UmbruchChar = TUmbruchChar{U'-', F.AP(), next};
            F.IncAP(2);
            FBreak = true;
        } else if (AddSpecial(0xAC, U'-', -1, 1)) {
            FBreak = true;
        }
        return;
    }
    case '.': AddSpecial(U'.', 0x2002, SpaceWidth(), 1); return;
    case '/': AddChar(U'\\', 1); return;
    case '@': AddSpecial(U'=', 14, 0, 1); return;
    case '[': AddChar(U'{', 1); return;
    case ']': AddChar(U'}', 1); return;
    case '_': AddSpecial(U'_', 0x200B, SpaceWidth(), 1); return;
    default: AddChar(U'?', 1);
    }
}

void TRunText::ReadMultiByte()
{
    const TUtf8Char d = F.GetWideCharAt(0);
    const int32_t extra = d.Length - 1;
    const char32_t c = d.Cp;
    TFontMachine& m = Run.Machine();
    const bool paraRTL = LS.AbsTl != nullptr && LS.AbsTl->IsRTL();
    const int32_t em = m.EMWidth();
    switch (c) {
    case 0x85: ReadLineEnd(133, extra); return;
    // The spaces carry a width, so AddSpecial gives each its own run even with marks off. With an
    // em of 1200, U+2004 is 400 wide and U+2009 is 240.
    case 0x2002: AddSpecial(U'.', 0, m.GetCharacterWidth(0x2013), extra); return;
    case 0x2003: AddSpecial(U'.', 0, em, extra); return;
    case 0x2004: AddSpecial(U'.', 0, em / 3, extra); return;
    case 0x2005: AddSpecial(U'.', 0, em / 4, extra); return;
    case 0x2006: AddSpecial(U'.', 0, em / 6, extra); return;
    case 0x2007: AddSpecial(U'.', 0, m.GetCharacterWidth(U'2'), extra); return;
    case 0x2008: AddSpecial(U'.', 0, m.GetCharacterWidth(U'.'), extra); return;
    case 0x2009: AddSpecial(U'.', 0, em / 5, extra); return;
    case 0x200A: AddSpecial(U'.', 0, em / 12, extra); return;
    case 0x200B:
        if (AddSpecial(0xB4, 0x200B, 0, extra))
            FBreak = true;
        return;
    case 0x200E:
        // A mark that agrees with the paragraph's direction clears the override; an opposing one
        // sets 1 for left-to-right or 2 for right-to-left.
        CP.RTLMark = paraRTL ? 1 : 0;
        AddSpecial(c, c, 0, extra);
        return;
    case 0x200F:
        CP.RTLMark = paraRTL ? 0 : 2;
        AddSpecial(c, c, 0, extra);
        return;
    case 0x2010:
        if (AddSpecial(U'-', U'-', -1, extra))
            FBreak = true;
        return;
    case 0x2060: AddSpecial(U'`', 0x200B, 0, extra); return;
    case 0x3000:
        if (AddSpecial(U'.', 32, m.GetCharacterWidth(0x3000), extra))
            FBreak = true;
        return;
    default: ReadCharacter(c, extra);
    }
}

bool TRunText::RendersCaseItself() const
{
    // True when the font has no small capitals or capitals of its own, so ReadCharacter must map
    // the letters and, for small capitals, reduce the size.
    const bool smallCaps = Run.Schrift.GetFontStyle(TSchrift::fsSmallCaps) == 1;
    return (smallCaps && !Run.Machine().GetCanSmallCaps()) || (Run.IsCapital() && !Run.Machine().GetCanCaps());
}

void TRunText::ReadCharacter(char32_t c, int32_t extra)
{
    if ((c >= 0x82 && c <= 0x9F) || c == 0xB7)
        c = Cp1252ToUnicode(char16_t(c));
    // The non-breaking hyphen is drawn as a plain one but, unlike U+2010, sets no break.
    if (c == 0x2011)
        c = U'-';
    if (c < 0x20) {
        F.IncAP(1 + extra);
        return;
    }
    // A drop capital is one character, together with any combining marks that follow it.
    if (Run.IsDropCap() && !TextEmpty() && !IsCombining(c)) {
        Run.Close();
        return;
    }
    const bool smallCaps = Run.Schrift.GetFontStyle(TSchrift::fsSmallCaps) == 1;
    const bool letter = QChar::isLetter(c);
    // Size belongs to the whole run, so imitated small capitals split where case changes: in "Aa"
    // the A stays full size and the a goes into a reduced run. Only letters update LastWC, so
    // digits between them do not split.
    if (smallCaps && !Run.Machine().GetCanSmallCaps() && letter && LastWC != 0 && !TextEmpty() &&
        IsLower(c) != IsLower(LastWC)) {
        Run.Close();
        return;
    }
    QString rest;
    if (RendersCaseItself()) {
        if (letter)
            LastWC = c;
        // The flag lets the reduction happen once per run: size 100 becomes 80 and does not shrink
        // again with the next letter.
        if (smallCaps && !Run.IsCapital() && IsLower(c) && !Run.FReducedCaps) {
            Run.Schrift.Size = Run.Schrift.Size * 80 / 100;
            Run.FReducedCaps = true;
            Run.UpdateMetrics();
        }
        const int32_t lang = Run.Schrift.Lang != RunTextReadingNotSet ? Run.Schrift.Lang : 0;
        // One letter can map to several: ß gives SS, so S is added now and the rest is pushed. For
        // small capitals the rest is lower-cased again, so that on reading it counts as the same
        // case and stays in the reduced run.
        const QList<uint> mapped = UpperCharLang(c, lang).toUcs4();
        if (!mapped.isEmpty()) {
            c = mapped.front();
            for (qsizetype i = 1; i < mapped.size(); ++i) {
                const char32_t more = mapped[i];
                rest += QString::fromUcs4(&more, 1);
            }
            if (smallCaps && !Run.IsCapital())
                rest = rest.toLower();
        }
    }
    if (c > 0xFF && IsControlOrFormat(c)) {
        AddSpecial(c, c, -1, extra);
        return;
    }
    const char32_t added = c;
    // A refusal leaves the character unread. The rest of its mapping has not been pushed yet, so
    // reading it again does not double it.
    if (!Run.Machine().AcceptNext(FText.S(), added)) {
        Run.Close();
        return;
    }
    AddChar(c, extra);
    if (!rest.isEmpty())
        F.PushString(rest.toUtf8());
    // The Tibetan syllable mark allows a break after it. In justified paragraphs a zero width
    // space follows, which becomes a run of its own.
    if (c == 0x0F0B) {
        FBreak = true;
        if (LS.AbsTl != nullptr && LS.AbsTl->IsJustifiedAlign())
            F.PushString(ZeroWidthSpace);
    }
}

// The mark of a line end ends the line except inside margins and commands
// of the edit view, where it is laid out in the flow.
void TRunText::ReadLineEnd(uint32_t value, int32_t extra)
{
    if (!TextEmpty()) {
        Run.Close();
        return;
    }
    const char32_t mark = (LS.Flags & PrintFlags::NoMarginTexts) != 0 ? U' '
                          : value == 13                               ? U'~'
                          : value == 133                              ? char32_t(0xA6)
                                                                      : char32_t(0xB6);
    // In this branch the mark shows only with marks on, and the kind of line end is recorded. In
    // the other the mark is also the code, so it stands in the text even with marks off.
    if (LS.AnsichtModus != Ansicht::Edit || CP.Flg.IsNormalText()) {
        AddSpecial(mark, 0, -1, extra);
        CP.Absatz = value;
    } else {
        AddSpecial(mark, mark, -1, extra);
    }
    FBreak = true;
}
