// The body of the RTF writer: the walk over a part's marked-up text.
#include "convert/rtfwriter/TRtfWriter.h"

#include "convert/rtfwriter/RtfFormatWords.h"
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "core/markup/MarkupEscapes.h"
#include "core/markup/TTextFlags.h"
#include "core/sections/TAbschnitt.h"
#include "core/sections/TFootnote.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/TPreferences.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/part/TDCFile.h"
#include "document/text/references/TFieldServices.h"
#include "document/text/references/TRtfFieldText.h"
#include "platform/TUserInteraction.h"

namespace rtf_body_detail {

// The gauge moves every this many positions.
constexpr int32_t GaugeEvery = 50;

// Marks where Step writes due notes and scans for new entries. A line feed is not among them: in a
// CR LF pair the carriage return already counts, so one paragraph end triggers each call once.
bool IsWordDelimiter(uint8_t c)
{
    return c == ' ' || c == '\r' || c == '\t' || c == uint8_t(GroupSeparator);
}

}  // namespace rtf_body_detail

// Each call works on its own TBody, so a footnote can run Body on another part in the middle of
// the main text without disturbing the outer walk's position, font or paragraph stack. Notes pass
// top as false, which keeps the inner call from scanning for entries, writing further notes or
// asking about an abort.
bool TRtfWriter::Body(TDCFile& part, int32_t A, int32_t B, bool top)
{
    TBody b;
    b.Part = &part;
    b.Pos = A;
    b.End = std::min(B, part.PosLast() - 1);
    b.Top = top;
    b.Area = AreaKindAt(part, A);
    ReadFont(b, A);
    const bool paragraphEnd = part.ThisAbsatz(A) >= 0;
    if (paragraphEnd)
        RtfFormatWords::ParagraphStart(FOut, FFormat, part.Ab, nullptr, 0);
    // Three groups are open after the start: two from here and one from ParagraphStart or the else
    // branch. The innermost carries the character format, the next one the paragraph;
    // WriteFontIfPending and ParagraphEnd rely on this nesting. The end of Body closes four groups
    // and opens one, which balances the three.
    FOut.Raw("{{");
    b.FontPending = true;
    if (paragraphEnd)
        ParagraphStart(b);
    else
        FOut.Raw("{");  // the group a paragraph start opens, so that the end closes as many as were opened
    if (b.Area >= 2)
        AreaOpen(b, false);
    // No delimiter comes before the first word to trigger its scan.
    if (top)
        EntryScan(b.Pos);
    bool complete = true;
    while (b.Pos <= b.End) {
        if (top && AbortConfirmed()) {
            complete = false;
            break;
        }
        // Positions in a note's part mean nothing against FStartA and FEndB, so only the exported
        // part moves the gauge. With FStartA 1000, FEndB 3000 and Pos 1500 the distance 500
        // divides by 50, and the gauge gets 500 / 2000 = 0.25.
        if (FProgress && &part == &FF) {
            if ((b.Pos - FStartA) % rtf_body_detail::GaugeEvery == 0)
                FProgress->SetProzent(double(b.Pos - FStartA) / double(std::max(1, FEndB - FStartA)));
            FProgress->Check();
        }
        if (!Step(b)) {
            complete = false;
            break;
        }
    }
    // A range may end inside a margin text; the three groups of its annotation must close before
    // the body's own.
    for (; b.OpenAnnotations > 0; --b.OpenAnnotations)
        FOut.Raw("}}}");
    b.Font = part.Ab.A[0].Schrift;
    FOut.Raw("}}{");
    FOut.Raw("}}\r\n");
    return complete;
}

