#include "tests/editor/DChildTestSupport.h"

#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TObjPopupMenu.h"
#include "editor/intext/TTOTAreas.h"
#include "editor/intext/TTOTReferences.h"
#include "editor/intext/TTextObjectClass.h"
#include "editor/intext/TTextObjectHost.h"
#include "editor/window/TDChildSeams.h"
#include "platform/Errors.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace mc = ObjectMenuCommands;

namespace {

// Records what the objects ask of the windows; answers the question with Yes.
class TRecordingObjectHost : public TTextObjectHost {
public:
    explicit TRecordingObjectHost(QStringList& log) : Log(log) {}
    void ShowHint(TDCFile&, const QString& Hint) override { Log << "hint " + Hint; }
    bool Confirm(const QString& Caption, const QString&) override
    {
        Log << "confirm " + Caption;
        return Answer;
    }
    void SetAndRecord(int32_t Command, int32_t Param) override { Log << QStringLiteral("repeatable %1 %2").arg(Command).arg(Param); }
    void RecordCommand(int32_t Command, int32_t Param) override { Log << QStringLiteral("recorded %1 %2").arg(Command).arg(Param); }
    void StoreLocation(TDCFile&) override { Log << "store location"; }
    void ShowMainTextWords(TDCFile&, int32_t W1, int32_t W2) override { Log << QStringLiteral("main text %1-%2").arg(W1).arg(W2); }
    void ShowPartWord(TDCFile&, int32_t W) override { Log << QStringLiteral("part word %1").arg(W); }
    bool WindowCommand(TDCFile&, int32_t Command, int32_t A, int32_t B) override
    {
        Log << QStringLiteral("window %1 %2 %3").arg(Command).arg(A).arg(B);
        return true;
    }
    void PopupMenu(QMenu&, QPoint) override { Log << "menu"; }
    void PassCommand(TDCFile&, int32_t Command) override { Log << QStringLiteral("passed %1").arg(Command); }

    QStringList& Log;
    bool Answer = true;
};

struct TObjectsFixture {
    explicit TObjectsFixture(const QByteArray& text)
    {
        TTextObjectHost::Install(std::make_unique<TRecordingObjectHost>(Log));
        Host = static_cast<TRecordingObjectHost*>(&TTextObjectHost::Current());
        D = fx.MakeDocument(text);
        F = D->Format->TxtFile.get();
    }
    ~TObjectsFixture()
    {
        TObjPopupMenu::Reset();
        TTextObjectHost::Install(nullptr);
    }
    // The position of the n-th occurrence of s in the main text.
    int32_t At(const char* s, int n = 0)
    {
        int32_t p = F->Search(0, s);
        while (n-- > 0 && p >= 0)
            p = F->Search(p + 1, s);
        return p;
    }
    std::unique_ptr<TTextObject> Get(int32_t A1, int32_t A2) { return TextObjectRegistry::Get(*F, A1, A2); }
    QByteArray Text() { return F->GetAnsiString(0, F->PosLast() - 1); }

    TDChildFixture fx;
    QStringList Log;
    TRecordingObjectHost* Host = nullptr;
    TDatei* D = nullptr;
    TDCFile* F = nullptr;
};

const TTextObjectClass* ClassOf(const std::unique_ptr<TTextObject>& o)
{
    return o ? &o->Class() : nullptr;
}

}  // namespace

