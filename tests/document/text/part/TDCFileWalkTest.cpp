// The part walks its text through its own area-stack cache, which its edits
// keep in step, and finds embedded objects through its document.
#include "tests/document/text/MarkupTextSupport.h"
#include "tests/document/text/PartTestSupport.h"

#include "document/text/part/TDCFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/markup/TParagraphEndCache.h"
#include "document/text/markup/TQRXObjRef.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Caret places reached by stepping right from the first content position.
std::vector<int32_t> CaretPlaces(TDCFile& part)
{
    std::vector<int32_t> places;
    for (int32_t A = 1; A < part.PosLast() - 4;) {
        places.push_back(A);
        const int32_t next = part.Right(A);
        if (next <= A)
            break;
        A = next;
    }
    return places;
}

// Inserts a fragment or a font span at a caret place, deleting one
// character or one whole atomic area there now and then (never a tag of a
// span alone); says where and what.
std::string EditAtRandomPlace(TDCFile& part, TMarkupTextGenerator& gen)
{
    const std::vector<int32_t> places = CaretPlaces(part);
    const int32_t at = places[size_t(gen.Random(int(places.size())))];
    int32_t M = at;
    if (gen.Random(2) == 0 && part.Pos2RightChar(at) == at && part.GetChar(at) != '\r')
        M = std::max(at, part.Right(at));
    const QByteArray insert = gen.Random(2) == 0 ? gen.Fragment() : gen.FontSpan();
    part.Insert(at - 1, M, insert.constData());
    return " at " + std::to_string(at) + ": " + insert.toStdString();
}

void ExpectCacheAgreesWithScan(TDCFile& part, TMarkupTextGenerator& gen)
{
    const std::vector<std::vector<int>> naive = NaiveAreaKinds(PartText(part));
    for (int i = 0; i < 300; ++i) {
        const int32_t A = gen.Random(int(naive.size()));
        ASSERT_EQ(LevelsOf(part.Pos2Flag(A)), naive[size_t(A)]) << "at " << A;
    }
}

class TOneObject : public TQRXObjectBasic {
public:
    int32_t CX() const override { return 200; }
    int32_t CY() const override { return 100; }
    int32_t BaseLine() const override { return 80; }
};

class TOneObjectList : public TQRXObjectsBasic {
public:
    bool GetRefObj(TQRXObjRef& ORef) override
    {
        if (ORef.ID != 3)
            return false;
        ORef.O = &FObject;
        ORef.SX = FObject.CX();
        ORef.SY = FObject.CY();
        ORef.DBaseLine = FObject.BaseLine();
        return true;
    }
    TOneObject FObject;
};

class TDocumentWithObjects : public TFakeDatei {
public:
    TQRXObjectsBasic* Objects() override { return &FObjects; }
    TOneObjectList FObjects;
};

// A part that asks about its markup while a change is announced, as the
// document's parts do to find where the page layout must be redone; each
// answer is checked against the text as it still is.
class TAskingPart : public TDCFile {
public:
    static std::unique_ptr<TAskingPart> Create(TDateiBasic* doc, const QByteArray& content, TMarkupTextGenerator& gen)
    {
        std::unique_ptr<TAskingPart> part(new TAskingPart(gen));
        part->InitVirtual(doc, content.constData());
        return part;
    }

    void NotifyBeforeInsert(int32_t N, int32_t M, int32_t, const char*) override
    {
        const std::vector<std::vector<int>> naive = NaiveAreaKinds(PartText(*this));
        const int32_t far = FGen.Random(int(naive.size()));
        for (const int32_t A : {N, M, std::min(M + 1, PosLast()), far}) {
            if (LevelsOf(Pos2Flag(A)) != naive[size_t(A)])
                FWrong.push_back(A);
        }
        if (AbsatzBeginn(N) != TMarkupWalker(*this).AbsatzBeginn(N))
            FWrong.push_back(N);
    }

    std::vector<int32_t> FWrong;  // positions answered wrongly during an announcement

private:
    explicit TAskingPart(TMarkupTextGenerator& gen) : TDCFile(TVirtualStore{}), FGen(gen) {}
    TMarkupTextGenerator& FGen;
};

}  // namespace

