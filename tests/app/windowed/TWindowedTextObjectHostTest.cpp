#include "app/mainwindow/TMainForm.h"
#include "app/timers/TMainTimers.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTextObject.h"
#include "editor/intext/TTextObjectClass.h"
#include "editor/intext/TTextObjectHost.h"
#include "editor/search/TLocationHistory.h"
#include "editor/window/TDChild.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The sample opened with its windows by the program's own set-up, its
// first apparatus part shown.
class WindowedTextObjects : public testing::Test {
protected:
    void SetUp() override
    {
        const QString copy = FStart.Context().TempFolder() + QStringLiteral("/Sample.qrx");
        ASSERT_TRUE(QFile::copy(SamplePath(), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        FD = Dateien().Get(copy, true, nullptr);
        ASSERT_NE(FD, nullptr);
        FApp = FD->Format->AppFile(1);
        ASSERT_NE(FApp, nullptr);
        FApp->OpenWindow();
        ASSERT_NE(dynamic_cast<TDChild*>(FApp->Wnd), nullptr);
    }
    // The entry object of the first reference tag of the apparatus.
    std::unique_ptr<TTextObject> FirstEntry(int32_t& at)
    {
        at = FApp->Search(0, "{W");
        return at < 0 ? nullptr : TextObjectRegistry::Get(*FApp, at, at + 2);
    }
    int32_t EntryCount() const
    {
        int32_t n = 0;
        for (int32_t at = FApp->Search(0, "{W"); at >= 0; at = FApp->Search(at + 2, "{W"))
            ++n;
        return n;
    }

    TWindowedStart FStart;
    TDatei* FD = nullptr;
    TAppFile* FApp = nullptr;
};

// A page-layout manager whose background step notes whether the fields
// hear of the background work while it runs.
class TFieldsAskingLayoutManager : public TPOManagerBasic {
public:
    void Timer() override { FBusySeen = TTextObjectHost::Current().BackgroundActivity(); }
    bool FBusySeen = false;
};

}  // namespace

// "Delete reference" from an entry's pop-up menu reached the window only
// through a host that answered "handled" and did nothing: the reference
// stayed. Through the program's host it goes, as with Ctrl+Del.
TEST_F(WindowedTextObjects, DeleteReferenceFromTheEntryMenuDeletesIt)
{
    const int32_t before = EntryCount();
    ASSERT_GT(before, 0);
    int32_t at = -1;
    std::unique_ptr<TTextObject> entry = FirstEntry(at);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Perform(ObjectMenuCommands::EditDeleteReference), 1);
    EXPECT_EQ(EntryCount(), before - 1);
    EXPECT_TRUE(FD->IsDirty);
}

// A jump from a reference to its words was not stored, so Back had
// nowhere to return to.
TEST_F(WindowedTextObjects, JumpFromAnEntryCanBeWalkedBack)
{
    int32_t at = -1;
    std::unique_ptr<TTextObject> entry = FirstEntry(at);
    ASSERT_NE(entry, nullptr);
    auto* window = dynamic_cast<TDChild*>(FApp->Wnd);
    window->SetCaretMark(at, -1);
    EXPECT_FALSE(LocationHistory().CanBack());
    EXPECT_EQ(entry->Perform(ObjectMenuCommands::FindReference), 1);
    EXPECT_TRUE(LocationHistory().CanBack());
    ASSERT_FALSE(LocationHistory().L.empty());
    EXPECT_EQ(LocationHistory().L.front().F, static_cast<TDCFile*>(FApp));
    EXPECT_EQ(LocationHistory().L.front().N, at);
}

// Fields updated themselves in the middle of the background pagination:
// the program's host never told them that it was at work.
TEST_F(WindowedTextObjects, FieldsHearOfTheBackgroundPagination)
{
    auto manager = std::make_unique<TFieldsAskingLayoutManager>();
    TFieldsAskingLayoutManager& seen = *manager;
    TPOManagerBasic::Install(std::move(manager));
    FStart.Form().Timers().TimerBackgroundTimer();
    EXPECT_TRUE(seen.FBusySeen);
    EXPECT_FALSE(TTextObjectHost::Current().BackgroundActivity());
}
