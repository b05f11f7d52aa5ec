/*
 * Checks how a critical apparatus is rearranged into an ordered one, with the chosen witnesses
 * grouped by reading, and how the result is delivered as a new part, an RTF file or a clipboard
 * block. The tests build a small matrix document, reach BuildOrderedApparatus through one helper
 * or through the export commands, and compare the resulting bytes. The RTF and clipboard targets
 * must leave the document with its single part, so the recording output reads the text while the
 * export is running. Output, clipboard and dialogs are replaced through hooks, which have to be
 * set before the call they should catch.
 */
#include "tests/document/MatrixFixture.h"

#include "document/TDatei.h"
#include "document/seams/TDocumentOutput.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/Errors.h"
#include "core/files/ClipboardBlocks.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QIODevice>
#include <gtest/gtest.h>

namespace {

// x (1), y (2), the text (3, 4); uncertain (1), z (2), the text (3, 4);
// w (1), the text (2, 3, 4); a reading without text for 1 and 2, so that
// every witness reads the text.
QByteArray FourEntries()
{
    // The entries stand on the words c, e, g and i. Among witnesses 1 to 4 they give three
    // readings at word 2 (x, y, c), two certain ones at word 4 (z, e), two at word 6 (w, g) and
    // one at word 8 (i); the min and max limits in the tests are chosen around these counts.
    return MatrixEntry(2, "x 1 y 2") + MatrixEntry(4, "? 1 z 2") + MatrixEntry(6, "w 1") + MatrixEntry(8, "1 2");
}

// With min 0 and max 99 neither limit shuts out an entry of these fixtures, so a test sets only
// the options it is about.
struct TOrdered {
    bool quote = false;
    bool count = false;
    bool onlyApp = false;
    int32_t min = 0;
    int32_t max = 99;
    std::vector<uint32_t> witnesses{1, 2, 3, 4};
};

bool Build(TAppFile& app, const TOrdered& o, int32_t target, const QString& rtf = QString())
{
    const std::vector<TBlockMs> mss = MatrixWitnesses(o.witnesses);
    // The call takes max before min, the reverse of their order in TOrdered. Both are int32_t, so
    // swapping them would still compile.
    return app.BuildOrderedApparatus(1, app.PosLast() - 5, o.quote, o.count, o.onlyApp, o.max, o.min, mss,
                                     int32_t(mss.size()), target, rtf);
}

// Records the RTF export: the range it got and the part's text there;
// it fails or throws when told to.
class TRecordingOutput : public TDocumentOutput {
public:
    // The bytes go out before FFail is looked at, so a failing export leaves content in Out that
    // the caller has to get rid of. A throwing one leaves both Out and FText untouched.
    bool ExportRTF(TDCFile& F, int32_t A, int32_t B, QIODevice& Out) override
    {
        if (FThrow)
            throw EQrxError("the RTF writer failed");
        // The text has to be copied here, because the exported part is removed again before Build
        // returns and the tests read FText only afterwards.
        FText = F.GetAnsiString(A, B);
        Out.write("{\\rtf1 ok}");
        return !FFail;
    }
    QByteArray FText;
    bool FFail = false;
    bool FThrow = false;
};

TRecordingOutput& UseRecordingOutput()
{
    // The reference is taken before the pointer is moved away. It stays usable only while this
    // output is the installed one, so a test that loops installs a new output and takes a new
    // reference in each round.
    auto output = std::make_unique<TRecordingOutput>();
    TRecordingOutput& ref = *output;
    SetDocumentOutput(std::move(output));
    return ref;
}

// A siglum of the fixture as the blocks write it: witness n is "A" + n - 1.
QByteArray Sig(int32_t n)
{
    // Sig(2), for example, gives the tag pair V2 around a formatted B, so the number and the
    // letter in an expected string always belong together.
    return "{V" + QByteArray::number(n) + "\\{Fs95\\" + QByteArray(1, char('A' + n - 1)) + "\\F}\\V}";
}

// An entry of the ordered part: its tag (flag, word, the reference still
// to be computed) and its text.
QByteArray Ordered(const char* flag, int32_t W, const QByteArray& text, const QByteArray& reference = "{Fv+\\#\\F}")
{
    // The reference argument is replaced when the lemma is quoted: the tag then holds the word
    // itself, such as "e ", in place of the field that is computed later.
    return "{W" + QByteArray(flag) + QByteArray::number(W) + "\\" + reference + "\\W} " + text + "\r\n";
}

const QByteArray Dagger = "\xE2\x80\xA0";

}  // namespace

