/*
 * Walks a range of marked-up text and writes it as TEI elements. Run sets up the state in Start;
 * then each Step takes an area's end, an area's start or a plain unit of text, moves Pos past it,
 * and Milestones looks at the new place. Characters go through Out, which first settles what is
 * due before them: the word's entries and anchors, a changed "hi", a waiting "seg". Counter is
 * raised over stretches whose text is left out and lowered at their end, so raising and lowering
 * must stay paired. Milestones, word anchors and entries belong to the main pass alone.
 */
#include "convert/tei/TTEIPartWriter.h"

#include "convert/css/CssAbsatz.h"
#include "convert/css/CssSchrift.h"
#include "convert/css/EntryFlagWords.h"
#include "convert/css/SgmlText.h"
#include "convert/tei/TDateiToTEI.h"
#include "convert/tei/TTEIServices.h"
#include "convert/tei/TeiRawTag.h"
#include "core/TPreferences.h"
#include "core/files/TXMLFile.h"
#include "core/files/XmlNames.h"
#include "core/format/TMargin.h"
#include "core/format/TMargVorl.h"
#include "core/format/TParaVorl.h"
#include "core/markup/MarkupEscapes.h"
#include "core/markup/TCommandStr.h"
#include "core/markup/TTextFlags.h"
#include "core/sections/TFootnote.h"
#include "core/tables/TLanguageArray.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "layout/hyphenation/THyphenation.h"
#include "document/TUmbruch.h"
#include "document/text/part/TLineLayout.h"
#include "document/format/TDateiFormat.h"
#include "document/objects/TQRXObject.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/markup/TQRXObjRef.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/references/TFieldServices.h"
#include "platform/TUserInteraction.h"

namespace {

constexpr uint8_t PwRank = 4;
constexpr uint8_t PwInline = 5;
constexpr uint8_t PwHi = 10;
constexpr uint8_t PwEmpty = 32;
// Margin-lines settings of a paragraph's margin parts: its lines are left
// out of the chapter's count (5) or of every count (6).
constexpr int32_t PwUncountedInChapter = 5;
constexpr int32_t PwUncounted = 6;
// The entry flag that shows an entry's lemma in front of its text.
constexpr uint16_t TeiEntryVisible = 0x01;

// The value is inserted unchanged, so it must already be fit for an attribute: a quotation mark in
// it would end the value early.
QByteArray PwAttr(const QByteArray& name, const QByteArray& value)
{
    return ' ' + name + "=\"" + value + '"';
}

// 0x1D separates words without being visible, so it ends a word as a blank does. The line feed is
// not in the set: in a paragraph end the carriage return before it has already ended the word.
bool IsPwDelimiter(uint8_t c)
{
    return c == ' ' || c == '\r' || c == '\t' || c == 0x1D;
}

// Length of a UTF-8 character by its first byte: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3. A
// continuation byte gives 1, so a walk over damaged text still moves on.
int32_t PwCharLength(uint8_t lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

// The chapter caption as a milestone's "n": character references gone, the
// no-break space a blank.
QByteArray PwChapterName(const QByteArray& plain, const TSgmlPrefs& prefs)
{
    QString text = QString::fromUtf8(plain);
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = u' ';
    QByteArray s = WideToSgml(text, false, prefs);
    s.replace('@', QByteArray());
    // No-break spaces become blanks before the loop below, which would otherwise drop them with
    // the other references.
    s.replace("&#160;", " ").replace("&#xA0;", " ").replace("&nbsp;", " ");
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        // Jumps from the ampersand to its semicolon, so that "A&#173;B" becomes "AB". This also
        // drops references to visible characters, such as "&amp;".
        const qsizetype end = s.indexOf(';', i);
        if (end < 0)
            break;
        i = end;
    }
    return out;
}

}  // namespace

// The range includes its last position. StartPos keeps the beginning, because Pos moves on and
// NamedRange later counts from where the range began.
TTEIPartWriter::TTEIPartWriter(TDateiToTEI& exporter, TDCFile& part, int32_t A, uint32_t Mode, bool MainPass,
                               int32_t last)
    : X(exporter), Fl(exporter.XMLFile()), F(part), Frm(*exporter.D.Format), Txt(*exporter.D.Format->TxtFile), Pos(A),
      B(last), Reading((Mode & TDateiToTEI::ReadingMode) != 0), Main(MainPass),
      AppMode(uint8_t(Preferences().XMLApparatus)), StartPos(A)
{
}

void TTEIPartWriter::Run()
{
    Start();
    while (Pos <= B && !X.Cancelled) {
        if (Main && AbortRequested())
            return;  // open elements stay open: the file is removed
        Step();
        // EntryTag sets Release to the place where an entry's lemma ends. It is checked after the
        // step and before the milestones, so the text from that place on is written again; -1
        // means that nothing waits.
        if (Release >= 0 && Pos >= Release) {
            Release = -1;
            --Counter;
        }
        Milestones();
    }
    if (X.Cancelled)
        return;
    // What is still open is closed from the inside out. The word comes first, since its "seg"
    // stands inside the "hi" and since its entries may be written only now, while the paragraph
    // can still hold them.
    WordEnd();
    CloseHi();
    // Entries on words past the text's last (a note group after it) stand
    // in its last paragraph rather than being lost.
    if (Main)
        X.WriteEntriesAfterText();
    if (ParaMode)
        ParagraphEnd();
    for (; DivDepth > 0; --DivDepth)
        Fl.ATag("div", XmlTag::Closing, 3);
    for (; !FieldTags.empty(); FieldTags.pop_back())
        Fl.ATag(FieldTags.back(), XmlTag::Closing, PwRank);
}

