/*
 * Exercises the refresh of references between a document's parts: the full run with its progress
 * displays, an aborted run, the background run in time slices, field updates, the warning about
 * dirty references and the refresh after an import. Most tests build a small document from a main
 * text, a notes part and an apparatus part, change the text or the TextChanged mark, and run one
 * refresh call. Recording or stepping replacements for the user interface, clock, fields,
 * printouts and importers are handed to their global owners, while the tests keep references to
 * read the results. Those replacements must be installed before the call under test.
 */
#include "document/TDatei.h"

#include "tests/document/ReferenceFixture.h"
#include "core/TPreferences.h"
#include "document/BackgroundLevel.h"
#include "document/TDateien.h"
#include "document/transfer/TImportConverters.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/seams/TPrintOutsBasic.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/references/TFieldServices.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Records the caption of every progress display and the length of the
// document's word-change queue when it opened.
class TCaptionRecorder : public TRecordingInteraction {
public:
    std::unique_ptr<TProgress> OpenProgress(const QString& text, const QString& caption, bool canAbort) override
    {
        // The queue length is taken before the base class opens the display, so each entry has the
        // form caption:length. Without a document the length is -1.
        FOpened << caption + u':' + QString::number(FDoc != nullptr ? FDoc->ChangeWordQueue().size() : -1);
        return TRecordingInteraction::OpenProgress(text, caption, canAbort);
    }
    QStringList FOpened;
    // Set by the test and not owned; the document has to outlive each display opened while this is
    // set.
    TDatei* FDoc = nullptr;
};

// Ownership goes to the application context. The reference stays good after the move, because
// moving the pointer does not move the object, but it ends once another interface replaces this
// one.
TCaptionRecorder& UseCaptionRecorder()
{
    auto ui = std::make_unique<TCaptionRecorder>();
    TCaptionRecorder& ref = *ui;
    TAppContext::Current().SetUI(std::move(ui));
    return ref;
}

// A clock that moves by Step every time it is read.
class TSteppingClock : public TClock {
public:
    explicit TSteppingClock(uint32_t step) : FStep(step) {}
    // The step is added before the value is returned: with step 7 the first reads give 1007 and
    // 1014. Time thus depends on the number of reads and not on the speed of the machine.
    uint32_t GetTickCount() override { return FTicks += FStep; }
    QDateTime Now() override { return QDateTime(QDate(2026, 1, 1), QTime(12, 0)); }
    uint32_t FTicks = 1000;
    uint32_t FStep;
};

TSteppingClock& UseSteppingClock(uint32_t step)
{
    auto clock = std::make_unique<TSteppingClock>(step);
    TSteppingClock& ref = *clock;
    TAppContext::Current().SetClock(std::move(clock));
    return ref;
}

const QByteArray Mark = "{ N1|I1|Z1\\{F\\1\\F}\\ }";

// One word before the mark: the mark's own word is 2 ("beta{" is 1).
QByteArray MarkedText()
{
    return "alpha beta" + Mark + " gamma\r\n";
}

// NoteOn(2) names word 2 and carries "#" as its text. The two bytes after W are the UTF-8 form of
// the single character U+0081.
QByteArray NoteOn(int32_t W)
{
    return "{W\xC2\x81" + QByteArray::number(W) + "\\#\\W} a note\r\n";
}

}  // namespace