// Entry 8 is missing from the result because all four witnesses read the text there. The groups of
// sigla and the readings after the last semicolon run in the same order: at word 2, witness 1 goes
// with x, 2 with y, and 3 and 4 with c.
TEST(TAppFileOrderedApparatus, NewApparatusPartIsOneUndoStep)
{
    TMatrixDoc doc(FourEntries());
    const QByteArray before = PartContent(doc.App());
    ASSERT_TRUE(Build(doc.App(), {}, TAppFile::otNewApparatus));
    TDateiFormat& format = *doc.D().Format;
    ASSERT_EQ(format.nApp(), 2);
    TAppFile& ordered = *format.AppFile(2);
    EXPECT_TRUE(ordered.Temporary);
    EXPECT_FALSE(format.AppFile(1)->Temporary);
    EXPECT_TRUE(doc.D().IsDirty);
    // Readings by ascending witness count, the uncertain one's witness
    // after the dagger; the last entry reads the text for every witness.
    EXPECT_EQ(PartContent(ordered),
              Ordered("\xC2\xA0", 2, Sig(1) + " | " + Sig(2) + " | " + Sig(3) + Sig(4) + "; x | y | c") +
                  Ordered("\xC2\xA0", 4, Sig(2) + " | " + Sig(3) + Sig(4) + "; " + Dagger + " " + Sig(1) + "; z | e") +
                  Ordered("\xC2\xA0", 6, Sig(1) + " | " + Sig(2) + Sig(3) + Sig(4) + "; w | g"));
    EXPECT_EQ(PartContent(doc.App()), before);
    EXPECT_EQ(doc.D().GetUndoID(0), TUndoSteps::OrderedApparatus);

    // A single undo has to take away the whole part; the source apparatus was never changed, so
    // its content is the same before and after.
    doc.D().Undo(false);
    EXPECT_EQ(format.nApp(), 1);
    EXPECT_EQ(PartContent(doc.App()), before);
}

