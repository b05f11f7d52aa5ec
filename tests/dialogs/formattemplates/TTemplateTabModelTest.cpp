/*
 * Tests the model behind the format dialog's templates tab without its widgets. A scene prepares a
 * document's format, lets the dialog model take its working copy and puts the tab model on that
 * copy; the tests then choose an entry, call the handler of a button or box and look at the
 * working copy, the message boxes and the recorded dialog calls. Answers, inputs and names have to
 * be queued before the handler that asks for them runs.
 */
#include "dialogs/formattemplates/TTemplateTabModel.h"

#include "TemplateTabTestSupport.h"
#include "dialogs/documentformat/FormatDlgTestSupport.h"
#include "dialogs/documentformat/TFormatDlgModel.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "dialogs/formatdescription/FormatDescription.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "platform/TUserInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A document whose format holds templates, the format dialog's working
// copy of it and the tab's model on that copy.
class TTabScene {
public:
    explicit TTabScene(const std::function<void(TDateiFormat&)>& prepare = {})
    {
        // Templates must be in the document's format before the dialog model is made, since the
        // model works on a copy. Later changes through Format() would not show in Frm().
        if (prepare)
            prepare(Format());
        FDlg = std::make_unique<TFormatDlgModel>(Format(), FScene.Doc().Beschreibung);
        FTab = std::make_unique<TTemplateTabModel>(*FDlg, nullptr);
    }
    TDateiFormat& Format() { return *FScene.Doc().Format; }
    TDateiFormat& Frm() { return FDlg->Frm(); }
    TFormatDlgModel& Dlg() { return *FDlg; }
    TTemplateTabModel& Tab() { return *FTab; }
    TFormatDlgScene& Scene() { return FScene; }
    TRecordingTemplateDialogs& Dialogs() { return FDialogs; }
    void Choose(const QString& item)
    {
        // Fails the test for an unknown item instead of passing -1 on. ASSERT_GE leaves just this
        // helper, so the calling test goes on after the failure.
        const int32_t i = int32_t(FTab->Items().indexOf(item));
        ASSERT_GE(i, 0) << item.toStdString();
        FTab->CBTemplateChange(i);
    }
    // The CBBasedOn position of an item.
    int32_t BasedOnPosition(const QString& item) { return int32_t(FTab->Items().indexOf(item)) + 1; }

private:
    TFormatDlgScene FScene;
    // Installed before the tab model is made, and kept as a reference so that tests can queue
    // names and read the calls.
    TRecordingTemplateDialogs& FDialogs = InstallRecordingTemplateDialogs();
    std::unique_ptr<TFormatDlgModel> FDlg;
    // Declared last and so destroyed first, while the dialog model it was built on still exists.
    std::unique_ptr<TTemplateTabModel> FTab;
};

int32_t TemplateTabModelTestAddPara(TDateiFormat& f, const QString& name, int32_t parent, const TAbsatz& abs)
{
    // NeueParaVorlage returns a number in the list, but a parent is given as an ID, so the result
    // is converted before a test can pass it on as parent.
    return f.ParaVorlageNrToID(f.NeueParaVorlage(name, 1, parent, abs, true));
}

TAbsatz TemplateTabModelTestUndefined()
{
    TAbsatz abs;
    abs.Undefine();
    return abs;
}