void TTEIPartWriter::Start()
{
    if (Reading)
        Pos = F.LeaveFlag(Pos, TTextFlags::KindSet(TTextFlags::KindInnerMargin, TTextFlags::KindOuterMargin,
                                                   TTextFlags::KindCommand));
    // The range may begin inside a format, a margin or a chapter caption whose opening tag lies
    // before it, so the state is read from the position rather than gathered from tags.
    ReadCharFormat();
    F.Pos2AbsatzFormat(Pos, Abs);
    ReadArea();
    // A paragraph end closing the range opens no paragraph after it.
    if (B >= Pos && F.GetChar(B) == '\r' && F.GetChar(B + 1) == '\n')
        --B;
    else if (B > Pos && F.GetChar(B - 1) == '\r' && F.GetChar(B) == '\n')
        B -= 2;
    // The main text always stands in paragraphs: the body holds no text of
    // its own, also where the text has no paragraph end but its last.
    if (Main || ((AppMode == 1 || AppMode == 2) && dynamic_cast<TAppNotFile*>(&F) != nullptr)) {
        ParaMode = true;
    } else {
        // Only the range is searched: a reading in a long paragraph would
        // otherwise scan the rest of the part for each entry.
        ParaMode = B - 1 >= Pos + 1 && F.SearchUntil(Pos + 1, B - 1, "\r\n") >= 0;
    }
    // The paragraph is opened before the first milestones are written, so that those due at the
    // very start stand inside it.
    if (ParaMode)
        ParagraphStart();
    if (Main)
        StartMilestones();
    Milestones();
    if ((Area == akInner || Area == akOuter) && MarginHoldsParagraphEnd(Pos))
        OpenMarginParagraph();
}

// True means that the export is to stop; Cancelled is then set as well, which keeps Run from
// closing elements and Milestones from writing.
bool TTEIPartWriter::AbortRequested()
{
    // StartMilestones sets this when the pagination did not come about. The question is put once,
    // before the first step.
    if (AskFirst) {
        AskFirst = false;
        if (X.AskAbort()) {
            X.Cancelled = true;
            return true;
        }
    }
    if (!X.PD)
        return false;
    // The progress display is refreshed at every 64th step only, while the abort flag is looked at
    // in each one.
    if (++Steps % 64 == 0) {
        X.PD->SetProzent(double(Pos) / double(std::max(1, Txt.PosLast() - 7)));
        X.PD->Check();
    }
    if (!X.PD->Aborted())
        return false;
    if (X.AskAbort()) {
        X.Cancelled = true;
        return true;
    }
    // A declined stop is taken back, or the same question would return at the next step.
    X.PD->ClearAborted();
    return false;
}

// The order matters at a delimiter: the word is ended before the byte is written, so its closing
// anchor or "seg" stands in front of the blank, and the next word is announced only afterwards.
void TTEIPartWriter::Step()
{
    const uint8_t c = F.GetChar(Pos);
    if (IsPwDelimiter(c))
        WordEnd();
    // An area's end is three bytes, a backslash, the area's letter and a brace, as in "\W}". An
    // opening brace counts as a tag only if its parameters have an end; otherwise it is written as
    // text.
    if (c == '\\' && F.GetChar(Pos + 2) == '}') {
        AreaEnd(char(F.GetChar(Pos + 1)));
    } else if (c == '{' && ParamsEnd(Pos) > Pos) {
        AreaStart(char(F.GetChar(Pos + 1)));
    } else {
        PlainByte(c);
    }
    // Area is tested after the step, which may have changed it. The work for the new word is not
    // done here but waits for its first character or object, so several blanks in a row cause it
    // once.
    if (IsPwDelimiter(c) && (Area == akText || Area == akInner || Area == akOuter))
        WordStarts = true;
}

// --- milestones ---

void TTEIPartWriter::StartMilestones()
{
    // Setting 1 gives pages, 2 pages with their lines, 3 chapter lines, and 4 all three kinds.
    const uint8_t kind = Preferences().XMLMilestones;
    Pages = kind == 1 || kind == 2 || kind == 4;
    PageLines = kind == 2 || kind == 4;
    ChapterLines = kind == 3 || kind == 4;
    if (Pages && X.D.Umbruch) {
        TUmbruch& pagination = *X.D.Umbruch;
        pagination.ResetNeed();
        pagination.SetNeed(PageLines ? 8 | 160 : 8);
        AskFirst = !pagination.Get();
    }
    if (ChapterLines) {
        // The chapter count cannot begin in the middle, so the lines from the chapter's line start
        // up to Pos are laid out without writing anything. Afterwards ActPos is the start of the
        // first line not yet passed.
        int32_t from = Txt.Pos2EstablishChapterLinePos(Pos);
        Txt.SetTextStatus(from, LineStatus, true);
        LineStatus.nKZeile = 0;
        while (LineStatus.ActPos < Pos && ChapterLines) {
            const int32_t start = LineStatus.ActPos;
            LineStatus.YZeile = 0;
            TLineLayout::Current().NextLine(Txt, LineStatus);
            ChapterLines = LineStatus.ActPos > start;  // a layout that stands still numbers nothing
        }
    }
}

void TTEIPartWriter::Milestones()
{
    if (!Main || X.Cancelled)
        return;
    MilestoneInStep = false;
    if (ChapterLines)
        ChapterLineMilestones();
    if (Pages && X.D.Umbruch)
        PageMilestones();
}

void TTEIPartWriter::ChapterLineMilestones()
{
    const QByteArray unit = Preferences().XMLMilestones == 4 ? "chapterline" : "line";
    // ActPos holds the start of the next line to be numbered. A step over a long area can pass
    // several line starts, and the loop then handles each of them; lines that start after the
    // range are left alone.
    while (ChapterLines && Pos >= LineStatus.ActPos && LineStatus.ActPos <= B) {
        const int32_t start = LineStatus.ActPos;
        LineStatus.YZeile = 0;
        TLineLayout::Current().NextLine(Txt, LineStatus);
        if (LineStatus.ActPos <= start) {
            ChapterLines = false;
            return;
        }
        // After NextLine the count is one ahead of the line just passed: a count of 3 gives that
        // line the number 2.
        const int32_t line = LineStatus.nKZeile - 1;
        // An uncounted line leaves the count where it was: it is shown once
        // the count has begun, even as a chapter's first line.
        const bool uncounted = UncountedLine(start, true);
        const bool numbered = uncounted ? LineStatus.nKZeile > 0 : line > 0;
        // Lines that belong to no chapter and lines of white space alone get no milestone, though
        // the layout has moved past them.
        if (numbered && Txt.Pos2ChapterPos(LineStatus.ActPos - 1) >= 0 &&
            !Txt.IsWhiteSpace(start, LineStatus.ActPos - 1))
            WriteMilestone("milestone" + PwAttr("n", uncounted ? QByteArray("-") : QByteArray::number(line)) +
                           PwAttr("unit", unit));
    }
}

