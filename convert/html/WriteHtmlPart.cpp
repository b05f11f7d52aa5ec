#include "convert/html/WriteHtmlPart.h"

#include "convert/css/SgmlText.h"
#include "convert/html/HtmlLinks.h"
#include "core/TPreferences.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/markup/MarkupEscapes.h"
#include "core/markup/TCommandStr.h"
#include "core/sections/TFootnote.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/text/entries/EntryNotes.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/markup/TQRXObjRef.h"
#include "document/objects/TQRXObject.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "platform/Errors.h"

#include <QIODevice>
#include <algorithm>
#include <vector>

THtmlWriterPrefs THtmlWriterPrefs::FromPreferences()
{
    const TPreferences& P = Preferences();
    THtmlWriterPrefs prefs;
    prefs.Sgml = TSgmlPrefs::FromPreferences();
    prefs.SingleFiles = uint8_t(P.HTMLSingleFiles);
    prefs.ChaptersColored = P.HTMLChaptersColored;
    prefs.SiglaColored = P.HTMLSiglaColored;
    prefs.ReferencesColored = P.HTMLReferencesColored;
    prefs.ChapterColor = int32_t(P.HTMLChapters);
    prefs.SiglaColor = int32_t(P.HTMLSigla);
    prefs.ReferencesColor = int32_t(P.HTMLReferences);
    return prefs;
}

namespace html_part_detail {

// The writer keeps at most this many bytes before it hands them on.
constexpr int32_t OutBufferSize = 507;
constexpr int32_t LabelLimit = 128;  // bytes of a chapter-and-line label

QByteArray HexColor(int32_t color)
{
    const uint32_t c = uint32_t(color);
    return QByteArray::number((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF), 16).rightJustified(6, '0');
}

bool HtmlIsSet(int32_t v)
{
    return v != FormatAlgebra::NotSetInt;
}

bool IsOn(const TSchrift& S, uint32_t attribute)
{
    return S.GetFontStyle(attribute) == 1;
}

int32_t Shift(const TSchrift& S)
{
    return HtmlIsSet(S.Pos) ? S.Pos : 0;
}

bool Underlined(const TSchrift& S)
{
    return HtmlIsSet(S.Underline) && S.Underline >= 0;
}

class THtmlPartWriter {
public:
    THtmlPartWriter(TDCFile& F, int32_t A, int32_t B, bool EntryLinks, const QString& LinkTarget, TTxtFile* Txt,
                    QIODevice& Out, const THtmlWriterPrefs& Prefs)
        : F(F), Pos(A), B(B), EntryLinks(EntryLinks), LinkTarget(LinkTarget), Txt(Txt), Out(Out), P(Prefs)
    {
    }

    void Run()
    {
        Start();
        while (Pos <= B && Pos < F.PosLast() - 4)
            Step();
        Finish();
    }

private:
    void Start()
    {
        F.Pos2Schrift(Pos, Current);
        Default = F.Ab.A[0].Schrift;
        TAbsatz para;
        F.Pos2AbsatzFormat(Pos, para);
        Centred = para.A[0].Align == 'C' || para.A[0].Align == 'D';
        if (Centred)
            Tag("center");
    }

    void Finish()
    {
        if (PendingSoftHyphen)
            Text("-");
        CloseDownTo(0);
        if (Centred)
            EndTag("center");
        if (!AtLineStart)
            Write("<br />\r\n");
        Flush();
    }

    void Step()
    {
        const uint8_t c = F.GetChar(Pos);
        const uint8_t next = F.GetChar(Pos + 1);
        if (c == '\\' && next >= ' ' && next < 0x7F && F.GetChar(Pos + 2) == '}')
            AreaEnd(char(next));
        else if (c == '{' && (next == ' ' || (next >= 'A' && next <= 'Z')))
            AreaStart(char(next));
        else
            PlainByte(c);
    }

    // --- areas ---

