// The Font, Find, Replace, Paragraph, MarginParagraph and FormatText objects
// on the sample document, in the windowed program's set-up. The cases call
// the objects' members directly, as the server does for a client.
#include "tests/app/automation/BusTestSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include "app/automation/AutomationMembers.h"
#include "app/automation/TAutoObjects.h"
#include "app/automation/TAutomationServer.h"
#include "app/automation/objects/AutomationCoClasses.h"
#include "app/automation/objects/TApplication.h"
#include "app/automation/objects/TFormatText.h"
#include "app/automation/objects/TRange.h"
#include "app/automation/objects/TTextWindow.h"
#include "app/mainwindow/TMainForm.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/search/TFindDlg.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QFile>
#include <climits>
#include <gtest/gtest.h>

namespace {

// One client name serves all holds of these tests, so repeated requests for an object add up to
// one hold and a single Release() takes it away.
const QString FormatClient = QStringLiteral(":test.format");

// Runs the windowed program on a writable copy of the sample and calls the objects without a bus.
// The raw pointers belong to the program; the registry and the program are owned here.
class AutomationFormat : public testing::Test {
protected:
    // The program must be up before its interaction object can be replaced and a document opened.
    // The search data is shared by the whole program, so it is undefined at the end to keep an
    // earlier test's options out.
    void SetUp() override
    {
        FStart = std::make_unique<TWindowedStart>();
        TAppContext::Current().SetUI(std::make_unique<TRecordingInteraction>());
        FObjects = std::make_unique<TAutoObjects>();
        FDoc = Open(QStringLiteral("Sample.qrx"));
        ASSERT_NE(FDoc, nullptr);
        FMain = dynamic_cast<TDChild*>(FDoc->Format->TxtFile->Wnd);
        ASSERT_NE(FMain, nullptr);
        FindReplData().Undefine();
    }
    // The automation objects go first, while the windows and documents they work on still exist.
    void TearDown() override
    {
        FObjects.reset();
        FStart.reset();
    }
    // Each call within a test needs a new name, because QFile::copy does not overwrite and the
    // result is then null. The copy takes over the source's permissions, so write access is set
    // explicitly in case the sample is read-only.
    TDatei* Open(const QString& name)
    {
        const QString path = FStart->Context().TempFolder() + u'/' + name;
        if (!QFile::copy(SamplePath(), path))
            return nullptr;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return Dateien().Get(path, true, nullptr);
    }
    // Holds the object so that later calls cannot end it while a test still uses the pointer. Null
    // passes through for the tests that check for it.
    TAutoObject* Held(TAutoObject* object)
    {
        if (object != nullptr)
            FObjects->Hold(*object, FormatClient);
        return object;
    }
    TAutoObject* Selection(TDChild& w) { return Get(*Held(WindowObjectOf(w)), "Selection"); }
    // A range other than the Selection over n..m of the window's part.
    TAutoObject* Range(TDChild& w, int32_t n, int32_t m)
    {
        // Moves the window's own caret and mark on the way. An m of -1 sets no mark, which gives a
        // collapsed range.
        w.SetCaretMark(n, m);
        return Get(*Selection(w), "CreateRange");
    }
    // Covers the first occurrence of the word. Its bytes must stand together in the stored text,
    // with no format tag between them.
    TAutoObject* Word(const char* word) { return Range(*FMain, At(word), At(word) + int32_t(qstrlen(word))); }
    // The assertion cannot be fatal, since gtest's ASSERT macros need a function that returns
    // void. The member must therefore exist on the object.
    TAutoValue Call(TAutoObject& o, const char* member, std::vector<TAutoValue> args = {})
    {
        const TAutoMember* m = o.FindMember(QLatin1String(member));
        EXPECT_NE(m, nullptr) << member;
        return o.Call(*m, TAutoArgs(std::move(args)));
    }
    TAutoObject* Get(TAutoObject& o, const char* member) { return Held(std::get<TAutoObject*>(Call(o, member))); }
    void Write(TAutoObject& o, const char* member, const TAutoValue& v) { o.Write(*o.FindMember(QLatin1String(member)), v); }
    // std::get throws if the member answers with another type, so these readers check the type
    // along with the value.
    int32_t Int(TAutoObject& o, const char* member) { return std::get<int32_t>(Call(o, member)); }
    QString Str(TAutoObject& o, const char* member) { return std::get<QString>(Call(o, member)); }
    bool Bool(TAutoObject& o, const char* member) { return std::get<bool>(Call(o, member)); }
    TTxtFile& Txt() { return *FDoc->Format->TxtFile; }
    // Returns the stored text with its format tags, so comparing two results shows changes of
    // format as well as of wording.
    QByteArray MainText() { return Txt().GetAnsiString(0, Txt().PosLast()); }
    // Gives a position in the stored text, tags included, or a negative number if the bytes are
    // absent. Formatting inserts tags and moves what follows, so a position must be looked up
    // again after a write.
    int32_t At(const char* bytes) { return Txt().Search(0, bytes); }
    // Asks the document directly, so a setter is checked against the stored format and not against
    // the object's own getter.
    TSchrift FontAt(int32_t n, int32_t m)
    {
        TSchrift s;
        Txt().GetCommonSchrift(n, m, s, false);
        return s;
    }
    TAbsatz ParagraphAt(int32_t n, int32_t m)
    {
        TAbsatz a;
        FMain->GetAbsatz(n, m, a, nullptr);
        return a;
    }

