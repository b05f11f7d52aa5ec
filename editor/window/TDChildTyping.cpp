/*
 * Turns keystrokes and automation text into edits of the markup held by F. A key event passes from
 * TypeKeyEvent through WMChar, which filters and records it, to KeyChar, which picks a fixed
 * markup code or TypeChar. TypeChar applies keyboard rules, spacing and quotation marks, and
 * TypeString escapes the result before ExIns inserts it and sets an undo step. Formatting meant
 * for the next insertion waits in TypingSchrift and TypingFontVorlage, which DeleteSelection fills
 * and ExInsNoUndo uses up.
 */
#include "core/SystemHelpers.h"
#include "core/TPreferences.h"
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "core/markup/MarkupConversion.h"
#include "core/tables/LanguageData.h"
#include "core/tables/TLanguageArray.h"
#include "core/text/Cp1252Text.h"
#include "core/text/LegacyCodePage.h"
#include "core/text/UnicodeText.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/window/TDChild.h"
#include "editor/toolwindows/TWindowHost.h"

#include <QChar>
#include <QKeyEvent>
#include <algorithm>

namespace {

constexpr uint32_t ShiftKey = 1;
constexpr uint32_t CtrlKey = 4;
constexpr int32_t MsgChar = 258;
constexpr int32_t MsgWideText = 1026;
constexpr int32_t CmdInsertText = 41260;
constexpr int32_t QuoteLookBack = 5000;

// Tags overwrite mode never deletes: footnote, chapter, index entry, L
// object, O, paragraph, R, section, T, siglum and entry areas.
bool IsBlockingTagLetter(char c)
{
    return QByteArrayView(" CILOPRSTVW").contains(c);
}

// Looks for a tag by its brace and the letter beside it: "{P" opens one and "P}" closes one. Typed
// braces are no danger, since TypeString stores them as "^[" and "^]". Tags with other letters do
// not block.
bool BlocksOverwrite(const QByteArray& bytes)
{
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const char c = bytes.at(k);
        if (c == '\r')
            return true;
        if (c == '{' && k + 1 < bytes.size() && IsBlockingTagLetter(bytes.at(k + 1)))
            return true;
        if (c == '}' && k > 0 && IsBlockingTagLetter(bytes.at(k - 1)))
            return true;
    }
    return false;
}

// White space of any kind, or opening punctuation.
bool OpensQuote(char32_t c)
{
    // The category test catches spaces and separators, the direction test catches characters such
    // as tab and line feed, which Unicode files under control characters.
    const QChar::Category cat = QChar::category(c);
    const QChar::Direction dir = QChar::direction(c);
    return cat == QChar::Separator_Space || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph ||
           dir == QChar::DirWS || dir == QChar::DirS || dir == QChar::DirB || cat == QChar::Punctuation_Open;
}

void AppendUtf8(QByteArray& out, char32_t cp)
{
    out += QString::fromUcs4(&cp, 1).toUtf8();
}

TDateiFormat* FormatOf(TDatei* D)
{
    return D != nullptr ? D->Format.get() : nullptr;
}

}  // namespace

// The count is a function static and so shared by all windows. WMChar takes one off for each
// character it swallows.
int32_t& TDChild::SkipChars()
{
    static int32_t n = 0;
    return n;
}

char32_t& TDChild::LastChar()
{
    static char32_t c = 1;
    return c;
}

// Holds the first half of a surrogate pair between calls of TypeString, so a pair may arrive in
// two separate strings. Zero means that none is waiting.
char16_t& TDChild::PendingSurrogate()
{
    static char16_t unit = 0;
    return unit;
}

// ---- insertion at the caret ----

// "Never" keeps the selection's text and only ends the selection.
void TDChild::OverwriteMarked()
{
    if (Preferences().OverwriteBlock == 2)
        DropSelection();
    else
        DeleteSelection(true, false);
}

// The next visible character goes unless a paragraph end or a structural
// tag lies in its extent; then the typed text is inserted before it.
void TDChild::OverwriteNext()
{
    if (F->RightChar(PosCaret) > PosLast())
        return;
    const int32_t caret = PosCaret;
    // Stepping right and back again measures the extent of the next character, markup included.
    // The step back need not end where it began, so the first position is kept in caret and
    // restored when nothing may be deleted.
    CaretRight();
    const int32_t next = PosCaret;
    CaretLeft();
    const int32_t start = PosCaret;
    if (next <= start || BlocksOverwrite(F->GetAnsiString(start, next - 1))) {
        SetCaretActPos(caret);
        return;
    }
    // With the mark at next and the caret at start, the character becomes a selection. Deleting it
    // that way also hands its look to the typed text.
    SetMarkPos(next);
    DeleteSelection(true, false);
}

