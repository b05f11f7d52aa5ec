// Importing the apparatus and notes entries of another copy of the same
// edition: which entries come over, how they are appended or merged, and
// what is left when the import does not run or is stopped.
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/UndoTestSupport.h"
#include "tests/document/text/FormatTestSupport.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/undo/TDocUndos.h"
#include "document/apparatus/TMergeAppModel.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/TEscapeCheck.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Entries address words counted from 0: Gallia is 0, divisa 3, partes 5 and tres 6. The word
// numbers in the tests below rest on this count.
constexpr char Caesar[] = "Gallia est omnis divisa in partes tres.{S\\\\S}\r\n";
const QByteArray A = "{V1\\A\\V}";
const QByteArray B = "{V2\\B\\V}";
const QByteArray C = "{V3\\C\\V}";

// Builds one entry line: the tag with its word number, a reference text fixed as "L", the entry
// text and a line end. Entries() brings the target's computed references to the same "L", so a
// result can be compared with this directly.
QByteArray DateiImportEntriesTestEntry(int32_t W, const QByteArray& text)
{
    // The number has to stay outside the literal: digits written straight after \x80 would be read
    // as part of the hex escape.
    return "{W\xC2\x80" + QByteArray::number(W) + "\\L\\W} " + text + "\r\n";
}

// The same line for an entry on several words; W1 and W2 are the first and last word, both
// included, so 4 and 5 cover "in partes".
QByteArray RangeEntry(int32_t W1, int32_t W2, const QByteArray& text)
{
    return "{W\xC2\x80" + QByteArray::number(W1) + "-" + QByteArray::number(W2) + "\\L\\W} " + text + "\r\n";
}

