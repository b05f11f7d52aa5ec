#include "tests/editor/DChildTestSupport.h"

#include "core/TPreferences.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/markup/TWindowTextOps.h"
#include "editor/textops/ReplaceFound.h"
#include "editor/textops/SearchUntil.h"
#include "editor/textops/WindowSearch.h"
#include "platform/TUserInteraction.h"
#include "support/Fakes.h"
#include "resources/StringTable.h"
#include "document/text/markup/TGetStringWithPos.h"
#include "core/search/TSearchData.h"
#include "core/search/TFindReplData.h"
#include "core/search/TFindData.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int32_t CmFindAgain = 41052, CmReplaceAgain = 41053, CmReplaceAll = 41051;
const QString ContinueInRange =
    QStringLiteral("The specified text could not be found in the selected part of the text. Continue search?");

class WindowSearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
        Preferences().SearchWithin = 0;
        SearchUntil() = -1;
        FindReplData().Undefine();
    }
    void TearDown() override
    {
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TDChildCommandOps::Install(nullptr);
        SearchUntil() = -1;
        FindReplData().Undefine();
    }
    TDChild& Open(const QByteArray& paragraphs)
    {
        D = Fx.MakeDocument(paragraphs);
        return TDChildFixture::Window(*D);
    }
    void SetFind(const QString& text, int32_t flags = 0)
    {
        FindReplData().Find->Str = text;
        FindReplData().Find->Flags = flags;
    }
    int32_t At(const char* s, int32_t from = 1) { return Text().Search(from, s); }
    TTxtFile& Text() { return *D->Format->TxtFile; }
    QByteArray Body() { return MainTextBody(Text()); }
    TRecordingInteraction& UI() { return Fx.Context().UI(); }
    int Asked()
    {
        int n = 0;
        for (const auto& box : UI().FBoxes)
            n += box.text == ContinueInRange ? 1 : 0;
        return n;
    }

    TDChildFixture Fx;
    TDatei* D = nullptr;
};



struct TMatchSpan {
    int32_t Start, End;  // UTF-16 units of the searchable text
    bool operator==(const TMatchSpan&) const = default;
};

void PrintTo(const TMatchSpan& s, std::ostream* out)
{
    *out << "[" << s.Start << "," << s.End << ")";
}

// The text the find walks, with the part position of each unit.
struct TSearchableText {
    QString Text;
    std::vector<int32_t> Pos;

    int32_t UnitAt(int32_t partPos) const
    {
        return int32_t(std::lower_bound(Pos.begin(), Pos.end() - 1, partPos) - Pos.begin());
    }
};

TSearchableText SearchableTextOf(TDCFile& part)
{
    TSearchableText s;
    TGetStringWithPos walker(part, false);
    int32_t at = 1;
    walker.Search(at, part.PosLast(), s.Text, s.Pos);
    return s;
}

// The outside judge: PCRE2's own global matching, as its demo program and
// pcre2_substitute do it (after an empty match first a non-empty one at the
// same place, else one character on), and PCRE2's expansion of the
// replacement for each match. After the text's last paragraph end no text
// can stand: an empty match there is none.
class TPcre2 {
public:
    struct TMatch {
        TMatchSpan Span;
        QString Replacement;
    };