    void AreaEnd(char letter)
    {
        Pos += 3;
        switch (letter) {
        case ' ':
            if (FootnoteLinkOpen)
                CloseLink();
            FootnoteLinkOpen = false;
            break;
        case 'C': ClearForced(P.ChaptersColored); break;
        case 'F': Reread(); break;
        case 'R':
            if (Txt != nullptr)
                CloseLink();
            break;
        case 'V':
            if (SiglumColoured)
                ClearForced(P.SiglaColored);
            SiglumColoured = false;
            break;
        case 'W':
            ClearForced(P.ReferencesColored);
            if (EntryLinks)
                CloseLink();
            break;
        case 'E': case 'I': case 'L': case 'N': case 'O': case 'Q': case 'T': break;
        default: Pos -= 2; break;  // only the backslash was markup
        }
    }

    void AreaStart(char letter)
    {
        const int32_t brace = Pos;
        switch (letter) {
        case ' ': FootnoteMark(brace); break;
        case 'C': SkipParams(brace); SetForced(P.ChaptersColored, P.ChapterColor); break;
        case 'E': case 'T': case 'I': case 'O': case 'P': case 'S': SkipArea(brace); break;
        case 'F': SkipParams(brace); Reread(); break;
        case 'L': EmbeddedObject(brace); break;
        case 'N': SkipParams(brace); break;
        case 'Q': Command(brace); break;
        case 'R': CrossReference(brace); break;
        case 'V': Siglum(brace); break;
        case 'W': EntryTag(brace); break;
        default: Pos = brace + 1; break;  // no area starts here: the brace is passed
        }
    }

    // Only an area that names a siglum shows as one. One without
    // parameters is text in a siglum's place (a source's name, a digit of
    // an imported reading); an empty one is the mark before a note of the
    // entry, whose text shows as an editor's words.
    void Siglum(int32_t brace)
    {
        SkipParams(brace);
        SiglumColoured = Pos != brace + 3;
        if (SiglumColoured)
            SetForced(P.SiglaColored, P.SiglaColor);
        else if (F.GetAnsiString(brace, std::min(brace + 5, F.PosLast() - 1)) == EntryNotes::Mark)
            SetEntryNote(true);
    }

    void SetEntryNote(bool on)
    {
        if (EntryNote != on)
            FormatDue = true;
        EntryNote = on;
    }

    void SkipParams(int32_t brace)
    {
        const int32_t end = AreaScan::OpeningEnd(F, brace);
        Pos = end < 0 ? B + 1 : end + 1;
    }

    void SkipArea(int32_t brace)
    {
        const int32_t closing = AreaScan::ClosingOf(F, brace);
        Pos = closing < 0 ? B + 1 : closing + 3;
    }

    void FootnoteMark(int32_t brace)
    {
        if (P.SingleFiles != 0) {
            SkipParams(brace);
            return;
        }
        TFootnote fr;
        const bool read = F.ReadFootnote(brace + 1, fr);
        SkipParams(brace);
        if (!read || fr.IsRef != 0 || Txt == nullptr || (fr.Typ != 'A' && fr.Typ != 'N'))
            return;
        const QByteArray anchor = WordAnchor(Txt->Pos2Wort(brace) + 1);
        const char kind = fr.Typ == 'A' ? 'a' : 'n';
        // Marks are written only without splitting, into the main page:
        // the link target names it, and the part page is its companion.
        OpenLink(anchor, FileHref(CompanionPage(LinkTarget, QChar(kind) + QString::number(fr.Nr))) + '#' + anchor);
        FootnoteLinkOpen = true;
    }

    void EmbeddedObject(int32_t brace)
    {
        TQRXObjRef ref;
        if (!Hidden() && F.GetObjRef(brace + 1, ref))
            if (auto* object = dynamic_cast<TQRXObject*>(ref.O))
                Write(object->ToHTML(ref, LinkTarget));
        SkipArea(brace);
    }

