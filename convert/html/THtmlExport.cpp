/*
 * Writes a document as linked HTML pages: the main text line by line, the entries touching each
 * line on a notes page and, unless the text is split, footnote parts on pages of their own.
 * ExportHTMLPages builds the exporter and turns failures into false; Run collects the entries,
 * claims file names, opens pages and walks the lines. ExportLine sets ChapterName, Label, LineNr
 * and AnchorNr, which the routines it calls read, and writes a line's notes before the line.
 * TextPage points to the page now receiving text, MainPage or SplitPage.
 */
#include "convert/html/THtmlExport.h"

#include "convert/css/SgmlText.h"
#include "convert/html/HtmlLinks.h"
#include "convert/html/THtmlPage.h"
#include "core/TPreferences.h"
#include "core/format/TAbsatz.h"
#include "core/markup/TTextStatus.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TLineLayout.h"
#include "platform/ErrorText.h"
#include "platform/FormattedMessages.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace html_export_detail {

constexpr int32_t LabelLimit = 128;  // bytes of a chapter-and-line label
constexpr int32_t ExportingFileCaption = 75;
constexpr int32_t ForeignPagesQuestion = 1236;
constexpr int32_t CannotCreateText = 435;
// A page's title and generator lines stand in its first bytes.
constexpr qint64 PageHeadBytes = 4096;

QByteArray HtmlColor(uint32_t windowsColor)
{
    // A Windows colour holds red in its lowest byte, HTML wants it first, so the outer bytes
    // change places: 0x0000FF becomes "#ff0000". The padding keeps six digits where the red part
    // is zero, as in "#0000ff".
    const uint32_t rgb = (windowsColor & 0xFF) << 16 | (windowsColor & 0xFF00) | (windowsColor >> 16 & 0xFF);
    return '#' + QByteArray::number(rgb, 16).rightJustified(6, '0');
}

QByteArray Attribute(const char* name, const QByteArray& value)
{
    // The value goes in as it is; callers pass text that is already escaped or percent-encoded.
    return QByteArray(" ") + name + "=\"" + value + '"';
}

QByteArray StartTagA(const QByteArray& attributes)
{
    return "<a" + attributes + '>';
}

QByteArray Spaces(int32_t count)
{
    // Browsers collapse runs of ordinary blanks, so indents and column padding need no-break
    // spaces.
    QByteArray s;
    for (int32_t i = 0; i < count; ++i)
        s += "&nbsp;";
    return s;
}