    explicit TPcre2(const QString& pattern)
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        const QByteArray utf8 = pattern.toUtf8();
        FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.constData()), PCRE2_SIZE(utf8.size()),
                              PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_DOTALL, &error, &offset, nullptr);
        EXPECT_NE(FCode, nullptr) << pattern.toStdString();
    }
    ~TPcre2() { pcre2_code_free(FCode); }

    std::vector<TMatch> Matches(const QString& text, const QString& replacement = QString()) const
    {
        const QByteArray subject = text.toUtf8();
        const QByteArray with = replacement.toUtf8();
        std::vector<int32_t> unitOfByte(size_t(subject.size()) + 1, int32_t(text.size()));
        for (int32_t u = 0, b = 0; u < text.size(); ++u) {
            if (text[u].isLowSurrogate())
                continue;
            const int32_t length = int32_t(text.mid(u, text[u].isHighSurrogate() ? 2 : 1).toUtf8().size());
            for (int32_t k = 0; k < length; ++k)
                unitOfByte[size_t(b + k)] = u;
            b += length;
        }
        std::vector<TMatch> found;
        pcre2_match_data* data = pcre2_match_data_create_from_pattern(FCode, nullptr);
        const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.constData());
        const auto length = PCRE2_SIZE(subject.size());
        PCRE2_SIZE offset = 0;
        uint32_t options = 0;
        while (offset <= length) {
            const int rc = pcre2_match(FCode, bytes, length, offset, options, data, nullptr);
            if (rc == PCRE2_ERROR_NOMATCH) {
                if (options == 0)
                    break;
                ++offset;
                while (offset < length && (bytes[offset] & 0xC0) == 0x80)
                    ++offset;
                options = 0;
                continue;
            }
            EXPECT_GE(rc, 0);
            if (rc < 0)
                break;
            const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
            const bool afterLastParagraph = ov[0] == length && length > 0 && bytes[length - 1] == '\n';
            if (!afterLastParagraph)
                found.push_back({{unitOfByte[ov[0]], unitOfByte[ov[1]]}, Expanded(subject, data, with)});
            options = ov[0] == ov[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
            offset = ov[1];
        }
        pcre2_match_data_free(data);
        return found;
    }

    std::vector<TMatchSpan> Spans(const QString& text) const
    {
        std::vector<TMatchSpan> spans;
        for (const TMatch& m : Matches(text))
            spans.push_back(m.Span);
        return spans;
    }

    // The text with every match replaced; count gets the matches.
    QString Substitute(const QString& text, const QString& replacement, int& count) const
    {
        const std::vector<TMatch> found = Matches(text, replacement);
        count = int(found.size());
        QString result;
        int32_t at = 0;
        for (const TMatch& m : found) {
            result += text.mid(at, m.Span.Start - at) + m.Replacement;
            at = m.Span.End;
        }
        return result + text.mid(at);
    }

private:
    QString Expanded(const QByteArray& subject, pcre2_match_data* data, const QByteArray& with) const
    {
        std::vector<PCRE2_UCHAR> out(size_t(subject.size()) + size_t(with.size()) * 8 + 64);
        PCRE2_SIZE length = out.size();
        const int rc = pcre2_substitute(FCode, reinterpret_cast<PCRE2_SPTR>(subject.constData()),
                                        PCRE2_SIZE(subject.size()), 0,
                                        PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY, data, nullptr,
                                        reinterpret_cast<PCRE2_SPTR>(with.constData()), PCRE2_SIZE(with.size()),
                                        out.data(), &length);
        EXPECT_GE(rc, 0);
        return rc < 0 ? QString() : QString::fromUtf8(reinterpret_cast<const char*>(out.data()), qsizetype(length));
    }

    pcre2_code* FCode = nullptr;
};

const QByteArray ThreeThousandA = QByteArray(3000, 'a') + " tab";

struct TRegExCase {
    const char* name;
    QString pattern;
    QByteArray paragraphs;  // marked-up, each ended by CR LF
    QString replacement;    // PCRE2's syntax, which Replace All reads as well
};