void TTEIPartWriter::PageMilestones()
{
    TUmbruch& pagination = *X.D.Umbruch;
    const TUmbruchPage* passed = nullptr;
    while (PageIndex < pagination.PageCount()) {
        const TUmbruchPage& next = pagination.GetPages(PageIndex + 1);
        const int32_t start = next.Zeilen.empty() ? pagination.GetPages(PageIndex).A : next.Zeilen.front().A;
        if (start <= 0 || Pos < start)
            break;
        // PageIndex is the last page passed. A step can pass several page starts, and then only
        // the last of these pages is announced. LineIndex goes back to -1 because the lines are
        // counted anew on each page.
        ++PageIndex;
        LineIndex = -1;
        passed = &next;
    }
    if (passed)
        WriteMilestone("milestone" + PwAttr("n", TeiAttributeText(passed->FormattedPageNumber())) +
                       PwAttr("unit", "page"));
    if (!PageLines || PageIndex > pagination.PageCount())
        return;
    const TUmbruchPage& page = pagination.GetPages(PageIndex);
    const TUmbruchZeile* line = nullptr;
    // Lines are indexed from 0, and -1 means that none is passed yet. With line starts at 100, 160
    // and 220 and Pos at 170, LineIndex goes from -1 to 1 and only the second line gets a
    // milestone, unlike the chapter lines, which are gone through singly.
    while (LineIndex + 1 < int32_t(page.Zeilen.size()) && Pos >= page.Zeilen[size_t(LineIndex + 1)].A) {
        ++LineIndex;
        line = &page.Zeilen[size_t(LineIndex)];
    }
    if (line) {
        const QByteArray n = UncountedLine(line->A, false) ? QByteArray("-") : QByteArray::number(line->nPZeile);
        WriteMilestone("milestone" + PwAttr("n", n) + PwAttr("unit", "line"));
    }
}

// Whether the margins of the paragraph at lineStart leave its lines out of
// the count: of the chapter's lines, or of every count. Such a line has no
// number to show.
bool TTEIPartWriter::UncountedLine(int32_t lineStart, bool chapterLine)
{
    TAbsatz paragraph;
    Txt.Pos2AbsatzFormat(lineStart, paragraph);
    // Parts 1 and 2 are the inner and the outer margin, and one of them is enough. Setting 5
    // leaves a line out only when chapter lines are asked for, so the same line can still show its
    // number on the page.
    for (const int k : {1, 2}) {
        const int32_t setting = paragraph.A[k].MarginNrLines();
        if (setting == PwUncounted || (chapterLine && setting == PwUncountedInChapter))
            return true;
    }
    return false;
}

// A line that the automatic hyphenation breaks inside a word shows its
// hyphen before the milestone.
void TTEIPartWriter::WriteMilestone(const QByteArray& tag)
{
    // A page and a line milestone can fall on the same place. Only the first one written in a step
    // looks for the hyphen, so that it does not appear twice.
    if (!MilestoneInStep) {
        MilestoneInStep = true;
        const bool insideWord = Pos > 1 && !IsPwDelimiter(F.GetChar(Pos - 1)) && !IsPwDelimiter(F.GetChar(Pos));
        if (insideWord && !Suppressed() && Hyphenation().IsAutoHyphenationPos(Txt, Pos))
            Out(CharToSgml(173, false, X.FPrefs));
    }
    Fl.ATag(tag, XmlTag::Empty, PwEmpty);
}

// --- areas ---

int32_t TTEIPartWriter::ParamsEnd(int32_t brace) const
{
    // Gives the first position after the opening tag, or -1 if the tag has no end. Step relies on
    // this: a result not above the brace's own position makes the brace plain text.
    const int32_t end = AreaScan::OpeningEnd(F, brace);
    return end < 0 ? -1 : end + 1;
}

// Gives the position after the area's three closing bytes: a closing at 50 leads to 53. For an
// area that is not closed it is B + 1, which ends the loop in Run, so the rest of the range is
// skipped.
int32_t TTEIPartWriter::AreaAfter(int32_t brace) const
{
    const int32_t closing = AreaScan::ClosingOf(F, brace);
    return closing < 0 ? B + 1 : closing + 3;
}

// Each known letter moves Pos past the three closing bytes. The range may start inside an area, so
// an end can turn up whose start was not seen; the flags and stacks tell whether there is
// something to close.
void TTEIPartWriter::AreaEnd(char letter)
{
    switch (letter) {
    case ' ':
        Pos += 3;
        Counter = std::max(0, Counter - 1);  // a range that starts inside a mark
        WordEnd();
        return;
    case 'C':
        Pos += 3;
        if (Main)
            Fl.ATag("emph", XmlTag::Closing, PwInline);
        Area = akText;
        return;
    case 'E':
    case 'T':
        if (!FieldTags.empty()) {
            Fl.ATag(FieldTags.back(), XmlTag::Closing, PwRank);
            FieldTags.pop_back();
        }
        Pos += 3;
        return;
    case 'F':
        Pos += 3;
        ReadCharFormat();
        return;
    case 'I':
    case 'O':
        Pos += 3;
        Area = akText;
        Sch.Undefine();
        FormatChanged = true;
        // The margin's "hi" stands inside its paragraph and that inside the note, so they are
        // closed in this order. The format is read again afterwards, because the text goes on in
        // that of the place behind the margin.
        CloseHi();
        if (MarginParaOpen)
            Fl.ATag("p", XmlTag::Closing, PwRank);
        MarginParaOpen = false;
        Fl.ATag("note", XmlTag::Closing, PwRank);
        ReadCharFormat();
        return;
    case 'L':
    case 'N':
        Pos += 3;
        return;
    case 'Q':
        Pos += 3;
        ReadArea();
        return;
    case 'R':
        Fl.ATag("ref", XmlTag::Closing, PwRank);
        Pos += 3;
        return;
    case 'V':
        Pos += 3;
        if (SiglumRefOpen)
            Fl.ATag("ref", XmlTag::Closing, PwInline);
        SiglumRefOpen = false;
        return;
    case 'W':
        // Entry tags can lie inside one another, so the two stacks keep for each open tag whether
        // it opened a "mentioned" and whether it raised Counter. They are pushed and popped
        // together and must stay equally long.
        if (!EntryMentioned.empty()) {
            if (EntryMentioned.back())
                Fl.ATag("mentioned", XmlTag::Closing, PwInline);
            if (EntryCounted.back())
                --Counter;
            EntryMentioned.pop_back();
            EntryCounted.pop_back();
        }
        Pos += 3;
        return;
    default:
        // With an unknown letter only the backslash is dropped; the letter and the brace come back
        // as plain text in the next steps.
        Pos += 1;
        return;
    }
}