    std::unique_ptr<TWindowedStart> FStart;
    std::unique_ptr<TAutoObjects> FObjects;
    TDatei* FDoc = nullptr;
    TDChild* FMain = nullptr;
};

}  // namespace

// A range's font reads what its text has in common and writes one
// attribute over the whole range, leaving the others.
TEST_F(AutomationFormat, FontOfARange)
{
    const QByteArray before = MainText();
    TAutoObject* omnis = Get(*Word("omnis"), "Font");
    const TSchrift plain = FontAt(At("omnis"), At("omnis") + 5);
    Write(*omnis, "Bold", int32_t(1));
    EXPECT_EQ(Int(*omnis, "Bold"), 1);
    EXPECT_EQ(FDoc->GetUndoID(0), TUndoSteps::FontFormat);
    const QByteArray boldText = MainText();
    // The argument picks the direction: false undoes, true does the step again.
    FDoc->Undo(false);
    EXPECT_EQ(MainText(), before) << "one undo step";
    FDoc->Undo(true);
    ASSERT_EQ(MainText(), boldText);
    omnis = Get(*Word("omnis"), "Font");  // undo rewrote the text under the range
    const TSchrift bold = FontAt(At("omnis"), At("omnis") + 5);
    // The common format of the word may differ from the earlier one in boldness alone.
    EXPECT_EQ(bold.GetFontStyle(TSchrift::fsItalic), plain.GetFontStyle(TSchrift::fsItalic));
    EXPECT_EQ(bold.Size, plain.Size);
    EXPECT_EQ(bold.NID, plain.NID);

    TAutoObject* est = Get(*Range(*FMain, At("est"), At("omnis") + 5), "Font");
    // "est" is plain and "omnis" bold, so the range has no common value. The same 2 written back
    // means "leave as is", which lets a client copy a value it has read without changing the text.
    EXPECT_EQ(Int(*est, "Bold"), 2) << "partly bold";
    const QByteArray bolded = MainText();
    Write(*est, "Bold", int32_t(2));
    EXPECT_EQ(MainText(), bolded) << "2 applies nothing";

    Write(*omnis, "Size", int32_t(240));
    Write(*omnis, "Underline", int32_t(0));
    EXPECT_EQ(Int(*omnis, "Size"), 240);
    EXPECT_EQ(Int(*omnis, "Underline"), 0);
    // A range over a stretch another range re-formatted falls back to its start.
    est = Get(*Range(*FMain, At("est"), At("omnis") + 5), "Font");
    // "omnis" now has size 240 and "est" kept its own. The marker for an undefined size is
    // -2147483647 as a signed number, so a client must test for it before calculating with a size.
    EXPECT_EQ(Int(*est, "Size"), int32_t(0x80000001)) << "mixed sizes";
    EXPECT_EQ(Int(*est, "Underline"), 1) << "mixed underlining: the low bits of the undefined value";
    Write(*omnis, "Underline", int32_t(-1));
    EXPECT_EQ(Int(*omnis, "Underline"), -1);

    EXPECT_EQ(Int(*Get(*Word("divisa"), "Font"), "RTL"), 0);
    TSchrift rtl;
    rtl.SetFontStyle(TSchrift::fsRTL, true);
    // Formats the document behind the objects' backs, so the check below asks for a new range and
    // a new font.
    Txt().ChangeSchrift(At("divisa"), At("divisa") + 6, rtl, -1, true);
    EXPECT_EQ(Int(*Get(*Word("divisa"), "Font"), "RTL"), 1);
}

