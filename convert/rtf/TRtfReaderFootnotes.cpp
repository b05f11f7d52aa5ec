// Footnotes and endnotes of RTF read into the main text: each becomes an
// entry of a notes or apparatus part, tied to main-text words, either as a
// footnote-style entry with a footnote mark in the text or, with designated
// marks, as an entry over the words from its start mark to the footnote.
#include "convert/rtf/TRtfReader.h"

#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/markup/MarkupEscapes.h"
#include "core/text/LegacyCodePage.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/FormattedMessages.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace rtf_notes_import_detail {

// Mark texts keep this many characters, as the old reference list did.
constexpr qsizetype MarkCharacters = 5;
// The word "ftnalt" that makes a footnote an endnote follows the word
// "footnote" within this many input bytes.
constexpr qsizetype EndnoteLookahead = 14;
// The setting values: 1 to 6 notes parts, 7 to 12 apparatus parts.
constexpr int32_t PartsPerKind = 6;
constexpr int32_t MaxPartCount = 24;

bool IsRtfLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where the fallback of a "\u" that ends before i ends: count characters,
// a "\'hh" counting as one; a group or another control word ends it.
qsizetype FallbackEnd(const QByteArray& in, qsizetype i, int32_t count)
{
    for (int32_t k = 0; k < count && i < in.size(); ++k) {
        if (in[i] == '{' || in[i] == '}' || (in[i] == '\\' && in.mid(i + 1, 1) != "'"))
            break;
        i += in[i] == '\\' ? 4 : 1;
    }
    return std::min(i, in.size());
}

int32_t LetterIndex(const TLetters& letters, char c, int32_t count)
{
    for (int32_t i = 0; i < std::min<int32_t>(count, int32_t(letters.size())); ++i)
        if (letters[size_t(i)] == c)
            return i + 1;
    return 0;
}

}  // namespace rtf_notes_import_detail

// Footnotes are read only into the main text, and only when the input has
// any: otherwise there is nothing to prepare.
void TRtfReader::BeginNotes()
{
    FNotesActive = FInput->indexOf("footnote") > 0;
    if (!FNotesActive)
        return;
    FD.UpdateWordChanges();
    FAppRanges.assign(size_t(std::max(FFormat.nApp(), 6)), TNoteRange());
    FNotRanges.assign(size_t(std::max(FFormat.nNot(), 6)), TNoteRange());
}

// The visible text of a reference run, read ahead without moving the read
// position: up to the brace that closes the group, nested groups and control
// words skipped.
QByteArray TRtfReader::ReadAheadGroupText()
{
    const QByteArray& in = *FInput;
    QByteArray bytes;
    int32_t depth = 0;
    for (qsizetype i = FRead; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth-- == 0)
                break;
        } else if (depth > 0) {
            continue;
        } else if (c == '\\' && i + 1 < in.size()) {
            const char next = in[i + 1];
            if (next == '\\' || next == '{' || next == '}') {
                bytes += next;
                ++i;
            } else if (next == '\'' && i + 3 < in.size()) {
                bytes += char(QByteArray(in.constData() + i + 2, 2).toInt(nullptr, 16));
                i += 3;
            } else if (rtf_notes_import_detail::IsRtfLetter(next)) {
                ++i;
                while (i + 1 < in.size() && !QByteArrayView(" \r\n\\{}").contains(in[i + 1]))
                    ++i;
                if (i + 1 < in.size() && in[i + 1] == ' ')
                    ++i;
            } else {
                ++i;
            }
        } else if (uint8_t(c) > 32) {
            bytes += c;
        }
    }
    return bytes;
}