void TDChild::ExInsNoUndo(const QByteArray& Txt)
{
    if (F == nullptr)
        return;
    if (PosMark >= 0)
        OverwriteMarked();
    else if (FHost.Overwrite())
        OverwriteNext();
    // Must be read after the overwriting above, because DeleteSelection stores the look of the
    // removed text in TypingSchrift.
    TSchrift typing = TypingSchrift();
    TSchrift atCaret;
    F->Pos2Schrift(PosCaret, atCaret);
    // Only what differs from the format already at the caret is left, so text typed in an
    // unchanged look gets no tags of its own.
    if (typing.IsDefined())
        typing.Subtract(atCaret);
    if (atCaret.OTFlags.FAlternate != 0 && atCaret.OTFlags.FAlternate != TOTFlags{}.FAlternate)
        typing.OTFlags.FAlternate = 0;  // an alternate glyph is not carried on
    // A mode that is already set, such as TypeChar's im_Keyboard, is not replaced here.
    if (F->InsertMode == im_None)
        F->InsertMode = im_Insert;
    const int32_t tempId = TypingFontVorlage() != 0 ? TypingFontVorlage() : -1;
    const int32_t start = PosCaret;
    Insert(PosCaret - 1, PosCaret, Txt.constData());
    if (typing.Charset == FormatAlgebra::NotSetInt && atCaret.Charset != FormatAlgebra::NotSetInt &&
        atCaret.Charset > 2 && typing.NID < 0)
        typing.NID = atCaret.NID;
    if (!typing.IsDefined() && tempId < 0 && tempId != -2)
        return;
    if (typing.NID < 0)
        typing.NID = atCaret.NID;
    typing.CorrectCharset();
    // The range is counted in bytes of markup, not in characters: three bytes inserted at 100 give
    // 100 to 103.
    F->ChangeSchrift(start, start + int32_t(Txt.size()), typing, tempId, true);
    // The pending format serves one insertion. Later text takes its look from the text around it.
    TypingSchrift().Undefine();
    TypingFontVorlage() = 0;
    CaretShow();
}

void TDChild::ExIns(const QByteArray& Txt)
{
    ExInsNoUndo(Txt);
    if (F != nullptr)
        F->SetUndo(TUndoSteps::Edit, false);
}

// Replaces the text from N up to but not including M; when M is not greater than N, nothing is
// deleted. NeuSchr is used up: once applied it is undefined, so the caller's next insertion does
// not apply it again.
void TDChild::ExInsAt(int32_t N, int32_t M, const QByteArray& Txt, TSchrift& NeuSchr, bool Undo)
{
    if (F == nullptr)
        return;
    if (M > N)
        F->DeleteText(N, M - 1, 0);
    F->InsertMode = im_Insert;
    Insert(N - 1, N, Txt.constData());
    if (NeuSchr.IsDefined()) {
        const TSchrift copy = NeuSchr;
        F->ChangeSchrift(N, N + int32_t(Txt.size()), copy, -1, true);
        NeuSchr.Undefine();
        CaretShow();
    }
    if (Undo)
        F->SetUndo(TUndoSteps::Edit, false);
}

void TDChild::ExInsRecord(const QByteArray& PC)
{
    FHost.RecordText(CmdInsertText, QString::fromUtf8(PC));
    ExIns(PC);
}

// ---- text from automation and other windows ----

void TDChild::InsertWideString(const QString& S)
{
    ExInsNoUndo(StrToMarkup(S, false));
}

void TDChild::InsertWideString(int32_t N, int32_t M, const QString& S, TSchrift& NeuSchr)
{
    ExInsAt(N, M, StrToMarkup(S, false), NeuSchr, false);
}

void TDChild::InputWideString(const QString& Str)
{
    if (F == nullptr || Str.isEmpty() || F->ReadOnly)
        return;
    QString s = Str;
    const TDateiFormat* format = FormatOf(D);
    // Unless the document uses old codes, values 128 to 159 are read as legacy code page bytes,
    // except 133, which stays as it is. Each is replaced in place, so a conversion that does not
    // yield exactly one unit is ignored.
    if (format == nullptr || !format->UseOldCodes)
        for (QChar& c : s)
            if (c.unicode() >= 128 && c.unicode() <= 159 && c.unicode() != 133)
            {
                const QString converted = FromLegacyCodePage(QByteArray(1, char(c.unicode())));
                if (converted.size() == 1)
                    c = converted.at(0);
            }
    InsertWideString(s);
    // Records the text as it came in, before the conversion above.
    FHost.RecordText(MsgWideText, Str);
    F->SetUndo(TUndoSteps::InsertText, false);
}