// The Selection's font reads the positions of its last refresh; a setter
// refreshes first and so formats what the window has marked now.
TEST_F(AutomationFormat, TheSelectionsFontRefreshesOnlyToWrite)
{
    const int32_t omnis = At("omnis");
    // The format built here defines boldness alone, so the other attributes of the word are left
    // as they are.
    Txt().ChangeSchrift(omnis, omnis + 5, [] { TSchrift s; s.SetFontStyle(TSchrift::fsBold, true); return s; }(), -1, true);
    FMain->SetCaretMark(omnis, omnis + 5);
    TAutoObject* sel = Selection(*FMain);
    TAutoObject* font = Get(*sel, "Font");
    EXPECT_EQ(Int(*sel, "Pos1"), omnis);
    const int32_t divisa = At("divisa");
    // Moves the window's marking without asking the Selection for anything, so the font still
    // looks at "omnis", which is bold.
    FMain->SetCaretMark(divisa, divisa + 6);
    EXPECT_EQ(Int(*font, "Bold"), 1) << "still the last refresh's positions";
    Write(*font, "Italic", int32_t(1));
    // Searched again, because the italic tags may have moved both words.
    EXPECT_EQ(FontAt(At("divisa"), At("divisa") + 6).GetFontStyle(TSchrift::fsItalic), 1);
    EXPECT_NE(FontAt(At("omnis"), At("omnis") + 5).GetFontStyle(TSchrift::fsItalic), 1);
    // The write refreshed the positions, so reading now answers for "divisa" too.
    EXPECT_EQ(Int(*font, "Italic"), 1);
    EXPECT_EQ(Get(*sel, "Font"), font) << "one Font object while held";
}

// A find object's font starts from the search format, so each setter
// changes only its own field there; a paragraph part's font is a format
// of its own.
TEST_F(AutomationFormat, FontOfFindDataAndOfAParagraph)
{
    TAutoObject* find = Get(*Word("omnis"), "Find");
    TAutoObject* font = Get(*find, "Font");
    Write(*font, "Bold", int32_t(0));
    Write(*font, "Bold", int32_t(1));
    // The parent of a Find object is the range it came from. The reference goes to that range's
    // own search data, so the writes below are checked where they land.
    TFindReplData& own = static_cast<TRange*>(find->Parent())->FindRepl();
    EXPECT_EQ(own.Find->Schrift.Flags & 0xC, 0xCu) << "both bits";
    EXPECT_EQ(Int(*font, "Bold"), 1);
    Write(*font, "Size", int32_t(120));
    EXPECT_EQ(own.Find->Schrift.Size, 120);
    // Setting the size must not reset the weight written before it.
    EXPECT_EQ(own.Find->Schrift.Flags & 0xC, 0xCu);
    const TSchrift kept = own.Find->Schrift;
    // Has no effect on a font that belongs to search data: the format stays equal to the copy
    // taken above and the size still reads 120.
    Call(*font, "Clear");
    EXPECT_TRUE(own.Find->Schrift.IsEqual(kept));
    EXPECT_EQ(Int(*font, "Size"), 120);
    Write(*font, "Name", QStringLiteral("Liberation Serif"));
    EXPECT_EQ(Str(*font, "Name"), QStringLiteral("Liberation Serif"));
    // The program's shared data still has the undefined size that SetUp() gave it.
    EXPECT_EQ(FindReplData().Find->Schrift.Size, int32_t(0x80000001)) << "another range's data is its own";

    TAutoObject* free = Get(*Get(*Word("omnis"), "Paragraph"), "Font");
    // A new format starts undefined, which an on/off attribute reports as 2.
    EXPECT_EQ(Int(*free, "Italic"), 2);
    Write(*free, "Italic", int32_t(1));
    EXPECT_EQ(Int(*free, "Italic"), 1);
    // Unlike the font of search data, this one does go back to undefined.
    Call(*free, "Clear");
    EXPECT_EQ(Int(*free, "Italic"), 2);
}