// In the first case max 2 drops word 2 with its three readings, while word 4 stays because the
// uncertain witness 1 is not counted as another reading. The running numbers count listed entries,
// so words 4 and 6 get 1 and 2. With onlyApp the text's own reading is not supplied: c, e and g
// are missing, and word 8 appears with sigla but no reading.
TEST(TAppFileOrderedApparatus, Options)
{
    struct {
        const char* name;
        TOrdered options;
        // In the last case witness 5 occurs in no entry and is written as a bare number after the
        // dagger. Word 4 drops out under min 1, since witness 1 is uncertain and 5 absent there,
        // which leaves no certain reading.
        QByteArray want;
    } cases[] = {
        {"running numbers and quoted lemma", {.quote = true, .count = true, .max = 2},
         Ordered("\xC2\xA1", 4,
                 "^.[{V\\1\\V}]^.^." + Sig(2) + " | " + Sig(3) + Sig(4) + "; " + Dagger + " " + Sig(1) + "; z | e",
                 "e ") +
             Ordered("\xC2\xA1", 6, "^.[{V\\2\\V}]^.^." + Sig(1) + " | " + Sig(2) + Sig(3) + Sig(4) + "; w | g", "g ")},
        {"only app. variants lists every entry as it stands", {.onlyApp = true},
         Ordered("\xC2\xA0", 2, Sig(1) + " | " + Sig(2) + "; x | y") +
             Ordered("\xC2\xA0", 4, Sig(2) + "; " + Dagger + " " + Sig(1) + "; z") +
             Ordered("\xC2\xA0", 6, Sig(1) + "; w") + Ordered("\xC2\xA0", 8, Sig(1) + Sig(2) + "; ")},
        {"absent witnesses follow the dagger; readings without text read the text", {.min = 1, .max = 1, .witnesses = {1, 5}},
         Ordered("\xC2\xA0", 2, Sig(1) + "; " + Dagger + " 5; x") +
             Ordered("\xC2\xA0", 6, Sig(1) + "; " + Dagger + " 5; w") +
             Ordered("\xC2\xA0", 8, Sig(1) + "; " + Dagger + " 5; i")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own document: the new part is looked up as number 2, which holds
        // only while the source is the sole part.
        TMatrixDoc doc(FourEntries());
        ASSERT_TRUE(Build(doc.App(), c.options, TAppFile::otNewApparatus));
        EXPECT_EQ(PartContent(*doc.D().Format->AppFile(2)), c.want);
    }
}

// An ordered apparatus with nothing to list used to be made empty in
// silence: the user is told, and no part, file, clipboard text or undo
// step is made. An entry qualifies only where a chosen witness leaves the
// text.
TEST(TAppFileOrderedApparatus, NothingToListMakesNothing)
{
    // Witnesses 3 and 4 read the text in all four entries, and the richest entry has three
    // readings, so min 4 is the first limit that shuts out everything.
    struct {
        const char* name;
        QByteArray apparatus;
        TOrdered options;
    } cases[] = {
        {"a part without entries", "", {}},
        {"no chosen witness leaves the text", FourEntries(), {.witnesses = {3, 4}}},
        {"no entry with enough states", FourEntries(), {.min = 4}},
    };
    const int32_t targets[] = {TAppFile::otNewApparatus, TAppFile::otRTF, TAppFile::otClipboard};
    for (const auto& c : cases) {
        for (const int32_t target : targets) {
            SCOPED_TRACE(testing::Message() << c.name << ", target " << target);
            TMatrixDoc doc(c.apparatus);
            TRecordingOutput& out = UseRecordingOutput();
            TRecordingClipboard& clipboard = doc.Test().Test().UseClipboard();
            // These values are taken after the fixture is set up, so the comparison below sees
            // only what Build does.
            const QByteArray before = PartContent(doc.App());
            const int32_t undoBefore = doc.D().GetUndoID(0);
            const bool dirtyBefore = doc.D().IsDirty;
            // The file name is passed for all three targets, so the check for a missing file also
            // covers the targets that have no use for it.
            EXPECT_FALSE(Build(doc.App(), c.options, target, doc.File("app.rtf")));
            EXPECT_EQ(doc.D().Format->nApp(), 1);
            EXPECT_EQ(PartContent(doc.App()), before);
            EXPECT_EQ(doc.D().GetUndoID(0), undoBefore);
            EXPECT_EQ(doc.D().IsDirty, dirtyBefore);
            EXPECT_FALSE(QFileInfo::exists(doc.File("app.rtf")));
            EXPECT_TRUE(out.FText.isEmpty());
            EXPECT_TRUE(clipboard.FOffered.isEmpty());
            EXPECT_TRUE(doc.Test().Test().Shell().FOpened.isEmpty());
            EXPECT_TRUE(doc.Test().Boxes().startsWith("Ordered apparatus: There is nothing to export"))
                << doc.Test().Boxes().toStdString();
        }
    }
}

TEST(TAppFileOrderedApparatus, RtfTargetWritesLinesAndRemovesThePart)
{
    TMatrixDoc doc(FourEntries());
    TRecordingOutput& out = UseRecordingOutput();
    const int32_t undoBefore = doc.D().GetUndoID(0);
    TOrdered o;
    o.quote = true;
    o.max = 2;
    ASSERT_TRUE(Build(doc.App(), o, TAppFile::otRTF, doc.File("app.rtf")));
    // The leading 1 is not a running count, since both lines carry it. After it comes the quoted
    // lemma, and a tab parts this head from the witnesses and readings.
    EXPECT_EQ(out.FText, "1 e\t" + Sig(2) + " | " + Sig(3) + Sig(4) + "; " + Dagger + " " + Sig(1) + "; z | e\r\n" +
                             "1 g\t" + Sig(1) + " | " + Sig(2) + Sig(3) + Sig(4) + "; w | g\r\n");
    EXPECT_EQ(doc.D().Format->nApp(), 1);
    EXPECT_EQ(doc.D().GetUndoID(0), undoBefore) << "nothing of the removed part stays undoable";
    EXPECT_EQ(ReadAll(doc.File("app.rtf")), "{\\rtf1 ok}");
    EXPECT_EQ(doc.Test().Test().Shell().FOpened, QStringList{doc.File("app.rtf")});
}

// The two ways of failing reach the caller differently. When the writer returns false, Build still
// returns true and the user hears one beep; when it throws, the exception passes through Build and
// there is no beep. The temporary part and the file have to be gone in both cases, and nothing is
// opened.
TEST(TAppFileOrderedApparatus, RtfFailureStillRemovesThePart)
{
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "the writer throws" : "the writer fails");
        TMatrixDoc doc(FourEntries());
        TRecordingOutput& out = UseRecordingOutput();
        out.FFail = !throws;
        out.FThrow = throws;
        if (throws)
            EXPECT_THROW(Build(doc.App(), {}, TAppFile::otRTF, doc.File("app.rtf")), EQrxError);
        else
            EXPECT_TRUE(Build(doc.App(), {}, TAppFile::otRTF, doc.File("app.rtf")));
        EXPECT_EQ(doc.D().Format->nApp(), 1);
        EXPECT_FALSE(QFileInfo::exists(doc.File("app.rtf")));
        EXPECT_EQ(doc.UI().FBeeps, throws ? 0 : 1);
        EXPECT_TRUE(doc.Test().Test().Shell().FOpened.isEmpty());
    }
}