// ---- deleting ----

void TDChild::DeleteSelection(bool Undo, bool Cut)
{
    if (F == nullptr || PosMark < 0 || PosMark == PosCaret)
        return;
    Caret->EndMark();
    int32_t n = 0;
    int32_t m = 0;
    // Needs PosMark, so the mark is cleared only afterwards. The look must likewise be read before
    // DeleteText removes the text that carries it.
    CaretMarkToNM(n, m);
    // text typed in the selection's place keeps its look
    TSchrift look;
    TFontVorl vorlage;
    F->Pos2Schrift(F->Pos2RightChar(n), look, &vorlage);
    PosMark = -1;
    // DeleteText takes the last position inclusively, hence m - 1: for n = 10 and m = 15 it
    // removes 10 to 14.
    F->DeleteText(n, m - 1, Cut ? 1 : 0);
    TypingSchrift() = look;
    TypingFontVorlage() = vorlage.ID > 0 ? vorlage.ID : 0;
    if (Undo)
        F->SetUndo(TUndoSteps::Delete, false);
    UpdateScrollBars(true);
}

void TDChild::DropSelection()
{
    SetMarkPos(-1);
    Caret->EndMark();
}

void TDChild::DeleteForward()
{
    if (F == nullptr || F->ReadOnly)
        return;
    if (PosMark >= 0) {
        DeleteSelection(true, false);
        return;
    }
    if (F->RightChar(PosCaret) > PosLast()) {
        BeepWarning();
        return;
    }
    // Finds the end of the next visible character by moving over it and back, as OverwriteNext
    // does. If the caret did not advance, there is nothing to delete.
    CaretRight();
    const int32_t next = PosCaret;
    CaretLeft();
    if (next <= PosCaret)
        return;
    F->InsertMode = im_Delete;
    F->DeleteText(PosCaret, next - 1, 0);
    F->SetUndo(TUndoSteps::Delete, false);
}

// ---- the road of a keystroke ----

int32_t TDChild::WMChar(uint32_t Code, uint32_t ShiftState)
{
    if (F == nullptr || F->ReadOnly || FHost.PrintPreviewOpen())
        return 0;
    // Comes before the recording, so a skipped character does not get into a macro.
    if (SkipChars() > 0) {
        --SkipChars();
        return 0;
    }
    if (Code > 31 || Code == 8 || Code == 9 || Code == 10 || Code == 13)
        FHost.RecordChar(MsgChar, Code, ShiftState);
    // A minimized window takes no text: Enter restores it and other characters are dropped, though
    // they have been recorded by now.
    if (IsMinimized()) {
        if (Code == 13)
            Restore();
        return 0;
    }
    return KeyChar(Code, ShiftState);
}

int32_t TDChild::KeyChar(uint32_t Ch, uint32_t ShiftState)
{
    const bool shift = (ShiftState & ShiftKey) != 0;
    const bool ctrl = (ShiftState & CtrlKey) != 0;
    switch (Ch) {
    case 8:
        DeleteLeft(true, true);
        return 0;
    case 9:
        ExIns(shift ? "^@" : "\t");
        return 0;
    case 10:
        ExIns("\r");
        return 0;
    case 13:
        if (shift)
            ExIns("^!");
        else
            EnterKey();
        return 0;
    case 32:
        if (ctrl)
            ExIns(shift ? "^." : "^_");
        else
            TypeChar(U' ');
        return 0;
    case 45: {
        QString result;
        bool back = false;
        // Only asks whether a keyboard rule exists for this hyphen and discards the result;
        // TypeChar asks again and applies it. Without a rule, and with NonBreakingHyphen off, the
        // code "^+" is inserted instead of a plain hyphen.
        const bool layoutHasPair = Preferences().KeyboardAuto != 2 &&
                                   TDChildSeams::Current().KeyboardResult(LastChar(), U'-', result, back);
        if (!Preferences().NonBreakingHyphen && !layoutHasPair)
            ExIns("^+");
        else
            TypeChar(U'-');
        return 0;
    }
    default:
        break;
    }
    if (Ch < 33)
        return 1;
    const uint32_t c = NormalizeSpecialChar(Ch);
    const TDateiFormat* format = FormatOf(D);
    if ((format != nullptr && format->UseOldCodes) || c <= 128 || c >= 256)
        TypeChar(char32_t(c));
    else
        TypeChar(Cp1252ToUnicode(char16_t(c)));
    return 0;
}