// HTML 4.01: the pages use id, dir, s and frames, which HTML 3.2 lacks.
constexpr char DocTypeTransitional[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">";
constexpr char DocTypeFrameset[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"http://www.w3.org/TR/html4/frameset.dtd\">";
constexpr char MetaGenerator[] = "<meta name=\"generator\" content=\"Lectiora\">";
constexpr char MetaFormatter[] = "<meta name=\"formatter\" content=\"Lectiora\">";

}  // namespace html_export_detail

using namespace html_export_detail;

THtmlExportPrefs THtmlExportPrefs::FromPreferences()
{
    const TPreferences& pref = Preferences();
    THtmlExportPrefs p;
    p.Writer = THtmlWriterPrefs::FromPreferences();
    p.Frames = pref.HTMLFrames;
    p.Bg = pref.HTMLBg;
    p.Text = pref.HTMLText;
    p.Links = pref.HTMLLinks;
    p.VisitedLinks = pref.HTMLVisitedLinks;
    p.ActLinks = pref.HTMLActLinks;
    return p;
}

// D.Format and its TxtFile must exist, as they are dereferenced here. Splitting covers both modes:
// 1 starts a page at each line with a chapter tag, 2 also at certain paragraph starts (see
// ExportLine).
THtmlExport::THtmlExport(TDatei& D, const QString& FN, const THtmlExportPrefs& prefs)
    : D(D), Txt(*D.Format->TxtFile), FN(FN), Name(QFileInfo(FN).fileName()), P(prefs),
      Splitting(prefs.Writer.SingleFiles == 1 || prefs.Writer.SingleFiles == 2)
{
}

THtmlExport::~THtmlExport() = default;

QString THtmlExport::ResultPage() const
{
    // With frames the page to open is the frameset, which loads the main page; without them it is
    // the main page itself.
    return P.Frames ? PagePath(Companion(QStringLiteral("index"))) : FN;
}

QString THtmlExport::Companion(const QString& role) const
{
    return CompanionPage(Name, role);
}

QByteArray THtmlExport::SplitHref(int32_t n) const
{
    return FileHref(Companion(QStringLiteral("t") + QString::number(n)));
}

// The companions known before the lines are laid out; split pages are
// claimed as they begin.
std::vector<THtmlExport::TCompanion> THtmlExport::FirstCompanions() const
{
    // CollectParts must have run, as the part pages come from Parts. The titles here must equal
    // those the pages are later created with, because IsEarlierPage recognizes an earlier export
    // by its title.
    std::vector<TCompanion> pages;
    if (P.Frames)
        pages.push_back({PagePath(Companion(QStringLiteral("index"))), Name});
    pages.push_back({PagePath(Companion(QStringLiteral("na"))), Name + QStringLiteral(" Notes")});
    // When the text is split, footnote entries go to the notes pages and WritePartPage writes
    // nothing, so there is no name to claim.
    if (!Splitting)
        for (const TPartEntries& part : Parts)
            if (part.Part->FootnoteStyle != 0) {
                const QString file = Companion(part.Part->IDStr().toLower());
                pages.push_back({PagePath(file), Name + u'-' + file});
            }
    return pages;
}

// A page that an earlier export of FN wrote names this program as its
// generator and carries the title this export gives it; anything else under
// a companion's name is someone else's file.
bool THtmlExport::IsEarlierPage(const TCompanion& page) const
{
    QFile file(page.Path);
    // A file that cannot be read counts as foreign, so the user is asked about it.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(PageHeadBytes);
    // The title is compared in its escaped form, as WritePageHead writes it. For a name with
    // characters beyond ASCII, a page exported under another XMLUTF8 setting may thus not be
    // recognized.
    return head.contains(MetaGenerator) && head.contains("<title>" + Sgml(page.Title) + "</title>");
}

// Foreign files in the place of companion pages are replaced only on Yes;
// No (a batch run's answer) stops the export before it writes the pages.
void THtmlExport::ClaimCompanions(const std::vector<TCompanion>& pages)
{
    // The paths are gathered first so that one question covers them all.
    QStringList foreign;
    for (const TCompanion& page : pages)
        if (QFileInfo::exists(page.Path) && !IsEarlierPage(page))
            foreign << QDir::toNativeSeparators(page.Path);
    if (foreign.isEmpty())
        return;
    // ESilentAbort ends in ExportHTMLPages, which returns false without a further message.
    if (ResFmtMessageBox(ForeignPagesQuestion, ExportingFileCaption, {Name, foreign.join(u'\n')},
                         MsgBox::YesNo | MsgBox::IconQuestion | MsgBox::DefButton2) != MsgBox::IdYes)
        throw ESilentAbort();
}

QString THtmlExport::PagePath(const QString& name) const
{
    return QFileInfo(FN).dir().filePath(name);
}

QByteArray THtmlExport::Sgml(const QString& text) const
{
    return WideToSgml(text, false, P.Writer.Sgml);
}

bool THtmlExport::Run()
{
    // CollectParts comes before FirstCompanions, which reads Parts, and the claim comes before the
    // first page is created, so that a No leaves the existing files as they were.
    D.UpdateWordChanges();
    CollectParts();
    ClaimCompanions(FirstCompanions());
    if (P.Frames)
        WriteFramesetPage();
    // The title is the file name only: a published site must not show the
    // exporting user's folders.
    MainPage = CreatePage(FN, Name, "Apparatus");
    // TextPage does not own its page. Until the first split, or for the whole run without
    // splitting, it is the main page; OpenPagePair(0) then adds only the notes page.
    TextPage = MainPage.get();
    OpenPagePair(0);
    Progress = TAppContext::Current().UI().OpenProgress(LoadStr(11), LoadStr(75), true);
    ExportLines();
    Progress.reset();
    FinishPages(Aborted);
    // Part pages are written in one go from their own parts, so they can wait until the lines are
    // done; an aborted export leaves them out.
    if (!Aborted)
        for (TPartEntries& part : Parts)
            WritePartPage(*part.Part);
    return !Aborted;
}

// --- pages ---

std::unique_ptr<THtmlPage> THtmlExport::CreatePage(const QString& name, const QString& title,
                                                   const QByteArray& baseTarget)
{
    // An absolute name is taken as it stands; a bare companion name is placed in the folder of FN.
    auto page = std::make_unique<THtmlPage>(QFileInfo(name).isAbsolute() ? name : PagePath(name));
    WritePageHead(*page, title, baseTarget, false);
    return page;
}

void THtmlExport::WritePageHead(THtmlPage& page, const QString& title, const QByteArray& baseTarget, bool)
{
    // With XMLUTF8 0 the pages hold raw UTF-8 and say so by byte order mark and charset. Otherwise
    // characters from U+0080 up are references, so the text converted here is ASCII and fits the
    // ISO-8859-1 declaration.
    const bool utf8 = P.Writer.Sgml.XMLUTF8 == 0;
    page.WriteLn(QByteArray(utf8 ? "\xEF\xBB\xBF" : "") + DocTypeTransitional);
    page.WriteLn("<html>");
    page.WriteLn("<head>");
    page.WriteLn("<title>" + WideToSgml(title, false, P.Writer.Sgml) + "</title>");
    page.WriteLn("<meta http-equiv=\"content-type\" content=\"text/html; charset=" +
                 QByteArray(utf8 ? "UTF-8" : "ISO-8859-1") + "\">");
    // This line and the title must stay within the first PageHeadBytes of the page, where
    // IsEarlierPage looks for them.
    page.WriteLn(MetaGenerator);
    page.WriteLn(MetaFormatter);
    // In a frameset a link opens in the other frame by default: from the text in "Apparatus", from
    // the notes in "Text". Links that must stay in their frame therefore carry target "_self".
    if (P.Frames)
        page.WriteLn("<base" + Attribute("target", Sgml(QString::fromUtf8(baseTarget))) + '>');
    page.WriteLn("</head>");
    page.WriteLn("<body background=\"\" ");
    page.WriteLn("bgcolor=\"" + HtmlColor(P.Bg) + "\" ");
    page.WriteLn("text=\"" + HtmlColor(P.Text) + "\" ");
    page.WriteLn("link=\"" + HtmlColor(P.Links) + "\" ");
    page.WriteLn("vlink=\"" + HtmlColor(P.VisitedLinks) + "\" ");
    page.WriteLn("alink=\"" + HtmlColor(P.ActLinks) + "\">");
}

void THtmlExport::WritePageEnd(THtmlPage& page)
{
    page.WriteLn("</body>");
    page.WriteLn("</html>");
}

void THtmlExport::WriteFramesetPage()
{
    THtmlPage page(PagePath(Companion(QStringLiteral("index"))));
    page.WriteLn(DocTypeFrameset);
    page.WriteLn("<html>");
    page.WriteLn("<head>");
    page.WriteLn("<title>" + Sgml(Name) + "</title>");
    page.WriteLn(MetaGenerator);
    page.WriteLn(MetaFormatter);
    page.WriteLn("</head>");
    page.WriteLn("<frameset rows=\"70%,*\">");
    // The frame names must match the base targets given to CreatePage, or links would open outside
    // the frameset.
    page.WriteLn("<frame" + Attribute("src", FileHref(Name)) + Attribute("name", "Text") + '>');
    page.WriteLn("<frame" + Attribute("src", FileHref(Companion(QStringLiteral("na")))) + Attribute("name", "Apparatus") +
                 '>');
    page.WriteLn("</frameset>");
    page.WriteLn("</html>");
    page.Close();
}

void THtmlExport::OpenPagePair(int32_t n)
{
    const QString notesTitle = Name + QStringLiteral(" Notes");
    QString notes = Companion(QStringLiteral("na"));
    // Page 0 is the unsplit start: text stays on the main page and the notes go to "ed_na.htm".
    // For n = 2 the pair is "ed_t2.htm" and "ed_na2.htm".
    if (Splitting && n > 0) {
        const QString text = Companion(QStringLiteral("t") + QString::number(n));
        const QString textTitle = Name + QStringLiteral(" Text ") + QString::number(n);
        notes = Companion(QStringLiteral("na") + QString::number(n));
        // The claim stands before CreatePage, so a refusal comes before either page of the new
        // pair is begun.
        ClaimCompanions({{PagePath(text), textTitle}, {PagePath(notes), notesTitle}});
        // The assignment destroys the previous split page, which SplitAt has ended and closed
        // before calling here.
        SplitPage = CreatePage(text, textTitle, "Apparatus");
        TextPage = SplitPage.get();
    }
    NotesPage = CreatePage(notes, notesTitle, "Text");
}

void THtmlExport::FinishPages(bool aborted)
{
    if (aborted) {
        // The pages being written go; those finished before stay.
        TextPage->Erase();
        NotesPage->Erase();
        // Without a split TextPage is the main page and has just been erased, so it must not be
        // ended and closed here. With one, the main page is the index to the finished pages and is
        // completed.
        if (TextPage != MainPage.get()) {
            WritePageEnd(*MainPage);
            MainPage->Close();
        }
        return;
    }
    WritePageEnd(*MainPage);
    MainPage->Close();
    WritePageEnd(*NotesPage);
    NotesPage->Close();
    // SplitPage is null when no split took place, even if splitting was asked for.
    if (SplitPage) {
        WritePageEnd(*SplitPage);
        SplitPage->Close();
        // The last page has no next one: its top bar's "Next" is no link.
        SplitPage->ReplaceFirst(StartTagA(Attribute("href", SplitHref(PageNr + 1)) + Attribute("target", "_self")) +
                                    "Next</a>",
                                "Next");
    }
}

// --- the lines ---

void THtmlExport::ExportLines()
{
    const int32_t end = Txt.PosLast() - 6;
    TTextStatus S;
    int32_t start = 0;
    Txt.SetTextStatus(start, S, false);
    // A main text without any text (but its final section end) has no line.
    if (Txt.IsWhiteSpace(std::max(S.ActPos, 1), end))
        return;
    // Labels are looked up by position, the anchors' and those of cross
    // references to later lines alike. Without the line cache a position
    // far after its chapter's start counts its lines from its paragraph,
    // and anchor names would repeat: the cache counts from the start.
    Txt.GetLinePositions(Txt.PosLast());
    while (S.ActPos < end && !Aborted) {
        Progress->SetProzent(double(S.ActPos) / std::max(end, 1));
        Progress->Check();
        const int32_t lineStart = S.ActPos;
        S.YZeile = 0;
        TLineLayout::Current().NextLine(Txt, S);
        if (S.ActPos <= lineStart)
            break;  // a layout that stands still would never end
        // The line covers the positions from lineStart up to, but not including, S.ActPos.
        ExportLine(lineStart, S.ActPos);
        // Asked only after the line has been written, so a No resumes with the next line and
        // nothing is lost or doubled. ClearAborted takes the request back, or the question would
        // return after each line.
        if (Progress->Aborted()) {
            if (AskAbort())
                Aborted = true;
            else
                Progress->ClearAborted();
        }
    }
}

void THtmlExport::ExportLine(int32_t start, int32_t end)
{
    // AnchorNr ties a line to its notes: the line links to "#na" plus this number and
    // WriteEntryHeader writes that anchor. SplitAt does not reset it, so the number stays unique
    // across the notes pages.
    ++LineNr;
    ++AnchorNr;
    const bool endsParagraph = Txt.GetChar(end - 2) == '\r' && Txt.GetChar(end - 1) == '\n';
    const int32_t w1 = Txt.Pos2Wort(start);
    // CR and LF at the line's end are skipped to reach its last character: with end = 100 they
    // stand at 98 and 99, and the word is taken at 97.
    const int32_t w2 = Txt.Pos2Wort(endsParagraph ? end - 3 : end - 1);
    int32_t chapter = Txt.SearchUntil(start, end - 1, "{C");
    if (chapter >= end - 1)
        chapter = -1;  // the next line's tag
    // ChapterName keeps its value until the next chapter tag, so later lines, their note headers
    // and page links can use it.
    if (chapter >= 0)
        ChapterName = MarkupToSgml(Txt.GetChapterText(chapter), false, P.Writer.Sgml).replace("@", "");
    bool split = Splitting && chapter >= 0;
    // In mode 2 a line without a chapter tag can split too, if it follows a CR LF and the
    // paragraph format read has Seitenumbruch 1. The test start > 1 keeps start - 2 from falling
    // below zero.
    if (P.Writer.SingleFiles == 2 && !split && start > 1 && Txt.GetChar(start - 2) == '\r' &&
        Txt.GetChar(start - 1) == '\n') {
        TAbsatz para;
        Txt.Pos2AbsatzFormat(start - 3, para);
        split = para.A[0].Seitenumbruch == 1;
    }
    // The split comes before anything of this line is written, so its heading, notes and text all
    // land on the new pair of pages.
    if (split)
        SplitAt();
    if (chapter >= 0 && D.Format->HTMLWriteChapter)
        TextPage->WriteLn("<b>" + ChapterName + "</b><br>");
    // For an empty line with start = 50 and end = 52, end - 3 is 49, in the line before; the
    // maximum picks 50. The 1 keeps the position from dropping below the first.
    Label.clear();
    // The last character of the line; an empty line has none but its own
    // line end, and end - 3 would name the line before.
    Txt.Pos2ChapterZeilenNr(std::max({end - 3, start, 1}), Label, LabelLimit, true);
    // The notes are written first because the line's anchor gets a link only if some entry was
    // written. The flag is shared by the parts, so one header and one closing rule serve them all.
    bool anyWritten = false;
    for (TPartEntries& part : Parts)
        WriteLineEntries(part, w1, w2, anyWritten);
    if (anyWritten)
        NotesPage->WriteLn("<hr>");
    // WriteEntryHeader builds its link back from the same Label, so both must use LineAnchor.
    const QByteArray name = LineAnchor(Label);
    QByteArray anchor = Attribute("name", name) + Attribute("id", name);
    if (anyWritten)
        anchor += Attribute("href", FileHref(QFileInfo(NotesPage->Path()).fileName()) + "#na" +
                                        QByteArray::number(AnchorNr));
    TextPage->WriteLn(Spaces(3) + StartTagA(anchor));
    WriteColumns(LineNr);
    TextPage->Write("</a>" + Spaces(4));
    WriteHtmlPart(Txt, start, end - 1, false, QFileInfo(TextPage->Path()).fileName(), &Txt, TextPage->Device(),
                  P.Writer);
}

void THtmlExport::WriteColumns(int32_t lineNumber)
{
    const uint8_t kind = D.Format->HTMLChapterAndLine;
    QByteArray columns;
    // Kind 1 shows the chapter, 2 the chapter, a comma and the line number, 3 the number alone. A
    // chapter name of a single blank counts as none.
    if ((kind == 1 || kind == 2) && !ChapterName.isEmpty() && ChapterName != " ")
        columns += ChapterName + (kind == 2 ? "," : "");
    if (kind == 2 || kind == 3) {
        const QByteArray digits = QByteArray::number(lineNumber);
        columns += Spaces(2 * std::max<int32_t>(0, 4 - int32_t(digits.size()))) + digits;
    }
    // With neither chapter nor number, two blanks give the line's anchor something to enclose.
    if (kind == 0)
        columns += Spaces(2);
    TextPage->Write(columns);
}

void THtmlExport::SplitAt()
{
    // The number is raised first, so the page being closed is PageNr - 1. ChapterName must already
    // be that of the new page, as it becomes the link text on the main page.
    ++PageNr;
    // At the first split there is no split page to close; the text written so far stays on the
    // main page.
    if (SplitPage) {
        WriteNavigation(PageNr - 1, *SplitPage, false);
        WritePageEnd(*SplitPage);
        SplitPage->Close();
    }
    // The notes page is ended and closed before OpenPagePair replaces it.
    WritePageEnd(*NotesPage);
    NotesPage->Close();
    OpenPagePair(PageNr);
    // The main page thus grows into an index, one link per split page, and remains open until
    // FinishPages.
    MainPage->WriteLn(StartTagA(Attribute("href", SplitHref(PageNr)) + Attribute("target", "_self")) +
                      ChapterName + "</a><p>");
    WriteNavigation(PageNr, *SplitPage, false);
}

// "Next" is a link only while a next page can exist: the bar at the end of
// a page is written when the next page begins, and the one at the top of
// the last page is mended when it closes (see FinishPages).
void THtmlExport::WriteNavigation(int32_t n, THtmlPage& page, bool last)
{
    if (n == 0)
        return;
    QByteArray bar;
    // Page 1 has no predecessor, so the word stands there without a link.
    if (n > 1)
        bar += StartTagA(Attribute("href", SplitHref(n - 1)) + Attribute("target", "_self")) +
               "Previous</a>";
    else
        bar += "Previous";
    bar += ' ' + StartTagA(Attribute("href", FileHref(Name)) + Attribute("target", "_self")) + "Index</a> ";
    if (last)
        bar += "Next";
    else
        bar += StartTagA(Attribute("href", SplitHref(n + 1)) + Attribute("target", "_self")) +
               "Next</a>";
    page.WriteLn(bar + "<p>");
}

// --- entries ---

void THtmlExport::CollectParts()
{
    const TDateiFormat& format = *D.Format;
    TAppNotFile* part = nullptr;
    // Orders are asked for from 1 until Anmerkung fails or gives no part. A part that appears
    // under several orders is kept once, at its first place, or its entries would be written
    // twice.
    for (uint16_t order = 1; format.Anmerkung(order, part, -1) && part != nullptr; ++order) {
        if (std::any_of(Parts.begin(), Parts.end(), [part](const TPartEntries& p) { return p.Part == part; }))
            continue;
        TPartEntries entries;
        entries.Part = part;
        // The search resumes two characters on, past the "{W" just found, or it would find the
        // same tag again. Reading the word ranges once here lets WriteLineEntries compare numbers
        // instead of searching the part for each line.
        for (int32_t tag = part->Search(0, "{W"); tag >= 0; tag = part->Search(tag + 2, "{W")) {
            TAppEintrag E;
            if (part->ReadEintrag(tag, E, nullptr))
                entries.Entries.push_back({tag, E.W1, E.W2});
        }
        Parts.push_back(std::move(entries));
    }
}

bool THtmlExport::WriteLineEntries(TPartEntries& part, int32_t w1, int32_t w2, bool& anyWritten)
{
    TAppNotFile& F = *part.Part;
    // Without splitting, footnote parts are left to WritePartPage.
    if (F.FootnoteStyle != 0 && !Splitting)
        return false;
    // Each entry stands once, under the first line it touches, however
    // many lines or paragraphs its lemma runs over; one that ends before
    // the line (out of the part's order) touches no later line either.
    std::vector<size_t> touching;
    // NextNew moves past each entry that starts at or before the line's last word, written or not.
    // For a line of words 10 to 20, entries 12-13 and 18-25 are taken and 22-22 waits; 18-25 is
    // not repeated on the next line. An entry 5-6 still unread here is skipped for good.
    for (; part.NextNew < part.Entries.size() && part.Entries[part.NextNew].W1 <= w2; ++part.NextNew)
        if (part.Entries[part.NextNew].W2 >= w1)
            touching.push_back(part.NextNew);
    bool partStarted = false;
    for (const size_t k : touching) {
        const TEntry& e = part.Entries[k];
        // The first entry of the line, from whichever part, brings the header; a later part is set
        // off by a short rule. Entries of one part follow each other without one.
        if (!anyWritten)
            WriteEntryHeader(F);
        else if (!partStarted)
            NotesPage->WriteLn("<hr" + Attribute("width", "15%") + Attribute("align", "left") + '>');
        anyWritten = true;
        partStarted = true;
        const int32_t from = F.AbsatzBeginn(e.Tag);
        // An entry runs from the start of its paragraph to two characters before the paragraph of
        // the next collected entry, or to the end of the part. A tag that ReadEintrag rejected is
        // not in Entries, so its text stays within the entry before it.
        const int32_t to = k + 1 < part.Entries.size() ? F.AbsatzBeginn(part.Entries[k + 1].Tag) - 2 : F.PosLast() - 6;
        WriteHtmlPart(F, from, to, false, QFileInfo(TextPage->Path()).fileName(), &Txt, NotesPage->Device(),
                      P.Writer);
    }
    return partStarted;
}

void THtmlExport::WriteEntryHeader(const TAppNotFile& part)
{
    // ExportLine must have set AnchorNr, Label, ChapterName and LineNr for the current line, and
    // any split must be done, as the link back names the file of TextPage.
    const QByteArray anchor = "na" + QByteArray::number(AnchorNr);
    QByteArray header = "<b>" + StartTagA(Attribute("name", anchor) + Attribute("id", anchor) +
                                          Attribute("href", FileHref(QFileInfo(TextPage->Path()).fileName()) + '#' +
                                                                LineAnchor(Label)));
    const uint8_t kind = part.ChapterAndLine;
    if (kind == 0 || kind == 1 || kind == 2 || kind == 4 || kind == 5) {
        header += ChapterName;
        if (!ChapterName.isEmpty())
            header += ',';
        else if (kind == 1 || kind == 4)
            header += "&lt;-";
        header += QByteArray::number(LineNr);
    }
    NotesPage->WriteLn(header + "</a></b><p>");
}

// --- part pages ---

void THtmlExport::WritePartPage(TAppNotFile& part)
{
    if (Splitting || part.FootnoteStyle == 0)
        return;
    // File name and title are formed as in FirstCompanions, so the page written is the one claimed
    // and a later export recognizes it.
    const QString file = Companion(part.IDStr().toLower());
    std::unique_ptr<THtmlPage> page = CreatePage(file, Name + u'-' + file, "Text");
    // As Splitting has returned above, the whole main text is on the main page, so Name is the
    // text page to pass.
    WriteHtmlPart(part, 1, part.PosLast() - 5, true, Name, &Txt, page->Device(), P.Writer);
    WritePageEnd(*page);
    page->Close();
}

bool THtmlExport::AskAbort()
{
    return ResMessageBox(77, 75, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

bool ExportHTMLPages(TDatei& D, const QString& FN, QString* resultPage)
{
    // The preferences are copied once here, so the whole run works with one set of values.
    THtmlExport exporter(D, FN, THtmlExportPrefs::FromPreferences());
    try {
        if (!exporter.Run())
            return false;
    } catch (const ESilentAbort&) {
        // Handlers are tried in order, so the two specific ones must stand before std::exception.
        // This one stays silent because the user has already answered a question.
        return false;
    } catch (const EFileError& e) {
        TAppContext::Current().UI().MessageBox(FmtLoadStr(CannotCreateText, {FN}) + QStringLiteral("\n\n") + FileErrorText(e),
                                               LoadStr(ExportingFileCaption), MsgBox::IconError);
        return false;
    } catch (const std::exception&) {
        ResFmtMessageBox(CannotCreateText, ExportingFileCaption, {FN}, MsgBox::IconError);
        return false;
    }
    // Set only on success; after an abort or error the caller's string is left as it was.
    if (resultPage != nullptr)
        *resultPage = exporter.ResultPage();
    return true;
}