// What the re-based template sets itself; Long makes its text far longer
// than 1023 characters: every tab stop in all three parts, three fonts and
// a drop capital.
void SetOwnFields(TAbsatz& abs, bool Long)
{
    // These two fields are set in both variants, so the short format has own fields to keep as
    // well.
    abs.A[0].AbstVor = 120;
    abs.A[0].Schrift.SetFontStyle(TSchrift::fsBold, true);
    if (!Long)
        return;
    const char* fonts[] = {"Liberation Serif", "DejaVu Sans", "Liberation Mono"};
    for (int32_t part = 0; part < 3; ++part) {
        TAbsatzTeil& p = abs.A[part];
        // Tab positions differ so that none coincide: 10000 with L, 10097 with R, 10194 with C,
        // then L again at 10291.
        for (int32_t i = 0; i < TAbsatzTeil::TabCount; ++i)
            p.AddTab(TTab{10000 + 97 * i, "LRC"[i % 3], u'.'});
        p.Schrift.SchriftSetFontName(QString::fromLatin1(fonts[part]));
        p.Schrift.Size = 110 + part;
        p.Schrift.Color = 0x123456 + part;
        p.Schrift.Lang = 1031;
        p.Schrift.Wide = 12;
        p.Left = 50 + part;
        p.Right = 15000 + part;
        p.Einzug = -250;
        p.AbstNach = 60 + part;
        p.Zeile = -2400;
    }
    abs.A[0].DropCap.Lines = 3;
    // Has to follow the loop, which gives part 1 the font whose NID is used here.
    abs.A[0].DropCap.NID = abs.A[1].Schrift.NID;
}

}  // namespace

TEST(TTemplateTabModel, EntriesAndTheirParentsPositions)
{
    TTabScene s([](TDateiFormat& f) {
        // Two note entries, the first one named, to show both forms of the caption.
        f.SetNNot(2);
        f.NotFile(1)->Bezeichnung = "Commentary";
        const int32_t a = TemplateTabModelTestAddPara(f, "A", 0, TemplateTabModelTestUndefined());
        TemplateTabModelTestAddPara(f, "B", a, TemplateTabModelTestUndefined());
        f.NeueFontVorlage("F", 1, 0, TSchrift::UndefinedInstance(), false);
        TMargin m;
        m.Undefine();
        f.NeueMargVorlage("M", 1, 0, m, false);
    });
    const TDateiFormat& f = s.Frm();
    const QStringList items = s.Tab().Items();
    ASSERT_EQ(items.mid(0, 4), QStringList({"Text", "Header & Footer", "Notes 1: Commentary", "Notes 2"}));
    EXPECT_EQ(items.mid(items.size() - 4), QStringList({"A", "B", "F", "M"}));
    // Positions are those of the parent list: 0 is no parent, 1 is "Text", 2 is "Header & Footer"
    // and 4 is "Notes 2". Parts have negative IDs, templates are looked up by name.
    EXPECT_EQ(s.Tab().IndexToTemplateID(0), 0);
    EXPECT_EQ(s.Tab().IndexToTemplateID(1), -256);
    EXPECT_EQ(s.Tab().IndexToTemplateID(2), -512);
    EXPECT_EQ(s.Tab().IndexToTemplateID(4), -1026);
    EXPECT_EQ(s.Tab().IndexToTemplateID(5), -2049);
    EXPECT_EQ(s.Tab().IndexToTemplateID(s.BasedOnPosition("B")), f.ParaVorlageToID("B"));
    EXPECT_EQ(s.Tab().IndexToTemplateID(s.BasedOnPosition("M")), f.MargVorlageToID("M"));
    // The last item has position size, so size + 1 lies one past the end and is answered like no
    // parent.
    EXPECT_EQ(s.Tab().IndexToTemplateID(int32_t(items.size()) + 1), 0);

    s.Choose("B");
    EXPECT_EQ(s.Tab().ActTyp, at_Form);
    EXPECT_EQ(s.Tab().BasedOnIndex(), s.BasedOnPosition("A"));
    EXPECT_TRUE(s.Tab().Buttons().Delete);
    EXPECT_FALSE(s.Tab().Buttons().Settings);
    s.Choose("Notes 2");
    // The same ID that position 4 gave above: the chosen entry and the parent list number the
    // parts alike.
    EXPECT_EQ(s.Tab().ActAbsID, -1026);
    EXPECT_TRUE(s.Tab().Buttons().Section);
    EXPECT_FALSE(s.Tab().Buttons().Rename);
    s.Choose("F");
    // A font template has no paragraph format, so there is nothing to point at and the paragraph
    // button is off.
    EXPECT_EQ(s.Tab().ActAbs(), nullptr);
    EXPECT_FALSE(s.Tab().Buttons().Paragraph);
}