// Regression: the refresh renumbered the main text's marks (removing the
// ones no tag names when CleanFootnotes is set) before it applied the
// queued word changes, so a note still carrying its old word number lost
// its mark. The queue is now applied first, and no refresh finds it full.
TEST(TDateiReferences, QueuedWordChangesAreAppliedBeforeMarksAreJudged)
{
    TReferenceDoc doc(MarkedText(), NoteOn(2), "");
    // With this set, a mark that no note names is removed, so judging the marks by outdated word
    // numbers would delete the one in the text.
    doc.D().Format->CleanFootnotes = true;
    TCaptionRecorder& ui = UseCaptionRecorder();
    ui.FDoc = &doc.D();
    // One new word at the front moves the mark from word 2 to word 3, while the note still says 2
    // and the difference waits in the queue.
    doc.Text().Insert(0, 1, "new ");
    ASSERT_FALSE(doc.D().ChangeWordQueue().empty());
    doc.D().TextChanged = 1;
    EXPECT_TRUE(doc.D().UpdReferences(nullptr, 0));
    EXPECT_TRUE(PartContent(doc.Text()).contains(Mark)) << PartContent(doc.Text()).constData();
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the 3 would become part of \x81.
    EXPECT_TRUE(PartContent(doc.Notes()).startsWith("{W\xC2\x81" "3\\")) << PartContent(doc.Notes()).constData();
    // After a complete refresh -1 says that no position in the text is waiting any more.
    EXPECT_EQ(doc.D().TextChanged, -1);
    // Only the first expected entry ends in 1; the other six end in 0, which shows that the queue
    // was emptied before any mark was looked at.
    const QString footnotes = LoadStr(8);
    // The first display is the application of the queue itself.
    EXPECT_EQ(ui.FOpened, (QStringList{LoadStr(2) + " 1:1", footnotes + ":0", footnotes + ":0", footnotes + ":0", LoadStr(1) + ":0",
                                       LoadStr(2) + " 1:0", LoadStr(3) + " 1:0"}));
}

TEST(TDateiReferences, AbortLeavesTheReferencesMarkedStale)
{
    TReferenceDoc doc(MarkedText(), NoteOn(2), "");
    doc.UI().FAbortProgress = true;
    // The aborted run asks one question, and this answer confirms it.
    doc.UI().FAnswers = {MsgBox::IdYes};
    doc.D().TextChanged = 5;
    EXPECT_FALSE(doc.D().UpdReferences(nullptr, 0));
    // The position must survive the abort, or a later refresh would take the references for
    // current.
    EXPECT_EQ(doc.D().TextChanged, 5);
    EXPECT_EQ(doc.UI().FBoxes.size(), 1u);
    EXPECT_EQ(doc.UI().FBoxes[0].text, LoadStr(32));
}

TEST(TDateiReferences, NeedUpdateAsksForReferencesBeyondTheChange)
{
    TReferenceDoc doc("one two three four five\r\n", "", "{W\xC2\x81" "3\\#\\W} x\r\n");
    doc.D().TextChanged = -1;
    EXPECT_EQ(doc.D().NeedUpdate(), -1);
    // The apparatus entry refers to word 3. A change at word 2 lies before it and calls for an
    // update; a change at word 4 lies behind it and does not.
    doc.D().TextChanged = doc.Text().Wort2Pos(2);
    EXPECT_EQ(doc.D().NeedUpdate(), 2);
    doc.D().TextChanged = doc.Text().Wort2Pos(4);
    EXPECT_EQ(doc.D().NeedUpdate(), -1);
}

// Each part is finished in a slice of its own; a slice that runs out of
// time leaves the rest of its part to the next.
TEST(TDateiReferences, BackgroundSlicesWalkEveryPart)
{
    // 400 references make the main text too long for one slice on the stepping clock, so the run
    // has to stop and resume inside it.
    QByteArray text;
    for (int32_t k = 0; k < 400; ++k)
        text += "word{R\xC2\x80" + QByteArray::number(k) + "\\{Fv+\\*\\F}\\R} ";
    TReferenceDoc doc(text + "\r\n", "", "");
    SetPowerStatusSource([] { return TACLineStatus::Online; });
    UseSteppingClock(7);
    doc.D().InitUpdateTimer();
    int32_t slices = 0;
    int32_t trueAt = -1;
    int32_t previousA = 0;
    bool continuedInside = false;
    // The bound of 200 keeps the test from hanging if the run never reports its end.
    for (; slices < 200 && trueAt < 0; ++slices) {
        const bool done = doc.D().UpdateTimer(nullptr);
        if (done)
            trueAt = slices;
        // Still in part 0 but further on than after the slice before: the run resumed where it
        // stopped and did not start the part again.
        if (slices > 0 && doc.D().BgUpdRef.DCFile == 0 && doc.D().BgUpdRef.A > previousA)
            continuedInside = true;
        previousA = doc.D().BgUpdRef.A;
    }
    EXPECT_GE(slices, doc.D().GetDCFileCount());
    // The loop counts once more after the finishing slice, so the two differ by one. A run that
    // never finished would give -1 against 199.
    EXPECT_EQ(trueAt, slices - 1);
    EXPECT_TRUE(continuedInside);
    // After the last part the run is back at part 0, ready for another round.
    EXPECT_EQ(doc.D().BgUpdRef.DCFile, 0);
}