const TRegExCase RegExCases[] = {
    {"pairs of words", u"(\\w+) (\\w+)"_qs, "The the quick brown fox jumps over the lazy dog.\r\n", u"$2 $1"_qs},
    {"pairs across a bold span", u"(\\w+) (\\w+)"_qs, "some {Fb+\\bold text\\F} here and there\r\n", u"$2 $1"_qs},
    {"pairs of German words", u"(\\w+) (\\w+)"_qs, "\xC3\xBC" "ber die Br\xC3\xBC" "cke geht es\r\n", u"$2 $1"_qs},
    {"Greek endings", u"\\w+\u03C2"_qs, "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xCE\xBA\xCE\xB1\xE1\xBD\xB6 "
                                          "\xE1\xBC\x84\xCE\xBD\xCE\xB8\xCF\x81\xCF\x89\xCF\x80\xCE\xBF\xCF\x82\r\n",
     u"<$0>"_qs},
    {"sharp s inside a word", u"\\w+\u00DF\\w*"_qs, "Gr\xC3\xB6\xC3\x9F" "e und Ma\xC3\x9F" "e\r\n", u"[$0]"_qs},
    {"word boundaries around a capital umlaut", u"\\b\u00D6l\\b"_qs, "\xC3\x96l und \xC3\x96le, das \xC3\x96l.\r\n",
     u"Oel"_qs},
    {"POSIX letters", u"[[:alpha:]]+"_qs, "\xC3\xBC" "ber die Br\xC3\xBC" "cke 42\r\n", u"<$0>"_qs},
    {"bounded repetition over windows", u"a{3,5}"_qs, ThreeThousandA + "\r\n", u"b"_qs},
    {"empty matches at spans and paragraph ends", u"x*"_qs, "axb{Fb+\\cx\\F}d\r\nef\r\n", u"-"_qs},
    {"lazy empty then one letter", u"a*?"_qs, "aab {Fi+\\a\\F}\r\n", u"-"_qs},
    {"word boundaries only", u"\\b"_qs, "one {Fb+\\two\\F} three\r\nfour\r\n", u"|"_qs},
    {"look-behind", u"(?<=a)b"_qs, "ab cb {Fb+\\a\\F}b\r\n", u"B"_qs},
    {"paragraph starts", u"^\\w"_qs, "alpha\r\nbeta\r\n{Fb+\\gamma\\F}\r\n", u"#"_qs},
};

// Regular-expression Find Next and Replace All judged by PCRE2 itself (UTF
// and UCP, the program's multi-line and dot-all) over the same searchable
// text: the same matches in the same order, and after Replace All the same
// text and the same count in the box.
class RegExFindTable : public WindowSearchTest {
protected:
    TDChild& Open(const TRegExCase& c)
    {
        TDChild& W = WindowSearchTest::Open(c.paragraphs);
        FindReplData().Undefine();  // no find of the case before stands at the caret
        SetFind(c.pattern, TFindData::RegularExpression | TFindData::MatchCase);
        FindReplData().Repl->Str = c.replacement;
        W.SetCaretMark(W.PosFirst(), -1);
        return W;
    }
};

}  // namespace

// A limit set from a selection stops the search at its end and asks once
// whether to go on: No leaves the find where it was, Yes searches on to
// the end of the text.
TEST_F(WindowSearchTest, SearchLimitAsksOnceWhetherToGoOn)
{
    for (const int32_t answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer == MsgBox::IdYes ? "yes" : "no");
        TDChild& W = Open("alpha beta gamma delta beta\r\n");
        SetFind(QStringLiteral("beta"));
        W.SetCaretMark(At("delta"), W.PosFirst());
        W.SetSearchUntil();
        EXPECT_EQ(SearchUntil(), At("delta"));
        W.SetCaretMark(W.PosFirst(), -1);
        W.PerformCommand(CmFindAgain, 0);
        EXPECT_EQ(std::min(W.GetPosCaret(), W.GetPosMark()), At("beta"));
        EXPECT_EQ(Asked(), 0);

        UI().FAnswers = {answer, MsgBox::IdNo};
        W.PerformCommand(CmFindAgain, 0);
        EXPECT_EQ(Asked(), 1);
        EXPECT_EQ(SearchUntil(), -1);
        const int32_t expected = answer == MsgBox::IdYes ? At("beta", At("delta")) : At("beta");
        EXPECT_EQ(std::min(W.GetPosCaret(), W.GetPosMark()), expected);
        EXPECT_EQ(W.GetSelectedText(), QStringLiteral("beta"));
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
        UI().FBoxes.clear();
        UI().FAnswers.clear();
    }
}

