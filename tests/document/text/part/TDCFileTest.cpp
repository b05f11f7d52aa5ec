/*
 * Tests how parts are created, shown in windows, copied and destroyed, along with undo, template
 * lookup and cross-reference needs. For the window tests, InstallRecordingEnvironment puts a
 * TRecordingEnvironment behind TPartEnvironment; it builds fake windows and records what parts ask
 * for. TShownPart lets a test choose the window class, so a part can be made unshowable or have
 * its class changed while its window is open. The environment is installed before the parts that
 * need it are opened, and it goes on owning the windows after a part lets go of them.
 */
#include "tests/document/text/PartTestSupport.h"

#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Makes fake windows and counts what the parts ask of the layers above.
class TRecordingEnvironment : public TPartEnvironment {
public:
    void PartClosing(TDCFile&) override { ++FClosings; }
    // Throws before anything is stored, so a failed creation leaves FWindows as it was.
    TDChildBas* CreateWindow(TDCFile& part, TWindowClass cls, bool show) override
    {
        if (FFailCreation)
            throw std::runtime_error("no window");
        // Owned here and not by the part, so a test can still read FFreed once the part has given
        // up the window or is itself gone.
        FWindows.push_back(std::make_unique<TFakeWindow>(part, cls));
        if (show)
            FWindows.back()->Show();
        return FWindows.back().get();
    }
    // FActive is what a test declares to be active, FActivated what was asked for. Keeping them
    // apart shows whether activation was requested at all.
    TDChildBas* ActiveWindow() override { return FActive; }
    void ActivateWindow(TDChildBas& window) override { FActivated = &window; }
    // Holds the balance of locks and unlocks: 0 after a call means that each lock was released,
    // not that one was taken.
    void LockRedraw() override { ++FLocks; }
    void UnlockRedraw() override { --FLocks; }
    void NotIdle() override { ++FBusy; }

    std::vector<std::unique_ptr<TFakeWindow>> FWindows;
    TDChildBas* FActive = nullptr;
    TDChildBas* FActivated = nullptr;
    bool FFailCreation = false;
    int32_t FClosings = 0, FLocks = 0, FBusy = 0;
};

TRecordingEnvironment& InstallRecordingEnvironment()
{
    auto environment = std::make_unique<TRecordingEnvironment>();
    // Taken before the move, which leaves the pointer empty. The reference is good for as long as
    // this environment stays installed.
    TRecordingEnvironment& ref = *environment;
    TPartEnvironment::Install(std::move(environment));
    return ref;
}

// A part shown in a window of a class chosen by the test.
class TShownPart : public TDCFile {
public:
    static std::unique_ptr<TShownPart> Create(TDateiBasic* doc)
    {
        // The constructor is private, which rules out make_unique. InitPhysical then attaches the
        // document, so parts should be made through Create only.
        std::unique_ptr<TShownPart> part(new TShownPart());
        part->InitPhysical(doc);
        return part;
    }
    // Reads the field at each call, so changing FClass while a window is open makes the part's
    // class differ from the window's.
    TWindowClass WindowClass() const override { return FClass; }
    TWindowClass FClass = TWindowClass::TxtWnd;

private:
    TShownPart() : TDCFile(TPhysicalStore{}, QString(), false) {}
};

}  // namespace

// Without a text the part has length 0. With one, the text is framed by a leading 0x01 and by CR
// LF and three 0x01 at the end, so even an empty text gives 1 + 2 + 3 = 6 bytes.
TEST(TDCFile, CreateVirtualIsEmptyOrFramesItsText)
{
    TTestContext test;
    TFakeDatei doc;
    auto empty = TDCFile::CreateVirtual(&doc);
    EXPECT_EQ(empty->PosLast(), 0);
    auto framed = TDCFile::CreateVirtual(&doc, "a{F\\b\\F}");
    // The literal is split after \x01 because the a that follows would otherwise be read as
    // another hex digit of the escape.
    EXPECT_EQ(PartText(*framed), QByteArray("\x01" "a{F\\b\\F}\r\n\x01\x01\x01"));
    auto emptyText = TDCFile::CreateVirtual(nullptr, "");
    EXPECT_EQ(PartText(*emptyText), QByteArray("\x01\r\n\x01\x01\x01"));
    EXPECT_EQ(emptyText->GetDateiFormat(), nullptr);
}

