/*
 * Exercises the document registry reached through Dateien(): opening, sharing, walking, looking up
 * and closing documents. TDocumentTest writes the files and supplies a test UI, whose prepared
 * answers and recorded message boxes the checks read. Get hands out a document for a path and can
 * name another document as its user, and Release takes that use back. The expected counts and
 * lists are those of the documents opened within the same test.
 */
#include "document/TDateien.h"

#include "DocumentTestSupport.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Three documents A, B, C opened from files without windows.
struct TThreeDocuments {
    explicit TThreeDocuments(TDocumentTest& t)
    {
        for (const char* name : {"A.qrx", "B.qrx", "C.qrx"})
            paths << t.Write(QString::fromLatin1(name), TextContainer(GoldenParts()));
        for (const QString& path : paths)
            docs.push_back(Dateien().Get(path, false, nullptr));
    }
    QStringList paths;
    std::vector<TDatei*> docs;
};

}  // namespace

TEST(TDateien, GetTwiceReleaseTwice)
{
    TDocumentTest t;
    const QString user = t.Write("User.qrx", TextContainer(GoldenParts()));
    const QString used = t.Write("Used.qrx", TextContainer(GoldenParts()));
    TDatei* A = Dateien().Get(user, true, nullptr);
    TDatei* D = Dateien().Get(used, false, A);
    // A second Get for the same user returns the same object but counts once more. D therefore
    // needs two releases: after the first it is still found by its path, after the second only A
    // is left.
    EXPECT_EQ(Dateien().Get(used, false, A), D);
    EXPECT_EQ(Dateien().Count(), 2);
    Dateien().Release(D, A);
    EXPECT_EQ(Dateien().DateiFromPath(used), D);
    Dateien().Release(D, A);
    EXPECT_EQ(Dateien().DateiFromPath(used), nullptr);
    EXPECT_EQ(Dateien().Count(), 1);
}

// Closing documents loaded without windows used to drop their changes.
TEST(TDateien, IdleClosesOnlyUnusedUnchangedBackgroundDocuments)
{
    TDocumentTest t;
    TThreeDocuments three(t);
    // A.qrx is already open, so this shows docs[0] instead of adding a document. Three files and
    // the one in memory make the count of 4 below.
    TDatei* shown = Dateien().Get(three.paths[0], true, nullptr);
    TDatei* changed = three.docs[1];
    changed->Format->TxtFile->Insert(0, 1, "x");
    TDatei* memory = TDatei::CreateVirtual(TextContainer(GoldenParts()).constData(),
                                           int32_t(TextContainer(GoldenParts()).size()));
    TDatei* used = three.docs[2];
    // MayUse lists the documents that may refer to this one. Idle keeps the document while the
    // list has an entry and closes it once the list is empty.
    used->MayUse.push_back(shown);
    Dateien().Idle();
    EXPECT_EQ(Dateien().Count(), 4);
    used->MayUse.clear();
    Dateien().Idle();
    EXPECT_EQ(Dateien().GetAll(), (std::vector<TDatei*>{shown, changed, memory}));
    Dateien().Release(changed, nullptr);
    EXPECT_EQ(Dateien().Count(), 3);
    EXPECT_EQ(t.Boxes(), QString());
}

TEST(TDateien, CanCloseStopsAtTheFirstCancel)
{
    TDocumentTest t;
    TThreeDocuments three(t);
    for (TDatei* D : three.docs)
        D->Format->TxtFile->Insert(0, 1, "x");
    // The questions run from the last document backwards: No closes C without saving, Cancel keeps
    // B and ends the round before A is asked.
    t.UI().FAnswers = {MsgBox::IdNo, MsgBox::IdCancel};
    EXPECT_FALSE(Dateien().CanClose());
    EXPECT_EQ(Dateien().GetAll(), (std::vector<TDatei*>{three.docs[0], three.docs[1]}));
    EXPECT_EQ(ReadAll(three.paths[2]), TextContainer(GoldenParts()));
}