// A run in the footnote or endnote reference style: its own text is never
// text; outside a footnote it names the marks of the footnotes to come.
void TRtfReader::ReferenceRun()
{
    TRtfEbene& L = Top();
    const TDest before = L.Dest;
    L.Dest = rtf_Void;
    if (!FNotesActive || before == rtf_Footnote || before == rtf_Endnote)
        return;
    const QString text = FromLegacyCodePage(ReadAheadGroupText());
    const TPreferences& P = Preferences();
    FNoteMarks.assign(1, TNoteMark());
    if (!P.RTFReadMVZ) {
        FNoteMarks[0].T = text.left(rtf_notes_import_detail::MarkCharacters).toUtf8();
        return;
    }
    FNoteMarks.clear();
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i + 1;
        while (end < text.size() && text[end].isDigit())
            ++end;
        TNoteMark mark;
        mark.T = text.mid(i, std::min<qsizetype>(end - i, rtf_notes_import_detail::MarkCharacters)).toUtf8();
        const char first = mark.T.isEmpty() ? 0 : mark.T[0];
        mark.Designated = uint8_t(first) > 32 &&
                          (rtf_notes_import_detail::LetterIndex(P.RTFNotes, first, FFormat.nNot()) > 0 ||
                           rtf_notes_import_detail::LetterIndex(P.RTFApparatus, first, FFormat.nApp()) > 0);
        FNoteMarks.push_back(mark);
        i = end;
    }
    if (FNoteMarks.empty())
        FNoteMarks.assign(1, TNoteMark());
    for (const TNoteMark& mark : FNoteMarks) {
        if (!mark.Designated)
            continue;
        const bool known = std::any_of(FNoteReferences.begin(), FNoteReferences.end(),
                                       [&](const TNoteReference& r) { return r.Mark == mark.T; });
        FlushMain();
        // The word the next text starts; at the very start of the text
        // that is word 0, which no delimiter precedes.
        const int32_t word = FFormat.TxtFile->Pos2Wort(FPos + 1);
        const bool consumedHere = FLastConsumed.Mark == mark.T && FLastConsumed.Word == word;
        if (!known && !consumedHere)
            FNoteReferences.push_back({mark.T, word});
    }
}

TAppNotFile* TRtfReader::NotePart(char kind, int32_t nr, bool create)
{
    const int32_t count = kind == 'A' ? FFormat.nApp() : FFormat.nNot();
    if (nr < 1 || nr > rtf_notes_import_detail::MaxPartCount || (!create && nr > count))
        return nullptr;
    return FFormat.AppNotFromNr(kind, nr, create);
}

