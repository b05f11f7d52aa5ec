// The part walks its text through its own area-stack cache and finds
// embedded objects through its document.
#include "PartTestSupport.h"

#include "document/text/TDCFile.h"
#include "document/text/TMarkupWalker.h"
#include "document/text/TQRXObjRef.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The 2:1 proportion is what the expected sizes in the object test rest on.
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
        // An unknown id leaves the reference as it was.
        if (ORef.ID != 3)
            return false;
        // The reference points into this list, so the list must outlive it.
        ORef.O = &FObject;
        ORef.SX = FObject.CX();
        ORef.SY = FObject.CY();
        ORef.DBaseLine = FObject.BaseLine();
        return true;
    }
    TOneObject FObject;
};

// Differs from its base just in having an object list, so the object test can run the same text
// with and without one.
class TDocumentWithObjects : public TFakeDatei {
public:
    TQRXObjectsBasic* Objects() override { return &FObjects; }
    TOneObjectList FObjects;
};

}  // namespace

// The text puts a command inside an area and a paragraph break after it, so the positions compared
// fall inside markup, at its edges and in plain text.
TEST(TDCFileWalk, OperationsAnswerAsTheWalkerDoes)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "ab{I\\cd{Q\\S+:x\\Q}\\I}e\r\nf");
    // The walker is built separately on the same part, so each answer of the part is checked
    // against one obtained without going through the part's own methods.
    TMarkupWalker walker(*part);
    // PosLast itself is included, to compare the behaviour at the end of the text too.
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
    // The position passed is that of the letter after the brace. Searching for it avoids counting
    // the bytes in front by hand.
    ASSERT_TRUE(part->GetCommand(int32_t(PartText(*part).indexOf("{Q")) + 1, c));
    // The command is written "S+:x" in the text; its name comes back in lower case and without
    // what follows the colon.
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
        // The call succeeds in all three cases; a missing object shows just in the null O.
        ASSERT_TRUE(part->GetObjRef(3, ref));
        EXPECT_EQ(ref.ID, 3);
        EXPECT_EQ(ref.SX, c.sx);
        EXPECT_EQ(ref.SY, c.sy);
        EXPECT_EQ(ref.O != nullptr, c.found);
    }
}