TEST(TDCFile, OnlyPhysicalPartsRecordUndo)
{
    TTestContext test;
    TFakeDatei doc;
    auto copy = TDCFile::CreateVirtual(&doc, "abc");
    EXPECT_EQ(copy->InsMode, uiNever);
    copy->Insert(1, 2, "X");
    EXPECT_EQ(doc.Undos().Count(), 0);

    auto part = TDCFile::CreatePhysical(&doc);
    EXPECT_EQ(part->InsMode, uiUndo);
    // Append leaves no undo record, so the count of 1 below belongs to the Insert.
    part->Append("\x01" "abc\r\n\x01\x01\x01");
    part->InsertMode = im_Keyboard;
    part->Insert(1, 2, "X");
    EXPECT_EQ(doc.Undos().Count(), 1);
    // Making the record uses up the kind of change: it moves to LastInsertMode, and InsertMode
    // falls back to im_None.
    EXPECT_EQ(part->InsertMode, im_None);
    EXPECT_EQ(part->LastInsertMode, im_Keyboard);

    TFakeDatei unshown(false);
    auto hidden = TDCFile::CreatePhysical(&unshown);
    hidden->Append("\x01" "abc\r\n\x01\x01\x01");
    hidden->InsertMode = im_Keyboard;
    hidden->Insert(1, 2, "X");
    EXPECT_EQ(hidden->InsertMode, im_Keyboard) << "no record, so the kind of change stays";
}