TEST(TDateien, WalkingTheShownDocuments)
{
    TDocumentTest t;
    TThreeDocuments three(t);
    TDatei* A = three.docs[0];
    TDatei* B = three.docs[1];
    TDatei* C = three.docs[2];
    EXPECT_EQ(Dateien().NextDoc(C), A);
    EXPECT_EQ(Dateien().NextDoc(nullptr), A);
    EXPECT_EQ(Dateien().NextDoc(A), B);
    B->ShowWindows(nullptr);
    EXPECT_EQ(Dateien().NextOpenDoc(B), B);  // the only shown one
    EXPECT_EQ(Dateien().NextOpenDoc(A), B);
    C->ShowWindows(nullptr);
    EXPECT_EQ(Dateien().NextOpenDoc(C), B);
    // The distance is the number of NextOpenDoc steps: from the hidden A the walk reaches B, then
    // C, which gives 2. A result of 0 means the same document or that one end cannot be used.
    struct { const char* name; TDatei* from; TDatei* to; int32_t want; } cases[] = {
        {"to itself", B, B, 0},
        {"one step", B, C, 1},
        {"round the end", C, B, 1},
        {"to a document not shown", B, A, 0},
        {"from nil", nullptr, B, 0},
        {"from one not shown", A, C, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dateien().ActivationDistance(c.from, c.to), c.want);
    }
}

TEST(TDateien, GatheredComplaintsNameAMissingDocumentOnce)
{
    TDocumentTest t;
    // From here until Complain, missing documents are collected without a box; the single box then
    // lists them in the order they were added.
    Dateien().GatherComplaints();
    Dateien().AddMissingDatei(QStringLiteral("/x/Gone.qrx"));
    Dateien().AddMissingDatei(QStringLiteral("/x/Gone.qrx"));
    Dateien().AddMissingDatei(QStringLiteral("/x/Other.qrx"));
    EXPECT_EQ(t.Boxes(), QString());
    Dateien().Complain();
    ASSERT_EQ(t.UI().FBoxes.size(), 1u);
    EXPECT_EQ(t.UI().FBoxes[0].text.count(QStringLiteral("Gone.qrx")), 1);
    EXPECT_TRUE(t.UI().FBoxes[0].text.endsWith(QStringLiteral("/x/Gone.qrx\n/x/Other.qrx")));
    // Clearing ends the gathering, so the next missing document gets a box at once, even one
    // already named before.
    Dateien().ClearComplaints();
    Dateien().AddMissingDatei(QStringLiteral("/x/Gone.qrx"));
    EXPECT_EQ(t.UI().FBoxes.size(), 2u);
}

TEST(TDateien, LookupsByPathAndCaption)
{
    TDocumentTest t;
    TThreeDocuments three(t);
    EXPECT_EQ(Dateien().DateiFromCaption(QStringLiteral("B")), three.docs[1]);
    EXPECT_EQ(Dateien().DateiFromPath(three.paths[2]), three.docs[2]);
    EXPECT_EQ(Dateien().DateiFromPath(t.Docs() + QStringLiteral("/c.qrx")), nullptr);
    EXPECT_TRUE(Dateien().IsAvailable(three.docs[0]->Format->TxtFile.get()));
    // Enters docs[0] as a user of the document at paths[1], in the same list that Idle consults.
    Dateien().SetNeedUmbruch(three.docs[0], three.paths[1], nullptr, 4);
    EXPECT_EQ(three.docs[1]->MayUse, std::vector<TDatei*>{three.docs[0]});
}

TEST(TDateien, OpenOrImportOpensDocumentsAndImportsOtherFiles)
{
    TDocumentTest t;
    const QString document = t.Write(QStringLiteral("Doc.qrx"), TextContainer(GoldenParts()));
    const QString words = t.Write(QStringLiteral("words.txt"), "alpha beta\n");
    TDatei* D = Dateien().OpenOrImport(document, false);
    EXPECT_EQ(D->PathName(), document);
    EXPECT_FALSE(D->NeueDatei());
    TDatei* I = Dateien().OpenOrImport(words, false);
    EXPECT_TRUE(I->NeueDatei());
    EXPECT_NE(I->PathName(), words);
    EXPECT_TRUE(I->Format->TxtFile->GetAnsiString(0, I->Format->TxtFile->PosLast() - 1).contains("alpha beta"));
    EXPECT_EQ(ReadAll(words), "alpha beta\n");
    EXPECT_THROW(Dateien().OpenOrImport(t.Docs() + QStringLiteral("/None.qrx"), false), ESilentAbort);
    EXPECT_TRUE(t.Boxes().contains(LoadStr(88)));
}
