/*
 * Rewrites witness blocks in an apparatus part, and drives its road map window, with fakes in
 * place of the sigla algorithm and the document. TAppFixture puts the entries into a physical part
 * and registers it with TSiglaDatei. SiglaBlockBilden handles one block and MssGruppen the blocks
 * of the part; both get the new text from TFakeSigla, which logs the requests. The tests therefore
 * compare two things, the content afterwards and what was asked, and read closed undo steps from
 * FClosedSteps.
 */
#include "document/text/entries/TAppFile.h"

#include "tests/document/text/PartTestSupport.h"
#include "core/witnesses/WitnessLists.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/entries/TFrmRoadmap.h"
#include "document/text/entries/TSiglaServices.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Frame = "\x01";
// Content cuts off exactly these bytes again, one in front and five at the end, so the expected
// texts need only the entries.
const QByteArray FrameEnd = "\r\n\x01\x01\x01";

QByteArray Entry(int32_t W, const QByteArray& text)
{
    // No line end here: callers join entries with "\r\n", and FrameEnd supplies the last one.
    return "{W\xC2\x81" + QByteArray::number(W) + "\\x\\W} " + text;
}

// What MssBlockToString was asked.
struct TCall {
    int32_t DoSigla;
    bool Ausnahmen;
    int32_t Realm;
    // True when a list of present witnesses was passed, even an empty one.
    bool WithPresent;
};

// Writes every witness as its number (and attribute letters), so that the
// plumbing of the part shows without the sigla algorithm.
class TFakeSigla : public TSiglaServices {
public:
    class TPresent : public TPresentMss {
    public:
        explicit TPresent(TFakeSigla& owner) : FOwner(owner) {}
        const std::vector<TBlockMs>& At(int32_t W) override
        {
            // Logs the word asked for in the owner, since this object belongs to the caller and
            // may be gone when the test looks.
            FOwner.FPresentWords.push_back(W);
            return FOwner.FPresentList;
        }
        TFakeSigla& FOwner;
    };

    uint8_t SiglaSecurity() const override { return FSecurity; }
    uint8_t SiglumWantPresent() const override { return FWantPresent; }
    QByteArray MssBlockToString(std::vector<TBlockMs>& Mss, int32_t DoSigla, bool Ausnahmen, int32_t Realm,
                                TAppFile&, int32_t, TAppFile*, const std::vector<TBlockMs>* HPresentMss) override
    {
        FCalls.push_back({DoSigla, Ausnahmen, Realm, HPresentMss != nullptr});
        QByteArray text;
        // Only the number is written, so 13ac. comes back as 13, and the blanks between witnesses
        // come back as one. Extra blanks in a test's input thus show whether a block was
        // rewritten.
        for (const TBlockMs& m : Mss)
            text += (text.isEmpty() ? "" : ", ") + QByteArray::number(m.Ms);
        // The marker for a list that has no witness left, as after deleting the last one.
        return text.isEmpty() ? "{Fb+\\!!!\\F}" : text;
    }
    std::unique_ptr<TPresentMss> PresentMss() override { return std::make_unique<TPresent>(*this); }

    // 2 forbids building a block; 0 and 1 let it pass.
    uint8_t FSecurity = 0;
    uint8_t FWantPresent = 0;
    std::vector<TCall> FCalls;
    std::vector<int32_t> FPresentWords;
    std::vector<TBlockMs> FPresentList;
};

class TSiglaDatei : public TFakeDatei, public TDocumentEvents {
public:
    TSiglaDatei() : TFakeDatei(false) {}
    TSiglaServices* SiglaServices() override { return &FSigla; }
    int32_t GetDCFileCount() override { return int32_t(FParts.size()); }
    TDCFile* GetDCFile(int32_t i) override { return FParts[size_t(i)]; }

    TFakeSigla FSigla;
    // Not owned: the fixture or the test holds the parts, and the document only lists them.
    std::vector<TDCFile*> FParts;
};

struct TAppFixture {
    explicit TAppFixture(const QByteArray& content)
    {
        part = TAppFile::CreatePhysical(&doc, QString(), false, 1);
        part->Append(Frame + content + FrameEnd);
        // Registered so that the document can hand out the part through GetDCFile.
        doc.FParts = {part.get()};
    }
    QByteArray Content()
    {
        const QByteArray text = PartText(*part);
        return text.mid(1, text.size() - 1 - FrameEnd.size());
    }
    TTestContext test;
    TSiglaDatei doc;
    // Declared last, so the part is destroyed before the document it was created with.
    std::unique_ptr<TAppFile> part;
};

std::vector<TBlockMs> Ms(const char* list)
{
    std::vector<TMs> mss;
    ParseMsList(list, mss);
    return MsArrayToBlockMs(mss);
}

}  // namespace