TEST(TTemplateTabModel, ParentThatMakesACycleIsRefused)
{
    TTabScene s([](TDateiFormat& f) {
        const int32_t a = TemplateTabModelTestAddPara(f, "A", 0, TemplateTabModelTestUndefined());
        const int32_t b = TemplateTabModelTestAddPara(f, "B", a, TemplateTabModelTestUndefined());
        TemplateTabModelTestAddPara(f, "C", b, TemplateTabModelTestUndefined());
    });
    // "A" on itself is the direct cycle. "A" on "C" is the indirect one, since C is based on B and
    // B on A, so the check has to follow the whole chain of parents.
    for (const char* parent : {"A", "C"}) {
        SCOPED_TRACE(parent);
        s.Choose("A");
        EXPECT_FALSE(s.Tab().CBBasedOnChange(s.BasedOnPosition(parent), false));
        // A refused change leaves the old parent in place, here none.
        EXPECT_EQ(*s.Tab().ActBasedOn(), 0);
    }
    EXPECT_EQ(s.Scene().Boxes(), "You are trying to base a template on itself.|"
                                 "You are trying to base a template on itself.");
    EXPECT_EQ(s.Scene().UI().FBoxes[0].caption, "Recursive Templates");
}

// Re-basing writes the template's own fields as text relative to its old
// parent and reads them back over the new parent. In a fixed buffer of
// 1023 characters a long format was cut there and lost its own fields.
TEST(TTemplateTabModel, RebasingKeepsOwnFieldsAndTakesTheRestFromTheNewParent)
{
    for (const bool Long : {false, true}) {
        SCOPED_TRACE(Long ? "long format" : "short format");
        TAbsatz p1, p2;
        TTabScene s([&](TDateiFormat& f) {
            // P1 and P2 differ in Left, font size, alignment and italics. The child starts as P1
            // plus its own fields, so these differences must follow the new parent wherever the
            // child sets nothing itself.
            p1 = f.TxtFile->Ab;
            p1.A[0].Left = 100;
            p1.A[0].Schrift.Size = 120;
            p2 = f.TxtFile->Ab;
            p2.A[0].Left = 300;
            p2.A[0].Align = 'C';
            p2.A[0].Schrift.Size = 160;
            p2.A[0].Schrift.SetFontStyle(TSchrift::fsItalic, true);
            const int32_t id1 = TemplateTabModelTestAddPara(f, "P1", 0, p1);
            TemplateTabModelTestAddPara(f, "P2", 0, p2);
            TAbsatz child = p1;
            SetOwnFields(child, Long);
            TemplateTabModelTestAddPara(f, "Child", id1, child);
        });
        TDateiFormat& f = s.Frm();
        // Makes sure that the long case really exceeds the 1023 characters; with a shorter text
        // the case would prove nothing beyond the short one.
        if (Long) {
            QByteArray own;
            TAbsatz child = f.GetParagraphTemplate(f.ParaVorlageToID("Child"));
            // Written relative to P1, the parent at this time, so the text holds the child's own
            // fields and not those it shares with P1.
            child.ToString(&f, &p1, 0, own, true, false);
            ASSERT_GT(own.size(), 1023);
        }
        s.Choose("Child");
        ASSERT_TRUE(s.Tab().CBBasedOnChange(s.BasedOnPosition("P2"), false));
        // In the short case Left goes from 100 to 300 and the size from 120 to 160, while AbstVor
        // stays 120. In the long case the child sets Left and size itself, so of P2's changes the
        // alignment and the italics remain.
        TAbsatz expected = p2;
        SetOwnFields(expected, Long);
        EXPECT_EQ(AbsText(f, *s.Tab().ActAbs()), AbsText(f, expected));
        EXPECT_EQ(*s.Tab().ActBasedOn(), f.ParaVorlageToID("P2"));

        const QByteArray before = AbsText(f, *s.Tab().ActAbs());
        const QString shown = s.Tab().ShowTemplateFormat(true).Text();
        // With true the format stays as it is and just the parent changes, so both the text and
        // the full description must equal those taken before.
        ASSERT_TRUE(s.Tab().CBBasedOnChange(s.BasedOnPosition("P1"), true));
        EXPECT_EQ(*s.Tab().ActBasedOn(), f.ParaVorlageToID("P1"));
        EXPECT_EQ(AbsText(f, *s.Tab().ActAbs()), before);
        EXPECT_EQ(s.Tab().ShowTemplateFormat(true).Text(), shown);
    }
}