// There are two ways past a tag: ParamsEnd skips the opening alone, so that the content is written
// by later steps, and AreaAfter skips the content and the closing too. Formats take the first way,
// as does an unknown letter; N, P and S take the second.
void TTEIPartWriter::AreaStart(char letter)
{
    switch (letter) {
    case ' ': FootnoteMark(); return;
    case 'C': Chapter(); return;
    case 'E':
    case 'T': Field(); return;
    case 'F':
        Pos = ParamsEnd(Pos);
        ReadCharFormat();
        return;
    case 'I':
    case 'O': Margin(letter); return;
    case 'L': EmbeddedObject(); return;
    case 'N':
    case 'P':
    case 'S': Pos = AreaAfter(Pos); return;
    case 'Q': Command(); return;
    case 'R': CrossReference(); return;
    case 'V': SiglumReference(); return;
    case 'W': EntryTag(); return;
    default: Pos = ParamsEnd(Pos); return;
    }
}

void TTEIPartWriter::FootnoteMark()
{
    const int32_t brace = Pos;
    TFootnote fr;
    const bool read = F.ReadFootnote(brace + 1, fr);
    Pos = ParamsEnd(brace);
    // A mark can follow its word without a blank, so the word is ended here; its closing anchor or
    // "seg" has to come before the mark's own.
    WordEnd();
    // Raised even when the mark cannot be read, since its end in AreaEnd lowers Counter in either
    // case.
    ++Counter;
    if (!read)
        return;
    const bool inText = &F == &Txt;
    // The mark counts as a word of its own, one after the word that holds the brace: behind word
    // 41 it is word 42. Outside the main text it has no such number.
    const int32_t markWord = inText ? Txt.Pos2Wort(brace) + 1 : -1;
    bool refOpen = false;
    if (fr.IsRef == 1 || fr.IsRef == 2) {
        TFootnote target = fr;
        const int32_t at = Txt.GetReferencedFootnote(target);
        if (at > 0) {
            const QByteArray ref = "ref" + PwAttr("type", fr.IsRef == 1 ? "footnote" : "footnotereference") +
                                   PwAttr("target", '#' + X.WordId(Txt.Pos2Wort(at - 1) + 1, false));
            // In the main text the "ref" stays open to enclose the mark's anchor and is closed at
            // the end of this method. Elsewhere it is an empty element.
            refOpen = inText;
            Fl.ATag(ref, inText ? XmlTag::Opening : XmlTag::Empty, PwRank);
        }
    }
    if (Main) {
        QByteArray anchor = "anchor";
        if (fr.Typ != 0)
            anchor += PwAttr("type", QByteArray(1, fr.Typ) + QByteArray::number(fr.Nr));
        // WordId with false names the end of a word and with true its start, as in WordStartWork.
        // The end is written for each mark, the start only where a reference asks for it.
        Fl.ATag(anchor + PwAttr("xml:id", X.WordId(markWord, false)), XmlTag::Empty, PwRank);
        // The mark's text is never written, so its word has no start of its
        // own: the notes on the mark follow the anchor, or they would be lost.
        X.WriteEntriesAt(markWord);
        if (X.TakeRefFlags(markWord) & 1)
            Fl.ATag("anchor" + PwAttr("xml:id", X.WordId(markWord, true)), XmlTag::Empty, PwRank);
        PendingWord = -1;
    }
    if (refOpen)
        Fl.ATag("ref", XmlTag::Closing, PwRank);
}

void TTEIPartWriter::Chapter()
{
    const int32_t brace = Pos;
    Area = akChapter;
    Pos = ParamsEnd(brace);
    // Outside the main pass only the area changes and the tag is skipped; AreaEnd likewise closes
    // "emph" in the main pass alone.
    if (!Main)
        return;
    // The chapter's line is its first even where lines went uncounted
    // before it: the next one is its second.
    if (LineStatus.nKZeile < 1)
        LineStatus.nKZeile = 2;
    const QByteArray n = PwChapterName(F.GetChapterText(brace), X.FPrefs);
    Fl.ATag("milestone" + PwAttr("n", n) + PwAttr("unit", "chapter"), XmlTag::Empty, PwEmpty);
    Fl.ATag("emph" + PwAttr("n", n), XmlTag::Opening, PwInline);
}

void TTEIPartWriter::Field()
{
    const int32_t brace = Pos;
    std::unique_ptr<TTextFieldObject> field = TFieldServices::Current().GetField(F, brace);
    // ToXML writes the field's opening, and the name is stacked for the closing in AreaEnd. A
    // field that cannot be written is skipped with its end, so its closing does not take another
    // field's name off the stack.
    if (field && field->ToXML(Fl)) {
        FieldTags.push_back(field->XMLTag());
        Pos = ParamsEnd(brace);
        return;
    }
    Pos = AreaAfter(brace);
}

void TTEIPartWriter::Margin(char letter)
{
    const int32_t brace = Pos;
    if (Reading) {
        Pos = AreaAfter(brace);
        return;
    }
    TMargin margin;
    TMargVorl vorlage;
    // The margin's data are read before Pos leaves the tag, the character format after it, because
    // that must be the format of the margin's first character.
    F.ReadMarginData(brace + 1, margin, &vorlage);
    Pos = ParamsEnd(brace);
    ReadCharFormat();
    QByteArray note = "note" + PwAttr("place", letter == 'I' ? "left" : "right");
    if (vorlage.ID > 0 && !vorlage.Name.isEmpty())
        note += PwAttr("type", MakeXMLName(vorlage.Name));
    Fl.ATag(note, XmlTag::Opening | XmlTag::Unique | XmlTag::Barrier, PwRank);
    Area = letter == 'I' ? akInner : akOuter;
    // Only a margin with a paragraph end in it gets "p" elements; the text of any other stands
    // directly in the note.
    if (MarginHoldsParagraphEnd(Pos))
        OpenMarginParagraph();
}

bool TTEIPartWriter::MarginHoldsParagraphEnd(int32_t from) const
{
    // The search stops at the end of the margin's block, so the paragraph end of the text around
    // it does not count. An empty block gives false.
    const int32_t end = F.Pos2EndOfBlock(from, TTextFlags::KindSet(TTextFlags::KindInnerMargin,
                                                                   TTextFlags::KindOuterMargin));
    return end > from && F.SearchUntil(from, end, "\r\n") >= 0;
}

