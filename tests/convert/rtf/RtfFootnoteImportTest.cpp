// Footnotes and endnotes of RTF become entries of the notes and apparatus
// parts the preferences name, tied to main-text words.
#include "convert/rtf/RtfImport.h"

#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "resources/StringTable.h"
#include "platform/FormattedMessages.h"
#include "tests/convert/rtf/RtfTestSupport.h"
#include "tests/convert/rtfwriter/RtfWriterTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The style sheet our writer and word processors write: the footnote
// reference style is known by its name.
const QByteArray RtfNoteHead = "{\\rtf1\\ansi{\\stylesheet{\\*\\cs10000\\super \\additive footnote reference;}}";

QByteArray RtfAutoNote(const QByteArray& text, const QByteArray& extra = "")
{
    return "{\\cs10000\\super \\chftn{\\footnote" + extra + "{\\cs10000\\super \\chftn}{\\plain " + text + "}}}";
}

class TRtfStatusShell : public TDateiShell {
public:
    void SetStatusLine(const QString& text) override { FStatus << text; }
    QStringList FStatus;
};

TRtfStatusShell& UseStatusShell()
{
    auto shell = std::make_unique<TRtfStatusShell>();
    TRtfStatusShell& ref = *shell;
    SetDateiShell(std::move(shell));
    return ref;
}

QByteArray NotePartText(TAppNotFile* part)
{
    return part != nullptr ? PartContent(*part) : QByteArray("(no part)");
}

}  // namespace