// FormatText objects carry a range's fragment or a reference to it; a
// range pastes them, from any document; only they can be written.
TEST_F(AutomationFormat, FormatTextCarriesFragmentsAndReferences)
{
    TAutoObject* text = Get(*Range(*FMain, At("est"), At("omnis") + 5), "FormatText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Str(*text, "Text"), QStringLiteral("est omnis"));
    // The number belongs to the object: two reads agree, while the second object made below gets a
    // different one.
    EXPECT_EQ(Int(*text, "Handle"), Int(*text, "Handle"));
    TAutoObject* again = Get(*Range(*FMain, At("est"), At("omnis") + 5), "FormatText");
    EXPECT_NE(again, text) << "a new object for each request";
    EXPECT_NE(Int(*again, "Handle"), Int(*text, "Handle"));
    EXPECT_EQ(static_cast<TFormatText*>(text)->DateiID(), FDoc->DateiID());

    TDatei* other = Open(QStringLiteral("Other.qrx"));
    ASSERT_NE(other, nullptr);
    auto* otherMain = dynamic_cast<TDChild*>(other->Format->TxtFile->Wnd);
    ASSERT_NE(otherMain, nullptr);
    TDCFile& otherText = *other->Format->TxtFile;
    const int32_t tres = otherText.Search(0, "tres");
    // The range is collapsed in front of "tres", so the paste inserts and replaces nothing. This
    // gives "est omnistres" in the other document, recorded there as a paste.
    Write(*Range(*otherMain, tres, -1), "FormatText", text);
    EXPECT_TRUE(otherText.GetAnsiString(0, otherText.PosLast()).contains("est omnistres"));
    EXPECT_EQ(other->GetUndoID(0), TUndoSteps::Paste);

    // A Font is an automation object too, so the variant's type alone does not rule it out. The
    // wrong kind and null both have to end in an error.
    EXPECT_THROW(Write(*Word("tres"), "FormatText", Get(*Word("tres"), "Font")), EQrxError);
    EXPECT_THROW(Write(*Word("tres"), "FormatText", static_cast<TAutoObject*>(nullptr)), EQrxError);

    FDoc->NotWnd(1);
    auto* notes = dynamic_cast<TDChild*>(FDoc->Format->NotFile(1)->Wnd);
    ASSERT_NE(notes, nullptr);
    TDCFile& notesPart = *FDoc->Format->NotFile(1);
    // No such field may exist beforehand, or the search after the paste would prove nothing.
    ASSERT_LT(notesPart.Search(0, "{R"), 0);
    TAutoObject* reference = Get(*Word("divisa"), "CrossReference");
    ASSERT_NE(reference, nullptr);
    // Writes the reference into another part of the same document, at a collapsed range before "
    // beyond".
    Write(*Range(*notes, notesPart.Search(0, " beyond"), -1), "FormatText", reference);
    EXPECT_GT(notesPart.Search(0, "{R"), 0) << "a cross-reference field";
    EXPECT_NE(Get(*Word("divisa"), "PageReference"), nullptr);
    EXPECT_NE(Get(*Word("divisa"), "IndexNumber"), nullptr);
}

// The Selection's find data is the find window's; searches go on from
// the previous match; other ranges keep data of their own but search with
// the program's options.
TEST_F(AutomationFormat, FindOfTheSelectionAndOfOtherRanges)
{
    TFindReplaceWnd& window = ShowFindWindow(&FStart->Form());
    // Starts at the beginning with nothing marked, so the first Execute has the whole text ahead
    // of it.
    FMain->SetCaretMark(1, -1);
    TAutoObject* sel = Selection(*FMain);
    TAutoObject* find = Get(*sel, "Find");
    Write(*find, "Text", QStringLiteral("es"));
    EXPECT_EQ(window.EFindWhat->text(), QStringLiteral("es")) << "the find window shows it";
    EXPECT_EQ(Int(*find, "Execute"), 1);
    const int32_t first = FMain->GetPosCaret();
    EXPECT_EQ(FMain->GetSelectedText(), QStringLiteral("es"));
    EXPECT_EQ(Int(*find, "Execute"), 1);
    EXPECT_GT(FMain->GetPosCaret(), first) << "the next match";
    EXPECT_EQ(FMain->GetSelectedText(), QStringLiteral("es"));
    // The search moves the window's marking and the Selection follows. Pos1 is the smaller end,
    // whichever side the caret is on.
    EXPECT_EQ(Int(*sel, "Pos1"), std::min(FMain->GetPosCaret(), FMain->GetPosMark()));
    window.close();
    // No event loop runs here, so pending deferred deletes are delivered by hand. The window
    // reference must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Options read as booleans and stay as set; the area as its number.
    struct { const char* member; int32_t bit; } options[] = {
        {"RegEx", 16}, {"CaseSensitive", 1}, {"WholeWords", 4}, {"Decompose", 2}, {"NoDiacritics", 8}};
    // Each option is set alone and cleared again, so the flags must equal exactly its bit: RegEx
    // gives 16 and then 0. A setter that touched a neighbour's bit would break the comparison.
    for (const auto& o : options) {
        SCOPED_TRACE(o.member);
        Write(*find, o.member, true);
        EXPECT_TRUE(Bool(*find, o.member));
        EXPECT_EQ(FindReplData().Find->Flags, o.bit);
        Write(*find, o.member, false);
        EXPECT_FALSE(Bool(*find, o.member));
        EXPECT_EQ(FindReplData().Find->Flags, 0);
    }
    Write(*find, "SearchIn", int32_t(9));
    EXPECT_EQ(Int(*find, "SearchIn"), 9);
    Write(*find, "SearchIn", int32_t(0));
    // Template names are cut to 31 characters: 40 go in and 31 come back, without an error.
    Write(*find, "ParagraphTemplate", QString(40, u'x'));
    EXPECT_EQ(Str(*find, "ParagraphTemplate"), QString(31, u'x'));
    Write(*find, "FontTemplate", QString(40, u'y'));
    EXPECT_EQ(Str(*find, "FontTemplate"), QString(31, u'y'));

    TAutoObject* replacement = Get(*find, "Replacement");
    EXPECT_EQ(Get(*find, "Replacement"), replacement);
    Write(*replacement, "Text", QStringLiteral("sunt"));
    EXPECT_EQ(FindReplData().Repl->Str, QStringLiteral("sunt"));
    // Copied before the release, which ends the object.
    const QString path = replacement->Path();
    FObjects->Release(*replacement, FormatClient);
    EXPECT_EQ(FObjects->Find(path), nullptr);
    // The Find object must have dropped its cached pointer, so this request makes a new object,
    // and its number in the path is a new one.
    EXPECT_NE(Get(*find, "Replacement")->Path(), path);

    // Another range: nothing asked and area 0 finds nothing; its own case
    // option does not steer the search, the program's does.
    TAutoObject* range = Range(*FMain, 1, -1);
    TAutoObject* own = Get(*range, "Find");
    EXPECT_EQ(Int(*own, "Execute"), 0);
    Write(*own, "Text", QStringLiteral("GALLIA"));
    Write(*own, "CaseSensitive", true);
    // "GALLIA" matches "Gallia" although this range asks for matching case, because the program's
    // flags are 0 at this point. The range then covers the match.
    EXPECT_GT(Int(*own, "Execute"), 0);
    EXPECT_EQ(Str(*range, "Text"), QStringLiteral("Gallia"));
    EXPECT_TRUE(Bool(*own, "CaseSensitive")) << "kept";
    Write(*own, "CaseSensitive", false);
    // The reverse setting: the range's own option is off and the program's is on, so the capitals
    // no longer match.
    FindReplData().Find->Flags = TFindData::MatchCase;
    Call(*range, "Collapse", {int32_t(0)});
    // Accepts 0 as well as a negative answer; what counts is that nothing was found.
    EXPECT_LE(Int(*own, "Execute"), 0);
    FindReplData().Find->Flags = 0;

    // With its window gone a range's Find still keeps its data, and
    // searching answers -1.
    FDoc->NotWnd(1);
    auto* notes = dynamic_cast<TDChild*>(FDoc->Format->NotFile(1)->Wnd);
    ASSERT_NE(notes, nullptr);
    // Made while the window is open. The hold keeps the range alive after its window closes.
    TAutoObject* notesRange = Range(*notes, 1, -1);
    TAutoObject* notesWindow = Held(WindowObjectOf(*notes));
    Call(*notesWindow, "Close");
    TAutoObject* late = Get(*notesRange, "Find");
    ASSERT_NE(late, nullptr);
    Write(*late, "Text", QStringLiteral("a"));
    EXPECT_EQ(Str(*late, "Text"), QStringLiteral("a"));
    // Differs from the 0 of a search that ran and found nothing.
    EXPECT_EQ(Int(*late, "Execute"), -1);
    TAutoObject* lateFont = Get(*notesRange, "Font");
    Write(*lateFont, "Bold", int32_t(1));
    // The write is accepted but has no text to reach, so the value stays undefined.
    EXPECT_EQ(Int(*lateFont, "Bold"), 2);
}

// Regression: a client repeating the Selection's Execute went on one
// character before the end of the last match and lost the run it
// overlapped (a{3,5} over 3,000 letters: 334 finds, not 600), and an empty
// match was found again for ever. The finds are PCRE2's: after an empty
// match the next one is not the same empty match.
TEST_F(AutomationFormat, RepeatedExecuteGoesOnAfterTheLastMatch)
{
    struct {
        const char* name;
        QString pattern;
        QByteArray text;  // put before the sample's text
        // Matches of five letters split 3000 into 3000 / 5 = 600. In "axb xx." the matches begin
        // at 0, 1, 2, 3, 4 and 6, which makes six; the empty one at 7 lies at the end and is not
        // counted.
        int want;         // finds that begin in it
    } cases[] = {
        {"bounded repetition", u"a{3,5}"_qs, QByteArray(3000, 'a') + " tab ", 600},
        {"empty matches", u"x*"_qs, "axb xx.", 6},  // "", "x", "", "", "xx", ""
    };
    TAutoObject* sel = Selection(*FMain);
    TAutoObject* find = Get(*sel, "Find");
    Write(*find, "RegEx", true);
    Write(*find, "CaseSensitive", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t start = FMain->PosFirst();
        // Each text goes in front of whatever is there, so the second case's text stands before
        // the first's. The end position below keeps matches in the older text out of the count.
        Txt().Insert(start - 1, start, c.text.constData());
        const int32_t end = start + int32_t(c.text.size());
        Write(*find, "Text", c.pattern);
        FMain->SetCaretMark(start, -1);
        // Forgets the previous case's match, so the first search starts from the caret set above.
        FindReplData().Found = false;
        int finds = 0;
        // The limit lets the count reach one more than expected, which is enough to fail the
        // comparison and ends the loop even if the same match kept coming back.
        while (finds <= c.want && Int(*find, "Execute") > 0 && Int(*sel, "Pos1") < end)
            ++finds;
        EXPECT_EQ(finds, c.want);
    }
}

// A range's paragraph reads what its paragraphs share and writes one field
// to all of them.
TEST_F(AutomationFormat, ParagraphOfARange)
{
    const int32_t second = At("Hi omnes");
    TAutoObject* first = Get(*Range(*FMain, At("omnis"), At("omnis") + 5), "Paragraph");
    TAutoObject* next = Get(*Range(*FMain, second, second + 2), "Paragraph");
    TAutoObject* both = Get(*Range(*FMain, At("omnis"), second + 2), "Paragraph");
    Write(*first, "LineHeight", int32_t(240));
    Write(*next, "LineHeight", int32_t(300));
    EXPECT_EQ(FDoc->GetUndoID(0), TUndoSteps::ParagraphFormat);
    EXPECT_EQ(Int(*first, "LineHeight"), 240);
    // Heights of 240 and 300 have no common value. INT_MAX stands for undefined here, and the
    // exact setting, which depends on the height, reads 2.
    EXPECT_EQ(Int(*both, "LineHeight"), INT_MAX);
    EXPECT_EQ(Int(*both, "ExactLineHeight"), 2);
    Write(*both, "ExactLineHeight", int32_t(1));
    EXPECT_EQ(ParagraphAt(At("Hi omnes"), At("Hi omnes")).A[0].Zeile, 300) << "undefined: nothing changes";
    Write(*first, "ExactLineHeight", int32_t(1));
    // An exact height is stored as a negative number. The getters split it again: LineHeight still
    // reads 240 and ExactLineHeight reads 1.
    EXPECT_EQ(ParagraphAt(At("omnis"), At("omnis")).A[0].Zeile, -240);
    EXPECT_EQ(Int(*first, "ExactLineHeight"), 1);
    EXPECT_EQ(Int(*first, "LineHeight"), 240);
    Write(*first, "ExactLineHeight", int32_t(0));
    EXPECT_EQ(ParagraphAt(At("omnis"), At("omnis")).A[0].Zeile, 240);

    Write(*first, "Alignment", int32_t(3));
    EXPECT_EQ(ParagraphAt(At("omnis"), At("omnis")).A[0].Align, 'C');
    EXPECT_EQ(Int(*first, "Alignment"), 3);
    const QByteArray centred = MainText();
    // 11 is what the getter answers for mixed alignment, so writing it back must change nothing,
    // like the negative value.
    for (const int32_t bad : {11, -3}) {
        Write(*first, "Alignment", bad);
        EXPECT_EQ(MainText(), centred) << bad;
    }
    Write(*next, "Alignment", int32_t(2));
    EXPECT_EQ(Int(*both, "Alignment"), 11) << "differently aligned";

    // One margin part changes, nothing else.
    const TAbsatz was = ParagraphAt(At("omnis"), At("omnis"));
    TAutoObject* inner = Get(*first, "InnerMargin");
    Write(*inner, "Left", int32_t(50));
    const TAbsatz now = ParagraphAt(At("omnis"), At("omnis"));
    EXPECT_EQ(now.A[1].Left, 50);
    EXPECT_TRUE(now.A[0].IsEqual(was.A[0]));
    EXPECT_TRUE(now.A[2].IsEqual(was.A[2]));
    EXPECT_EQ(Int(*inner, "Left"), 50);
    // 18 is 16 + 2; the 16 is dropped and 2 is stored.
    Write(*inner, "PrintLineNumbers", int32_t(18));
    EXPECT_EQ(Int(*inner, "PrintLineNumbers"), 2);
    EXPECT_EQ(ParagraphAt(At("omnis"), At("omnis")).A[1].MarginNrLines(), 2);
    // 0x105 is 256 + 5. The value is cut to its own field, so the 256 cannot spill into the
    // neighbouring fields of the same word.
    Write(*inner, "LineNumbersStep", int32_t(0x105));
    EXPECT_EQ(Int(*inner, "LineNumbersStep"), 5);
    EXPECT_EQ(Int(*inner, "PrintLineNumbers"), 2) << "the other fields of the word stay";
    EXPECT_EQ(Get(*first, "InnerMargin"), inner);
    EXPECT_NE(Get(*first, "OuterMargin"), inner);

    // Templates by name: an unknown one changes nothing.
    TAbsatz quote;
    // Leaves the template with a single defined field, the alignment set next.
    quote.Undefine();
    quote.A[0].Align = 'R';
    FDoc->Format->NeueParaVorlage(QStringLiteral("Quote"), -1, 0, quote, false);
    const QByteArray quoteTag = "{P\\P" + QByteArray::number(Txt().GetTemplateID(QStringLiteral("Quote"))) + "|";
    const QByteArray beforeTemplates = MainText();
    Write(*next, "Template", QStringLiteral("No such template"));
    EXPECT_EQ(MainText(), beforeTemplates);
    Write(*next, "Template", QStringLiteral("Quote"));
    // Looks from the paragraph's words onward, so a tag earlier in the text cannot satisfy the
    // check.
    EXPECT_TRUE(MainText().mid(At("Hi omnes")).contains(quoteTag));

    // A collapsed range changes nothing; keep and break rules as tri-states.
    const QByteArray beforeCollapsed = MainText();
    // With no mark the range holds no text, so neither the alignment nor the page break may leave
    // a tag behind.
    TAutoObject* collapsed = Get(*Range(*FMain, At("omnis"), -1), "Paragraph");
    Write(*collapsed, "Alignment", int32_t(1));
    Write(*collapsed, "PageBreak", int32_t(1));
    EXPECT_EQ(MainText(), beforeCollapsed);
    Write(*first, "KeepWithNext", int32_t(1));
    EXPECT_EQ(Int(*first, "KeepWithNext"), 1);
    EXPECT_EQ(ParagraphAt(At("omnis"), At("omnis")).A[0].AbsNichtTrennen, 1);
}

// A find object's paragraph changes the search format field by field and
// clears the template searched for.
TEST_F(AutomationFormat, ParagraphOfFindData)
{
    TAutoObject* find = Get(*Selection(*FMain), "Find");
    TAutoObject* paragraph = Get(*find, "Paragraph");
    Write(*find, "ParagraphTemplate", QStringLiteral("Quote"));
    // A search uses either a named template or single fields, so writing a field empties the name.
    Write(*paragraph, "SpaceBefore", int32_t(60));
    EXPECT_EQ(Str(*find, "ParagraphTemplate"), QString());
    Write(*paragraph, "Template", QStringLiteral("Quote"));
    // The name set through the paragraph shows in the Find object as well, since both work on the
    // same search data.
    EXPECT_EQ(Str(*find, "ParagraphTemplate"), QStringLiteral("Quote"));
    EXPECT_EQ(Str(*paragraph, "Template"), QStringLiteral("Quote"));
    Write(*paragraph, "Alignment", int32_t(1));
    EXPECT_EQ(Str(*find, "ParagraphTemplate"), QString());
    // A reference to the live search format, so it also shows the margin write further down.
    const TAbsatz& searched = FindReplData().Find->Absatz;
    EXPECT_EQ(searched.A[0].Align, 'L');
    EXPECT_EQ(searched.A[0].AbstVor, 60) << "set before, kept";
    Write(*paragraph, "GreekPoetry", int32_t(7));
    // 7 is not one of the on/off values and ends up as undefined.
    EXPECT_EQ(Int(*paragraph, "GreekPoetry"), 2);
    Write(*Get(*paragraph, "OuterMargin"), "PrintLineNumbers", int32_t(18));
    // As with a paragraph of the text, 18 is cut to 2. The outer margin stores it shifted left by
    // eight bits: 2 * 256 = 0x200.
    EXPECT_EQ(searched.A[2].MarginNr, 0x200);
    EXPECT_EQ(Int(*Get(*paragraph, "OuterMargin"), "PrintLineNumbers"), 2);
}

namespace {

// A client on the bus: fragments go back by path, Handle is a number that
// stays, and a path of another kind of object is refused.
const char* FormatStoryScript = R"(
import sys, dbus
bus = dbus.SessionBus()
T = 120
P = 'org.freedesktop.DBus.Properties'
def obj(path):
    return bus.get_object('QRX.Application', path)
def get(path, interface, name):
    return obj(path).Get(interface, name, dbus_interface=P, timeout=T)
def put(path, interface, name, value):
    obj(path).Set(interface, name, value, dbus_interface=P, timeout=T)
app = obj('/Application').CreateInstance(dbus_interface='QRX.IClassFactory', timeout=T)
doc = dbus.Interface(obj(app), 'QRX.IApplication').OpenFile(sys.argv[1], timeout=T)
win = get(doc, 'QRX.IDocument', 'MainText')
sel = get(win, 'QRX.IWindow', 'Selection')
r = dbus.Interface(obj(sel), 'QRX.IRange')
r.Move(6, True, timeout=T)
font = get(sel, 'QRX.IRange', 'Font')
put(font, 'QRX.IFont', 'Bold', dbus.Int32(1))
print('bold', get(font, 'QRX.IFont', 'Bold'))
text = get(sel, 'QRX.IRange', 'FormatText')
print('text', get(text, 'QRX.IFormatText', 'Text'))
print('handle', get(text, 'QRX.IFormatText', 'Handle') == get(text, 'QRX.IFormatText', 'Handle'))
r.Collapse(1, timeout=T)
put(sel, 'QRX.IRange', 'FormatText', text)
try:
    put(sel, 'QRX.IRange', 'FormatText', font)
    print('refused False')
except dbus.DBusException as e:
    print('refused', e.get_dbus_name())
r.ExpandToParagraph(timeout=T)
print('pasted', get(sel, 'QRX.IRange', 'Text')[:16])
r.Collapse(0, timeout=T)
find = get(sel, 'QRX.IRange', 'Find')
put(find, 'QRX.IReplace', 'Text', 'omnis')
print('found', dbus.Interface(obj(find), 'QRX.IFind').Execute(timeout=T), get(sel, 'QRX.IRange', 'Text'))
)";

// Runs the server in this process on a private bus, with a Python process as its client, so paths,
// types and errors pass through real messages.
class AutomationFormatBus : public testing::Test {
protected:
    // The bus comes first, then the program, then the server that needs both. If an assertion
    // fails here, gtest skips the test body but still runs TearDown().
    void SetUp() override
    {
        ASSERT_TRUE(FBus.IsRunning()) << "dbus-daemon did not start";
        FStart = std::make_unique<TWindowedStart>();
        TAppContext::Current().SetUI(std::make_unique<TRecordingInteraction>());
        FServer = ProgramAutomationServer(FBus, QStringLiteral("qrx-format-server"));
                QString reason;
        ASSERT_TRUE(FServer->Start(&reason)) << reason.toStdString();
        FSample = FStart->Context().TempFolder() + QStringLiteral("/Sample.qrx");
        ASSERT_TRUE(QFile::copy(SamplePath(), FSample));
        QFile::setPermissions(FSample, QFile::ReadOwner | QFile::WriteOwner);
    }
    // The server stops while the program it serves still exists. Qt keeps a named connection until
    // it is closed by name, so the name must match the one given in SetUp(), or a later test would
    // get the old connection.
    void TearDown() override
    {
        FServer.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("qrx-format-server"));
        FStart.reset();
    }

    // Declared first and so destroyed last, after everything that talks over it.
    TPrivateBus FBus;
    std::unique_ptr<TWindowedStart> FStart;
    std::unique_ptr<TAutomationServer> FServer;
    QString FSample;
};

}  // namespace

TEST_F(AutomationFormatBus, APythonClientFormatsPastesAndFinds)
{
    const TOutsideRun run = RunOutside(FBus, QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral("-c"), QLatin1String(FormatStoryScript), FSample}, 120000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The client marks six letters, "Gallia", and pastes them beside themselves. The first 16
    // characters of the paragraph are then 6 + 6 + 4: "GalliaGallia est". Writing the font's path
    // as FormatText arrives as a bus error name, not as a broken connection.
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts),
              QStringList({"bold 1", "text Gallia", "handle True", "refused QRX.Error.Unexpected",
                           "pasted GalliaGallia est", "found 1 omnis"}));
    // The client has exited and its holds no longer matter: the document it opened stays open in
    // the program.
    ASSERT_NE(Dateien().DateiFromPath(FSample), nullptr);
}