void TTEIPartWriter::OpenMarginParagraph()
{
    // Takes the language from the margin's part of the current paragraph, so Area must be set
    // before the call.
    const TSchrift& s = Abs.A[Area == akInner ? 1 : 2].Schrift;
    Fl.ATag("p", XmlTag::Opening, PwRank, LanguageOf(s));
    MarginParaOpen = true;
}

void TTEIPartWriter::EmbeddedObject()
{
    const int32_t brace = Pos;
    TQRXObjRef ref;
    bool written = false;
    // An object is written without passing through Out. The word's entries and anchors are
    // therefore settled here, or they would come after the object they belong to.
    if (Main && WordStarts)
        WordStartWork();
    if (F.GetObjRef(brace + 1, ref))
        if (auto* object = dynamic_cast<TQRXObject*>(ref.O))
            written = object->ToXML(Fl, X.Filename(), ref);
    // If the object cannot be written, the object replacement character U+FFFC marks its place.
    if (!written && !Suppressed())
        Out(CharToSgml(0xFFFC, false, X.FPrefs));
    Pos = AreaAfter(brace);
}

void TTEIPartWriter::CrossReference()
{
    const int32_t brace = Pos;
    TAppEintrag e;
    if (F.ReadCrossRef(brace, e)) {
        // The target runs from the start of the first word to the end of the last: for words 12 to
        // 15 it names the start of 12 and the end of 15. A single word is named by its start
        // alone.
        QByteArray target = '#' + X.WordId(e.W1, true);
        if (e.W2 != e.W1)
            target += " #" + X.WordId(e.W2, false);
        Fl.ATag("ref" + PwAttr("target", target) + PwAttr("rend", EntryFlagsToXml(e.Flag, true)),
                XmlTag::Opening | XmlTag::Unique, PwRank);
    } else {
        Fl.ATag("ref", XmlTag::Opening | XmlTag::Unique, PwRank);  // its end closes it
    }
    Pos = ParamsEnd(brace);
}

void TTEIPartWriter::SiglumReference()
{
    const int32_t brace = Pos;
    const uint8_t digit = F.GetChar(brace + 2);
    // One flag stands for the open "ref", so a second siglum inside it opens none. Without a
    // number or with an unknown siglum the text stays, only without a reference.
    if (digit >= '0' && digit <= '9' && !SiglumRefOpen) {
        const int32_t k = Frm.SiglumIDToIndex(uint32_t(F.GetInt(brace + 2)));
        if (k >= 1) {
            Fl.ATag("ref" + PwAttr("target", "#sig" + QByteArray::number(k)), XmlTag::Opening, PwInline);
            SiglumRefOpen = true;
        }
    }
    Pos = ParamsEnd(brace);
}

void TTEIPartWriter::EntryTag()
{
    const int32_t brace = Pos;
    TAppEintrag e;
    const bool read = F.ReadEintrag(brace, e, nullptr);
    Pos = ParamsEnd(brace);
    const bool counted = read && Txt.IsFootnote(e.W1);
    // The text of an entry on a footnote mark is left out up to the tag's end. As Counter is
    // raised before the test below, such an entry opens no "mentioned" either.
    if (counted)
        ++Counter;
    bool mentioned = false;
    if (read && !Suppressed()) {
        QByteArray tag = "mentioned" + PwAttr("rend", EntryFlagsToXml(e.Flag, false));
        if (e.Offset1 > 0) {
            const QString shown = QString::fromUtf8(F.GetPlainString(Pos, Pos + e.Offset1 - 1, 0)).trimmed();
            tag += PwAttr("n", TeiAttributeText(shown));
        }
        Fl.ATag(tag, XmlTag::Opening | XmlTag::CanEmpty, PwInline);
        mentioned = true;
    }
    // Pushed also for a tag that could not be read, so that its end takes off its own values and
    // not those of an entry around it.
    EntryMentioned.push_back(mentioned);
    EntryCounted.push_back(counted);
    if (!read)
        return;
    const int32_t closing = AreaScan::ClosingOf(F, brace);
    // The leading text has gone into "n" and is not written a second time. With Pos at 200 and an
    // Offset1 of 6, bytes 200 to 205 are left out, Release becomes 206, and Run lowers Counter
    // there; a closing at 208 or before does not come this way.
    if (e.Offset1 > 0 && (closing < 0 || closing > Pos + e.Offset1 + 2)) {
        ++Counter;
        Release = Pos + e.Offset1;
    } else if ((e.Flag & TeiEntryVisible) == 0 && !counted) {
        ++Counter;  // the hidden lemma: lowered again at the tag's end
        EntryCounted.back() = true;
    }
}

// --- commands ---

void TTEIPartWriter::Command()
{
    const int32_t brace = Pos;
    const int32_t after = AreaAfter(brace);
    // The content of a command does not pass through Step, so no delimiter in it would end the
    // word. If the word number changes across it, the word is ended here and the next one
    // announced at the end of this method.
    const bool spansWords = Main && Txt.Pos2Wort(brace) != Txt.Pos2Wort(after);
    if (spansWords)
        WordEnd();
    TCommandStr C;
    if (Reading || !F.GetCommand(brace + 1, C)) {
        Pos = after;
        return;
    }
    Area = akCommand;
    // A1 greater than A2 stands for a command without arguments.
    const QByteArray args =
        C.A1 <= C.A2 ? MarkupCodesToPlainA(F.GetAnsiString(C.A1, C.A2), false) : QByteArray();
    const QByteArray& name = C.Command;
    if (name == "r") {
        NamedRange(args);
    } else if (name == "s" || name == "s+" || name == "sv") {
        const QByteArray type = name == "s" ? "sync2" : name == "s+" ? "sync1" : "syncv";
        Fl.ATag("anchor" + PwAttr("type", type), XmlTag::Empty, PwRank);
    } else if (name == "t") {
        // The slash decides the kind of raw tag: "/x" closes, "x/" is empty and "x" opens. Blank
        // arguments write nothing.
        const QByteArray raw = args.trimmed();
        if (raw.startsWith('/'))
            X.WriteRawTag(raw.mid(1), XmlTag::Closing);
        else if (raw.endsWith('/'))
            X.WriteRawTag(raw.chopped(1).trimmed(), XmlTag::Empty);
        else if (!raw.isEmpty())
            X.WriteRawTag(raw, XmlTag::Opening);
    } else if (name.startsWith('i') && name.endsWith('e') && name.size() > 1) {
        // The end of an index span, such as "i2e", is tested before the plain "i" names, which
        // would match it too. It finds its id under the same arguments, where IndexEntry left it;
        // without one nothing is written.
        const auto span = X.IndexSpanIDs.find(args);
        if (span != X.IndexSpanIDs.end())
            Fl.ATag("anchor" + PwAttr("xml:id", span->second), XmlTag::Empty, PwRank);
    } else if (name.startsWith('i')) {
        IndexEntry(name, args);
    } else {
        // A command with no counterpart here is kept as an anchor that holds its name and
        // arguments.
        Fl.ATag("anchor" + PwAttr("type", "command") +
                    PwAttr("n", TeiAttributeText(QString::fromUtf8(name + ':' + args))),
                XmlTag::Empty, PwRank);
    }
    Pos = after;
    // Area and format are read again behind the command, as neither was followed through its
    // content.
    ReadArea();
    ReadCharFormat();
    if (spansWords)
        WordStarts = true;
}