// Which area a hit range means: the later opening wins, an area that ends
// inside the range is not meant, a siglum needs its id, commands and
// margins are found from inside their content, chapters and margins by
// their own rules.
TEST(TextObjects, RegistryLookup)
{
    QByteArray margin = "{I\\" + QByteArray(1100, 'm') + "\\I}";
    TObjectsFixture t("a{V1\\qv\\V}b{R1|2\\qr\\R}c{V\\nv\\V}d{Q\\t:x\\Q}e{C1\\ch\\C}f" + margin + "g\r\n");
    const int32_t v = t.At("{V"), r = t.At("{R"), noId = t.At("{V", 1), q = t.At("{Q"), c = t.At("{C"),
                  i = t.At("{I");

    EXPECT_EQ(ClassOf(t.Get(v, r + 2)), &TTOTLineReference::StaticClass());
    EXPECT_EQ(t.Get(v, r + 2)->Position(), r);
    EXPECT_EQ(ClassOf(t.Get(v, v + 2)), &TTOTSiglum::StaticClass());
    // The siglum's closing tag starts at or before A2 - 4: it ends inside.
    const int32_t vEnd = t.At("\\V}");
    EXPECT_EQ(t.Get(v, vEnd + 4), nullptr);
    EXPECT_NE(t.Get(v, vEnd + 3), nullptr);
    EXPECT_EQ(t.Get(noId, noId + 2), nullptr);
    EXPECT_EQ(t.Get(1, 1), nullptr);
    EXPECT_EQ(TextObjectRegistry::GetClass(*t.F, 1, 1), 0);
    // Inside the command's content the innermost kind at A2 is the command.
    const int32_t inCommand = t.At(":x");
    EXPECT_EQ(ClassOf(t.Get(inCommand, inCommand + 1)), &TTOTCommand::StaticClass());
    EXPECT_EQ(t.Get(inCommand, inCommand + 1)->Position(), q);
    EXPECT_EQ(TTOTChapter::GetPos(*t.F, c, c + 2), c);
    // A margin found by its opening in the range, from just inside its
    // content, but not 1000 bytes later.
    EXPECT_EQ(TTOTMargin::GetPos(*t.F, i, i + 2), i);
    EXPECT_EQ(TTOTMargin::GetPos(*t.F, i + 10, i + 11), i);
    EXPECT_EQ(TTOTMargin::GetPos(*t.F, i + 1050, i + 1051), -1);
}

// GetClass names the first kind that tests true; Get keeps the object that
// starts later.
TEST(TextObjects, GetClassAndGetMayDiffer)
{
    TObjectsFixture t("a{W1-2\\q{V1\\qv\\V}w\\W}b\r\n");
    const int32_t w = t.At("{W"), v = t.At("{V");
    EXPECT_EQ(TextObjectRegistry::GetClass(*t.F, w, v + 2), TextObjectRegistry::NumberOf(TTOTTextReference::StaticClass()));
    EXPECT_EQ(ClassOf(t.Get(w, v + 2)), &TTOTSiglum::StaticClass());
}

// A chapter identifier counts only in the main text.
TEST(TextObjects, ChapterOnlyInTheMainText)
{
    TObjectsFixture t("a{C1\\ch\\C}b\r\n");
    std::unique_ptr<TDCFile> copy = TDCFile::CreateVirtual(t.D, "a{C1\\ch\\C}b\r\n");
    EXPECT_EQ(TTOTChapter::GetPos(*copy, 1, 4), -1);
    EXPECT_GT(TTOTChapter::GetPos(*t.F, 1, 4), 0);
}

// Cursors and hover answers of the kinds, without an object.
TEST(TextObjects, CursorsAndHover)
{
    struct Case {
        const TTextObjectClass* cls;
        Qt::KeyboardModifiers shift;
        Qt::CursorShape expected;
        bool hovers;
    } cases[] = {
        {&TTOTTextReference::StaticClass(), Qt::ControlModifier, Qt::PointingHandCursor, false},
        {&TTOTTextReference::StaticClass(), Qt::NoModifier, Qt::ArrowCursor, false},
        {&TTOTLineReference::StaticClass(), Qt::ControlModifier, Qt::PointingHandCursor, false},
        {&TTOTFootnote::StaticClass(), Qt::ControlModifier, Qt::PointingHandCursor, false},
        {&TTOTSiglum::StaticClass(), Qt::ControlModifier, Qt::ArrowCursor, true},
        {&TTOTObject::StaticClass(), Qt::NoModifier, Qt::ArrowCursor, true},
        {&TTOTHeaderReference::StaticClass(), Qt::NoModifier, Qt::ArrowCursor, false},
        {&TTOTCommand::StaticClass(), Qt::NoModifier, Qt::ArrowCursor, false},
        {&TTOTChapter::StaticClass(), Qt::ControlModifier, Qt::IBeamCursor, false},
        {&TTOTMargin::StaticClass(), Qt::NoModifier, Qt::IBeamCursor, false},
    };
    for (const Case& c : cases) {
        Qt::CursorShape cursor = Qt::IBeamCursor;
        c.cls->GetCursor(c.shift, cursor);
        EXPECT_EQ(cursor, c.expected) << TextObjectRegistry::NumberOf(*c.cls);
        EXPECT_EQ(c.cls->CanHover(), c.hovers) << TextObjectRegistry::NumberOf(*c.cls);
    }
    EXPECT_EQ(TextObjectRegistry::Count(), 11);
}