// The text before the caret stays a paragraph of its own with a copy of
// the paragraph's format less its page and column break; the existing tag
// stays with the text after the caret.
void TDChild::EnterKey()
{
    QByteArray text = "\r\n";
    // Outside normal text, tag stays -1 and a bare line end is inserted.
    const int32_t tag = CaretFlg.IsNormalText() ? F->Pos2PosAbsatzFormat(PosCaret) : -1;
    TDateiFormat* format = FormatOf(D);
    if (tag >= 0 && format != nullptr) {
        TAbsatz a;
        a.Undefine();
        TParaVorl vorlage;
        F->GetAbsatz(tag, a, &vorlage);
        TParaVorl own;
        const bool hasTemplate = vorlage.ID > 0 && format->GetParaVorlage(vorlage.ID, &own);
        a.A[0].Seitenumbruch = 2;
        a.A[0].SpaltenUmbruch = 2;
        QByteArray params;
        // With a template, its own format and ID go along to ToString; without one, nullptr and -1
        // do. Empty params leave the plain line end, otherwise the text becomes "{P\...\P}"
        // followed by the line end.
        a.ToString(format, hasTemplate ? &own.A : nullptr, hasTemplate ? vorlage.ID : -1, params, true, false);
        if (!params.isEmpty())
            text = "{P\\" + params + "\\P}\r\n";
    }
    ExIns(text);
}

void TDChild::ReplaceLastChar(const QString& S)
{
    DeleteLeft(false, false);
    TypeString(S);
}

void TDChild::TypeChar(char32_t Ch)
{
    if (F == nullptr)
        return;
    TDChildSeams& seams = TDChildSeams::Current();
    if (Preferences().KeyboardAuto != 2) {
        F->InsertMode = im_Keyboard;
        QString result;
        bool back = false;
        if (seams.KeyboardResult(LastChar(), Ch, result, back)) {
            F->SetUndo(TUndoSteps::Edit, false);
            // The rule replaces the previous character as well. If deleting it changes the caret's
            // flags, the caret has left an object, and LeaveObjects gets the bit of the outermost
            // one before: number 3 gives 1 << 3 = 8.
            if (back) {
                const TTextFlags before = F->Pos2Flag(PosCaret);
                DeleteLeft(false, false);
                CaretFlg = F->Pos2Flag(PosCaret);
                if (!CaretFlg.Equals(before))
                    LeaveObjects(uint16_t(1u << before.Outermost()));
            }
            TypeString(result);
            return;
        }
    }
    // Typing replaces a selection, so the character before the new text is the one before the
    // selection's start. It must be found now, because TypeString moves the caret and deletes the
    // selection.
    const int32_t at = PosMark >= 1 && PosMark < PosCaret ? PosMark : PosCaret;
    const int32_t A = F->LeftChar(at);
    TypeString(QString::fromUcs4(&Ch, 1));
    if (Ch != U'"' && Ch != U'\'') {
        const TDateiFormat* format = FormatOf(D);
        // A PunctLang of -1 turns the replacement off, 0 follows the language at the caret, and
        // other values name a fixed language. The lookup takes a single UTF-16 unit, so characters
        // above 0xFFFF are left alone.
        if (format == nullptr || format->PunctLang == -1 || Ch > 0xFFFF)
            return;
        const int32_t lang = format->PunctLang != 0 ? format->PunctLang : CaretLanguage(false);
        const QString spaced = TLanguageArray::Character(lang, char16_t(Ch));
        if (!spaced.isEmpty())
            ReplaceLastChar(spaced);
        return;
    }
    TypeQuote(Ch, A);
}

// Expects the straight quote to be in the text already, just before the caret, and replaces it.
// Returning early therefore leaves the straight quote standing.
void TDChild::TypeQuote(char32_t Ch, int32_t A)
{
    const TDateiFormat* format = FormatOf(D);
    if (format == nullptr || format->QuotationMarks == 0)
        return;
    if (const auto* notes = dynamic_cast<TNotFile*>(F); notes != nullptr && notes->Purpose == 1)
        return;
    // A is the position before the quote; below 1 there is no character, and the start of the text
    // counts as a space, so the quote opens.
    const bool opening = OpensQuote(A < 1 ? U' ' : F->GetWideChar(A));
    // 1 chooses the style by language, and from 2 on the setting names it directly: 4 gives style
    // 2. The clamp keeps the index within the table.
    const int32_t style = format->QuotationMarks == 1 ? TLanguageArray::GetQuote(CaretLanguage(opening))
                                                        : format->QuotationMarks - 2;
    const TQuoteStyle& marks = QuoteStyles[size_t(std::clamp(style, 0, QuoteStyleCount - 1))];
    QString mark;
    if (Ch == U'"')
        mark = (opening ? marks.Open1 : marks.Close1).toString();
    else if (opening)
        mark = marks.Open2.toString();
    else if (QuoteStillOpen(marks.Open2.toString(), marks.Close2.toString()))
        mark = marks.Close2.toString();
    else
        mark = QString(QChar(TLanguageArray::GetApostrophe(CaretLanguage(opening))));
    ReplaceLastChar(mark);
}