// On battery with level 1 the background refresh leaves plain entries to
// the foreground and only refreshes those of footnote marks.
TEST(TDateiReferences, BackgroundLevelChoosesWhatIsRefreshed)
{
    struct {
        const char* name;
        TACLineStatus power;
        bool refreshed;
    } cases[] = {
        {"mains, level 2", TACLineStatus::Online, true},
        {"battery, level 1", TACLineStatus::Offline, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc("one two three\r\n", "", "{W\xC2\x81" "1\\#\\W} x\r\n");
        // The two levels differ, so the power source set below decides which one applies.
        Preferences().BackgroundReferencesAC = 2;
        Preferences().BackgroundReferencesBattery = 1;
        SetPowerStatusSource([&] { return c.power; });
        doc.D().InitUpdateTimer();
        // Runs slices until a whole round is done; before that, an entry left alone could simply
        // be one not yet reached.
        while (!doc.D().UpdateTimer(nullptr)) {
        }
        // The entry starts with "#" as its text, so a text that is still "#" was not refreshed.
        EXPECT_EQ(ReferenceText(doc.App(), EntryTags(doc.App())[0]) != "#", c.refreshed);
    }
}

TEST(TDateiReferences, AskForDirtyReferences)
{
    TReferenceDoc doc("one two three\r\n", "", "{W\xC2\x89" "1\\two\\W} x\r\n");
    // The answers are used up in order: OK lets the first call return true, Cancel makes the
    // second return false.
    doc.UI().FAnswers = {MsgBox::IdOk, MsgBox::IdCancel};
    EXPECT_TRUE(doc.D().HasDirtyReferences());
    EXPECT_TRUE(doc.D().AskForDirtyReferences());
    EXPECT_FALSE(doc.D().AskForDirtyReferences());
    ASSERT_EQ(doc.UI().FBoxes.size(), 2u);
    EXPECT_EQ(doc.UI().FBoxes[0].caption, LoadStr(132));
    Preferences().WarnOnDirtyReferences = false;
    // With the warning off the call agrees at once, and the number of boxes stays at two.
    EXPECT_TRUE(doc.D().AskForDirtyReferences());
    EXPECT_EQ(doc.UI().FBoxes.size(), 2u);
    // Turned on again so that later tests do not inherit the changed setting.
    Preferences().WarnOnDirtyReferences = true;
}

namespace {

// Fields that record what they are asked; the area's text names the field.
class TRecordingFields : public TFieldServices {
public:
    // Writes its calls into the list of the object that made it, so that object must outlive the
    // field.
    class TField : public TTextFieldObject {
    public:
        TField(TRecordingFields& owner, QByteArray name, bool crossdoc) : FOwner(owner), FName(std::move(name)), FCrossdoc(crossdoc) {}
        bool UpdateWithReferences() const override { return true; }
        void Update(::TLocation*) override { FOwner.FCalls << "update " + FName; }
        bool IsCrossdoc() const override { return FCrossdoc; }
        void SetNeedUmbruch() override { FOwner.FCalls << "need " + FName; }

    private:
        TRecordingFields& FOwner;
        QByteArray FName;
        bool FCrossdoc;
    };
    std::unique_ptr<TTextFieldObject> GetField(TDCFile& part, int32_t A) override
    {
        // A is the position of the opening brace. In {Ta1 the name is at A + 2 and A + 3, which
        // gives "a1"; a name starting with x makes a field that reports itself as crossdoc.
        const QByteArray name = part.GetAnsiString(A + 2, A + 3);
        return std::make_unique<TField>(*this, name, name.startsWith('x'));
    }
    QList<QByteArray> FCalls;
};

TRecordingFields& UseRecordingFields()
{
    auto fields = std::make_unique<TRecordingFields>();
    TRecordingFields& ref = *fields;
    TFieldServices::Install(std::move(fields));
    return ref;
}

}  // namespace

TEST(TDateiReferences, FieldsAreUpdatedAndToldAboutPagination)
{
    TReferenceDoc doc("one {Ta1\\x\\T} two {Ex2\\y\\E} {Tb3\\z\\T}\r\n", "", "");
    TRecordingFields& fields = UseRecordingFields();
    doc.D().M_UpdateFields();
    // The field x2 is the one in an E tag and the one that reports itself as crossdoc; this call
    // passes it over.
    EXPECT_EQ(fields.FCalls, (QList<QByteArray>{"update a1", "update b3"}));
    fields.FCalls.clear();
    doc.Text().GetNeedUmbruch(false, 0);
    // Without UpdateTextRef a call with false tells no field anything; once it is set, the same
    // call reaches a1 and b3.
    EXPECT_TRUE(fields.FCalls.isEmpty());
    doc.D().Format->UpdateTextRef = true;
    doc.Text().GetNeedUmbruch(false, 0);
    EXPECT_EQ(fields.FCalls, (QList<QByteArray>{"need a1", "need b3"}));
    fields.FCalls.clear();
    doc.Text().GetNeedUmbruch(true, 0);
    // With true as the first argument x2 is told as well, and the calls come in text order.
    EXPECT_EQ(fields.FCalls, (QList<QByteArray>{"need a1", "need x2", "need b3"}));
}

namespace {

class TRecordingPO : public TPrintOutsBasic {
public:
    explicit TRecordingPO(QStringList& calls) : FCalls(calls) {}
    bool GetUmbruch(bool) override { return true; }
    bool GetPage(int32_t, bool) override { return true; }
    bool Timer() override { return false; }
    bool GetIsLayouting() const override { return false; }
    int32_t UpdateStage() const override { return 0; }
    bool FullUpdateReferences(bool DoComplain) override
    {
        // The flag is written as 0 or 1, which is how the expected list below spells it.
        FCalls << QStringLiteral("references complain=%1").arg(DoComplain);
        return true;
    }
    // Refers to the manager's list, which the import recorder also writes to, so reads and
    // refreshes appear in one sequence.
    QStringList& FCalls;
};

class TRecordingPOManager : public TPOManagerBasic {
public:
    TPrintOutsBasic* GetPO(TDatei*, int32_t) override
    {
        // Made on the first request and then handed out for whichever document asks, so the calls
        // of all imports end up together.
        if (!FPO)
            FPO = std::make_unique<TRecordingPO>(FCalls);
        return FPO.get();
    }
    QStringList FCalls;
    // Declared after FCalls and therefore destroyed before it, as this object holds a reference to
    // that list.
    std::unique_ptr<TRecordingPO> FPO;
};

class TImportRecorder : public TImportConverters {
public:
    explicit TImportRecorder(QStringList& calls) : FCalls(calls) {}
    bool ImportVRNA(const QString&, TQRXMainFile& C) override
    {
        FCalls << QStringLiteral("read VRNA");
        // This import fills a container before there is a document, whereas the TEI import below
        // edits a document that is already open.
        C.WritePart("Text", QByteArray("Gallia est{S\\\\S}\r\n"));
        return true;
    }
    bool ImportTEI(const QString&, TDatei& D) override
    {
        FCalls << QStringLiteral("read TEI");
        D.Format->TxtFile->Insert(0, 1, "from TEI ");
        return true;
    }
    QStringList& FCalls;
};

}  // namespace

TEST(TDateiReferences, ImportsUpdateTheReferencesAfterReading)
{
    TDocumentTest t;
    auto manager = std::make_unique<TRecordingPOManager>();
    // The reference is taken before the manager is moved away; it stays valid because the manager
    // itself stays where it is.
    QStringList& calls = manager->FCalls;
    TPOManagerBasic::Install(std::move(manager));
    SetImportConverters(std::make_unique<TImportRecorder>(calls));
    Dateien().Import(t.Write("a.vrn", "FORMAT=1\r\n"), false);
    Dateien().Import(t.Write("a.xml", "<?xml version=\"1.0\"?>\n<TEI xmlns=\"t\"/>"), false);
    // Each read must come before its refresh. The VRNA import lets the refresh complain, the TEI
    // import does not.
    EXPECT_EQ(calls, (QStringList{"read VRNA", "references complain=1", "read TEI", "references complain=0"}));
}