    // Only "H:" commands reach the page, as a raw tag; the rest is the
    // editor's business.
    void Command(int32_t brace)
    {
        TCommandStr C;
        const int32_t closing = AreaScan::ClosingOf(F, brace);
        if (!Hidden() && closing > brace) {
            const int32_t open = AreaScan::OpeningEnd(F, brace);
            const QByteArray inner = open >= 0 && open + 1 < closing ? F.GetAnsiString(open + 1, closing - 1) : "";
            const QByteArray plain = MarkupCodesToPlainA(StripMarkup(inner), false);
            if (plain.size() >= 2 && (plain[0] == 'H' || plain[0] == 'h') && plain[1] == ':')
                Write('<' + plain.mid(2) + '>');
        }
        Pos = closing < 0 ? B + 1 : closing + 3;
        Reread();
    }

    void CrossReference(int32_t brace)
    {
        if (Txt == nullptr) {
            SkipParams(brace);
            return;
        }
        TAppEintrag e;
        QByteArray label;
        if (F.ReadCrossRef(brace, e))
            Txt->Pos2ChapterZeilenNr(Txt->Wort2Pos(e.W1), label, LabelLimit, true);
        OpenLink(QByteArray(), FileHref(LinkTarget) + '#' + LineAnchor(label));
        SkipParams(brace);
    }

    void EntryTag(int32_t brace)
    {
        SetEntryNote(false);
        if (EntryLinks) {
            TAppEintrag e;
            const QByteArray anchor = WordAnchor(F.ReadEintrag(brace, e, nullptr) ? e.W1 : 0);
            OpenLink(anchor, FileHref(LinkTarget) + '#' + anchor);
        }
        SetForced(P.ReferencesColored, P.ReferencesColor);
        SkipParams(brace);
    }