bool TRtfWriter::Step(TBody& b)
{
    TDCFile& part = *b.Part;
    const uint8_t c = part.GetChar(b.Pos);
    const bool delimiter = rtf_body_detail::IsWordDelimiter(c);
    // Runs before the delimiter is written, so that a footnote stands directly behind the last
    // letter of its word.
    if (delimiter && b.Top)
        DueNotes(WordAt(b.Pos));
    switch (c) {
    case '\t':
        TextRaw(b, "\\tab ");
        ++b.Pos;
        break;
    case '\n': ++b.Pos; break;
    case '\r':
        if (part.GetChar(b.Pos + 1) == '\n') {
            ParagraphEnd(b);
            FOut.Raw("\r\n");
            b.Pos += 2;
            ParagraphStart(b);
        } else {
            TextRaw(b, "\\line ");
            ++b.Pos;
        }
        break;
    case uint8_t(GroupSeparator):
        TextRaw(b, "\\u8203?");
        ++b.Pos;
        break;
    // A plain hyphen in the text becomes RTF's non-breaking one; the ordinary and the optional
    // hyphen come from ^+ and ^- in Caret.
    case '-':
        TextRaw(b, "\\_");
        ++b.Pos;
        break;
    case '\\': AreaEnd(b); break;
    case '^': Caret(b); break;
    case '{': AreaOpen(b, true); break;
    default: Character(b); break;
    }
    // Pos now stands behind the delimiter, so designations land in front of the word that begins
    // there.
    if (delimiter && b.Top)
        EntryScan(b.Pos);
    return true;
}

int32_t TRtfWriter::AreaKindAt(TDCFile& part, int32_t A)
{
    const TTextFlags flags = part.Pos2Flag(A);
    // Searched from the highest level down: the first chapter, margin or command level decides,
    // and other kinds are passed over.
    for (int32_t level = flags.LevelCount() - 1; level >= 0; --level) {
        const uint8_t kind = flags.GetLevel(level);
        if (kind >= TTextFlags::KindChapter && kind <= TTextFlags::KindCommand)
            return kind;
    }
    return 1;
}

void TRtfWriter::ReadFont(TBody& b, int32_t at)
{
    TFontVorl vorlage;
    b.Part->Pos2Schrift(at, b.Font, &vorlage);
    b.FontTemplate = vorlage.ID > 0 ? vorlage.ID : 0;
}

// Format changes only set FontPending; the new group opens when the next text arrives. Several
// changes in a row, such as a font area right after a paragraph start, thus give one group instead
// of a chain of empty ones. The leading brace closes the previous character group, so one must be
// open whenever this runs.
void TRtfWriter::WriteFontIfPending(TBody& b)
{
    if (!b.FontPending)
        return;
    b.FontPending = false;
    FOut.Raw("}{");
    const TSchrift* paragraphFont = b.Paragraphs.empty() ? nullptr : &b.Paragraphs.back().A[0].Schrift;
    RtfFormatWords::Character(FOut, FFormat, b.Font, paragraphFont, b.FontTemplate, b.Colour);
}

void TRtfWriter::TextChar(TBody& b, char16_t c)
{
    WriteFontIfPending(b);
    FOut.Char(c);
}

void TRtfWriter::TextRaw(TBody& b, QByteArrayView rtf)
{
    WriteFontIfPending(b);
    FOut.Raw(rtf);
}

void TRtfWriter::Character(TBody& b)
{
    TDCFile& part = *b.Part;
    const uint8_t c = part.GetChar(b.Pos);
    if (c >= 0x80 && c < 0xC0) {
        ++b.Pos;  // a continuation byte without its lead
        return;
    }
    QString text;
    if (c >= 0xC0) {
        const char32_t cp = part.GetWideChar(b.Pos);
        text = QString::fromUcs4(&cp, 1);
        ++b.Pos;
        while (b.Pos <= b.End && (part.GetChar(b.Pos) & 0xC0) == 0x80)
            ++b.Pos;
    } else {
        text = QString(QChar(c));
        ++b.Pos;
    }
    if (b.Font.GetFontStyle(TSchrift::fsCaps) == 1)
        text = text.toUpper();
    // One source character can give several units: upper-casing turns ß into SS, and a character
    // beyond U+FFFF is a surrogate pair.
    for (const QChar unit : text)
        TextChar(b, unit.unicode());
}