// A siglum's hint lists its witnesses, after its comments when it has them.
TEST(TextObjects, SiglumHint)
{
    TObjectsFixture t("a{V1\\qv\\V}b{V2\\qw\\V}\r\n");
    TSiglum plain, commented;
    plain.ID = 1;
    plain.Mss = {TMs{3, 0}, TMs{4, 0}};
    commented.ID = 2;
    commented.Mss = {TMs{5, 0}};
    commented.Comments = QStringLiteral("the scribe");
    t.D->Format->Sigla = {plain, commented};
    const QString list1 = BlockMsArrayToText(MsArrayToBlockMs(plain.Mss));
    const QString list2 = BlockMsArrayToText(MsArrayToBlockMs(commented.Mss));

    std::unique_ptr<TTextObject> first = t.Get(t.At("{V"), t.At("{V") + 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Hint(), list1);
    EXPECT_TRUE(first->Hover(QPoint()));
    EXPECT_EQ(t.Log.last(), "hint " + list1);
    EXPECT_EQ(t.Get(t.At("{V", 1), t.At("{V", 1) + 2)->Hint(), QStringLiteral("the scribe\r\n(") + list2 + ")");
}

// Ctrl+click on an entry reference shows its words, a double click in its
// apparatus window formats it; Ctrl+click on a line reference stores the
// location and finds, the menu's find does not store.
TEST(TextObjects, ClicksAndMenuCommands)
{
    TObjectsFixture t("a{R1|2\\qr\\R}c\r\n");
    TDCFile& app = *t.D->Format->AppNotFromNr('A', 1, true);
    app.Insert(0, 1, "a{W!3-5\\qw\\W}b\r\n");
    const int32_t w = app.Search(0, "{W"), r = t.At("{R");
    std::unique_ptr<TTextObject> entry = TextObjectRegistry::Get(app, w, w + 2);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->Click(Qt::NoModifier));
    EXPECT_TRUE(entry->Click(Qt::ControlModifier));
    EXPECT_EQ(t.Log, QStringList({"main text 3-5"}));  // the part has no window yet
    EXPECT_FALSE(entry->DblClick());
    ASSERT_NE(app.OpenWindow(), nullptr);
    t.Log.clear();
    EXPECT_TRUE(entry->DblClick());
    EXPECT_EQ(t.Log, QStringList({QStringLiteral("window %1 %2 %3").arg(mc::EditReference).arg(w).arg(app.Search(w, "\\W}"))}));

    t.Log.clear();
    std::unique_ptr<TTextObject> line = t.Get(r, r + 2);
    EXPECT_TRUE(line->Click(Qt::ControlModifier));
    EXPECT_EQ(line->Perform(mc::FindCrossReference), 1);
    EXPECT_EQ(line->Perform(mc::DeleteMargin), 0);
    const QString find = QStringLiteral("window %1 %2 -1").arg(mc::FindCrossReference).arg(r);
    EXPECT_EQ(t.Log, QStringList({"store location", find, find}));
}

// The margin's menu offers the templates, checks the one in force, and a
// choice changes the margin, closes its undo step and is recorded.
TEST(TextObjects, MarginTemplateMenu)
{
    TObjectsFixture t("a{I\\m\\I}b\r\n");
    TMargin m;
    ASSERT_GT(t.D->Format->NeueMargVorlage(QStringLiteral("Glosses"), 7, 0, m, false), 0);
    const int32_t i = t.At("{I");
    std::unique_ptr<TTextObject> margin = t.Get(i, i + 2);
    ASSERT_NE(margin, nullptr);
    ASSERT_TRUE(margin->Popup(TDChildFixture::Window(*t.D), QPoint(5, 5)));
    QMenu& menu = TObjPopupMenu::Current()->Menu();
    QStringList items;
    for (QAction* a : menu.actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? "*" : "") + " " + a->data().toString());
    const int32_t id = t.D->Format->MargVorl.back().ID;
    EXPECT_EQ(items.mid(0, 2), QStringList({"- No Template -* 43008", QStringLiteral("Glosses %1").arg(43008 + id)}));
    EXPECT_EQ(items.mid(2, 4), QStringList({"-", "Swap &margin 41071", "Delete margin 41325", "Change t&o normal text 40991"}));
    EXPECT_EQ(items.size(), 11);

    // The command reaches the menu's object first.
    t.Log.clear();
    menu.actions().at(1)->trigger();
    EXPECT_EQ(t.Log, QStringList({QStringLiteral("recorded 142 %1").arg(id)}));
    TTOTMargin again(t.F, i);
    EXPECT_EQ(again.TemplateID(), id);
    // A command the object does not take goes on to the window.
    t.Log.clear();
    menu.actions().at(3)->trigger();
    EXPECT_EQ(t.Log, QStringList({"passed 41071"}));
}