bool TDChild::QuoteStillOpen(const QString& Open, const QString& Close)
{
    const QByteArray open = StrToMarkup(Open, false);
    const QByteArray close = StrToMarkup(Close, false);
    if (open.isEmpty())
        return false;
    // Searches at most 5000 positions back, so a caret at 6000 starts at 1000. A quotation opened
    // earlier counts as closed.
    const int32_t from = std::max(PosCaret - QuoteLookBack, 1);
    const QByteArray before = F->GetAnsiString(from, PosCaret - 1);
    const qsizetype at = before.lastIndexOf(open);
    // Only the last opening mark matters: the quotation is open if no closing mark follows it.
    // Both marks were converted to markup first, since the stored text is compared byte by byte.
    return at >= 0 && (close.isEmpty() || before.indexOf(close, at + open.size()) < 0);
}

// The language of the format at the caret; opening a quotation, that of
// the next visible character unless it is white space or the text's end.
int32_t TDChild::CaretLanguage(bool Opening)
{
    int32_t at = PosCaret;
    if (Opening) {
        const int32_t next = F->Pos2RightChar(PosCaret);
        if (next < PosLast() && !QChar::isSpace(F->GetWideChar(next)))
            at = next;
    }
    TSchrift s;
    F->Pos2Schrift(at, s);
    return s.Lang == FormatAlgebra::NotSetInt ? 0 : s.Lang;
}

// Converts plain text to markup, escaping the four characters that have a meaning there: "a{b"
// becomes "a^[b". Halves of surrogate pairs without a partner and null characters are dropped. If
// nothing remains, no insertion takes place and a selection survives.
void TDChild::TypeString(const QString& S)
{
    QByteArray out;
    for (const QChar unit : S) {
        const char16_t u = unit.unicode();
        char16_t& pending = PendingSurrogate();
        if (QChar::isLowSurrogate(u)) {
            if (pending != 0)
                AppendUtf8(out, QChar::surrogateToUcs4(pending, u));
            pending = 0;
            continue;
        }
        pending = 0;
        if (QChar::isHighSurrogate(u)) {
            pending = u;
            continue;
        }
        switch (u) {
        case u'\\': out += "^/"; break;
        case u'^': out += "^\""; break;
        case u'{': out += "^["; break;
        case u'}': out += "^]"; break;
        default:
            if (u == 0)
                break;
            if (u < 128)
                out += char(u);
            else
                AppendUtf8(out, u);
        }
    }
    if (!out.isEmpty())
        ExIns(out);
}

// Returns whether the event was used up. Handled tells that a shortcut has already taken the key,
// in which case no text is typed.
bool TDChild::TypeKeyEvent(const QKeyEvent& E, uint32_t ShiftState, bool Handled)
{
    const bool ctrl = (ShiftState & CtrlKey) != 0;
    const int key = E.key();
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // the control character follows the shortcut; SkipChars takes it
        if (ShiftState == CtrlKey)
            WMChar(uint32_t(key - Qt::Key_A + 1), ShiftState);
        return Handled;
    }
    if (Handled)
        return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return WMChar(ctrl ? 10 : 13, ShiftState) == 0;
    case Qt::Key_Tab:
        return WMChar(9, ShiftState) == 0;
    case Qt::Key_Backtab:
        // Shift is added because Backtab stands for Shift+Tab, and KeyChar inserts "^@" only when
        // it sees that bit.
        return WMChar(9, ShiftState | ShiftKey) == 0;
    case Qt::Key_Backspace:
        return WMChar(8, ShiftState) == 0;
    case Qt::Key_Space:
        return WMChar(32, ShiftState) == 0;
    default:
        break;
    }
    const QList<uint> codes = E.text().toUcs4();
    bool used = false;
    for (const uint c : codes)
        if (c >= 32 && c != 127)
            used = WMChar(c, ShiftState) == 0 || used;
    // An event may carry several characters; one that was used is enough to claim it.
    return used;
}