TEST(TTemplateTabModel, DifferencesOrTheFullFormat)
{
    TAbsatz parent, child;
    TTabScene s([&](TDateiFormat& f) {
        parent = f.TxtFile->Ab;
        parent.A[0].Schrift.Size = 140;
        // The child is a copy of its parent with two changes, so its differences are exactly
        // italics and Right. The size of 140 belongs to the parent and must appear in the full
        // description alone.
        child = parent;
        child.A[0].Schrift.SetFontStyle(TSchrift::fsItalic, true);
        child.A[0].Right = 8000;
        TemplateTabModelTestAddPara(f, "Child", TemplateTabModelTestAddPara(f, "Parent", 0, parent), child);
    });
    TAbsatz own = TemplateTabModelTestUndefined();
    own.A[0].Schrift.SetFontStyle(TSchrift::fsItalic, true);
    own.A[0].Right = 8000;
    // Builds the expected text with the same function and flags, so the test compares which fields
    // are described and not the wording.
    const auto described = [](const TAbsatz& abs) {
        return DescribeFormat(QString(), QString(), &abs, &abs.A[0].Schrift, false, true);
    };
    s.Choose("Child");
    EXPECT_EQ(s.Tab().ShowTemplateFormat(false).Text(), described(own));
    EXPECT_EQ(s.Tab().ShowTemplateFormat(true).Text(), described(child));
    s.Choose("Parent");
    // Without a parent there is nothing to compare with, so even the request for differences gives
    // the full format. The same holds for a part such as "Text" below.
    EXPECT_EQ(s.Tab().ShowTemplateFormat(false).Text(), described(parent));
    s.Choose("Text");
    EXPECT_EQ(s.Tab().ShowTemplateFormat(false).Text(), described(s.Frm().TxtFile->Ab));
}

TEST(TTemplateTabModel, NewTemplates)
{
    struct {
        const char* name;
        const char* chosen;  // the entry chosen before "New"
        int32_t kind;
        QString typed;
        QString made;        // the template's name afterwards; empty: none made
        QString boxes;
        QString editor;      // the dialog opened on it
    } cases[] = {
        {"empty name ends silently", "Text", 0, "", "", "", ""},
        {"name sanitised and cut", "Text", 0, "a{b}c\\d and a name far too long to keep",
         "a[b]c/d and a name far too long", "", "Absatz 0"},
        {"name of a part is refused", "Text", 0, "Text", "", "Sorry, this name is already in use.", ""},
        {"existing name redefines", "Text", 0, "Verse", "Verse", "", "Absatz 0"},
        {"font template from a font template", "Bold", 1, "Bolder", "Bolder", "", "Schrift 2"},
        {"margin template", "Text", 2, "Gloss", "Gloss", "", "MarginData"},
    };
    // The kinds are 0 for paragraph, 1 for font and 2 for margin templates. In the name that is
    // cleaned up, braces turn into brackets and the backslash into a slash, and 31 characters are
    // kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTabScene s([](TDateiFormat& f) {
            TemplateTabModelTestAddPara(f, "Verse", 0, TemplateTabModelTestUndefined());
            TSchrift bold = TSchrift::UndefinedInstance();
            bold.SetFontStyle(TSchrift::fsBold, true);
            f.NeueFontVorlage("Bold", 1, 0, bold, false);
        });
        const QStringList before = s.Tab().Items();
        s.Choose(c.chosen);
        // Queued before the click, because the recorded dialog takes an empty queue as cancelled.
        s.Dialogs().NewNames.push_back({c.typed, c.kind});
        s.Tab().BAddClick();
        EXPECT_EQ(s.Scene().Boxes(), c.boxes);
        EXPECT_EQ(s.Scene().UI().FBeeps, c.boxes.isEmpty() ? 0 : 1);
        // The first call is "New" itself; what follows is the editor opened on the template, or
        // nothing when none was made.
        EXPECT_EQ(s.Dialogs().Calls.mid(1).join(u','), c.editor);
        if (c.made.isEmpty()) {
            EXPECT_EQ(s.Tab().Items(), before);
            continue;
        }
        // No editor handler is set, so the editors answer as cancelled. The new template stays and
        // is chosen all the same.
        EXPECT_EQ(s.Tab().Items().at(s.Tab().Index()), c.made) << "the new template is chosen";
    }
}