void TRtfWriter::Caret(TBody& b)
{
    const uint8_t code = b.Part->GetChar(b.Pos + 1);
    // Both bytes are consumed first, so an unknown code vanishes without output, and the '*' case
    // already looks at the character behind the escape: "^*." gives one full stop, not two.
    b.Pos += 2;
    switch (code) {
    case uint8_t(EscapedCaretLetter): TextChar(b, u'^'); break;
    case '/': TextChar(b, u'\\'); break;
    case '[': TextChar(b, u'{'); break;
    case ']': TextChar(b, u'}'); break;
    case '+': TextChar(b, u'-'); break;
    case '-': TextRaw(b, "\\-"); break;
    case '.':
    case '_': TextRaw(b, "\\~"); break;
    case '*':
        if (b.Part->GetChar(b.Pos) != '.')
            TextChar(b, u'.');
        break;
    default: break;
    }
}

void TRtfWriter::SkipParameters(TBody& b, int32_t brace)
{
    const int32_t end = AreaScan::OpeningEnd(*b.Part, brace);
    // Without an end only the brace is skipped, so the walk still moves on and the rest is read as
    // text.
    b.Pos = end < 0 ? brace + 1 : end + 1;
}

void TRtfWriter::SkipArea(TBody& b, int32_t brace)
{
    const int32_t closing = AreaScan::ClosingOf(*b.Part, brace);
    // The closing position is the backslash of a three-character end tag: found at 40, the walk
    // resumes at 43.
    b.Pos = closing < 0 ? brace + 1 : closing + 3;
}

// At "\X}" an area ends; any other backslash is the separator inside a tag.
void TRtfWriter::AreaEnd(TBody& b)
{
    TDCFile& part = *b.Part;
    const char letter = char(part.GetChar(b.Pos + 1));
    if (part.GetChar(b.Pos + 2) != '}') {
        ++b.Pos;
        return;
    }
    b.Pos += 3;
    switch (letter) {
    case ' ':
        if (b.Top)
            DueNotes(WordAt(b.Pos - 3));
        break;
    case 'C':
    case 'Q':
        b.Area = 1;
        b.Colour = -1;
        b.FontPending = true;
        break;
    case 'E':
    case 'T':
        // An end whose opening lay before the range finds the stack empty and writes nothing.
        if (!b.FieldEnds.empty()) {
            TextRaw(b, b.FieldEnds.back());
            b.FieldEnds.pop_back();
        }
        break;
    case 'F':
        ReadFont(b, b.Pos);
        b.FontPending = true;
        break;
    case 'I':
    case 'O':
        if (b.OpenAnnotations > 0) {
            FOut.Raw("}}}");
            --b.OpenAnnotations;
        }
        b.Area = 1;
        ReadFont(b, b.Pos);
        b.FontPending = true;
        break;
    case 'W': b.Area = 1; break;
    default: break;
    }
}