// A find that ends exactly at the limit uses the range up: the next find
// again asks at once. A macro is never asked, and a failed search tells
// the macro player.
TEST_F(WindowSearchTest, UsedUpRangeAsksAtOnceAndMacrosAreNotAsked)
{
    TDChild& W = Open("alpha beta gamma beta\r\n");
    SetFind(QStringLiteral("beta"));
    SearchUntil() = At("beta") + 4;
    W.SetCaretMark(W.PosFirst(), -1);
    W.PerformCommand(CmFindAgain, 0);
    EXPECT_EQ(W.GetSelectedText(), QStringLiteral("beta"));
    EXPECT_EQ(SearchUntil(), 1);
    UI().FAnswers = {MsgBox::IdNo, MsgBox::IdNo};
    const int32_t caret = W.GetPosCaret();
    W.PerformCommand(CmFindAgain, 0);
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(W.GetPosCaret(), caret);
    EXPECT_TRUE(Fx.Host().Recorded.contains(QStringLiteral("search failed")));

    UI().FBoxes.clear();
    Fx.Host().Playing = true;
    SearchUntil() = At("gamma");
    EXPECT_EQ(WindowSearch::Search(W, WindowSearch::FindAgain, true), 0);
    EXPECT_EQ(Asked(), 0);
    EXPECT_EQ(W.GetPosCaret(), caret);
    EXPECT_FALSE(FindReplData().MacroFound);
    Fx.Host().Playing = false;
}

// The find step starts one visible character inside a previous find, so
// that the find is not found again, in both directions.
TEST_F(WindowSearchTest, FindFormatStepsPastThePreviousFind)
{
    TDChild& W = Open("xbetabetay\r\n");
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        SetFind(QStringLiteral("beta"), backwards ? TFindData::Backwards : 0);
        W.SetCaretMark(backwards ? W.PosLast() - 2 : W.PosFirst(), -1);
        ASSERT_GT(WindowSearch::FindFormat(W), 0);
        const int32_t first = std::min(W.GetPosCaret(), W.GetPosMark());
        ASSERT_GT(WindowSearch::FindFormat(W), 0);
        const int32_t second = std::min(W.GetPosCaret(), W.GetPosMark());
        EXPECT_EQ(std::abs(second - first), 4);
        EXPECT_TRUE(FindReplData().Found);
    }
}