// Deleting asks first; Yes takes the whole area, No nothing. Dissolving
// keeps the content.
TEST(TextObjects, DeleteAndNormalText)
{
    TObjectsFixture t("a{Q\\t:x\\Q}b{C1\\ch\\C}c\r\n");
    const QByteArray before = t.Text();
    t.Host->Answer = false;
    std::unique_ptr<TTextObject> command = t.Get(t.At("{Q"), t.At("{Q") + 2);
    EXPECT_EQ(command->Perform(mc::DeleteCommand), 1);
    EXPECT_EQ(t.Text(), before);
    t.Host->Answer = true;
    t.Log.clear();
    EXPECT_EQ(command->Perform(mc::DeleteCommand), 1);
    EXPECT_TRUE(t.Text().contains("ab{C1\\ch\\C}c\r\n")) << t.Text().constData();
    EXPECT_EQ(t.Log, QStringList({"confirm Delete Command", "repeatable 41326 0"}));

    std::unique_ptr<TTextObject> chapter = t.Get(t.At("{C"), t.At("{C") + 2);
    chapter->MakeNormalText();
    EXPECT_TRUE(t.Text().contains("abchc\r\n")) << t.Text().constData();

    TTOTCommand outside(t.F, -1);
    outside.Delete();
    outside.MakeNormalText();
    EXPECT_TRUE(t.Text().contains("abchc\r\n")) << t.Text().constData();
}

// An object area without a positive id ends the lookup without an object.
TEST(TextObjects, ObjectWithoutIdIsNoObject)
{
    TObjectsFixture t("a{L0|X1\\ql\\L}b\r\n");
    const int32_t l = t.At("{L");
    EXPECT_THROW(t.Get(l, l + 2), ESilentAbort);
    EXPECT_EQ(TDChildSeams::Current().Object(*t.F, l, l + 2), nullptr);
}

// A mark and a reference at one "{ " resolve to the mark; a mark whose
// notes part does not exist still takes Ctrl+click but not the double click.
TEST(TextObjects, Footnotes)
{
    TObjectsFixture t("a{ |N7|DB\\1\\ }b{ |R1|DB\\2\\ }c\r\n");
    const int32_t mark = t.At("{ "), ref = t.At("{ ", 1);
    std::unique_ptr<TTextObject> both = t.Get(mark, mark + 2);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(&both->Class(), &TTOTFootnote::StaticClass());
    EXPECT_TRUE(TTOTFootnoteReference::StaticClass().Test(*t.F, mark, mark + 2));
    EXPECT_EQ(ClassOf(t.Get(ref, ref + 2)), &TTOTFootnoteReference::StaticClass());

    EXPECT_TRUE(both->Click(Qt::ControlModifier));
    EXPECT_FALSE(both->DblClick());
    EXPECT_TRUE(t.Log.isEmpty());
}

// The window's "Change to normal text" dissolves the object at the caret
// and closes its undo step.
TEST(TextObjects, WindowDissolvesTheObjectAtTheCaret)
{
    TObjectsFixture t("a{C1\\ch\\C}b\r\n");
    TDChild& w = TDChildFixture::Window(*t.D);
    TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
    w.SetCaretMark(t.At("ch"), -1);
    w.PerformCommand(mc::NormalText, 0);
    TDChildCommandOps::Install(nullptr);
    EXPECT_TRUE(t.Text().contains("achb\r\n")) << t.Text().constData();
}