// The same command opens and closes a range: the first with a name writes the start and remembers
// the name, the next finds it in OpenRanges and writes the end.
void TTEIPartWriter::NamedRange(const QByteArray& name)
{
    const QByteArray id = TeiNCName(QStringLiteral("r-") + QString::fromUtf8(name));
    const auto open = std::find(OpenRanges.begin(), OpenRanges.end(), name);
    if (open != OpenRanges.end()) {
        OpenRanges.erase(open);
        Fl.ATag("ref" + PwAttr("xml:id", id + "-e"),
                XmlTag::Empty | XmlTag::CanEmpty | XmlTag::Unique, PwRank);
        return;
    }
    // Counted once for the whole part from StartPos on, when the first range is met, and under the
    // same converted names that Command passes in.
    if (!RangesCounted) {
        RangesCounted = true;
        for (int32_t p = F.Search(StartPos, "{Q"); p >= 0; p = F.Search(p + 2, "{Q")) {
            TCommandStr c;
            if (F.GetCommand(p + 1, c) && c.Command == "r")
                ++RangeCounts[c.A1 <= c.A2 ? MarkupCodesToPlainA(F.GetAnsiString(c.A1, c.A2), false) : QByteArray()];
        }
    }
    Fl.ATag("ref" + PwAttr("xml:id", id),
            XmlTag::Empty | XmlTag::CanEmpty | XmlTag::Unique, PwRank);
    // A name that occurs once has no partner to close it, so its end is written at once and it is
    // not remembered. With two occurrences the count is even, and the end is left to the second.
    if (RangeCounts[name] % 2 == 1)
        Fl.ATag("ref" + PwAttr("xml:id", id + "-e"),
                XmlTag::Empty | XmlTag::CanEmpty | XmlTag::Unique, PwRank);
    else
        OpenRanges.push_back(name);
}

void TTEIPartWriter::IndexEntry(const QByteArray& name, const QByteArray& args)
{
    // "i2" gives 2 and the end name "i2e"; a plain "i" gives 0 and "ie".
    const int32_t n = name.mid(1).toInt();
    const QByteArray endName = "i" + (n > 0 ? QByteArray::number(n) : QByteArray()) + 'e';
    QByteArray id;
    // Pos is still at this command, so the search meets it first and passes over it because of its
    // name. An id is made only if an end with the same arguments follows; Command later writes it
    // there.
    for (int32_t p = F.Search(Pos, "{Q"); p >= 0; p = F.Search(p + 2, "{Q")) {
        TCommandStr c;
        if (!F.GetCommand(p + 1, c) || c.Command != endName)
            continue;
        const QByteArray endArgs =
            c.A1 <= c.A2 ? MarkupCodesToPlainA(F.GetAnsiString(c.A1, c.A2), false) : QByteArray();
        if (endArgs == args) {
            id = X.GetUniqueID();
            X.IndexSpanIDs[args] = id;
            break;
        }
    }
    // Each level is nested in the one before: "plants:trees" opens an index with the term "plants"
    // and in it one with "trees", and both are closed after the last. The index name and the span
    // stand on the outermost only.
    const QList<QByteArray> levels = args.split(':');
    for (qsizetype level = 0; level < levels.size(); ++level) {
        QByteArray index = "index";
        if (level == 0 && n > 0)
            index += PwAttr("indexName", "i" + QByteArray::number(n));
        if (level == 0 && !id.isEmpty())
            index += PwAttr("spanTo", id);
        Fl.ATag(index, XmlTag::Opening, PwRank);
        Fl.ATag("term", XmlTag::Opening | XmlTag::CanEmpty, PwRank);
        Fl.AppendWProcess(QString::fromUtf8(levels[level]));
        Fl.ATag("term", XmlTag::Closing, PwRank);
    }
    for (qsizetype level = 0; level < levels.size(); ++level)
        Fl.ATag("index", XmlTag::Closing, PwRank);
}

// --- text ---

void TTEIPartWriter::PlainByte(uint8_t c)
{
    // Left-out text is still passed in whole units. Otherwise the bracket of "^[" would be taken
    // by itself, or a step could end inside a UTF-8 character.
    if (Suppressed()) {
        Pos += c == '^' ? 2 : PwCharLength(c);
        return;
    }
    switch (c) {
    case '\t':
        Out("&#9;");
        ++Pos;
        return;
    case '\n':
        ++Pos;
        return;
    case '\r':
        if (F.GetChar(Pos + 1) == '\n') {
            // Pos goes to the new paragraph before anything is closed or opened, because the area
            // and the formats of what follows are read from there.
            Pos += 2;
            ReadArea();
            if (Area == akInner || Area == akOuter) {
                if (MarginParaOpen)
                    Fl.ATag("p", XmlTag::Closing, PwRank);
                MarginParaOpen = false;
                if (MarginHoldsParagraphEnd(Pos))
                    OpenMarginParagraph();
            } else if (ParaMode && !InsideReading()) {
                // A reading may not break the paragraph around it, so a paragraph end in it
                // becomes a line break.
                ParagraphEnd();
                ParagraphStart();
            } else if (InsideReading()) {
                Fl.ATag("lb", XmlTag::Empty, PwEmpty);
            }
            return;
        }
        Fl.ATag("lb", XmlTag::Empty, PwEmpty);
        ++Pos;
        return;
    // Step has just run WordEnd for this byte, so EndMarked tells whether the word before left a
    // mark here. Only if neither side has one does a zero-width non-joiner keep the place.
    case 0x1D:
        // The invisible separator that bounds an entry inside a word is no
        // character of the edition: the entry and its anchor mark the place.
        if (!EndMarked && !EntriesFollow())
            Out(CharToSgml(0x200C, false, X.FPrefs));
        ++Pos;
        return;
    case '^':
        Caret();
        return;
    default:
        break;
    }
    if (c < 0x80) {
        Out(CharToSgml(c, false, X.FPrefs));
        ++Pos;
        return;
    }
    const int32_t length = PwCharLength(c);
    if (length > 1)
        Out(CharToSgml(F.GetWideChar(Pos), false, X.FPrefs));
    Pos += length;  // a stray continuation byte is left out
}