// The parts of a small edition that a test may vary. Left at its defaults it has the Caesar text
// with empty notes and apparatus, which serves as an empty target.
struct TEdition {
    QByteArray Text = Caesar;
    QByteArray Notes;
    QByteArray Apparatus;
    // The Format part declares one notes and one apparatus part, matching Notes1 and Apparatus1 at
    // the end of the list. The tests therefore reach them as NotFile(1) and AppFile(1).
    QList<std::pair<QByteArray, QByteArray>> Parts() const
    {
        return {
            {"Fonts", "|1|Gentium|"},
            {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
            {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3"},
            {"Text", Text},
            {"HeaderFooter", "Caesar\r\n\r\n\r\n{S\\\\S}\r\n"},
            {"Notes1", Notes},
            {"Apparatus1", Apparatus},
        };
    }
};

// Two notes and one apparatus entry (x A; y B on word 3), to go into a
// target with one entry on word 3 (x C).
TEdition ThreeEntrySource()
{
    TEdition source;
    source.Notes = DateiImportEntriesTestEntry(0, "the Gauls") + DateiImportEntriesTestEntry(5, "parts");
    source.Apparatus = DateiImportEntriesTestEntry(3, "x " + A + "; y " + B);
    return source;
}

TEdition OneEntryTarget()
{
    TEdition target;
    target.Apparatus = DateiImportEntriesTestEntry(3, "x " + C);
    return target;
}

// Answers the dialog as the user would: the model kept from one import to
// the next, prepared for the pair, adjusted by FChoose, then OK or Cancel.
class TMergeAppShell : public TDateiShell {
public:
    // Prepare runs before FChoose because a choice such as SetChecked(0, false) needs the items of
    // the current pair to exist. The model is copied out even on Cancel, so the caller has to go
    // by the returned value.
    bool MergeAppDialog(TDatei& FD, TDatei& Source, TMergeAppModel& Choice) override
    {
        ++FShown;
        FModel.Prepare(FD, Source);
        if (FChoose)
            FChoose(FModel);
        Choice = FModel;
        return FOk;
    }
    // Joins the fields of the request into one string, so a test can compare title, filter,
    // extension and help context at once.
    QString OpenDialog(const TOpenDialogRequest& R) override
    {
        FRequests << R.Title + u'|' + R.Filter + u'|' + R.DefaultExt + u'|' + QString::number(R.HelpContext);
        return FOpenAnswer;
    }
    void SetStatusLine(const QString& text) override { FStatus << text; }

    // Kept between imports: a check mark removed in one case would still be missing in the next
    // unless the test assigns a new model.
    TMergeAppModel FModel;
    // May be empty, and then the prepared model goes back with its algorithm and check marks as
    // they are.
    std::function<void(TMergeAppModel&)> FChoose;
    bool FOk = true;
    int32_t FShown = 0;
    QStringList FRequests;
    QString FOpenAnswer;
    QStringList FStatus;
};

// Installs the scripted dialog shell and keeps the documents that Open() returns until TearDown
// closes them. Sources that an import loads by itself are not in FOpen.
class TImportEntriesTest : public ::testing::Test {
protected:
    TImportEntriesTest()
    {
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards and
        // the tests still need to reach the shell.
        auto shell = std::make_unique<TMergeAppShell>();
        FShell = shell.get();
        SetDateiShell(std::move(shell));
    }
    void TearDown() override
    {
        // Closes in the reverse order of opening and without saving, as most targets have been
        // changed by then.
        for (auto it = FOpen.rbegin(); it != FOpen.rend(); ++it)
            (*it)->CloseWithoutSaving();
    }
    TDatei* Open(const QString& name, const TEdition& parts)
    {
        TDatei* D = TDatei::Open(FT.Write(name, TextContainer(parts.Parts())), nullptr, false);
        EXPECT_NE(D, nullptr);
        FOpen.push_back(D);
        return D;
    }
    QString Write(const QString& name, const TEdition& parts) { return FT.Write(name, TextContainer(parts.Parts())); }
    // Imports the file into target with the method given, every item checked.
    void Import(TDatei& target, const QString& source, int32_t algorithm)
    {
        // The algorithm is captured by value because the shell keeps the function after this call
        // has returned. It also replaces any choice set earlier, so a test with its own FChoose
        // calls M_ImportApparatus directly.
        FShell->FChoose = [algorithm](TMergeAppModel& m) { m.SetAlgorithm(algorithm); };
        target.M_ImportApparatus(source);
    }

    TDocumentTest FT;
    TMergeAppShell* FShell = nullptr;
    std::vector<TDatei*> FOpen;
};

// A part's entries with every reference text as "L": the target computes
// its own, which reads as a placeholder until the pages are laid out.
QByteArray Entries(TDCFile& part)
{
    QByteArray text = PartContent(part);
    // The replacement begins after the tag's own start, so tag stays valid when the text changes
    // length, and the next search can go on from tag + 2.
    for (qsizetype tag = text.indexOf("{W"); tag >= 0; tag = text.indexOf("{W", tag + 2)) {
        const qsizetype from = text.indexOf('\\', tag);
        // Searching from the byte after the opening backslash keeps that backslash from being
        // taken as the start of the closing "\W}", which would give a length of -1 below. An
        // unfinished tag ends the loop and leaves the rest as it is.
        const qsizetype to = from >= 0 ? text.indexOf("\\W}", from + 1) : -1;
        if (to < 0)
            break;
        // Both backslashes stay. With from at 0 and to at 5, the four bytes between them become
        // "L".
        text.replace(from + 1, to - from - 1, "L");
    }
    return text;
}

// Everything of the target an import may change.
QByteArray Snapshot(TDatei& D)
{
    QByteArray all;
    // The part number in front of each text makes the same content in another part count as a
    // difference.
    for (int32_t i = 0; i < D.Format->DCFileCount(); ++i)
        all += "#" + QByteArray::number(i) + " " + PartContent(*D.Format->DCFile(i)) + "\n";
    // The sigla belong to the comparison too, since they are kept in the format and not in a
    // part's text.
    return all + "#sigla " + D.Format->SiglaToString();
}

}  // namespace

// The plain case: the target's parts are empty, so after the import they must equal the source's,
// the range entry on words 4 to 5 included. Two notes and two apparatus entries give the 4 in the
// message.
TEST_F(TImportEntriesTest, IdenticalTextsTransferEveryCheckedEntry)
{
    TEdition source;
    source.Notes = DateiImportEntriesTestEntry(0, "the land of the Gauls") + DateiImportEntriesTestEntry(5, "parts");
    source.Apparatus = DateiImportEntriesTestEntry(3, "diuisa " + B) + RangeEntry(4, 5, "om. " + A);
    TDatei* target = Open("target.qrx", TEdition{});
    Import(*target, Write("source.qrx", source), TMergeAppModel::Append);
    EXPECT_EQ(Entries(*target->Format->NotFile(1)), source.Notes);
    EXPECT_EQ(Entries(*target->Format->AppFile(1)), source.Apparatus);
    EXPECT_EQ(FT.Boxes(), "Apparatus transfer: 4 entries were successfully transferred.");
    EXPECT_EQ(FShell->FShown, 1);
    EXPECT_TRUE(target->IsDirty);
    // The first status text announces the import and the last one is empty, so the line is cleared
    // again at the end.
    EXPECT_EQ(FShell->FStatus.value(0), "Importing variants... Press <Esc> to abort.");
    EXPECT_EQ(FShell->FStatus.back(), "");
}

// Words compare as they are written, letter case included; the first word
// of the first such entry, plus one, is named.
TEST_F(TImportEntriesTest, EntriesOnDifferingWordsStayBehind)
{
    TEdition source;
    // "Est" and "Tres" differ from the target by one capital each, at words 1 and 6. The entries
    // on words 0 and 3 come over, 2 of 4, and the first one left behind gives 1 + 1 = 2 in the
    // message.
    source.Text = "Gallia Est omnis divisa in partes Tres.{S\\\\S}\r\n";
    source.Apparatus = DateiImportEntriesTestEntry(0, "Galia " + A) + DateiImportEntriesTestEntry(1, "erat " + B) +
                       DateiImportEntriesTestEntry(3, "diuisa " + B) + DateiImportEntriesTestEntry(6, "tris " + A);
    TDatei* target = Open("target.qrx", TEdition{});
    Import(*target, Write("source.qrx", source), TMergeAppModel::Append);
    EXPECT_EQ(Entries(*target->Format->AppFile(1)),
              DateiImportEntriesTestEntry(0, "Galia " + A) + DateiImportEntriesTestEntry(3, "diuisa " + B));
    EXPECT_EQ(FT.Boxes(), "Apparatus transfer: The two texts did not match.\nOnly 2 of 4 entries were transferred.\n\n"
                          "First problematic difference occurred around word 2.");
}

TEST_F(TImportEntriesTest, MergeJoinsTheWitnessesOfEqualReadings)
{
    TEdition source, edition;
    source.Apparatus = DateiImportEntriesTestEntry(3, "x " + A + "; y " + B);
    edition.Apparatus = DateiImportEntriesTestEntry(3, "x " + C);
    TDatei* target = Open("target.qrx", edition);
    Import(*target, Write("source.qrx", source), TMergeAppModel::Merge);
    // Witness A joins C on the equal reading x after a comma, while y has no partner and follows
    // as a new reading after a semicolon.
    EXPECT_EQ(Entries(*target->Format->AppFile(1)), DateiImportEntriesTestEntry(3, "x " + C + ", " + A + "; y " + B));
    // The count goes by source entries, not by readings: one entry with two readings is 1.
    EXPECT_EQ(FT.Boxes(), "Apparatus transfer: 1 entries were successfully transferred.");
}

TEST_F(TImportEntriesTest, MergeCases)
{
    // In the first case the source names y before x, but the result keeps the target's order: B is
    // added to "x C" and to "y A" where they stand. The comma between the source's two readings
    // separates them just as a semicolon would.
    struct {
        const char* name;
        QByteArray target;
        QByteArray source;
        QByteArray want;
    } cases[] = {
        {"readings matched in order, blanks around them ignored",
         DateiImportEntriesTestEntry(3, "x " + C + "; y " + A),
         DateiImportEntriesTestEntry(3, " y  " + B + ", x " + B),
         DateiImportEntriesTestEntry(3, "x " + C + ", " + B + "; y " + A + ", " + B)},
        {"two source readings on one target reading keep their order",
         DateiImportEntriesTestEntry(3, "x " + C),
         DateiImportEntriesTestEntry(3, "x " + A + "; x " + B),
         DateiImportEntriesTestEntry(3, "x " + C + ", " + A + ", " + B)},
        {"new entry takes the source text whole",
         DateiImportEntriesTestEntry(1, "erat " + C),
         DateiImportEntriesTestEntry(3, "x " + A + "; y " + B),
         DateiImportEntriesTestEntry(1, "erat " + C) + DateiImportEntriesTestEntry(3, "x " + A + "; y " + B)},
        {"source entry without witnesses comes over whole",
         DateiImportEntriesTestEntry(3, "x " + C),
         DateiImportEntriesTestEntry(3, "cf. Strabo"),
         DateiImportEntriesTestEntry(3, "x " + C + "; cf. Strabo")},
        {"letter case makes readings differ",
         DateiImportEntriesTestEntry(3, "x " + C),
         DateiImportEntriesTestEntry(3, "X " + A),
         DateiImportEntriesTestEntry(3, "x " + C + "; X " + A)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEdition source, edition;
        source.Apparatus = c.source;
        edition.Apparatus = c.target;
        // Each case has its own pair of files, named after it, because targets stay open until
        // TearDown and a source stays loaded while a target uses it.
        TDatei* target = Open(QString::fromUtf8(c.name) + ".qrx", edition);
        Import(*target, Write(QString::fromUtf8(c.name) + "-source.qrx", source), TMergeAppModel::Merge);
        EXPECT_EQ(Entries(*target->Format->AppFile(1)), c.want);
    }
}

TEST_F(TImportEntriesTest, AppendToAnEntryForTheSameWordsAddsTheSeparator)
{
    TEdition source, edition;
    source.Notes = DateiImportEntriesTestEntry(0, "see Strabo");
    source.Apparatus = DateiImportEntriesTestEntry(3, "x " + A + "; y " + B);
    edition.Notes = DateiImportEntriesTestEntry(0, "the land of the Gauls");
    edition.Apparatus = DateiImportEntriesTestEntry(3, "x " + C);
    TDatei* target = Open("target.qrx", edition);
    Import(*target, Write("source.qrx", source), TMergeAppModel::Append);
    EXPECT_EQ(Entries(*target->Format->NotFile(1)), DateiImportEntriesTestEntry(0, "the land of the Gauls; see Strabo"));
    // Append does not look at readings: x now stands twice, where Merge would have put A behind C.
    // Only the "; " is added between the old text and the new.
    EXPECT_EQ(Entries(*target->Format->AppFile(1)), DateiImportEntriesTestEntry(3, "x " + C + "; x " + A + "; y " + B));
}

// Source and target texts are the same in these cases, so a missing entry can only come from the
// algorithm, the read-only flag or the check mark. One part is left out in each case and the other
// must still arrive, hence the count of 1.
TEST_F(TImportEntriesTest, PartsLeftAlone)
{
    struct {
        const char* name;
        int32_t algorithm;
        // Null leaves the check marks alone. Item 0 is the apparatus, as the list puts apparatus
        // parts before notes.
        std::function<void(TMergeAppModel&)> uncheck;
        bool readOnlyApparatus;
        QByteArray wantNotes;
        QByteArray wantApparatus;
        const char* box;
    } cases[] = {
        {"Merge never takes notes, even checked", TMergeAppModel::Merge, nullptr, false, "",
         DateiImportEntriesTestEntry(3, "x " + A), "Apparatus transfer: 1 entries were successfully transferred."},
        {"a read-only target part receives nothing", TMergeAppModel::Append, nullptr, true,
         DateiImportEntriesTestEntry(0, "the Gauls"), "", "Apparatus transfer: 1 entries were successfully transferred."},
        {"an unchecked part is skipped", TMergeAppModel::Append, [](TMergeAppModel& m) { m.SetChecked(0, false); },
         false, DateiImportEntriesTestEntry(0, "the Gauls"), "", "Apparatus transfer: 1 entries were successfully transferred."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEdition source;
        source.Notes = DateiImportEntriesTestEntry(0, "the Gauls");
        source.Apparatus = DateiImportEntriesTestEntry(3, "x " + A);
        TDatei* target = Open(QString::fromUtf8(c.name) + ".qrx", TEdition{});
        // Set after opening and on the target only; the notes part stays writable and must still
        // receive its entry.
        target->Format->AppFile(1)->ReadOnly = c.readOnlyApparatus;
        // Boxes and model outlast a case. Without the reset, the message of the case before would
        // be compared again and an unchecked item would carry over.
        FT.UI().FBoxes.clear();
        FShell->FModel = TMergeAppModel();
        FShell->FChoose = [&c](TMergeAppModel& m) {
            m.SetAlgorithm(c.algorithm);
            if (c.uncheck)
                c.uncheck(m);
        };
        target->M_ImportApparatus(Write(QString::fromUtf8(c.name) + "-source.qrx", source));
        EXPECT_EQ(Entries(*target->Format->NotFile(1)), c.wantNotes);
        EXPECT_EQ(Entries(*target->Format->AppFile(1)), c.wantApparatus);
        EXPECT_EQ(FT.Boxes(), c.box);
    }
}

// Up to 2000 bytes a range compares whole; beyond, by its first word, the
// byte 01 and its last word, so a change inside it is not seen.
TEST_F(TImportEntriesTest, LongWordRangesCompareByTheirEnds)
{
    // Word numbers in this text: Gallia 0, est 1, the fillers from 2 on, middle at fillers + 2 and
    // omnis at fillers + 3.
    const auto text = [](const QByteArray& middle, int32_t fillers) {
        QByteArray t = "Gallia est ";
        for (int32_t i = 0; i < fillers; ++i)
            t += "verbum ";
        return t + middle + " omnis divisa.{S\\\\S}\r\n";
    };
    // From "est" to "omnis" the plain text has 7 * fillers + 16 bytes: 86 for 10 fillers, 1997 for
    // 283 and 2116 for 300. One filler more than 283 would give 2004 and pass the limit of 2000.
    struct {
        const char* name;
        int32_t fillers;  // 7 bytes each
        bool transferred;
    } cases[] = {
        {"short range sees the change", 10, false},
        {"range just under the limit sees it", 283, false},
        {"long range does not", 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEdition source, edition;
        // Target and source differ in one capital at word fillers + 2, strictly inside the range,
        // so a comparison of the two end words cannot notice it.
        edition.Text = text("medium", c.fillers);
        source.Text = text("Medium", c.fillers);
        const int32_t last = c.fillers + 3;  // "omnis"
        source.Apparatus = RangeEntry(1, last, "om. " + A);
        TDatei* target = Open(QString::fromUtf8(c.name) + ".qrx", edition);
        const int32_t p1 = target->Format->TxtFile->Wort2Pos(1);
        const int32_t p2 = target->Format->TxtFile->Wort2Pos2(last);
        // Confirms that the range, both ends included, lies on the intended side of the limit. If
        // the text or the fillers change, this fails before the import result can mislead.
        EXPECT_EQ(p2 - p1 + 1 >= 2001, c.transferred) << p2 - p1 + 1;
        Import(*target, Write(QString::fromUtf8(c.name) + "-source.qrx", source), TMergeAppModel::Append);
        EXPECT_EQ(Entries(*target->Format->AppFile(1)).contains("om. "), c.transferred);
    }
}

TEST_F(TImportEntriesTest, TheDocumentItselfImportsNothing)
{
    TEdition edition;
    edition.Apparatus = DateiImportEntriesTestEntry(3, "x " + A);
    TDatei* target = Open("target.qrx", edition);
    const QByteArray before = Snapshot(*target);
    target->M_ImportApparatus(target->PathName());
    EXPECT_EQ(Snapshot(*target), before);
    // The import ends before the dialog is shown, and without a message.
    EXPECT_EQ(FShell->FShown, 0);
    EXPECT_EQ(FT.Boxes(), "");
    // The document must not be entered as a user of itself, and it must still be found under its
    // path.
    EXPECT_TRUE(target->MayUse.empty());
    EXPECT_EQ(Dateien().DateiFromPath(target->PathName()), target);
}

TEST_F(TImportEntriesTest, CancelOrEscLeavesTheTargetAsItWas)
{
    const TEdition source = ThreeEntrySource(), edition = OneEntryTarget();
    const QString file = Write("source.qrx", source);
    // 0 stands for Cancel in the dialog; 1 to 3 accept it and hand that number to the scripted
    // escape check. The source has three entries, so a late stop can find entries already written
    // that must be taken back.
    for (const int32_t escAt : {0, 1, 2, 3}) {
        SCOPED_TRACE(escAt);
        TDatei* target = Open(QStringLiteral("target%1.qrx").arg(escAt), edition);
        const QByteArray before = Snapshot(*target);
        FT.UI().FBoxes.clear();
        FShell->FOk = escAt > 0;
        SetCurrentEscapeCheck(std::make_unique<TScriptedEscape>(std::vector<int32_t>{escAt}));
        Import(*target, file, TMergeAppModel::Append);
        EXPECT_EQ(Snapshot(*target), before);
        EXPECT_FALSE(target->IsDirty);
        EXPECT_EQ(FT.Boxes(), "");
        EXPECT_EQ(FShell->FStatus.back(), "");
        // A stopped import must also release its hold on window updating, or the notes would no
        // longer be redrawn.
        EXPECT_EQ(target->Format->NotFile(1)->WindowUpdate, 0);
    }
    // The escape check is set for the whole program, not for the fixture, so the scripted one
    // would otherwise reach into later tests.
    SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
}

// In a shown document the import's edits join the caller's undo step, so
// one undo takes all of them back; a stopped import leaves nothing to undo.
TEST(TImportEntries, ShownTargetUndoesTheImportInOneStep)
{
    const TEdition source = ThreeEntrySource(), edition = OneEntryTarget();
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        TUndoScene scene(edition.Parts());
        // No FChoose is set, so the model's starting algorithm applies; the expected text further
        // down is the appended form.
        SetDateiShell(std::make_unique<TMergeAppShell>());
        const QByteArray before = Snapshot(scene.Doc());
        SetCurrentEscapeCheck(std::make_unique<TScriptedEscape>(std::vector<int32_t>{esc ? 3 : 0}));
        scene.Doc().M_ImportApparatus(scene.Test().Write("source.qrx", TextContainer(source.Parts())));
        SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
        if (esc) {
            EXPECT_EQ(Snapshot(scene.Doc()), before);
            // Equal content is not enough here: an undo step left over from the stopped import
            // would offer the user a change that never happened.
            EXPECT_FALSE(scene.Doc().CanUndo());
            continue;
        }
        EXPECT_EQ(Entries(*scene.Doc().Format->AppFile(1)), DateiImportEntriesTestEntry(3, "x " + C + "; x " + A + "; y " + B));
        // The test takes the caller's part and sets the undo step itself. The single Undo after it
        // must restore notes and apparatus together, as Snapshot covers both.
        scene.Doc().SetUndo(TUndoSteps::Edit, false);
        scene.Doc().Undo(false);
        EXPECT_EQ(Snapshot(scene.Doc()), before);
    }
}

// A write that fails anywhere during the import (part text, undo records)
// leaves the target as it was.
TEST_F(TImportEntriesTest, FailedWriteLeavesTheTargetAsItWas)
{
    const TEdition source = ThreeEntrySource(), edition = OneEntryTarget();
    const QString file = Write("source.qrx", source);
    // Fails the first write, then the second, and so on, with a new target each time. The loop
    // ends at the first import that finishes before its failing write is reached, so the number of
    // writes need not be known.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        TDatei* target = Open(QStringLiteral("target%1.qrx").arg(failAt), edition);
        const QByteArray before = Snapshot(*target);
        FT.UI().FBoxes.clear();
        // Installed only after the target is open and its snapshot taken, so that failAt counts
        // writes of the import alone.
        auto& disk = FT.Test().UseFiles(std::make_unique<TFailingFileOps>(failAt, TFailingFileOps::kWrite));
        bool failed = false;
        try {
            Import(*target, file, TMergeAppModel::Merge);
        } catch (const std::exception&) {
            failed = true;
        }
        // Read before the next line replaces the file operations, since disk refers to the object
        // being replaced. The working ones must be back before the targets are closed.
        const bool fired = disk.Fired();
        FT.Test().UseFiles(std::make_unique<TFailingFileOps>(0));
        if (!fired) {
            EXPECT_FALSE(failed);
            break;
        }
        if (failed) {
            EXPECT_EQ(Snapshot(*target), before);
            EXPECT_FALSE(FT.Boxes().contains("Apparatus transfer"));  // the failure is told, no success
        } else {
            // A write may fail without an exception reaching the test; then the import has to be
            // complete. Anything between the old state and this result is an error.
            EXPECT_EQ(Entries(*target->Format->AppFile(1)), DateiImportEntriesTestEntry(3, "x " + C + ", " + A + "; y " + B));
        }
        // Keeps the loop from running forever if the failure should fire on each round.
        ASSERT_LT(failAt, 500);
    }
}

// The source stays loaded while the target uses it.
TEST_F(TImportEntriesTest, SourceStaysLoadedForTheTarget)
{
    TEdition source;
    source.Notes = DateiImportEntriesTestEntry(0, "the Gauls");
    const QString file = Write("source.qrx", source);
    TDatei* target = Open("target.qrx", TEdition{});
    Import(*target, file, TMergeAppModel::Append);
    // The test never opened this file itself, so finding it by path shows that the import loaded
    // it and left it loaded.
    TDatei* loaded = Dateien().DateiFromPath(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsAuf());
    EXPECT_EQ(loaded->MayUse, std::vector<TDatei*>{target});
}

TEST_F(TImportEntriesTest, MenuCommandAsksForTheFile)
{
    TEdition source;
    source.Notes = DateiImportEntriesTestEntry(0, "the Gauls");
    TDatei* target = Open("target.qrx", TEdition{});
    // The first answer names a file that does not exist: the request is made, but the import
    // dialog must not appear. The second answer is a real file and takes the same road to the end.
    FShell->FOpenAnswer = FT.Docs() + "/missing.qrx";
    target->M_ImportApparatusFromFile();
    EXPECT_EQ(FShell->FRequests, QStringList{"Apparatus transfer|Lectiora (*.qrx)|*.qrx|qrx|220"});
    EXPECT_EQ(FShell->FShown, 0);
    FShell->FOpenAnswer = Write("source.qrx", source);
    target->M_ImportApparatusFromFile();
    EXPECT_EQ(Entries(*target->Format->NotFile(1)), source.Notes);
}

TEST(TMergeAppModel, ListGrowsAndKeepsItsCheckMarks)
{
    TMergeAppModel m;
    // The item count follows the smaller side of the pair: 1 against 2 apparatus parts gives one
    // item, 3 against 1 notes parts gives another, so the notes start at index 1.
    m.Prepare(1, 3, {"Apparatus 1", "Apparatus 2"}, {"Notes 1"});
    ASSERT_EQ(m.Items().size(), 2u);
    EXPECT_EQ(m.NoteStart(), 1);
    EXPECT_EQ(m.Items()[1].Caption, "Notes 1");
    m.SetChecked(1, false);
    m.Prepare(2, 2, {"Apparatus 1", "Apparatus 2"}, {"Notes 1", "Notes 2"});
    ASSERT_EQ(m.Items().size(), 4u);
    const std::vector<bool> checked = {m.Items()[0].Checked, m.Items()[1].Checked, m.Items()[2].Checked,
                                       m.Items()[3].Checked};
    // Check marks belong to positions, not to captions. Index 1 was unchecked as "Notes 1" and
    // stays so now that it is "Apparatus 2"; items added by the growth start checked.
    EXPECT_EQ(checked, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(m.Items()[1].Caption, "Apparatus 2");
    EXPECT_FALSE(m.GetDoApp(2));
    EXPECT_TRUE(m.GetDoNot(1));
    // A smaller pair leaves the list as long as it was.
    m.Prepare(1, 1, {"Apparatus 1"}, {"Notes 1"});
    EXPECT_EQ(m.Items().size(), 4u);
    EXPECT_FALSE(m.GetDoNot(1));  // item 1 is not checked
    // Item 2 is still in the list and checked, but the pair now has only one notes part, so a
    // number beyond it answers false. The same holds for the second apparatus.
    EXPECT_FALSE(m.GetDoNot(2));
    EXPECT_FALSE(m.GetDoApp(2));
}

TEST(TMergeAppModel, MergeTakesNoNotes)
{
    TMergeAppModel m;
    m.Prepare(1, 1, {"Apparatus 1"}, {"Notes 1"});
    m.SetAlgorithm(TMergeAppModel::Merge);
    EXPECT_TRUE(m.GetDoApp(1));
    EXPECT_FALSE(m.GetDoNot(1));
    EXPECT_TRUE(m.IsEnabled(0));
    EXPECT_FALSE(m.IsEnabled(1));
    // The call is ignored while Merge disables the item, so the mark is still there when Append
    // enables the notes again.
    m.SetChecked(1, false);  // disabled: no input
    m.SetAlgorithm(TMergeAppModel::Append);
    EXPECT_TRUE(m.GetDoNot(1));
}