void TRtfWriter::AreaOpen(TBody& b, bool moving)
{
    TDCFile& part = *b.Part;
    const int32_t brace = b.Pos;
    const char letter = char(part.GetChar(brace + 1));
    // An area re-opened at the start of the range: only what it writes.
    if (!moving) {
        switch (b.Area) {
        case 2: b.Colour = TRtfOutput::ChapterColour; break;
        case 5: b.Colour = TRtfOutput::CommandColour; break;
        case 3:
        case 4:
            FOut.Raw(b.Area == 3 ? "{\\*\\atnid IM}{\\annotation{{" : "{\\*\\atnid OM}{\\annotation{{");
            ++b.OpenAnnotations;
            break;
        default: break;
        }
        b.FontPending = true;
        return;
    }
    switch (letter) {
    case ' ': {
        if (!b.Top) {
            SkipArea(b, brace);
            break;
        }
        TFootnote mark;
        part.ReadFootnote(brace + 1, mark);
        const int32_t word = WordAt(brace + 2);
        // Must come before the two calls below: both look the word up in FMarkedWords and leave
        // out the hidden designation when it is there.
        FMarkedWords.push_back(word);
        EntryScan(brace + 2);
        DueNotes(word);
        SkipArea(b, brace);
        // The blank of the closing tag ends the mark's word too.
        EntryScan(b.Pos);
        break;
    }
    case 'C':
        SkipParameters(b, brace);
        b.Colour = TRtfOutput::ChapterColour;
        b.FontPending = true;
        b.Area = 2;
        break;
    case 'E':
    case 'T': {
        std::unique_ptr<TTextFieldObject> field = TFieldServices::Current().GetField(part, brace);
        const auto* rtf = dynamic_cast<const TRtfFieldText*>(field.get());
        if (rtf != nullptr) {
            TextRaw(b, rtf->ToRTF1());
            b.FieldEnds.push_back(rtf->ToRTF2());
        } else {
            // A field without RTF of its own still pushes an empty end, so that its closing tag
            // does not take the end of an enclosing field.
            b.FieldEnds.push_back(QByteArray());
        }
        SkipParameters(b, brace);
        break;
    }
    case 'F':
        SkipParameters(b, brace);
        ReadFont(b, b.Pos);
        b.FontPending = true;
        break;
    case 'I':
    case 'O':
        SkipParameters(b, brace);
        b.Area = letter == 'I' ? 3 : 4;
        FOut.Raw(letter == 'I' ? "{\\*\\atnid IM}{\\annotation{{" : "{\\*\\atnid OM}{\\annotation{{");
        ++b.OpenAnnotations;
        ReadFont(b, b.Pos);
        b.FontPending = true;
        break;
    case 'L':
    case 'N':
    case 'P': SkipArea(b, brace); break;
    case 'Q':
        b.Pos = brace + 3;  // behind "{Q\": the command is written as text
        b.Colour = TRtfOutput::CommandColour;
        b.FontPending = true;
        b.Area = 5;
        break;
    case 'R':
    case 'V': SkipParameters(b, brace); break;
    case 'S':
        SkipArea(b, brace);
        // The break waits for the next ParagraphStart, which reads the section at its own
        // position.
        if (b.Top)
            b.SectionPending = true;
        break;
    case 'W': {
        TAppEintrag entry;
        part.ReadEintrag(brace, entry, nullptr);
        FOut.Word(rw_qrxwflg, entry.Flag);
        FOut.Delimit();
        // Skipping only the tag lets the lemma run on as text; otherwise it is dropped with its
        // area.
        if (b.Top || Preferences().RTFLemmata)
            SkipParameters(b, brace);
        else
            SkipArea(b, brace);
        break;
    }
    default: b.Pos = brace + 1; break;
    }
}

// The section break goes before the paragraph's own words: its "}" closes
// a group, and a paragraph format written inside that group would be lost.
void TRtfWriter::ParagraphStart(TBody& b)
{
    TDCFile& part = *b.Part;
    if (b.SectionPending) {
        TAbschnitt section;
        part.Pos2Abschnitt(b.Pos, section);
        FOut.Word(rw_sect);
        RtfFormatWords::Section(FOut, section, nullptr);
        b.SectionPending = false;
    }
    TAbsatz format;
    TParaVorl vorlage;
    part.Pos2AbsatzFormat(b.Pos, format, &vorlage);
    RtfFormatWords::ParagraphStart(FOut, FFormat, format, &part.Ab, vorlage.ID >= 0 ? vorlage.ID : -1);
    // Margin paragraphs stay off the stack, so its top remains the text paragraph around the
    // annotation.
    if (b.Area != 3 && b.Area != 4)
        b.Paragraphs.push_back(format);
    ReadFont(b, b.Pos);
    FOut.Raw("{");
    b.FontPending = true;
}

// A column break is written as one: a page break in its place would come
// back as a page break.
void TRtfWriter::ParagraphEnd(TBody& b)
{
    FOut.Raw("}\\par}");
    if (!b.Paragraphs.empty()) {
        const TAbsatzTeil& p = b.Paragraphs.back().A[0];
        if (p.Seitenumbruch == 1)
            FOut.Raw("\\page ");
        if (p.SpaltenUmbruch == 1)
            FOut.Raw("\\column ");
    }
    FOut.Raw("{");
    // The last format left is not popped. From a paragraph start the stack holds 1, then 2 in the
    // second paragraph, 1 at its end and 2 again in the third, so it does not grow with the text.
    if (b.Area != 3 && b.Area != 4 && b.Paragraphs.size() > 1)
        b.Paragraphs.pop_back();
}