// Without quote the head of a line is just "1 " before the tab, and max 2 again leaves only words
// 4 and 6.
TEST(TAppFileOrderedApparatus, ClipboardTargetCopiesTheLines)
{
    TMatrixDoc doc(FourEntries());
    TRecordingClipboard& clipboard = doc.Test().Test().UseClipboard();
    TOrdered o;
    o.max = 2;
    ASSERT_TRUE(Build(doc.App(), o, TAppFile::otClipboard));
    EXPECT_EQ(doc.D().Format->nApp(), 1);
    EXPECT_TRUE(clipboard.FOffered.contains("application/x-qrx-text"));
    // This has to be an ASSERT, as the next line dereferences the block.
    ASSERT_TRUE(ClipboardState().Block);
    const QByteArray& block = *ClipboardState().Block;
    EXPECT_TRUE(block.contains("{Text\\1 \t" + Sig(2) + " | " + Sig(3) + Sig(4) + "; " + Dagger + " " + Sig(1) +
                               "; z | e\r\n1 \t" + Sig(1) + " | " + Sig(2) + Sig(3) + Sig(4) + "; w | g"))
        << block.toHex(' ').constData();
}

// The matrix export builds the ordered apparatus as a by-product when BList is set, and hands its
// own minimum on: with SEMinStates 3 only word 2 with x, y and c is left, numbered 1.
TEST(TAppFileOrderedApparatus, FromTheMatrixExport)
{
    TMatrixDoc doc(FourEntries());
    TChosenPhylipDlg dlg;
    dlg.HMss = MatrixWitnesses({1, 2, 3, 4});
    dlg.SEMinStates = 3;
    dlg.BList = true;
    ASSERT_TRUE(doc.App().ExportPhylip(dlg, doc.File("gen.txt"), QString()));
    ASSERT_EQ(doc.D().Format->nApp(), 2);
    EXPECT_EQ(PartContent(*doc.D().Format->AppFile(2)),
              Ordered("\xC2\xA0", 2, "^.[{V\\1\\V}]^.^." + Sig(1) + " | " + Sig(2) + " | " + Sig(3) + Sig(4) + "; x | y | c"));
}

TEST(TAppFileOrderedApparatus, DialogAndRtfFileDialog)
{
    TMatrixDoc doc(FourEntries());
    // The shell is in place before the first command, so the single request counted below also
    // shows that the cancelled dialog never got as far as asking for a file name.
    TExportFileShell& shell = UseExportFileShell();
    UseRecordingOutput();
    doc.App().M_ExportSalemans();
    EXPECT_EQ(doc.D().Format->nApp(), 1) << "headless: cancelled";
    TExportSalemansDlg::Install([](TDatei&) {
        auto dlg = std::make_unique<TChosenSalemansDlg>();
        dlg->HMss = MatrixWitnesses({1, 2});
        dlg->RGType = TExportSalemansDlg::tyRTF;
        return dlg;
    });
    doc.App().M_ExportSalemans();
    ASSERT_EQ(shell.FRequests.size(), 1u);
    EXPECT_EQ(shell.FRequests[0].FileName, "edition_App");
    EXPECT_EQ(shell.FRequests[0].DefaultExt, "rtf");
    EXPECT_EQ(shell.FRequests[0].Filter, "Rich Text Format (*.rtf)|*.rtf");
    EXPECT_EQ(shell.FRequests[0].HelpContext, 223);
    EXPECT_EQ(doc.D().Format->nApp(), 1);
    EXPECT_TRUE(doc.Test().Test().Shell().FOpened.isEmpty()) << "cancelled file dialog: nothing written";
}

// The head of a line quotes the lemma: one word, two words with a space,
// more with the part's connector and what the last word's label adds.
TEST(TAppFileOrderedApparatus, QuotedLemmaInLines)
{
    // The third argument is the last word, so the entries cover c, then e to f, then g to j.
    TMatrixDoc doc(MatrixEntry(2, "x 1") + MatrixEntry(4, "y 1", 5) + MatrixEntry(6, "z 1", 9));
    doc.App().AppVerbindungsZeichen = QStringLiteral("-");
    TRecordingOutput& out = UseRecordingOutput();
    TOrdered o;
    o.quote = true;
    ASSERT_TRUE(Build(doc.App(), o, TAppFile::otRTF, doc.File("app.rtf")));
    QList<QByteArray> heads;
    // The text ends with a line break, so the split yields one empty piece at the end; that is the
    // "" in the expected list.
    for (const QByteArray& line : out.FText.split('\n'))
        heads += line.left(line.indexOf('\t'));
    EXPECT_EQ(heads, (QList<QByteArray>{"1 c", "1 e f", "1 g- j", ""}));

    // Page lines need the pagination first; the walk is the same.
    doc.App().SetUsePageLines(true);
    // The second export overwrites FText, so the three tabs counted are the three lines of this
    // run alone.
    ASSERT_TRUE(Build(doc.App(), o, TAppFile::otRTF, doc.File("app.rtf")));
    EXPECT_EQ(out.FText.count('\t'), 3);
    EXPECT_EQ(doc.D().Format->nApp(), 1);
}
