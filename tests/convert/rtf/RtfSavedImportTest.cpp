// An imported RTF document saved and opened again holds what the import
// gave: the same footnote marks, notes and words.
#include "convert/tei/TDateiToTEI.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"
#include "tests/convert/rtf/RtfTestSupport.h"
#include "tests/convert/rtfwriter/RtfWriterTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The TEI body of D's export: the main text with its notes merged in.
QByteArray RtfSavedTeiBody(TDocumentTest& t, TDatei& D, const QString& name)
{
    const QString path = t.Docs() + u'/' + name;
    if (!ExportTEIFile(D, path, 1))
        return "(no export)";
    const QByteArray tei = ReadAll(path);
    const qsizetype start = tei.indexOf("<body");
    const qsizetype end = tei.indexOf("</body>");
    return start < 0 || end < 0 ? QByteArray("(no body)") : tei.mid(start, end - start);
}

struct TRtfSavedState {
    QByteArray tei;      // the TEI body
    int32_t marks = 0;   // footnote marks of notes part 1 in the main text
    QByteArray entries;  // words and flags of notes part 1's entries
};

TRtfSavedState RtfSavedStateOf(TDocumentTest& t, TDatei& D, const QString& name)
{
    TRtfSavedState state;
    state.tei = RtfSavedTeiBody(t, D, name);
    state.marks = int32_t(PartContent(*D.Format->TxtFile).count("{ N1"));
    if (TAppNotFile* notes = D.Format->AppNotFromNr('N', 1, false))
        state.entries = EntryWordsAndFlags(*notes);
    return state;
}

}  // namespace

// Footnote marks inside a font span used to be broken by the clean-up of
// the save: the mark's own number span counted as a second span in the
// open one, so the mark's opening went and its number stayed as text.
TEST(RtfSavedImport, MarksAndNotesSurviveSaveAndReopen)
{
    struct {
        const char* name;
        QByteArray body;
        int32_t notes;
    } cases[] = {
        {"mark in a size span", "{\\fs20 one two\\chftn{\\footnote Note one.} three}\\par", 1},
        {"mark in italics", "alpha {\\i beta\\chftn{\\footnote In italics.} gamma} delta\\par", 1},
        {"mark after Hebrew", "{\\rtlch \\u1513?\\u1500?\\u1493?\\u1501?\\chftn{\\footnote After Hebrew.}} end\\par", 1},
        {"pandoc's marks in a font", "{\\f0 \\fs24 Gallia{\\super\\chftn}{\\*\\footnote\\chftn\\~\\plain\\pard "
                                     "{\\pard First.\\par}} est{\\super\\chftn}{\\*\\footnote\\chftn\\~\\plain\\pard "
                                     "{\\pard Second.\\par}} omnis\\par}",
         2},
        {"mark outside any span", "plain words\\chftn{\\footnote Plain.} after\\par", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        Preferences().RTFFootnotes = 1;
        Preferences().CleanUpOnSaving = 1;  // every clean-up pass, not only the random ones
        TDatei* D = ImportRtfFile(t, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + c.body + "}");
        ASSERT_NE(D, nullptr);
        const TRtfSavedState imported = RtfSavedStateOf(t, *D, QStringLiteral("imported.xml"));
        EXPECT_EQ(imported.marks, c.notes);
        const QString path = t.Docs() + QStringLiteral("/saved.qrx");
        ASSERT_TRUE(D->M_SaveAs(path, false));
        D->CloseWithoutSaving();
        TDatei* reopened = TDatei::Open(path, nullptr, false);
        ASSERT_NE(reopened, nullptr);
        const TRtfSavedState saved = RtfSavedStateOf(t, *reopened, QStringLiteral("saved.xml"));
        EXPECT_EQ(saved.marks, imported.marks);
        EXPECT_EQ(saved.entries, imported.entries);
        EXPECT_EQ(saved.tei, imported.tei);
        reopened->CloseWithoutSaving();
    }
}