TEST(TAppFileSigla, BlockBuiltUnlessSecurityForbids)
{
    TAppFixture f(Entry(2, "om. 12,   13"));
    f.doc.FSigla.FSecurity = 2;
    EXPECT_FALSE(f.part->SiglaBlockBilden(f.part->Search(0, "om."), 0, 2));
    EXPECT_EQ(f.Content(), Entry(2, "om. 12,   13"));
    // The refusal comes before the sigla services are asked for any text.
    EXPECT_TRUE(f.doc.FSigla.FCalls.empty());

    f.doc.FSigla.FSecurity = 1;
    EXPECT_TRUE(f.part->SiglaBlockBilden(f.part->Search(0, "om."), 4, 2));
    EXPECT_EQ(f.Content(), Entry(2, "om. 12, 13"));
    ASSERT_EQ(f.doc.FSigla.FCalls.size(), 1u);
    EXPECT_EQ(f.doc.FSigla.FCalls[0].Realm, 4);
    // Mode 2 asks for exceptions as well, and the realm 4 given by the caller is passed on
    // unchanged.
    EXPECT_TRUE(f.doc.FSigla.FCalls[0].Ausnahmen);
    EXPECT_FALSE(f.doc.FSigla.FCalls[0].WithPresent);

    // The start lies behind the last digit, so the result is false although the security level
    // would allow the change.
    EXPECT_FALSE(f.part->SiglaBlockBilden(f.part->Search(0, "13") + 2, 0, 2));  // no block left
}

TEST(TAppFileSigla, PresentWitnessesAskedAtTheEntryWord)
{
    TAppFixture f(Entry(2, "om. 12") + "\r\n" + Entry(7, "add. 13"));
    f.doc.FSigla.FWantPresent = 1;
    EXPECT_TRUE(f.part->SiglaBlockBilden(f.part->Search(0, "add."), 0, 1));
    // The word comes from the tag of the entry that holds the block, here 7, not from the first
    // entry.
    EXPECT_EQ(f.doc.FSigla.FPresentWords, std::vector<int32_t>{7});
    EXPECT_TRUE(f.doc.FSigla.FCalls.back().WithPresent);

    EXPECT_TRUE(f.part->MssGruppen(13, 2));
    // The run over the part asks once for each of its two entries, in text order, behind the 7
    // logged before.
    EXPECT_EQ(f.doc.FSigla.FPresentWords, (std::vector<int32_t>{7, 2, 7}));
    // One step for the whole run; the single block rewritten above closed none.
    EXPECT_EQ(f.doc.FClosedSteps, std::vector<int32_t>{1118});
}