// Edits through Insert keep the part's cache true: every stack it gives
// equals the one counted from the start of the text.
TEST(TDCFileWalk, CachedAreaStackAgreesWithPlainScanThroughInsert)
{
    for (uint32_t seed = 21; seed <= 23; ++seed) {
        SCOPED_TRACE(seed);
        TTestContext test;
        TFakeDatei doc;
        TMarkupTextGenerator gen(seed);
        auto part = TDCFile::CreatePhysical(&doc);
        part->Append(gen.Part(12000));
        ExpectCacheAgreesWithScan(*part, gen);
        ASSERT_FALSE(part->FlagBuf.Entries().empty());
        for (int edit = 0; edit < 25; ++edit) {
            const std::string edited = EditAtRandomPlace(*part, gen);
            ExpectCacheAgreesWithScan(*part, gen);
            if (::testing::Test::HasFatalFailure())
                FAIL() << "edit " << edit << edited;
        }
    }
}

// A part asked about its area stacks while a change is announced answers
// for the text as it still is, and keeps no answer that the change makes
// wrong. The cache used to be moved for the change before the part was
// told of it, so answers then were read from stacks moved over old bytes.
TEST(TDCFileWalk, AreaStacksAskedDuringAChangeAnswerForTheTextBeforeIt)
{
    for (uint32_t seed = 51; seed <= 53; ++seed) {
        SCOPED_TRACE(seed);
        TTestContext test;
        TFakeDatei doc;
        TMarkupTextGenerator gen(seed);
        auto part = TAskingPart::Create(&doc, gen.Part(12000), gen);
        ExpectCacheAgreesWithScan(*part, gen);
        for (int edit = 0; edit < 25; ++edit) {
            const std::string edited = EditAtRandomPlace(*part, gen);
            ASSERT_EQ(part->FWrong, std::vector<int32_t>{}) << "edit " << edit << edited;
            ExpectCacheAgreesWithScan(*part, gen);
            if (::testing::Test::HasFatalFailure())
                FAIL() << "edit " << edit << edited;
        }
    }
}

// Warming in slices (each at least one block, as a slice past its time
// still does) reaches the end of the text, and after an edit in the middle
// goes on from where the kept entries end; what the part answers stays what
// a walk from the start gives.
TEST(TDCFileWalk, WarmingTheAreaStacksReachesTheEndAndChangesNoAnswer)
{
    TTestContext test;
    TFakeDatei doc;
    TMarkupTextGenerator gen(41);
    auto part = TDCFile::CreatePhysical(&doc);
    part->Append(gen.Part(60000));
    const auto warmWholly = [&] {
        const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        int slices = 1;
        while (part->WarmFlagBuffer(past))
            ASSERT_LT(++slices, 1000) << "no end";
        const std::vector<TFlagCache::TEntry>& entries = part->FlagBuf.Entries();
        const auto furthest = std::max_element(entries.begin(), entries.end(),
            [](const TFlagCache::TEntry& a, const TFlagCache::TEntry& b) { return a.Pos < b.Pos; });
        ASSERT_NE(furthest, entries.end());
        EXPECT_GT(furthest->Pos + TFlagCache::BlockSize, part->PosLast() - 1);
    };
    warmWholly();
    ExpectCacheAgreesWithScan(*part, gen);
    const std::vector<int32_t> places = CaretPlaces(*part);
    const int32_t middle = places[places.size() / 2];
    part->Insert(middle - 1, middle, gen.FontSpan().constData());
    warmWholly();
    ExpectCacheAgreesWithScan(*part, gen);
    EXPECT_FALSE(TDCFile::CreateVirtual(&doc, "short{I\\text\\I}")->WarmFlagBuffer(std::chrono::steady_clock::now()))
        << "a short text keeps no stacks";
}

// The part remembers the last paragraph end it found; asked in the order a
// layout asks, then after edits, a rewrite and across two parts, it answers
// as a walker without any memory does.
TEST(TDCFileWalk, ParagraphEndsAgreeWithAFreshWalk)
{
    TTestContext test;
    TFakeDatei doc;
    TMarkupTextGenerator gen(31);
    auto part = TDCFile::CreatePhysical(&doc);
    part->Append(gen.Part(12000));
    auto other = TDCFile::CreateVirtual(&doc, "one\r\ntwo{N\\x\r\ny\\N}\r\nthree");
    const auto expectAgreement = [&](TDCFile& f, int32_t step) {
        for (int32_t A = 0; A <= f.PosLast(); A += step) {
            ASSERT_EQ(f.ThisAbsatz(A), TMarkupWalker(f).ThisAbsatz(A)) << "at " << A;
            ASSERT_EQ(other->ThisAbsatz(A % other->PosLast()), TMarkupWalker(*other).ThisAbsatz(A % other->PosLast()));
        }
        // Backwards, as paging back asks: each answer from a walk up to
        // where the one before holds.
        for (int32_t A = f.PosLast(); A >= 0; A -= step)
            ASSERT_EQ(f.ThisAbsatz(A), TMarkupWalker(f).ThisAbsatz(A)) << "back at " << A;
    };
    expectAgreement(*part, 1);
    for (int edit = 0; edit < 10; ++edit) {
        const std::vector<int32_t> places = CaretPlaces(*part);
        const int32_t at = places[size_t(gen.Random(int(places.size())))];
        part->ThisAbsatz(at);
        part->Insert(at - 1, at, edit % 2 ? "\r\n" : gen.Fragment().constData());
        expectAgreement(*part, 7);
    }
    const QByteArray text = PartText(*part);
    part->ThisAbsatz(1);
    part->Rewrite();
    part->Append(QByteArray(text).replace("\r\n", "  "));  // the same length, no paragraph ends
    expectAgreement(*part, 7);
}