// The replace data replaces the find: its sigla digits, group references
// and the selection it leaves.
TEST_F(WindowSearchTest, ReplaceFoundWritesTheReplacement)
{
    struct TCase {
        const char* name;
        QByteArray text;
        QString find;
        int32_t flags;
        QString replace;
        QByteArray expected;
        QString selected;
    };
    const TCase cases[] = {
        {"plain", "alpha beta gamma\r\n", QStringLiteral("beta"), 0, QStringLiteral("X"), "alpha X gamma\r\n",
         QStringLiteral("X")},
        {"siglum digit", "alpha beta gamma\r\n", QStringLiteral("beta"), 0, QStringLiteral("a^3b"),
         "alpha a{V\\3\\V}b gamma\r\n", QString()},
        {"groups", "alpha beta gamma\r\n", QStringLiteral("(b)(eta)"), TFindData::RegularExpression,
         QStringLiteral("$2$1"), "alpha etab gamma\r\n", QStringLiteral("etab")},
        {"closing tag stays outside", "a{Fb+\\b\\F}cd\r\n", QStringLiteral("c"), 0, QStringLiteral("X"),
         "a{Fb+\\b\\F}Xd\r\n", QStringLiteral("X")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDChild& W = Open(c.text);
        SetFind(c.find, c.flags);
        FindReplData().Repl->Str = c.replace;
        W.SetCaretMark(W.PosFirst(), -1);
        ASSERT_GT(WindowSearch::FindFormat(W), 0);
        if (QByteArray(c.name) == "closing tag stays outside")
            W.SetCaretMark(At("c") + 1, At("\\F}"));
        EXPECT_TRUE(ReplaceFound::Replace(W));
        EXPECT_EQ(Body(), c.expected);
        if (!c.selected.isNull())
            EXPECT_EQ(W.GetSelectedText(), c.selected);
        EXPECT_FALSE(FindReplData().Found);
        EXPECT_FALSE(ReplaceFound::Replace(W)) << "no find left to replace";
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
}

// A replacement with paragraph breaks takes the formats of the breaks it
// replaces; a break after the find lends its tags without the section.
TEST_F(WindowSearchTest, ReplacementKeepsTheParagraphFormats)
{
    TDChild& W = Open("one{P\\Fs140||\\P}\r\ntwo{P\\Fs100||\\P}\r\n");
    FindReplData().Found = true;
    FindReplData().Repl->Str = QStringLiteral("X\r\nY");
    W.SetCaretMark(At("tw") + 2, At("ne"));
    ASSERT_TRUE(ReplaceFound::Replace(W));
    EXPECT_EQ(Body(), QByteArray("oX{P\\Fs140||\\P}\r\nYo{P\\Fs100||\\P}\r\n"));
}

// Without a replace text a format to apply formats the find and leaves
// its text.
TEST_F(WindowSearchTest, ReplaceWithFormatOnlyKeepsTheText)
{
    TDChild& W = Open("alpha beta gamma\r\n");
    SetFind(QStringLiteral("beta"));
    W.SetCaretMark(W.PosFirst(), -1);
    ASSERT_GT(WindowSearch::FindFormat(W), 0);
    FindReplData().Repl->Schrift.SetFontStyle(TSchrift::fsBold, true);
    ASSERT_TRUE(ReplaceFound::Replace(W));
    EXPECT_EQ(Body(), QByteArray("alpha {Fb+\\beta\\F} gamma\r\n"));
}

// "Replace again" replaces the find and selects the next one; "Replace
// all" replaces every one in a single step.
TEST_F(WindowSearchTest, ReplaceAgainAndReplaceAllReplace)
{
    TDChild& W = Open("beta alpha beta gamma beta\r\n");
    SetFind(QStringLiteral("beta"));
    FindReplData().Repl->Str = QStringLiteral("Z");
    W.SetCaretMark(W.PosFirst(), -1);
    W.PerformCommand(CmFindAgain, 0);
    W.PerformCommand(CmReplaceAgain, 0);
    EXPECT_EQ(Body(), QByteArray("Z alpha beta gamma beta\r\n"));
    EXPECT_EQ(W.GetSelectedText(), QStringLiteral("beta"));
    EXPECT_EQ(D->GetUndoID(0), 1130);

    W.SetCaretMark(W.PosFirst(), -1);
    FindReplData().Found = false;
    UI().FAnswers = {MsgBox::IdOk};
    W.PerformCommand(CmReplaceAll, 0);
    EXPECT_EQ(Body(), QByteArray("Z alpha Z gamma Z\r\n"));
    ASSERT_FALSE(UI().FBoxes.empty());
    EXPECT_TRUE(UI().FBoxes.back().text.contains(QLatin1Char('2'))) << UI().FBoxes.back().text.toStdString();
}

// Regression: the find started PCRE2 one character before the caret and
// threw away a match that began there, so the match it overlapped was lost
// (a{3,5} found every other run, a pair of words every other pair); an
// empty match was found again for ever; \w, \b and [[:alpha:]] knew only
// ASCII. Find Next now takes the matches PCRE2 takes.
TEST_F(RegExFindTable, FindNextTakesPcre2sMatches)
{
    for (const TRegExCase& c : RegExCases) {
        SCOPED_TRACE(c.name);
        TDChild& W = Open(c);
        const TSearchableText text = SearchableTextOf(W.Part());
        const std::vector<TMatchSpan> want = TPcre2(c.pattern).Spans(text.Text);
        std::vector<TMatchSpan> got;
        while (got.size() <= want.size() + 2) {
            W.PerformCommand(CmFindAgain, 0);
            if (!FindReplData().MacroFound)
                break;
            const int32_t caret = W.GetPosCaret();
            const int32_t mark = W.GetPosMark() < 0 ? caret : W.GetPosMark();
            const TMatchSpan hit{text.UnitAt(std::min(caret, mark)), text.UnitAt(std::max(caret, mark))};
            if (!got.empty() && hit.Start < got.back().Start)
                break;  // went round to the text's start
            got.push_back(hit);
        }
        EXPECT_EQ(got, want) << text.Text.toStdString();
        Fx.Context().UI().FBoxes.clear();
    }
}

// Regression: Replace All resumed one character before the end of its
// replacement, so "(\w+) (\w+)" by "$2 $1" took every other pair and moved
// letters between words and out of a bold span, and after an empty match
// it stepped one byte on, onto the same place behind a tag or a paragraph
// end, and replaced there twice. It now gives what pcre2_substitute gives
// over the same text, says how many it replaced, and one Undo restores it.
TEST_F(RegExFindTable, ReplaceAllGivesPcre2sSubstitution)
{
    for (const TRegExCase& c : RegExCases) {
        SCOPED_TRACE(c.name);
        TDChild& W = Open(c);
        int count = 0;
        const QString want = TPcre2(c.pattern).Substitute(SearchableTextOf(W.Part()).Text, c.replacement, count);
        Fx.Context().UI().FBoxes.clear();
        const QByteArray before = W.Part().GetAnsiString(0, W.PosLast());
        W.PerformCommand(CmReplaceAll, 0);
        EXPECT_EQ(SearchableTextOf(W.Part()).Text, want);
        ASSERT_FALSE(Fx.Context().UI().FBoxes.empty());
        EXPECT_EQ(Fx.Context().UI().FBoxes.back().text, QStringLiteral("%1 instances replaced.").arg(count));
        W.Document()->Undo(false);
        EXPECT_EQ(W.Part().GetAnsiString(0, W.PosLast()), before) << "one undo step restores every byte";
    }
}

// A bold span keeps its words whole: the pairs swap around it, and no
// letter of one word lands in another.
TEST_F(RegExFindTable, ReplaceAllKeepsWordsWholeAcrossASpan)
{
    TDChild& W = Open(RegExCases[1]);
    W.PerformCommand(CmReplaceAll, 0);
    const QString text = SearchableTextOf(W.Part()).Text;
    QStringList words = text.split(QRegularExpression(u"\\W+"_qs), Qt::SkipEmptyParts);
    words.sort();
    EXPECT_EQ(words, (QStringList{u"and"_qs, u"bold"_qs, u"here"_qs, u"some"_qs, u"text"_qs, u"there"_qs}));
    const QByteArray body = MainTextBody(*W.Document()->Format->TxtFile);
    EXPECT_EQ(body.count("{Fb+\\"), body.count("\\F}")) << body.toStdString();
}

// Regression: a pattern stopped by PCRE2's match limit said "The specified
// text could not be found." Find Next now says the search could not
// finish; Replace All keeps what it replaced, says how many and where it
// stopped, and leaves the caret there.
TEST_F(RegExFindTable, MatchLimitIsToldNotTakenForNotFound)
{
    const QByteArray run(3000, 'a');
    const TRegExCase c{"nested repetition", u"(a+)+b"_qs, "ab ab\r\n" + run + "\r\ntab\r\n", u"X"_qs};
    TDChild& W = Open(c);
    TRecordingInteraction& ui = Fx.Context().UI();
    W.PerformCommand(CmFindAgain, 0);
    EXPECT_EQ(W.GetSelectedText(), u"ab"_qs);
    W.SetCaretMark(W.Part().Search(1, "aaa"), -1);
    ui.FBoxes.clear();
    W.PerformCommand(CmFindAgain, 0);
    ASSERT_EQ(ui.FBoxes.size(), 1u);
    EXPECT_EQ(ui.FBoxes[0].text, LoadStr(1186));
    EXPECT_EQ(ui.FBoxes[0].caption, u"Find"_qs);

    W.SetCaretMark(W.PosFirst(), -1);
    FindReplData().Found = false;
    ui.FBoxes.clear();
    W.PerformCommand(CmReplaceAll, 0);
    EXPECT_EQ(SearchableTextOf(W.Part()).Text.left(4), u"X X\n"_qs);
    ASSERT_EQ(ui.FBoxes.size(), 1u);
    EXPECT_TRUE(ui.FBoxes[0].text.startsWith(u"2 instances replaced.\nReplace All stopped before the end"_qs))
        << ui.FBoxes[0].text.toStdString();
    EXPECT_TRUE(ui.FBoxes[0].text.contains(u"\"X\""_qs) || ui.FBoxes[0].text.contains(u"aaaa"_qs))
        << ui.FBoxes[0].text.toStdString();
    EXPECT_EQ(W.GetPosCaret(), W.Part().Search(1, "X") + 3) << "after the last replacement";
    EXPECT_EQ(W.Document()->GetUndoID(0), 1173);
}