TEST(TAppFileSigla, UndoStepClosedOnlyWithPresentWitnesses)
{
    struct {
        const char* name;
        uint8_t wantPresent;
        int32_t mode;
        // A step is closed only if present witnesses are wanted and sigla are built; its number
        // depends on the mode.
        std::vector<int32_t> steps;
    } cases[] = {
        {"resolving never asks", 1, 0, {}},
        {"building groups", 1, 2, {1118}},
        {"building single sigla", 1, 1, {1119}},
        {"no presence wanted", 0, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAppFixture f(Entry(2, "om. 12"));
        f.doc.FSigla.FWantPresent = c.wantPresent;
        EXPECT_TRUE(f.part->MssGruppen(0, c.mode));
        EXPECT_EQ(f.doc.FClosedSteps, c.steps);
    }
}

TEST(TAppFileSigla, DeletingWitnessesRemovesExactlyThem)
{
    TAppFixture f(Entry(2, "om. 12, 13ac., 14") + "\r\n" + Entry(5, "add. 13, 15") + "\r\n" + Entry(6, "alia 13"));
    // 13 and 13ac. are different witnesses, so only 14 leaves the first entry; its "13" below is
    // 13ac. as the fake writes it. The third entry loses its only witness and gets the marker.
    EXPECT_TRUE(f.part->MssGruppen(14, 0, Ms("13, 14"), 2));
    EXPECT_EQ(f.Content(),
              Entry(2, "om. 12, 13") + "\r\n" + Entry(5, "add. 15") + "\r\n" + Entry(6, "alia {Fb+\\!!!\\F}"));
}

TEST(TAppFileSigla, AbortKeepsTheBlocksAlreadyRewritten)
{
    TAppFixture f(Entry(2, "om. 12,  13") + "\r\n" + Entry(5, "add. 14,  15"));
    // The abort takes effect after the first block. That block stays rewritten, the second keeps
    // its two blanks, and the result is false.
    f.test.UI().FAbortProgress = true;
    EXPECT_FALSE(f.part->MssGruppen(12, 0));
    EXPECT_EQ(f.Content(), Entry(2, "om. 12, 13") + "\r\n" + Entry(5, "add. 14,  15"));
}

// The realm list follows the lengths the rewriting changes: a block that
// shrinks must not carry the realm command after it past the next block.
TEST(TAppFileSigla, RealmsFollowTheRewrittenLengths)
{
    // The first block shrinks by 15 bytes, three gaps from six blanks to one, while the realm
    // command starts only 12 bytes before the 5. At its old position it would lie behind that
    // block, which would then get realm 0.
    TAppFixture f(Entry(2, "om. 1,      2,      3,      4") + "\r\n" + Entry(5, "{Q\\mid:2\\Q} 5"));
    EXPECT_TRUE(f.part->MssGruppen(0, 2));
    ASSERT_EQ(f.doc.FSigla.FCalls.size(), 2u);
    EXPECT_EQ(f.doc.FSigla.FCalls[0].Realm, 0);
    EXPECT_EQ(f.doc.FSigla.FCalls[1].Realm, 2);

    TAppFixture resolving(Entry(5, "{Q\\mid:2\\Q} 5"));
    EXPECT_TRUE(resolving.part->MssGruppen(0, 0));
    // Resolving does not look up the realm: 0 is passed although the command says 2.
    EXPECT_EQ(resolving.doc.FSigla.FCalls[0].Realm, 0);
}

TEST(TAppFileSigla, HideAbsentMssRule)
{
    TAppFixture f(Entry(2, "om. 12"));
    auto sources = TAppFile::CreateVirtual(&f.doc, 2);
    f.doc.FParts.push_back(sources.get());
    struct {
        const char* name;
        // True needs all three: no source list of its own, hide exactly 1, and another part with a
        // list.
        uint8_t ownList, hide, otherList;
        bool want;
    } cases[] = {
        {"asked, another part records sources", 0, 1, 1, true},
        {"not asked", 0, 0, 1, false},
        {"asked with another value", 0, 2, 1, false},
        {"no part records sources", 0, 1, 0, false},
        {"records sources itself", 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all cases, so each must set all three values.
        f.part->SetMssListe(c.ownList);
        f.part->FHideAbsentMss = c.hide;
        sources->SetMssListe(c.otherList);
        EXPECT_EQ(f.part->GetHideAbsentMss(), c.want);
    }
}

namespace {

class TFakeRoadmap : public TFrmRoadmap {
public:
    void Show() override { ++FShows; }
    void ChangeWord(int32_t W) override { FChanged.push_back(W); }
    void Synchronize(int32_t W1, int32_t W2, bool Expand) override
    {
        FSynchronized.push_back({W1, W2});
        FExpand = Expand;
    }
    int32_t FShows = 0;
    std::vector<int32_t> FChanged;
    std::vector<std::pair<int32_t, int32_t>> FSynchronized;
    // Starts as true so that the false expected later can only come from a call of Synchronize.
    bool FExpand = true;
};

}  // namespace

TEST(TAppFileSigla, RoadmapFollowsCaretAndChanges)
{
    TAppFixture f(Entry(2, "om. 12") + "\r\n" + Entry(7, "add. 13"));
    TFakeRoadmap* map = nullptr;
    // The factory hands the window over to its caller and keeps a plain pointer in map, through
    // which the test reads the log.
    TFrmRoadmap::Install([&map](TAppFile&) {
        auto made = std::make_unique<TFakeRoadmap>();
        map = made.get();
        return made;
    });
    f.part->OpenRoadmap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->FShows, 1);
    EXPECT_TRUE(map->FSynchronized.empty());  // no window, no caret

    TFakeWindow window(*f.part, TWindowClass::AppWnd);
    // The caret goes into the second entry, so the next opening must synchronize the map with word
    // 7.
    window.SetPosAtCaret(f.part->Search(0, "add."));
    TFakeRoadmap* first = map;
    f.part->OpenRoadmap();
    EXPECT_EQ(map, first);  // made once
    EXPECT_EQ(map->FShows, 2);
    EXPECT_EQ(map->FSynchronized, (std::vector<std::pair<int32_t, int32_t>>{{7, -1}}));
    EXPECT_FALSE(map->FExpand);

    // An edit in the entry on word 2 reaches the map through the part itself, reported as that
    // word.
    f.part->Insert(f.part->Search(0, "12") + 1, f.part->Search(0, "12") + 2, "3");
    EXPECT_EQ(map->FChanged, std::vector<int32_t>{2});
    // The installed factory refers to the local variable map, so it has to be removed before that
    // goes out of scope.
    TFrmRoadmap::Install(nullptr);
}

// A block of sigla the document does not know names no witness: rewriting
// it would leave only the empty-list marker, so it stays as it is.
TEST(TAppFileSigla, UnknownSiglaStay)
{
    TAppFixture f(Entry(2, "om. {V9\\Z\\V}") + "\r\n" + Entry(5, "add. 14,  15"));
    EXPECT_TRUE(f.part->MssGruppen(0, 0));
    // The second block is rewritten, which shows that the run goes on behind the block it leaves
    // alone.
    EXPECT_EQ(f.Content(), Entry(2, "om. {V9\\Z\\V}") + "\r\n" + Entry(5, "add. 14, 15"));
}