// The reference update lays out the main text between questions about the
// apparatus: each part keeps its paragraph end until it changes itself, and
// of many parts the one asked about least recently gives way.
TEST(TDCFileWalk, EachPartKeepsItsParagraphEnd)
{
    TTestContext test;
    TFakeDatei doc;
    auto text = TDCFile::CreateVirtual(&doc, "a long paragraph of words\r\nnext\r\n");
    auto apparatus = TDCFile::CreateVirtual(&doc, "an entry\r\nanother\r\n");
    TParagraphEndCache& cache = TParagraphEndCache::Current();
    const int32_t end = text->ThisAbsatz(3);
    const int32_t entryEnd = apparatus->ThisAbsatz(2);
    EXPECT_EQ(cache.Find(*text, 10), end) << "kept while the apparatus was asked";
    EXPECT_EQ(cache.Find(*apparatus, 4), entryEnd);
    apparatus->Insert(1, 2, "x");
    EXPECT_EQ(cache.Find(*apparatus, 4), -1) << "the apparatus changed";
    EXPECT_EQ(cache.Find(*text, 10), end) << "another part changed";
    std::vector<std::unique_ptr<TDCFile>> others;
    for (int i = 0; i < 8; ++i) {
        others.push_back(TDCFile::CreateVirtual(&doc, "other\r\n"));
        others.back()->ThisAbsatz(1);
    }
    EXPECT_EQ(cache.Find(*text, 10), -1) << "eight parts asked about later";
    EXPECT_EQ(cache.Find(*others.front(), 1), others.front()->ThisAbsatz(1));
    text->ThisAbsatz(3);
    text->Insert(1, 2, "y");
    EXPECT_EQ(cache.Find(*text, 10), -1) << "the text changed";
    others.clear();
    EXPECT_EQ(text->ThisAbsatz(3), TMarkupWalker(*text).ThisAbsatz(3)) << "after parts that went";
}

TEST(TDCFileWalk, OperationsAnswerAsTheWalkerDoes)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "ab{I\\cd{Q\\S+:x\\Q}\\I}e\r\nf");
    TMarkupWalker walker(*part);
    for (int32_t A = 0; A <= part->PosLast(); ++A) {
        SCOPED_TRACE(A);
        EXPECT_EQ(part->Right(A), walker.Right(A));
        EXPECT_EQ(part->Left(A), walker.Left(A));
        EXPECT_EQ(part->Pos2RightChar(A), walker.Pos2RightChar(A));
        EXPECT_EQ(part->CorrectCaretPosition(A), walker.CorrectCaretPosition(A));
        EXPECT_EQ(part->ThisAllAbsatz(A), walker.ThisAllAbsatz(A));
        EXPECT_EQ(part->Pos2Flag(A).FF, walker.Pos2Flag(A).FF);
    }
    TCommandStr c;
    ASSERT_TRUE(part->GetCommand(int32_t(PartText(*part).indexOf("{Q")) + 1, c));
    EXPECT_EQ(c.Command, "s+");
}

TEST(TDCFileWalk, ObjectReferencesUseTheDocumentsObjects)
{
    TTestContext test;
    TDocumentWithObjects withObjects;
    TFakeDatei withoutObjects;
    struct {
        const char* name;
        TDateiBasic* doc;
        int32_t sx, sy;
        bool found;
    } cases[] = {
        {"object known to the document", &withObjects, 100, 50, true},
        {"document without objects", &withoutObjects, 100, 10, false},
        {"part without document", nullptr, 100, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(c.doc, "a{L3|X100|Y10\\x\\L}b");
        TQRXObjRef ref;
        ASSERT_TRUE(part->GetObjRef(3, ref));
        EXPECT_EQ(ref.ID, 3);
        EXPECT_EQ(ref.SX, c.sx);
        EXPECT_EQ(ref.SY, c.sy);
        EXPECT_EQ(ref.O != nullptr, c.found);
    }
}