TEST(TTemplateTabModel, NewFontTemplateCopiesAFontTemplateOnly)
{
    TSchrift bold = TSchrift::UndefinedInstance();
    bold.SetFontStyle(TSchrift::fsBold, true);
    TTabScene s([&](TDateiFormat& f) { f.NeueFontVorlage("Bold", 1, 0, bold, false); });
    TDateiFormat& f = s.Frm();
    s.Choose("Bold");
    s.Tab().AddTemplate(1, "Bolder");
    TFontVorl made;
    ASSERT_TRUE(f.GetFontVorlage(f.FontVorlageToID("Bolder"), &made));
    // The chosen font template becomes the parent and also gives its font to the copy, so both
    // start out equal.
    EXPECT_EQ(made.BasedOn, f.FontVorlageToID("Bold"));
    EXPECT_TRUE(made.S.IsEqual(bold));
    s.Choose("Text");
    s.Tab().AddTemplate(1, "Plain");
    ASSERT_TRUE(f.GetFontVorlage(f.FontVorlageToID("Plain"), &made));
    // "Text" is not a font template, so the new one gets neither a parent nor a defined font from
    // it.
    EXPECT_EQ(made.BasedOn, 0);
    EXPECT_FALSE(made.S.IsDefined());
}

TEST(TTemplateTabModel, NewTemplateAtTheListsLimit)
{
    struct {
        // Each kind has a limit of its own, so each list is filled separately, up to exactly the
        // limit. Names run from T0 to T1023 for kind 0.
        int32_t kind, limit;
    } cases[] = {{0, 1024}, {1, 2048}, {2, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TTabScene s([&](TDateiFormat& f) {
            TMargin m;
            m.Undefine();
            for (int32_t i = 0; i < c.limit; ++i) {
                const QString name = "T" + QString::number(i);
                if (c.kind == 0)
                    f.NeueParaVorlage(name, 1, 0, TemplateTabModelTestUndefined(), false);
                else if (c.kind == 1)
                    f.NeueFontVorlage(name, 1, 0, TSchrift::UndefinedInstance(), false);
                else
                    f.NeueMargVorlage(name, 1, 0, m, false);
            }
        });
        const QStringList before = s.Tab().Items();
        // Calls AddTemplate directly, which needs no queued name. The list is full, so the call
        // must end with the message and leave the entries unchanged.
        s.Tab().AddTemplate(c.kind, "One more");
        EXPECT_EQ(s.Scene().Boxes(), "The maximum allowed number of templates is reached.");
        EXPECT_EQ(s.Scene().UI().FBoxes[0].caption, "Add Template");
        EXPECT_EQ(s.Tab().Items(), before);
    }
}

TEST(TTemplateTabModel, DeleteAsksAndLeavesTheCleanUpToOk)
{
    for (const int32_t answer : {MsgBox::IdCancel, MsgBox::IdOk}) {
        SCOPED_TRACE(answer);
        TTabScene s([](TDateiFormat& f) { TemplateTabModelTestAddPara(f, "Verse", 0, TemplateTabModelTestUndefined()); });
        s.Scene().UI().FAnswers = {answer};
        s.Choose("Verse");
        s.Tab().BDeleteClick();
        EXPECT_EQ(s.Scene().Boxes(), "You are going to delete this template.\n\nDo you want to proceed?");
        // An ID above 0 means the name is still found. Cancel leaves the template and the flag
        // alone; OK removes it from the working copy and sets TempDel.
        EXPECT_EQ(s.Frm().ParaVorlageToID("Verse") > 0, answer == MsgBox::IdCancel);
        EXPECT_EQ(s.Dlg().TempDel, answer == MsgBox::IdOk);
    }
}

TEST(TTemplateTabModel, DeleteUnusedKeepsParentsAndTemplatesTheTextUses)
{
    TTabScene s([](TDateiFormat& f) {
        // The ID is kept because the text refers to a paragraph template by its ID, not by its
        // name.
        const int32_t used = TemplateTabModelTestAddPara(f, "Used", 0, TemplateTabModelTestUndefined());
        TemplateTabModelTestAddPara(f, "Child", TemplateTabModelTestAddPara(f, "Parent", 0, TemplateTabModelTestUndefined()), TemplateTabModelTestUndefined());
        TemplateTabModelTestAddPara(f, "Lonely", 0, TemplateTabModelTestUndefined());
        const TSchrift none = TSchrift::UndefinedInstance();
        f.NeueFontVorlage("FChild", 1, f.FontVorlageNrToID(f.NeueFontVorlage("FParent", 1, 0, none, false)), none,
                          false);
        f.NeueFontVorlage("FLonely", 1, 0, none, false);
        TMargin m;
        m.Undefine();
        f.NeueMargVorlage("MChild", 1, f.MargVorlageNrToID(f.NeueMargVorlage("MParent", 1, 0, m, false)), m, false);
        TDCFile& text = *f.TxtFile;
        // Looks for the last "S}" in the text and puts a paragraph that names the ID of "Used" in
        // there, which makes it the one template in use.
        const int32_t end = int32_t(text.GetAnsiString(0, text.PosLast() - 1).lastIndexOf("S}")) + 2;
        text.Insert(end - 1, end, QByteArray("{P\\P" + QByteArray::number(used) + "\\P}").constData());
    });
    s.Scene().UI().FAnswers = {MsgBox::IdYes};
    s.Tab().BDeleteUnusedClick();
    EXPECT_EQ(s.Scene().UI().FBoxes.at(0).caption, "Delete unused templates");
    const QStringList items = s.Tab().Items();
    // The two fixed entries and the notes are skipped. "Parent" stays although "Child" goes in the
    // same run, so a template counts as a parent if it had a child before the deletion. "Used" was
    // added first but is listed after "Parent".
    EXPECT_EQ(items.mid(2 + s.Frm().nNotApp()), QStringList({"Parent", "Used", "FParent", "MParent"}));
    EXPECT_FALSE(s.Dlg().TempDel);
}

TEST(TTemplateTabModel, RenameRefusesATakenNameAndLogsEachRename)
{
    TTabScene s([](TDateiFormat& f) {
        TemplateTabModelTestAddPara(f, "A", 0, TemplateTabModelTestUndefined());
        TemplateTabModelTestAddPara(f, "Taken", 0, TemplateTabModelTestUndefined());
    });
    s.Choose("A");
    // One answer for each of the three renames below, taken in this order.
    s.Scene().UI().FInputs = {"Taken", "B", "C"};
    s.Tab().BRenameClick();
    EXPECT_EQ(s.Scene().UI().FBeeps, 1);
    // The refused name beeps and leaves no trace in the log.
    EXPECT_TRUE(s.Dlg().ParaRen.empty());
    s.Tab().BRenameClick();
    s.Tab().BRenameClick();
    EXPECT_EQ(s.Tab().Items().at(s.Tab().Index()), "C");
    // Both steps are logged in order and not merged into A to C, so that they can be repeated one
    // after the other elsewhere.
    EXPECT_EQ(s.Dlg().ParaRen, (TFormatDlgModel::TRenames{{"A", "B"}, {"B", "C"}}));
}

// The paragraph dialog of a template with a parent shows only its own
// fields; what it leaves unset comes back from the parent, and the change
// reaches the templates based on it.
TEST(TTemplateTabModel, ParagraphDialogEditsOwnFieldsAndCarriesTheChangeOn)
{
    TTabScene s([](TDateiFormat& f) {
        TAbsatz parent = f.TxtFile->Ab;
        parent.A[0].Left = 400;
        // "Own" shares Left 400 with its parent and differs in Right alone. "Grandchild" equals
        // "Own", so it has no field of its own and must follow each change of it.
        TAbsatz own = parent;
        own.A[0].Right = 7000;
        const int32_t p = TemplateTabModelTestAddPara(f, "Parent", 0, parent);
        const int32_t o = TemplateTabModelTestAddPara(f, "Own", p, own);
        TemplateTabModelTestAddPara(f, "Grandchild", o, own);
    });
    int32_t leftSeen = 0;
    s.Dialogs().OnAbsatz = [&](TAbsatz& abs) {
        leftSeen = abs.A[0].Left;
        abs.A[0].Right = 6000;
        // Stands for OK in the dialog; false would count as cancelled.
        return true;
    };
    s.Choose("Own");
    s.Tab().BParagraphClick();
    EXPECT_EQ(leftSeen, FormatAlgebra::NotSetInt) << "the parent's field is not the template's own";
    TDateiFormat& f = s.Frm();
    // Left was unset in the dialog and is filled from the parent again, while Right 6000 is kept
    // and also reaches "Grandchild", which had 7000.
    EXPECT_EQ(f.GetParagraphTemplate(f.ParaVorlageToID("Own")).A[0].Left, 400);
    EXPECT_EQ(f.GetParagraphTemplate(f.ParaVorlageToID("Own")).A[0].Right, 6000);
    EXPECT_EQ(f.GetParagraphTemplate(f.ParaVorlageToID("Grandchild")).A[0].Right, 6000);
}

TEST(TTemplateTabModel, ImportReadsOnlyDocumentFiles)
{
    TTabScene s;
    const QString notADocument = s.Scene().Test().Docs() + "/notes.txt";
    WriteAll(notADocument, "plain text");
    const QString document = s.Scene().Test().WriteDocument(s.Scene().Test().Docs() + "/Source.qrx", "Source");
    // Starts at 0 so that the check at the end fails if the import dialog is not reached.
    int32_t partsSeen = 0;
    s.Dialogs().OnImport = [&](TDateiFormat& Frm, TDateiFormat& ImpFrm) {
        // The import must go into the dialog's working copy and not into the document's own
        // format.
        EXPECT_EQ(&Frm, &s.Frm());
        partsSeen = ImpFrm.DCFileCount();
        TAbsatz abs;
        abs.Undefine();
        Frm.NeueParaVorlage("Imported", 1, 0, abs, false);
    };
    // A plain text file and a missing one must both end before the import dialog opens.
    s.Tab().ImportTemplatesFrom(notADocument);
    s.Tab().ImportTemplatesFrom(s.Scene().Test().Docs() + "/missing.qrx");
    EXPECT_TRUE(s.Dialogs().Calls.isEmpty());
    s.Tab().ImportTemplatesFrom(document);
    EXPECT_EQ(s.Dialogs().Calls, QStringList({"Import"}));
    EXPECT_GE(partsSeen, 4);
    // The template was added by the dialog behind the model's back, so the model has to read its
    // entries again after the import.
    EXPECT_TRUE(s.Tab().Items().contains("Imported"));
}