void TTEIPartWriter::Caret()
{
    const uint8_t next = F.GetChar(Pos + 1);
    // Moves past the caret and its second byte before the cases are told apart; "^*." takes one
    // byte more. The default gives a byte back, so that a tag or a longer character after the
    // caret is handled as usual.
    Pos += 2;
    switch (next) {
    case '!':
    case '#':
        return;
    case '*':
        if (F.GetChar(Pos) == '.') {
            ++Pos;
            Fl.ATag("pc" + PwAttr("type", "stop.abse"), XmlTag::Opening, PwInline);
        } else {
            Fl.ATag("pc" + PwAttr("type", "stop.abbr"), XmlTag::Opening, PwInline);
        }
        Out(".");
        Fl.ATag("pc", XmlTag::Closing, PwRank);
        return;
    case '+': Out("-"); return;
    case '-': Out(CharToSgml(173, false, X.FPrefs)); return;
    case '.':
    case '_': Out(CharToSgml(160, false, X.FPrefs)); return;
    // These pairs stand for characters that the markup uses itself, so "^[" writes an opening
    // brace and does not start an area.
    case '/': Out(CharToSgml('\\', false, X.FPrefs)); return;
    case '[': Out(CharToSgml('{', false, X.FPrefs)); return;
    case ']': Out(CharToSgml('}', false, X.FPrefs)); return;
    case '"': Out(CharToSgml('^', false, X.FPrefs)); return;
    case '@':
        if (!ParaMode)
            Out(" ");
        return;
    default:
        --Pos;  // only the caret is skipped
        return;
    }
}

// The order fixes the nesting: the entries and the start anchor come first, then "hi" is changed,
// then "seg" opens inside it, and last comes the text. Writing past this method would leave them
// waiting until later text.
void TTEIPartWriter::Out(const QByteArray& xmlText)
{
    if (Main && WordStarts)
        WordStartWork();
    if (FormatChanged)
        HiCheck();
    if (SegPending) {
        SegPending = false;
        SegOpen = true;
        Fl.ATag("seg" + PwAttr("xml:id", X.WordId(PendingWord, false)),
                XmlTag::Opening | XmlTag::CanEmpty | XmlTag::Unique, PwRank);
    }
    Fl.Append(xmlText);
}

// --- words ---

void TTEIPartWriter::WordStartWork()
{
    // A chapter caption's first character leaves the work to the word's text.
    if (!Main || (Area != akText && Area != akInner && Area != akOuter))
        return;
    WordStarts = false;
    const int32_t w = Txt.Pos2Wort(Pos);
    CurrentWord = w;
    // In these two modes the entries stand before their word; in mode 2 WordEnd writes them after
    // it.
    if (AppMode == 0 || AppMode == 1)
        X.WriteEntriesAt(w);
    // Bit 1 asks for an anchor at the word's start, bit 2 for its end. The end is an anchor
    // written by WordEnd in mode 0 and a "seg" around the word in modes 1 and 2.
    const uint8_t flags = X.TakeRefFlags(w);
    if (flags & 1)
        Fl.ATag("anchor" + PwAttr("xml:id", X.WordId(w, true)), XmlTag::Empty, PwRank);
    if (flags & 2) {
        PendingWord = w;
        SegPending = AppMode == 1 || AppMode == 2;
    }
}

// May be called repeatedly: the pending and the current word are cleared, so a second call with no
// new word between writes nothing. It does reset EndMarked, which speaks only of the latest call.
void TTEIPartWriter::WordEnd()
{
    EndMarked = false;
    if (!Main)
        return;
    if (PendingWord >= 0) {
        if (AppMode == 0) {
            const QByteArray id = X.WordId(PendingWord, false);
            // An id that begins with "fn" gets no anchor here; FootnoteMark writes the anchors of
            // the marks.
            EndMarked = !id.startsWith("fn");
            if (EndMarked)
                Fl.ATag("anchor" + PwAttr("xml:id", id), XmlTag::Empty, PwRank);
        } else if (SegOpen) {
            // A "seg" still waiting was never opened, since no character came, and so has nothing
            // to close.
            Fl.ATag("seg", XmlTag::Closing, PwRank);
            EndMarked = true;
        }
        PendingWord = -1;
        SegOpen = SegPending = false;
    }
    if (CurrentWord >= 0) {
        if (AppMode == 2) {
            EndMarked = EndMarked || X.EntriesStartAt(CurrentWord);
            X.WriteEntriesAt(CurrentWord);
        }
        X.CloseXmlSpans(CurrentWord);
        CurrentWord = -1;
    }
}

bool TTEIPartWriter::EntriesFollow() const
{
    // Pos is on the separator, so the word after it begins at Pos + 1. Mode 2 is left out because
    // its entries follow the word instead of standing before it.
    return Main && (AppMode == 0 || AppMode == 1) && X.EntriesStartAt(Txt.Pos2Wort(Pos + 1));
}

// --- paragraphs and formats ---

bool TTEIPartWriter::InsideReading() const
{
    return Fl.HasAncestor("rdg");
}