// Negative results tell the reasons apart: -1 for an empty name or no document, -2 for an unknown
// paragraph template, -3 for an unknown font template. A name starting with character 1 means the
// part's own format and gives 0.
TEST(TDCFile, TemplateIdsComeFromTheDocumentFormat)
{
    TTestContext test;
    TFakeDatei doc;
    doc.FFormat.ParaVorl.push_back({TAbsatz(), "Heading 1", 7, 0});
    doc.FFormat.FontVorl.push_back({TSchrift(), "Emphasis", 9, 0});
    auto part = TDCFile::CreateVirtual(&doc);
    auto loose = TDCFile::CreateVirtual(nullptr);
    struct {
        const char* name;
        int32_t got, want;
    } cases[] = {
        {"paragraph template", part->GetTemplateID("Heading 1"), 7},
        {"unknown paragraph template", part->GetTemplateID("Body"), -2},
        {"empty paragraph name", part->GetTemplateID(""), -1},
        {"part's own format", part->GetTemplateID(QString(QChar(1)) + "Text"), 0},
        {"font template", part->GetFontTemplateID("Emphasis"), 9},
        {"unknown font template", part->GetFontTemplateID("Strong"), -3},
        {"no document", loose->GetTemplateID("Heading 1"), -1},
        {"no document, font", loose->GetFontTemplateID("Emphasis"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(TDCFile, OpenWindowMakesOneWindowUnderARedrawLock)
{
    TTestContext test;
    TRecordingEnvironment& environment = InstallRecordingEnvironment();
    TFakeDatei doc;
    auto part = TShownPart::Create(&doc);

    TDChildBas* window = part->OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(part->Wnd, window);
    EXPECT_EQ(environment.FLocks, 0);
    EXPECT_EQ(doc.FWordUpdates, 1);
    // A second call must find the existing window, restore it from its minimized state and create
    // no other.
    environment.FWindows.back()->FMinimized = true;
    EXPECT_EQ(part->OpenWindow(), window);
    EXPECT_EQ(environment.FWindows.size(), 1u);
    EXPECT_FALSE(environment.FWindows.back()->FMinimized);

    part->FClass = TWindowClass::None;
    auto unshowable = TShownPart::Create(&doc);
    unshowable->FClass = TWindowClass::None;
    EXPECT_EQ(unshowable->OpenWindow(), nullptr);

    // The exception reaches the caller, and the part must not be left pointing at a window that
    // was never made.
    environment.FFailCreation = true;
    auto failing = TShownPart::Create(&doc);
    EXPECT_THROW(failing->OpenWindow(), std::runtime_error);
    EXPECT_EQ(failing->Wnd, nullptr);
    EXPECT_EQ(environment.FLocks, 0) << "the lock is released when creation fails";
}

TEST(TDCFile, ReOpenWindowOnlyWhenTheClassChanged)
{
    TTestContext test;
    TRecordingEnvironment& environment = InstallRecordingEnvironment();
    TFakeDatei doc;
    auto part = TShownPart::Create(&doc);
    part->OpenWindow();
    // The pointer stays usable after the window is freed, because the environment keeps the
    // object.
    TFakeWindow* first = environment.FWindows.back().get();
    first->SetPosAtCaret(5);
    first->SetPosAtMark(2);

    part->ReOpenWindow();
    EXPECT_EQ(part->Wnd, first);
    EXPECT_FALSE(first->FFreed);

    // Now the part asks for another class than its window has, so the window is replaced, and
    // caret 5 and mark 2 must move to the new one.
    part->FClass = TWindowClass::NotWndXML;
    part->ReOpenWindow();
    EXPECT_TRUE(first->FFreed);
    ASSERT_NE(part->Wnd, nullptr);
    // The old object still exists, so its address cannot have been reused and the comparison is
    // meaningful.
    EXPECT_NE(part->Wnd, first);
    EXPECT_EQ(part->Wnd->WindowClass(), TWindowClass::NotWndXML);
    EXPECT_EQ(part->Wnd->PosAtCaret(), 5);
    EXPECT_EQ(part->Wnd->PosAtMark(), 2);
}

TEST(TDCFile, EnsureOpenWindowGivesTheActivationBack)
{
    TTestContext test;
    TRecordingEnvironment& environment = InstallRecordingEnvironment();
    TFakeDatei doc;
    auto other = TShownPart::Create(&doc);
    // Another part's window counts as active, so the test can see the activation handed back to it
    // after the new window is made.
    environment.FActive = other->OpenWindow();
    auto part = TShownPart::Create(&doc);
    part->EnsureOpenWindow();
    ASSERT_NE(part->Wnd, nullptr);
    EXPECT_EQ(environment.FWindows.back()->FShows, 0) << "made, not shown";
    EXPECT_EQ(environment.FActivated, environment.FActive);
}

TEST(TDCFile, DestroyingAPartFreesItsWindowAndItsHistory)
{
    TTestContext test;
    TRecordingEnvironment& environment = InstallRecordingEnvironment();
    TFakeDatei doc;
    auto part = TShownPart::Create(&doc);
    part->OpenWindow();
    // The window and environment outlive the part, so what its destruction did to both can be
    // checked afterwards.
    part.reset();
    EXPECT_TRUE(environment.FWindows.back()->FFreed);
    EXPECT_EQ(environment.FClosings, 1);
}

// Key, command, scroll and mouse button messages each call NotIdle once; the fifth message, of
// kind Other, must not, which leaves the count at 4.
TEST(TDChildBas, UserInputPostponesBackgroundWork)
{
    TTestContext test;
    TRecordingEnvironment& environment = InstallRecordingEnvironment();
    auto part = TDCFile::CreateVirtual(nullptr);
    TFakeWindow window(*part);
    for (auto kind : {TDChildBas::TMessageKind::Key, TDChildBas::TMessageKind::Command,
                      TDChildBas::TMessageKind::Scroll, TDChildBas::TMessageKind::MouseButton})
        window.WndProc(kind);
    window.WndProc(TDChildBas::TMessageKind::Other);
    EXPECT_EQ(environment.FBusy, 4);
}

// BasedOn reaches only the part in the same document and stays 0 in the other, while the view,
// window and section settings are copied across documents.
TEST(TDCFile, AssignFromTakesTheBasisOnlyWithinOneDocument)
{
    TTestContext test;
    TFakeDatei doc, otherDoc;
    auto source = TDCFile::CreateVirtual(&doc);
    source->BasedOn = 12;
    source->AnsichtModus = 1;
    source->WndZoom = 150;
    source->rectWnd = {1, 2, 3, 4};
    source->Abschnitt.nSpalten = 3;
    source->Abschnitt.Breite = 1200;
    auto sibling = TDCFile::CreateVirtual(&doc);
    auto stranger = TDCFile::CreateVirtual(&otherDoc);
    sibling->AssignFrom(*source);
    stranger->AssignFrom(*source);
    EXPECT_EQ(sibling->BasedOn, 12);
    EXPECT_EQ(stranger->BasedOn, 0);
    EXPECT_EQ(stranger->AnsichtModus, 1);
    EXPECT_EQ(stranger->WndZoom, 150);
    EXPECT_EQ(stranger->rectWnd.Bottom, 4);
    EXPECT_EQ(stranger->Abschnitt.nSpalten, 3);
    EXPECT_EQ(stranger->Abschnitt.Breite, 1200);
    TAbschnitt section;
    // Looks the section up by position, to show that the copied columns are also what the part
    // reports for its text.
    stranger->Pos2Abschnitt(1, section);
    EXPECT_EQ(section.nSpalten, 3);
}

TEST(TDCFile, GetNeedUmbruchCollectsTheNeedsOfCrossReferences)
{
    TTestContext test;
    TFakeDatei doc;
    // The character after {R carries the flags: U+0090 differs from U+0080 by the page bit, U+00A0
    // by the stored-lines bit, and U+00B0 has both. Needs are joined with OR, so a line reference
    // (0x04) and a page reference (0x88) give 0x8C. Once 0x20 is among them the scan ends, which
    // is why 0xA8 does not become 0xAC.
    struct { const char* name; QByteArray text; uint32_t need; uint32_t want; } cases[] = {
        {"no references", "plain text", 0, 0},
        {"line reference", "a {R\xC2\x80" "1\\r\\R}", 0, 0x04},
        {"line reference with stored lines", "a {R\xC2\xA0" "1\\r\\R}", 0, 0x14},
        {"page reference", "a {R\xC2\x90" "1\\r\\R}", 0, 0x88},
        {"page reference with stored lines", "a {R\xC2\xB0" "1\\r\\R}", 0, 0xA8},
        {"both kinds", "{R\xC2\x80" "1\\r\\R} {R\xC2\x90" "2\\r\\R}", 0, 0x8C},
        {"scan stops once stored lines are allowed",
         "{R\xC2\xB0" "1\\r\\R} {R\xC2\x80" "2\\r\\R}", 0, 0xA8},
        {"nothing when the state already allows stored lines", "{R\xC2\x80" "1\\r\\R}", 0x20, 0},
        {"other bits of the state do not matter", "{R\xC2\x80" "1\\r\\R}", 0x04 | 0x40, 0x04},
        {"a broken tag is skipped", "a {R\xC2\x90" "1 b", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc, c.text.constData());
        EXPECT_FALSE(part->PageZitat());
        // For a part whose PageZitat is false, the first argument must make no difference to the
        // result.
        EXPECT_EQ(part->GetNeedUmbruch(true, c.need), c.want);
        EXPECT_EQ(part->GetNeedUmbruch(false, c.need), c.want);
    }
}

// Both lookups answer -1 when the document has no main text; the first is also tried without a
// document.
TEST(TDCFile, TextFilePosNeedsAMainText)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "x y");
    EXPECT_EQ(part->TextFilePos1(2), -1);
    EXPECT_EQ(part->TextFilePos2(2), -1);
    auto free = TDCFile::CreateVirtual(nullptr, "x y");
    EXPECT_EQ(free->TextFilePos1(2), -1);
}

TEST(TLocation, ShowPutsCaretAndMarkInTheOpenedWindow)
{
    TTestContext test;
    TRecordingEnvironment& environment = InstallRecordingEnvironment();
    TFakeDatei doc;
    auto part = TShownPart::Create(&doc);
    // The values are the part, the caret and the mark. The extra parentheses keep the commas
    // inside the braces from splitting the macro's argument.
    EXPECT_TRUE((::TLocation{part.get(), 7, 3}.Show()));
    ASSERT_EQ(environment.FWindows.size(), 1u);
    TFakeWindow& window = *environment.FWindows.back();
    EXPECT_EQ(window.PosAtCaret(), 7);
    EXPECT_EQ(window.PosAtMark(), 3);
    EXPECT_GE(window.FShows, 1);

    // The window is already open, so it is reused, and a mark of -1 removes the earlier mark at 3.
    EXPECT_TRUE((::TLocation{part.get(), 2, -1}.Show()));
    EXPECT_EQ(environment.FWindows.size(), 1u);
    EXPECT_EQ(window.PosAtCaret(), 2);
    EXPECT_EQ(window.PosAtMark(), -1);
}

// Covers three ways to end up without a window: a class that has none, a creation that throws, and
// a location without a part. Show turns the exception into false, whereas OpenWindow lets it
// through, and no message box may appear.
TEST(TLocation, ShowWithoutAWindowIsFalseAndSilent)
{
    TTestContext test;
    TRecordingEnvironment& environment = InstallRecordingEnvironment();
    TFakeDatei doc;
    auto unshowable = TShownPart::Create(&doc);
    unshowable->FClass = TWindowClass::None;
    EXPECT_FALSE((::TLocation{unshowable.get(), 1, -1}.Show()));
    environment.FFailCreation = true;
    auto failing = TShownPart::Create(&doc);
    EXPECT_FALSE((::TLocation{failing.get(), 1, -1}.Show()));
    EXPECT_FALSE(::TLocation{}.Show());
    EXPECT_TRUE(test.UI().FBoxes.empty());
}