    // The text of markup, areas left out: what a command's text shows.
    static QByteArray StripMarkup(const QByteArray& s)
    {
        QByteArray plain;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i] == '{') {
                const qsizetype end = s.indexOf('\\', i);
                i = end < 0 ? s.size() : end;
            } else if (s[i] == '\\' && i + 2 < s.size() && s[i + 2] == '}') {
                i += 2;
            } else {
                plain += s[i];
            }
        }
        return plain;
    }

    // --- characters ---

    void PlainByte(uint8_t c)
    {
        if (Hidden()) {
            Pos += c == '^' ? 2 : 1;
            return;
        }
        switch (c) {
        case '\t': Text(" "); ++Pos; return;
        case '\n': case 29: ++Pos; return;
        case '\r': LineEnd(); return;
        case '^': Caret(); return;
        default: break;
        }
        if (c < 0x80) {
            ++Pos;
            Character(c);
        } else if (c >= 0xC0) {
            const char32_t cp = F.GetWideChar(Pos);
            ++Pos;
            while (Pos <= B && (F.GetChar(Pos) & 0xC0) == 0x80)
                ++Pos;
            Character(cp);
        } else {
            ++Pos;  // a continuation byte without its lead
        }
    }

    // A paragraph mark stands outside every inline element: those open
    // close before it, links open again after it (without their anchor, so
    // that no name occurs twice) and formats at the next character.
    void LineEnd()
    {
        if (F.GetChar(Pos + 1) == '\n') {
            SetEntryNote(false);
            std::vector<TOpenElement> links;
            for (const TOpenElement& e : Open)
                if (e.Link)
                    links.push_back(e);
            CloseDownTo(0);
            Write("<p>");
            for (const TOpenElement& link : links)
                OpenElement(link.Again, link.Again, true);
            FormatDue = true;
            Pos += 2;
        } else {
            Write("<br />");
            ++Pos;
        }
        Write("\r\n");
        AtLineStart = true;
    }

    void Caret()
    {
        const uint8_t code = F.GetChar(Pos + 1);
        Pos += 2;
        switch (code) {
        case '*':
            if (F.GetChar(Pos) != '.')
                Text(".");
            return;
        case '-': PendingSoftHyphen = true; return;
        case '@':
            if (!AtLineStart)
                Text(" ");
            return;
        default: Text(MarkupToSgml(QByteArray("^") + char(code), true, P.Sgml)); return;
        }
    }

    void Character(char32_t cp)
    {
        if (IsOn(Current, TSchrift::fsCaps)) {
            const QString upper = QString::fromUcs4(&cp, 1).toUpper();
            QByteArray text;
            for (const char32_t u : upper.toUcs4())
                text += CharToSgml(u, true, P.Sgml);
            Text(text);
        } else {
            Text(cp == ' ' || cp == '-' ? QByteArray(1, char(cp)) : CharToSgml(cp, true, P.Sgml));
        }
    }

    // Character output: runs a due format check first.
    void Text(const QByteArray& text)
    {
        if (FormatDue)
            FormatCheck();
        PendingSoftHyphen = false;
        AtLineStart = false;
        Write(text);
    }

    bool Hidden() const { return IsOn(Current, TSchrift::fsHidden); }

    void Reread()
    {
        F.Pos2Schrift(Pos, Current);
        FormatDue = true;
    }

    void SetForced(bool on, int32_t color)
    {
        if (on)
            Forced = color;
        FormatDue = true;
    }

    void ClearForced(bool on)
    {
        if (on)
            Forced = -1;
        FormatDue = true;
    }

    // --- the format check ---

    // Elements close in the reverse order of their opening: the open format
    // elements stay from the outermost on as long as they are still wanted;
    // the first that is not closes with all opened after it, and the wanted
    // ones not open then open inside those that stay.
    void FormatCheck()
    {
        FormatDue = false;
        std::vector<QByteArray> missing = WantedFormats();
        size_t keep = FormatBase();
        for (; keep < Open.size(); ++keep) {
            const auto wanted = std::find(missing.begin(), missing.end(), Open[keep].Start);
            if (wanted == missing.end())
                break;
            missing.erase(wanted);
        }
        CloseDownTo(keep);
        for (const QByteArray& start : missing)
            OpenElement(start, QByteArray(), false);
    }

    // The start tags the current format asks for, outermost first.
    std::vector<QByteArray> WantedFormats() const
    {
        std::vector<QByteArray> wanted;
        const std::pair<uint32_t, const char*> toggles[] = {
            {TSchrift::fsItalic, "i"},       {TSchrift::fsBold, "b"},          {TSchrift::fsStrikeOut, "s"},
            {TSchrift::fsSuperscript, "sup"}, {TSchrift::fsSubscript, "sub"},
        };
        for (const auto& [attribute, name] : toggles)
            if (IsOn(Current, attribute) || (EntryNote && attribute == TSchrift::fsItalic))
                wanted.push_back(name);
        const int32_t shift = Shift(Current);
        if (shift > 0)
            wanted.push_back("sub");
        if (shift < 0)
            wanted.push_back("sup");
        if (Underlined(Current))
            wanted.push_back("u");
        const QByteArray font = FontStart();
        if (!font.isEmpty())
            wanted.push_back(font);
        // A direction, not an override: inside it the browser still orders
        // Latin words and numbers left to right.
        if (IsOn(Current, TSchrift::fsRTL))
            wanted.push_back("span dir=\"rtl\"");
        return wanted;
    }

    static int32_t SizeOf(const TSchrift& S) { return HtmlIsSet(S.Size) ? S.Size : 0; }

    // The font start tag of the current format; empty when it has the
    // part's font and size and no colour.
    QByteArray FontStart() const
    {
        const int32_t color = Forced >= 0 ? Forced : HtmlIsSet(Current.Color) && Current.Color > 0 ? Current.Color : -1;
        const bool otherFace = Current.NID >= 0 && Current.NID != Default.NID;
        const int32_t sizeDiff = SizeOf(Current) - SizeOf(Default);  // tenths of a point
        QByteArray tag = "font";
        if (otherFace)
            tag += " face=\"" + WideToSgml(Current.SchriftFontName(), true, P.Sgml) + '"';
        if (sizeDiff != 0) {
            const int32_t steps = sizeDiff / 20 != 0 ? sizeDiff / 20 : sizeDiff / 10;
            if (steps != 0)
                tag += " size=\"" + QByteArray(steps > 0 ? "+" : "") + QByteArray::number(steps) + '"';
        }
        if (color >= 0)
            tag += " color=\"#" + HexColor(color) + '"';
        return tag == "font" ? QByteArray() : tag;
    }

    // Links open and close with no format element open, so that elements
    // nest; the formats in force open again at the next character. Anchor
    // empty: a link without a name.
    void OpenLink(const QByteArray& Anchor, const QByteArray& Href)
    {
        CloseDownTo(FormatBase());
        const QByteArray href = " href=\"" + Href + '"';
        const QByteArray name = Anchor.isEmpty() ? QByteArray() : " name=\"" + Anchor + "\" id=\"" + Anchor + '"';
        OpenElement("a" + name + href, "a" + href, true);
        FormatDue = true;
    }

    // Closes the innermost open link; an end of a link that began before
    // the range writes nothing.
    void CloseLink()
    {
        for (size_t k = Open.size(); k-- > 0;)
            if (Open[k].Link) {
                CloseDownTo(k);
                FormatDue = true;
                return;
            }
    }

    // The index of the first format element: all above the last link.
    size_t FormatBase() const
    {
        for (size_t k = Open.size(); k-- > 0;)
            if (Open[k].Link)
                return k + 1;
        return 0;
    }

    void OpenElement(const QByteArray& start, const QByteArray& again, bool link)
    {
        Tag(start);
        const qsizetype blank = start.indexOf(' ');
        Open.push_back({blank < 0 ? start : start.left(blank), start, again, link});
    }

    // Closes the open elements from the innermost until n remain.
    void CloseDownTo(size_t n)
    {
        while (Open.size() > n) {
            EndTag(Open.back().Name);
            Open.pop_back();
        }
    }

    // --- output ---

    void Tag(const QByteArray& nameAndAttributes) { Write('<' + nameAndAttributes + '>'); }
    void EndTag(const QByteArray& name) { Write("</" + name + '>'); }

    void Write(const QByteArray& bytes)
    {
        if (Buffer.size() + bytes.size() > OutBufferSize)
            Flush();
        if (bytes.size() > OutBufferSize - 1)
            Send(bytes);
        else
            Buffer += bytes;
    }

    void Flush()
    {
        Send(Buffer);
        Buffer.clear();
    }

    void Send(const QByteArray& bytes)
    {
        if (!bytes.isEmpty() && Out.write(bytes) != bytes.size())
            throw EFileError("the HTML page could not be written", 5);
    }

    TDCFile& F;
    int32_t Pos;
    const int32_t B;
    const bool EntryLinks;
    const QString LinkTarget;
    TTxtFile* Txt;  // not owned; null: no footnote and reference links
    QIODevice& Out;
    const THtmlWriterPrefs& P;

    // An element written and not yet closed.
    struct TOpenElement {
        QByteArray Name;
        QByteArray Start;  // the start tag's name and attributes
        QByteArray Again;  // of a link: its start tag after a paragraph mark
        bool Link = false;
    };

    QByteArray Buffer;
    TSchrift Default;
    TSchrift Current;
    int32_t Forced = -1;
    std::vector<TOpenElement> Open;  // outermost first; links below formats
    bool FormatDue = true;
    bool PendingSoftHyphen = false;
    bool AtLineStart = true;
    bool Centred = false;
    bool FootnoteLinkOpen = false;
    bool SiglumColoured = false;  // the open siglum area names a siglum
    bool EntryNote = false;       // between a note mark and the entry's end
};

}  // namespace html_part_detail

void WriteHtmlPart(TDCFile& F, int32_t A, int32_t B, bool EntryLinks, const QString& LinkTarget, TTxtFile* Txt,
                   QIODevice& Out, const THtmlWriterPrefs& Prefs)
{
    html_part_detail::THtmlPartWriter(F, A, B, EntryLinks, LinkTarget, Txt, Out, Prefs).Run();
}