void TTEIPartWriter::ParagraphStart()
{
    // PendingPara holds the name of the open element, so a paragraph is not opened inside another.
    if (InsideReading() || !PendingPara.isEmpty())
        return;
    F.Pos2AbsatzFormat(Pos, Abs);
    const int32_t templateId = F.Pos2ParaVorlID(Pos);
    TParaVorl vorlage;
    TAbsatz reference = F.Ab;
    QByteArray id = "rd-Text";
    QByteArray element = "p";
    int32_t headLevel = -1;
    if (templateId > 0 && Frm.GetParaVorlage(templateId, &vorlage)) {
        reference = vorlage.A;
        id = TeiNCName(QStringLiteral("rp-") + vorlage.Name);
        const QString name = vorlage.Name;
        // The prefix of the template's name picks the element: "L:" gives a verse line and "M:"
        // none at all, in either case of the letter. Without an element PendingPara stays empty,
        // and ParagraphEnd then writes nothing.
        if (name.size() > 1 && name[1] == u':' && name[0].toUpper() == u'L')
            element = "l";
        else if (name.size() > 1 && name[1] == u':' && name[0].toUpper() == u'M')
            element.clear();
        else if (name.startsWith(QLatin1String("heading"), Qt::CaseInsensitive)) {
            element = "head";
            headLevel = std::max(vorlage.ToHeaderNr(), 1);
        }
    }
    TAbsatz own = Abs;
    // Only what differs from the template, or from the part's basic format where there is none,
    // goes into the attributes; the rest is left to the style that the id names.
    own.Subtract(reference, false);
    if (own.A[0].Tabs[0].IsUsed())
        own.IncludeBasicTabs(reference, false);
    const QByteArray css = AbsatzTeilToCss(own.A[0], Frm.OpenType(), &reference.A[0], X.FPrefs);
    if (headLevel > 0) {
        // A heading closes the divisions of its own level and below, then opens down to its level.
        // At depth 3 a heading of level 2 closes two and opens one; at depth 0 one of level 3
        // opens three.
        for (; DivDepth >= headLevel; --DivDepth)
            Fl.ATag("div", XmlTag::Closing, 3);
        for (; DivDepth < headLevel; ++DivDepth)
            Fl.ATag("div", XmlTag::Opening, 3);
    }
    if (!element.isEmpty()) {
        QByteArray tag = element;
        if (Preferences().XMLRendition) {
            tag += PwAttr("rendition", '#' + id);
            if (!css.isEmpty())
                tag += PwAttr("rend", css);
        }
        // Paragraphs carry class and style only with the value 2, whereas HiCheck writes them for
        // each value but 0.
        if (Preferences().XMLRenderCSS == 2) {
            tag += PwAttr("class", id);
            if (!css.isEmpty())
                tag += PwAttr("style", css);
        }
        QString lang = LanguageOf(Abs.A[0].Schrift);
        if (lang.isEmpty())
            lang = LanguageOf(reference.A[0].Schrift);
        Fl.ATag(tag, XmlTag::Opening | XmlTag::Unique, PwRank, lang);
        PendingPara = element;
    }
    ReadCharFormat();
}

void TTEIPartWriter::ParagraphEnd()
{
    if (PendingPara.isEmpty())
        return;
    CloseHi();
    if (InsideReading())
        Fl.ATag("lb", XmlTag::Empty, PwEmpty);
    else
        Fl.ATag(PendingPara, XmlTag::Closing, PwRank);
    PendingPara.clear();
}

QString TTEIPartWriter::LanguageOf(const TSchrift& S) const
{
    if (S.Lang == FormatAlgebra::NotSetInt)
        return QString();
    return QString::fromLatin1(TLanguageArray::GetISO639Locale(S.Lang));
}

void TTEIPartWriter::ReadCharFormat()
{
    F.Pos2Schrift(Pos, Sch, &FV);
    // Only noted here: "hi" is changed when the next character is written, so format tags with no
    // text between them leave no empty elements.
    FormatChanged = true;
}

void TTEIPartWriter::ReadArea()
{
    const TTextFlags flags = F.Pos2Flag(Pos);
    // The kinds can overlap, and the first match wins: a command inside a margin is a command, and
    // a margin beside a caption is a margin.
    if (flags.HasFlag(TTextFlags::KindCommand))
        Area = akCommand;
    else if (const uint8_t margin = flags.Bereich(); margin != TTextFlags::KindText)
        Area = margin == TTextFlags::KindInnerMargin ? akInner : akOuter;
    else if (flags.HasFlag(TTextFlags::KindChapter))
        Area = akChapter;
    else
        Area = akText;
}

void TTEIPartWriter::CloseHi()
{
    if (HiOpen)
        Fl.ATag("hi", XmlTag::Closing, PwHi);
    HiOpen = false;
    // The remembered attributes are forgotten too. Otherwise HiCheck would find the format
    // unchanged in the next paragraph and not open "hi" again.
    LastHi.clear();
    LastHiLang.clear();
    FormatChanged = true;
}

void TTEIPartWriter::HiCheck()
{
    FormatChanged = false;
    const int32_t part = Area == akInner ? 1 : Area == akOuter ? 2 : 0;
    TSchrift reference = Abs.A[part].Schrift;
    QByteArray attrs;
    if (FV.ID > 0) {
        // The character template is laid over the paragraph's font before the comparison, so the
        // css below holds only what goes beyond both.
        reference.Modify(FV.S);
        if (Preferences().XMLRendition)
            attrs += PwAttr("rendition", '#' + TeiNCName(QStringLiteral("rf-") + FV.Name));
        if (Preferences().XMLRenderCSS != 0)
            attrs += PwAttr("class", TeiNCName(FV.Name));
    }
    TSchrift own = Sch;
    own.Subtract(reference);
    const QByteArray css = SchriftToCss(own, Frm.OpenType(), false, X.FPrefs);
    if (!css.isEmpty()) {
        if (Preferences().XMLRendition)
            attrs += PwAttr("rend", css);
        if (Preferences().XMLRenderCSS != 0)
            attrs += PwAttr("style", css);
    }
    const QString lang = LanguageOf(Sch);
    if (attrs == LastHi && lang == LastHiLang)
        return;
    if (HiOpen)
        Fl.ATag("hi", XmlTag::Closing, PwHi);
    HiOpen = false;
    // The paragraph already carries its language, so a language alone opens "hi" only where it
    // differs: "la" within "de" does, "de" within "de" does not.
    const QString paragraphLang = LanguageOf(Abs.A[part].Schrift);
    if (!attrs.isEmpty() || (!lang.isEmpty() && lang != paragraphLang)) {
        Fl.ATag("hi" + attrs, XmlTag::Opening | XmlTag::CanEmpty, PwHi, lang);
        HiOpen = true;
    }
    // Remembered even when no "hi" was opened, so that the same plain format returns early at the
    // next check.
    LastHi = attrs;
    LastHiLang = lang;
}