TEST(RtfFootnoteImport, NotesByPreferenceAndByDesignatedMark)
{
    struct {
        const char* name;
        int32_t footnotes, endnotes;
        bool mvz;
        QByteArray body;
        char kind;
        int32_t part;
        QByteArray wantEntries;     // of the target part
        QByteArray wantInText;      // in the main text, the mark refreshed ("" none)
        QByteArray wantInPart;      // in the target part
    } cases[] = {
        {"automatic number to notes part 2", 2, 0, false, "w0 w1" + RtfAutoNote("note") + " w2", 'N', 2, "2/",
         "w1{ N2|I1|Z1\\", "\\W}note"},
        {"a reference showing * is a custom mark", 2, 0, false,
         "w0 w1{\\cs10000\\super *{\\footnote{\\cs10000\\super *}{\\plain star}}} w2", 'N', 2, "2/",
         "{ N2|I0|Z1|C*\\", "star"},
        {"apparatus part 1 with digits as sigla", 7, 0, false, "w0 w1" + RtfAutoNote("om. 12") + " w2", 'A', 1,
         "2/", "{ A1|", "om. {V\\1\\V}{V\\2\\V}"},
        {"endnote uses the endnote setting", 1, 4, false, "w0 w1" + RtfAutoNote("end", "\\ftnalt") + " w2", 'N', 4,
         "2/", "{ N4|", "\\W}end"},
        {"designated marks give a lemma entry", 0, 0, true,
         "w0 w1 w2 w3 w4 {\\cs10000\\super \\v a12}w5 w6 w7 w8 w9"
         "{\\cs10000\\super \\v a{\\footnote{\\cs10000\\super \\v a12}{\\plain lemma note}}12} w10",
         'A', 1, "5-9/", "", "lemma note"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        Preferences().RTFFootnotes = c.footnotes;
        Preferences().RTFEndnotes = c.endnotes;
        Preferences().RTFReadMVZ = c.mvz;
        TDatei* D = ImportRtfFile(t, RtfNoteHead + c.body + "}");
        ASSERT_NE(D, nullptr);
        TDateiFormat& format = *D->Format;
        TAppNotFile* part = format.AppNotFromNr(c.kind, c.part, false);
        ASSERT_NE(part, nullptr);
        const QByteArray entries = EntryWordsAndFlags(*part);
        EXPECT_TRUE(entries.startsWith(c.wantEntries)) << entries.constData();
        EXPECT_EQ(entries.count('/'), 1) << entries.constData();
        const QByteArray text = PartContent(*format.TxtFile);
        if (c.wantInText.isEmpty())
            EXPECT_FALSE(text.contains("{ ")) << text.constData();
        else
            EXPECT_TRUE(text.contains(c.wantInText)) << text.constData();
        EXPECT_TRUE(NotePartText(part).contains(c.wantInPart)) << NotePartText(part).constData();
        D->CloseWithoutSaving();
    }
}

TEST(RtfFootnoteImport, EndnoteTargetRaisesThePartCount)
{
    TDocumentTest t;
    Preferences().RTFEndnotes = 4;
    TDatei* D = ImportRtfFile(t, RtfNoteHead + "a b" + RtfAutoNote("x", "\\ftnalt") + "}");
    EXPECT_EQ(D->Format->nNot(), 4);
    EXPECT_FALSE(EntryWordsAndFlags(*D->Format->AppNotFromNr('N', 4, false)).isEmpty());
    D->CloseWithoutSaving();
}

TEST(RtfFootnoteImport, EntryFlagWordGivesTheExactFlag)
{
    TDocumentTest t;
    Preferences().RTFFootnotes = 1;
    TDatei* D = ImportRtfFile(t, RtfNoteHead + "a b" + RtfAutoNote("x\\qrxwflg37 ") + "}");
    const QByteArray entries = EntryWordsAndFlags(*D->Format->AppNotFromNr('N', 1, false));
    // Flags are stored a byte a character from U+0080 up: 37 reads with 0x80.
    EXPECT_TRUE(entries.endsWith("/" + QByteArray::number(37 | 0x80))) << entries.constData();
    D->CloseWithoutSaving();
}

// Footnote import is for the main text only: pasted into an apparatus
// part, the footnotes go with their text.
TEST(RtfFootnoteImport, PasteIntoApparatusDropsFootnotes)
{
    TDocumentTest t;
    Preferences().RTFFootnotes = 7;
    TDatei* D = ImportRtfFile(t, "{\\rtf1 Text}");
    TAppNotFile& app = *D->Format->AppNotFromNr('A', 1, true);
    QString failure;
    ASSERT_TRUE(ImportRTF(QString(), RtfNoteHead + "pasted" + RtfAutoNote("hidden note") + "}", *D, 0, false, app,
                          failure));
    EXPECT_TRUE(PartContent(app).contains("pasted"));
    EXPECT_FALSE(PartContent(app).contains("hidden note"));
    EXPECT_FALSE(PartContent(app).contains("{W"));
    D->CloseWithoutSaving();
}

// Entries and cross references behind the insertion point move by the
// inserted words; an entry over the insertion point grows.
TEST(RtfFootnoteImport, PasteInTheMiddleShiftsLaterEntries)
{
    TDocumentTest t;
    Preferences().RTFFootnotes = 7;
    TDatei* D = ImportRtfFile(t, "{\\rtf1 w0 w1 w2 w3 w4 w5}");
    D->UpdateWordChanges();  // the import's own word change, before the entries are made
    TDateiFormat& format = *D->Format;
    TAppNotFile& app = *format.AppNotFromNr('A', 1, true);
    app.Insert(0, app.PosLast() - 3, "{W\xC2\x82" "0\\w0\\W} first\r\n{W\xC2\x82" "1-3\\w1 w2 w3\\W} spans\r\n"
                                     "{W\xC2\x82" "5\\w5\\W} last\r\n");
    TTxtFile& text = *format.TxtFile;
    const int32_t at = text.Search(0, "w2") - 1;  // behind "w1 "
    QString failure;
    ASSERT_TRUE(ImportRTF(QString(), RtfNoteHead + "x " + "y" + RtfAutoNote("new") + " }", *D, at, false, text,
                          failure))
        << failure.toStdString();
    // "x y{ A1\\ } " adds the words x, y, the mark and the blank after it.
    const QByteArray entries = EntryWordsAndFlags(app);
    EXPECT_TRUE(entries.startsWith("0/")) << entries.constData();
    EXPECT_TRUE(entries.contains(" 1-7/")) << entries.constData();
    EXPECT_TRUE(entries.contains(" 4/")) << entries.constData();
    EXPECT_TRUE(entries.contains(" 9/")) << entries.constData();
    D->CloseWithoutSaving();
}

TEST(RtfFootnoteImport, FootnotesToLemmataReportsOnTheStatusLine)
{
    TDocumentTest t;
    TRtfStatusShell& shell = UseStatusShell();
    Preferences().RTFFootnotes = 7;
    Preferences().RTFFootnotesToLemmata = true;
    TDatei* D = ImportRtfFile(t, RtfNoteHead + "alpha beta" + RtfAutoNote("beta] gamma") + " delta" +
                                     RtfAutoNote("nothing quoted here") + "}");
    EXPECT_TRUE(shell.FStatus.contains(FmtLoadStr(614, {QStringLiteral("2"), QStringLiteral("1")})))
        << shell.FStatus.join(u'|').toStdString();
    // The converted note lost its mark; the other is renumbered 1.
    const QByteArray text = PartContent(*D->Format->TxtFile);
    EXPECT_EQ(text.count("{ A1"), 1) << text.constData();
    D->CloseWithoutSaving();
}

// With the settings as shipped no note has a part to go to; a status line
// was all that told it.
TEST(RtfFootnoteImport, DroppedNotesAreToldInABox)
{
    struct {
        const char* name;
        QByteArray body;
        QStringList want;
    } cases[] = {
        {"two footnotes", "a" + RtfAutoNote("x") + " b" + RtfAutoNote("y"), {FmtLoadStr(669, {QStringLiteral("2")})}},
        {"one footnote", "a" + RtfAutoNote("x"), {LoadStr(684)}},
        {"three endnotes", "a" + RtfAutoNote("x", "\\ftnalt") + RtfAutoNote("y", "\\ftnalt") + RtfAutoNote("z", "\\ftnalt"),
         {FmtLoadStr(685, {QStringLiteral("3")})}},
        {"one of each", "a" + RtfAutoNote("x") + RtfAutoNote("y", "\\ftnalt"), {LoadStr(684), LoadStr(686)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = ImportRtfFile(t, RtfNoteHead + c.body + "}");
        for (const QString& line : c.want)
            EXPECT_TRUE(t.Boxes().contains(line)) << t.Boxes().toStdString();
        D->CloseWithoutSaving();
    }
}

// LibreOffice writes a note with a sign of the author's own as the sign
// in the text followed by the note, which begins with it again; from .docx
// the note holds it a third time in its sign style. The sign stood in the
// text beside a numbered mark, and the numbered notes after it counted it.
TEST(RtfFootnoteImport, OwnNoteSignsBecomeTheMarksSign)
{
    const QByteArray head = "{\\rtf1\\ansi{\\stylesheet{\\*\\cs15\\super Footnote Characters;}}";
    struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"LibreOffice from .odt", "Alpha{{\\super \\loch *{\\*\\footnote *\\pard\\plain {\\loch \\tab Star note.}}}} beta"
                                  "{{\\super \\loch \\chftn{\\*\\footnote \\chftn\\pard\\plain {\\loch \\tab Numbered.}}}} gamma"
                                  "{{\\super \\loch \\u8224\\'86{\\*\\footnote \\u8224\\'86\\pard\\plain {\\loch \\tab Dagger.}}}} delta"},
        {"LibreOffice from .docx", "Alpha{{\\super \\loch *{\\*\\footnote *\\pard\\plain {\\loch\\cs15\\super \\tab *}{\\loch Star note.}}}} beta"
                                   "{{\\super \\loch \\chftn{\\*\\footnote \\chftn\\pard\\plain {\\loch \\tab Numbered.}}}} gamma"
                                   "{{\\super \\loch \\u8224\\'86{\\*\\footnote \\u8224\\'86\\pard\\plain {\\loch\\cs15\\super \\tab \\u8224\\'86}{\\loch Dagger.}}}} delta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        Preferences().RTFFootnotes = 1;
        TDatei* D = ImportRtfFile(t, head + c.body + "}");
        const QByteArray text = PartContent(*D->Format->TxtFile);
        EXPECT_TRUE(text.contains("Alpha{ N1|I0|Z1|C*\\{F>+\\*\\F}\\ } beta")) << text.constData();
        EXPECT_TRUE(text.contains("beta{ N1|I1|Z1\\{F>+\\1\\F}\\ } gamma")) << text.constData();
        EXPECT_TRUE(text.contains("gamma{ N1|I1|Z1|C\u2020\\")) << text.constData();
        EXPECT_EQ(MainPlainText(*D).count(u'*'), 0) << MainPlainText(*D).toStdString();
        const QByteArray notes = NotePartText(D->Format->AppNotFromNr('N', 1, false));
        EXPECT_TRUE(notes.contains("\\W}\tStar note.") || notes.contains("\\W}Star note.")) << notes.constData();
        EXPECT_FALSE(notes.contains("*Star")) << notes.constData();
        EXPECT_FALSE(notes.contains("\u2020Dagger") || notes.contains("\u2020\tDagger")) << notes.constData();
        D->CloseWithoutSaving();
    }
}