bool TRtfReader::ChooseDesignatedTarget(int32_t& W1)
{
    if (FNoteMarks.empty() || !FNoteMarks[0].Designated)
        return false;
    const TPreferences& P = Preferences();
    const QByteArray mark = FNoteMarks[0].T;
    const char letter = mark[0];
    int32_t n = rtf_notes_import_detail::LetterIndex(P.RTFNotes, letter, FFormat.nNot());
    char kind = 'N';
    if (n == 0) {
        n = rtf_notes_import_detail::LetterIndex(P.RTFApparatus, letter, FFormat.nApp());
        kind = 'A';
    }
    TAppNotFile* part = n > 0 ? NotePart(kind, n, false) : nullptr;
    if (part == nullptr)
        return false;
    FNoteTarget = part;
    FNoteKind = kind;
    FNoteNr = n;
    for (auto it = FNoteReferences.begin(); it != FNoteReferences.end();) {
        if (it->Mark == mark) {
            W1 = it->Word;
            FLastConsumed = *it;
            it = FNoteReferences.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

bool TRtfReader::ChooseTargetBySetting(bool endnote)
{
    const int32_t value = endnote ? Preferences().RTFEndnotes : Preferences().RTFFootnotes;
    if (value <= 0 || value > 2 * rtf_notes_import_detail::PartsPerKind)
        return false;
    const char kind = value > rtf_notes_import_detail::PartsPerKind ? 'A' : 'N';
    const int32_t n = kind == 'A' ? value - rtf_notes_import_detail::PartsPerKind : value;
    TAppNotFile* part = NotePart(kind, n, true);
    if (part == nullptr)
        return false;
    if (FWhole)
        part->FootnoteStyle = 1;
    FNoteTarget = part;
    FNoteKind = kind;
    FNoteNr = n;
    if (kind == 'A' && FAppRanges.size() < size_t(n))
        FAppRanges.resize(size_t(n));
    if (kind == 'N' && FNotRanges.size() < size_t(n))
        FNotRanges.resize(size_t(n));
    return true;
}

void TRtfReader::FootnoteWord()
{
    Top().Dest = rtf_Void;
    if (!FNotesActive)
        return;
    const QByteArrayView ahead = QByteArrayView(*FInput).sliced(
        FRead, std::min<qsizetype>(rtf_notes_import_detail::EndnoteLookahead, FInput->size() - FRead));
    const bool endnote = ahead.contains("\\ftnalt");
    int32_t W1 = -1;
    FNoteTarget = nullptr;
    FNoteKind = 0;
    const bool designated = ChooseDesignatedTarget(W1);
    if (!designated && !ChooseTargetBySetting(endnote)) {
        ++(endnote ? FEndnotesDropped : FFootnotesDropped);
        return;
    }
    const QByteArray ownSign = designated ? QByteArray() : TakeOwnNoteSign();
    FlushMain();
    TTxtFile& text = *FFormat.TxtFile;
    int32_t W2 = 0;
    if (!designated) {
        QByteArray mark = "{ " + QByteArray(1, FNoteKind) + QByteArray::number(FNoteNr);
        if (!FNoteMarks.empty() && !FNoteMarks[0].T.isEmpty())
            mark += "|C" + FNoteMarks[0].T;
        else if (!ownSign.isEmpty())
            mark += "|C" + ownSign;
        if (FNoteRestart) {
            mark += "|I-1";
            FNoteRestart = false;
        }
        mark += "\\\\ }";  // the end of the parameters, then the closing tag
        // The mark carries a number span of its own, and spans do not nest:
        // the open span closes before the mark and opens again for the text
        // after the footnote's group.
        if (FMainSpanOpen) {
            mark.prepend("\\F}");
            FMainSpanOpen = false;
        }
        InsertMain(mark);
        W1 = W2 = text.Pos2Wort(FPos - 4);
    } else {
        W2 = text.Pos2Wort(FPos);
        if (W1 < 0)
            W1 = W2;
    }
    TNoteRange& range = FNoteKind == 'A' ? FAppRanges[size_t(FNoteNr - 1)] : FNotRanges[size_t(FNoteNr - 1)];
    if (range.P1 < 0)
        range.P1 = range.P2 = FNoteTarget->GetSynchronizePos(FWordStart);
    FNotePos = FNoteTarget->InsNewReference(range.P2, W1, W2, false, 0) - 1;
    FFootnoteSpanOpen = false;
    FNoteParagraphOpen = true;
    TRtfEbene& L = Top();
    L.Dest = endnote ? rtf_Endnote : rtf_Footnote;
    L.Annot = TAnnot::an_None;
    FStyleDefined = -1;
    if (!FNoteMarks.empty())
        FNoteMarks.erase(FNoteMarks.begin());
}

// LibreOffice writes a note with a sign of the author's own as that sign
// in the text, then the note, which begins with the sign again:
// "{\super *{\*\footnote *\pard...". The sign leaves the text and the note
// and becomes the mark's own; empty when the note has no such sign.
QByteArray TRtfReader::TakeOwnNoteSign()
{
    qsizetype end = FRead;
    const QString sign = ReadAheadNoteSign(end);
    if (sign.isEmpty() || sign.size() > rtf_notes_import_detail::MarkCharacters || sign.contains(u'|'))
        return {};
    const QByteArray markup = EscapeMarkupA(sign.toUtf8(), false);
    if (!FNoteMarks.empty() && !FNoteMarks[0].T.isEmpty()) {
        // A reference run named the mark already: only the note's copy goes.
        if (FNoteMarks[0].T == sign.toUtf8())
            FRead = end;
        return {};
    }
    FlushMain();
    if (!RemoveTextBefore(markup))
        return {};
    FRead = end;
    return markup;
}

// The text a note begins with, up to its first control word or group other
// than "\u" and "\'"; end receives the position after it.
QString TRtfReader::ReadAheadNoteSign(qsizetype& end)
{
    const QByteArray& in = *FInput;
    QString sign;
    qsizetype i = end;
    if (QByteArrayView(in).sliced(i).startsWith("\\ftnalt"))
        i += 7;
    while (i < in.size()) {
        const char c = in[i];
        if (c == '\r' || c == '\n' || (c == ' ' && sign.isEmpty())) {
            ++i;
        } else if (c == '{' || c == '}') {
            break;
        } else if (c != '\\') {
            sign += QChar::fromLatin1(c);
            ++i;
        } else if (i + 3 < in.size() && in[i + 1] == '\'') {
            sign += FromLegacyCodePage(QByteArray(1, char(QByteArray(in.constData() + i + 2, 2).toInt(nullptr, 16))));
            i += 4;
        } else if (i + 2 < in.size() && in[i + 1] == 'u' && (in[i + 2] == '-' || rtf_notes_import_detail::IsDigit(in[i + 2]))) {
            qsizetype j = i + 3;
            while (j < in.size() && rtf_notes_import_detail::IsDigit(in[j]))
                ++j;
            sign += QChar(char16_t(QByteArray(in.constData() + i + 2, j - i - 2).toInt()));
            if (j < in.size() && in[j] == ' ')
                ++j;
            i = rtf_notes_import_detail::FallbackEnd(in, j, Top().Unicode);
        } else {
            break;
        }
        end = i;
    }
    return sign.trimmed();
}

// Removes markup when it stands right before the insertion point, and a
// span opening it leaves empty; false when it does not stand there.
bool TRtfReader::RemoveTextBefore(const QByteArray& markup)
{
    const int32_t length = int32_t(markup.size());
    if (FPos - length < FStartPos || FF.GetAnsiString(FPos - length + 1, FPos) != markup)
        return false;
    FF.Ins(FPos - length, FPos + 1, "");
    FPos -= length;
    const QByteArray opening = "{F" + FMainSpan + "\\";
    const int32_t span = int32_t(opening.size());
    if (FMainSpanOpen && FPos - span >= FStartPos && FF.GetAnsiString(FPos - span + 1, FPos) == opening) {
        FF.Ins(FPos - span, FPos + 1, "");
        FPos -= span;
        FMainSpanOpen = false;
    }
    return true;
}

// The entry's paragraph ends with its format tag and CR LF; a footnote that
// ended its last paragraph itself gets no empty one after it.
void TRtfReader::EndNoteGroup()
{
    if (FNoteTarget == nullptr)
        return;
    if (FNoteParagraphOpen)
        EndParagraph();
    if (FFootnoteSpanOpen) {
        WriteToDest(Top().Dest, "\\F}");
        FFootnoteSpanOpen = false;
    }
    FlushFootnote();
    TNoteRange& range = FNoteKind == 'A' ? FAppRanges[size_t(FNoteNr - 1)] : FNotRanges[size_t(FNoteNr - 1)];
    range.P2 = FNotePos + 1;
    FNoteTarget = nullptr;
    FNoteKind = 0;
}

// Input that ends inside a footnote still leaves a whole entry paragraph.
void TRtfReader::CloseOpenNote()
{
    if (FNoteTarget == nullptr)
        return;
    if (FFootnoteSpanOpen)
        FFootnoteBuffer += "\\F}";
    FFootnoteSpanOpen = false;
    if (FNoteParagraphOpen)
        FFootnoteBuffer += "\r\n";
    FlushFootnote();
    TNoteRange& range = FNoteKind == 'A' ? FAppRanges[size_t(FNoteNr - 1)] : FNotRanges[size_t(FNoteNr - 1)];
    range.P2 = FNotePos + 1;
    FNoteTarget = nullptr;
    FNoteKind = 0;
}

void TRtfReader::NoteFlag(std::optional<int32_t> param)
{
    const TDest dest = Top().Dest;
    if (FNoteTarget == nullptr || (dest != rtf_Footnote && dest != rtf_Endnote))
        return;
    FlushFootnote();
    if (!param)
        return;
    const int32_t tag = FNoteTarget->SearchBack(FNotePos + 1, "{W");
    if (tag >= 0)
        FNoteTarget->ChangeEintragFlagExact(tag, uint16_t(*param), 0xFFFF);
}

// Digits in an apparatus footnote are siglum references; in pure blue, with
// the colours read, they stay digits.
void TRtfReader::NoteDigits(QByteArrayView run)
{
    constexpr int32_t PureBlue = 0xFF0000;
    TRtfEbene& L = Top();
    const bool blue = Preferences().RTFUseColors && L.Schrift.Color == PureBlue;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= run.size(); ++i) {
        if (i < run.size() && (run[i] < '0' || run[i] > '9'))
            continue;
        if (i > from)
            Write(QString::fromLatin1(run.data() + from, i - from).toUtf8());
        if (i == run.size())
            break;
        if (FSkip > 0) {
            --FSkip;
        } else if (blue) {
            L.Schrift.Color = 0;
            L.FontChange = true;
            Write(QByteArray(1, run[i]));
            L.Schrift.Color = PureBlue;
            L.FontChange = true;
        } else {
            WriteStructural(SiglumDigitCode(uint8_t(run[i] - '0')));
        }
        from = i + 1;
    }
}

void TRtfReader::FlushFootnote()
{
    if (FFootnoteBuffer.isEmpty())
        return;
    const QByteArray chunk = std::move(FFootnoteBuffer);
    FFootnoteBuffer.clear();
    if (FNoteTarget == nullptr)
        return;
    FNoteTarget->Ins(FNotePos, FNotePos + 1, chunk.constData());
    FNotePos += int32_t(chunk.size());
}

void TRtfReader::FinishNotes(bool ok)
{
    TTxtFile& text = *FFormat.TxtFile;
    const int32_t wordEnd = text.Pos2Wort(FPos + 1);
    text.SetMonitorWords(true);
    const bool madeEntries =
        std::any_of(FAppRanges.begin(), FAppRanges.end(), [](const TNoteRange& r) { return r.P1 >= 0; }) ||
        std::any_of(FNotRanges.begin(), FNotRanges.end(), [](const TNoteRange& r) { return r.P1 >= 0; });
    const TChangeWord change{FWordStart, FWordStart, wordEnd};
    if (FNotesActive && madeEntries && ok) {
        FD.ChangeLesezeichen(change);
        ShiftNewEntries(wordEnd);
    } else {
        FD.ChangeWords(change);
    }
    FAppRanges.clear();
    FNotRanges.clear();
    const TPreferences& P = Preferences();
    if (!P.RTFReadMVZ) {
        FNotesFound = FNotesConverted = 0;
        if (P.RTFFootnotesToLemmata)
            ConvertNotesToLemmata(P.RTFFootnotes);
        if (P.RTFEndnotesToLemmata && P.RTFEndnotes != P.RTFFootnotes)
            ConvertNotesToLemmata(P.RTFEndnotes);
        if (FNotesFound > 0)
            DateiShell().Notice(
                FmtLoadStr(614, {QString::number(FNotesFound), QString::number(FNotesConverted)}));
    }
    ReportDroppedNotes();
}

// Dropping notes is the preferences' meaning, but never unsaid: the box
// is seen where a status line is not.
void TRtfReader::ReportDroppedNotes()
{
    const auto line = [](int32_t count, int32_t one, int32_t many) {
        return count == 1 ? LoadStr(one) : FmtLoadStr(many, {QString::number(count)});
    };
    QStringList lines;
    if (FFootnotesDropped > 0)
        lines << line(FFootnotesDropped, 684, 669);
    if (FEndnotesDropped > 0)
        lines << line(FEndnotesDropped, 686, 685);
    if (!lines.isEmpty())
        TAppContext::Current().UI().MessageBox(lines.join(u'\n'), LoadStr(601), MsgBox::Ok | MsgBox::IconInformation);
}
