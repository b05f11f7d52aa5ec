/*
 * Drives the sigla editor on a document with recorded user interaction and checks the sigla, the
 * row selection, the undo steps and the boxes and beeps that result. The editor changes the
 * format's sigla directly, while the caller owns the rows object, which the editor reads for its
 * targets and updates after creating, moving or importing. Answers to questions must be queued
 * before the call that asks them. Undo inside the editor reaches back only to the state in which
 * the editor was constructed.
 */
#include "witnesses/sigla/TSiglaEditor.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/TSchrift.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "resources/StringTable.h"
#include "witnesses/sigla/SiglumFields.h"
#include "tests/document/UndoTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A shown document whose apparatus names sigla 2 and 3 and, when asked,
// 4 by their IDs, and one tag without an ID.
QList<std::pair<QByteArray, QByteArray>> EditParts(bool usesFour)
{
    // Only the apparatus is replaced; the other parts stay as they are. With usesFour the text
    // also names ID 4, the one that the next new siglum gets when three exist.
    QList<std::pair<QByteArray, QByteArray>> parts = GoldenParts();
    for (auto& [name, text] : parts)
        if (name == "Apparatus1")
            text = "{W\xC2\x80" "3-3\\divisa\\W} divisa {V2\\B\\V}{V3|x\\C\\V}{V\\D\\V}" +
                   QByteArray(usesFour ? "{V4\\N\\V}" : "") + ": diuisa\r\n";
    return parts;
}

// Holds the document and its recorder for one test. Sigla are set directly on the format, which
// leaves no undo step, so a step found later comes from the editor.
class TEditScene {
public:
    explicit TEditScene(bool usesFour = false) : FScene(EditParts(usesFour)) {}

    TDateiFormat& F() { return *FScene.Doc().Format; }
    TDatei& D() { return FScene.Doc(); }
    TRecordingInteraction& UI() { return FScene.UI(); }
    // Sigla "A" "B" ... with IDs 1, 2 ... and the witnesses given.
    void SetSigla(const std::vector<std::vector<uint32_t>>& witnesses)
    {
        F().Sigla.clear();
        for (size_t i = 0; i < witnesses.size(); ++i) {
            F().NeuesSiglum(int32_t(i) + 1);
            F().Sigla[i].Txt = QString(QChar(u'A' + int(i)));
            for (const uint32_t ms : witnesses[i])
                F().Sigla[i].Mss.push_back({ms, 0});
        }
    }
    // Text and ID together tell a copy from its source: "B2 B3" is B followed by its duplicate.
    QString Texts()
    {
        QStringList texts;
        for (const TSiglum& sig : F().Sigla)
            texts << sig.Txt + QString::number(sig.ID);
        return texts.join(u' ');
    }
    TUndoScene FScene;
};

// The count must equal the number of sigla, and each selected index must lie below it. A current
// row of -1 means that there is none.
TSiglaRows EditRows(int32_t count, std::initializer_list<int32_t> selected, int32_t current)
{
    TSiglaRows rows;
    rows.Selected.assign(size_t(count), 0);
    for (const int32_t r : selected)
        rows.Selected[size_t(r)] = 1;
    rows.Current = current;
    return rows;
}

}  // namespace

TEST(TSiglaEditor, NewDuplicateAndCloneGoAfterTheCurrentRow)
{
    struct {
        const char* name;
        TSiglaEditor::TNewKind kind;
        int32_t current;
        QString texts;
        size_t witnesses;
    } cases[] = {
        {"new", TSiglaEditor::TNewKind::New, 0, "A1 X3 B2", 0},
        {"duplicate", TSiglaEditor::TNewKind::Duplicate, 1, "A1 B2 B3", 0},
        {"clone", TSiglaEditor::TNewKind::Clone, 1, "A1 B2 B3", 2},
        {"no current row: at the top", TSiglaEditor::TNewKind::Clone, -1, "X3 A1 B2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEditScene s;
        s.SetSigla({{1}, {2, 3}});
        TSiglum& b = s.F().Sigla[1];
        // Every field gets a value other than the default, so that the checks can tell copied
        // fields from reset ones. The factor is taken over by a duplicate or clone; colour, realms
        // and rules are not, and only a clone takes the witnesses.
        b.Color = 0x123456;
        b.Realms = {4};
        b.Rules = "2&3";
        b.Factor = 70;
        TSiglaEditor editor(s.F());
        TSiglaRows rows = EditRows(2, {}, c.current);
        ASSERT_TRUE(editor.Create(c.kind, rows));
        EXPECT_EQ(s.Texts(), c.texts);
        // With no current row, -1 + 1 gives row 0. There is nothing to copy then, so even a clone
        // comes out as a plain new siglum with factor 100.
        const int32_t row = c.current + 1;
        EXPECT_EQ(rows.Current, row);
        EXPECT_EQ(rows.SelectedCount(), 1);
        const TSiglum& made = s.F().Sigla[size_t(row)];
        EXPECT_EQ(editor.NeuID(), made.ID);
        EXPECT_EQ(made.Mss.size(), c.witnesses);
        EXPECT_EQ(made.Color, FormatAlgebra::NotSetInt);
        EXPECT_TRUE(made.Realms.empty());
        EXPECT_TRUE(made.Rules.isEmpty());
        EXPECT_EQ(made.Factor, c.kind == TSiglaEditor::TNewKind::New || c.current < 0 ? 100 : 70);
        EXPECT_TRUE(s.D().IsDirty);
        EXPECT_EQ(s.D().GetUndoID(0), 1106);
    }
}

TEST(TSiglaEditor, NoMoreThan1024Sigla)
{
    TEditScene s;
    s.SetSigla({});
    for (int32_t i = 0; i < TSiglaEditor::MaxSigla; ++i)
        s.F().NeuesSiglum(i + 1);
    TSiglaEditor editor(s.F());
    TSiglaRows rows = EditRows(TSiglaEditor::MaxSigla, {0}, 0);
    // At the limit the request is refused with a beep and the list stays as it was.
    EXPECT_FALSE(editor.Create(TSiglaEditor::TNewKind::New, rows));
    EXPECT_EQ(s.F().nSigla(), TSiglaEditor::MaxSigla);
    EXPECT_EQ(s.UI().FBeeps, 1);
}

TEST(TSiglaEditor, MovesKeepTheSelectionWithTheSigla)
{
    // One selected row at the edge stops the whole move, so with {0, 2} row 2 does not go up
    // either. Otherwise each selected siglum passes its unselected neighbour: {1, 3} up gives B A
    // D C, and the block {0, 1} goes down past C together.
    struct {
        const char* name;
        bool up;
        std::initializer_list<int32_t> selected;
        QString texts;
    } cases[] = {
        {"up with the first row selected", true, {0, 2}, "A1 B2 C3 D4"},
        {"down with the last row selected", false, {1, 3}, "A1 B2 C3 D4"},
        {"up", true, {1, 3}, "B2 A1 D4 C3"},
        {"down", false, {0, 1}, "C3 A1 B2 D4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEditScene s;
        s.SetSigla({{1}, {2}, {3}, {4}});
        TSiglaEditor editor(s.F());
        TSiglaRows rows = EditRows(4, c.selected, 1);
        if (c.up)
            editor.MoveUp(rows);
        else
            editor.MoveDown(rows);
        EXPECT_EQ(s.Texts(), c.texts);
        if (s.Texts() != "A1 B2 C3 D4") {
            // IDs were given as row + 1, so ID - 1 is the row a siglum had before the move. It
            // must be selected now exactly if that row was. SiglumIDToIndex counts from 1, hence
            // the - 1.
            for (const TSiglum& sig : s.F().Sigla)
                EXPECT_EQ(rows.IsSelected(s.F().SiglumIDToIndex(sig.ID) - 1),
                          std::count(c.selected.begin(), c.selected.end(), int32_t(sig.ID - 1)) > 0);
            editor.Undo(false);
            EXPECT_EQ(s.Texts(), "A1 B2 C3 D4");
        }
    }
}

TEST(TSiglaEditor, DeleteKeepsSiglaTheTextNeedsWhileGroupsAreBuilt)
{
    // With groups built, A goes because the text does not name it, C goes because it has no
    // witnesses, and B stays as it is both named and filled. A siglum made in this editor goes
    // even when both hold.
    struct {
        const char* name;
        bool built;
        bool newOne;       // a siglum made in the editor (ID 4), named by the text
        int32_t answer;
        QString texts;
        int32_t retainedBoxes;
    } cases[] = {
        {"groups built: the used one with witnesses stays", true, false, 1, "B2", 1},
        {"groups not built: all go", false, false, 1, "", 0},
        {"cancelled", true, false, 2, "A1 B2 C3", 0},
        {"made here: goes although used", true, true, 1, "B2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEditScene s(c.newOne);
        s.SetSigla({{1}, {2}, {}});  // B (2) and C (3) are named by the text
        s.F().SiglaVorhanden = c.built;
        TSiglaEditor editor(s.F());
        TSiglaRows rows = EditRows(3, {}, 2);
        if (c.newOne) {
            editor.Create(TSiglaEditor::TNewKind::New, rows);
            // Created after row 2, the new siglum is at index 3. Its witness makes it like B in
            // everything but its origin, so only that can explain why it is deleted.
            s.F().Sigla[3].Mss = {{5, 0}};
        }
        rows.Selected.assign(size_t(s.F().nSigla()), 1);
        s.UI().FAnswers = {c.answer};
        editor.Delete(rows);
        EXPECT_EQ(s.Texts(), c.texts);
        ASSERT_GE(s.UI().FBoxes.size(), 1u);
        EXPECT_EQ(s.UI().FBoxes[0].text,
                  LoadStr(427).replace("%d", QString::number(c.newOne ? 4 : 3)));
        // The first box is the question, with the number of selected sigla; a second one appears
        // only if some were kept, and gives their number.
        EXPECT_EQ(int32_t(s.UI().FBoxes.size()) - 1, c.retainedBoxes);
        if (c.retainedBoxes > 0) {
            EXPECT_EQ(s.UI().FBoxes[1].text, LoadStr(426).replace("%d", "1"));
            EXPECT_EQ(s.UI().FBoxes[1].timeoutMs, 5000u);
        }
    }
}

TEST(SiglumFields, TagsNameSiglaByNumericIds)
{
    EXPECT_TRUE(SiglumTagIn("x{V12\\A\\V}", 12));
    EXPECT_TRUE(SiglumTagIn("{V7|p\\A\\V}", 7));
    // The whole number has to match, so 1 is not found in 12. Tags without a number do not count
    // as ID 0 either.
    EXPECT_FALSE(SiglumTagIn("{V12\\A\\V}", 1));
    EXPECT_FALSE(SiglumTagIn("{V\\A\\V}{V-\\om.\\V}", 0));
}

TEST(TSiglaEditor, ApplyOnOneSiglum)
{
    // The fields are text, wanted percentage, size, position, realms and witnesses, with the last
    // left empty here. "^51;" is a hexadecimal character code, Q, and the tag characters around x
    // are dropped, which gives "Qx". The bounds are 0 to 100 for the percentage, 50 to 100 for the
    // size and -100 to 100 for the position. Several corrections in one call make a single beep.
    struct {
        const char* name;
        TSiglumFields fields;
        QString text;
        int32_t want, size, pos;
        std::vector<int32_t> realms;
        int32_t beeps;
        bool kept;
    } cases[] = {
        {"plain values", {"Q r", "40", "70", "-20", "3 -5", "1", ""}, "Q r", 40, 70, -20, {3, -5}, 0, true},
        {"escapes decoded, tag characters removed", {"^51;{x}|", "50", "60", "0", "", "1", ""}, "Qx", 50, 60, 0, {}, 0, true},
        {"an empty text is reverted", {"{\\^|}", "50", "60", "0", "", "1", ""}, "A", 50, 60, 0, {}, 0, false},
        {"too large: the bounds, with a beep", {"A", "250", "150", "150", "", "1", ""}, "A", 100, 100, 100, {}, 1, true},
        {"too small: the bounds, with a beep", {"A", "-5", "30", "-150", "3-5 x", "1", ""}, "A", 0, 50, -100, {}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEditScene s;
        s.SetSigla({{1}, {2}});
        TSiglaEditor editor(s.F());
        TSiglaRows rows = EditRows(2, {0}, 0);
        // The result is false when nothing remains of the text after cleaning and the old one was
        // put back.
        EXPECT_EQ(editor.Apply(c.fields, rows), c.kept);
        const TSiglum& a = s.F().Sigla[0];
        EXPECT_EQ(a.Txt, c.text);
        EXPECT_EQ(a.Factor, c.want);
        EXPECT_EQ(a.Size, c.size);
        EXPECT_EQ(a.Position, c.pos);
        EXPECT_EQ(a.Realms, c.realms);
        EXPECT_EQ(s.UI().FBeeps, c.beeps);
        EXPECT_EQ(s.D().GetUndoID(0), 1106);
    }
}

TEST(TSiglaEditor, ApplyOnSeveralTakesOnlyFilledFields)
{
    TEditScene s;
    s.SetSigla({{1}, {2}, {3}});
    for (TSiglum& sig : s.F().Sigla) {
        sig.Factor = 60;
        sig.Size = 70;
        sig.Realms = {9};
    }
    TSiglaEditor editor(s.F());
    TSiglaRows rows = EditRows(3, {0, 2}, 0);
    // With several rows selected, values below the bounds are passed over without a beep, not
    // raised to the bound as for a single siglum: -5 and 30 leave 60 and 70 in place.
    editor.Apply({"", "-5", "30", "", "", "", ""}, rows);
    for (const TSiglum& sig : s.F().Sigla) {
        EXPECT_EQ(sig.Factor, 60);
        EXPECT_EQ(sig.Size, 70);
        EXPECT_EQ(sig.Realms, std::vector<int32_t>{9});
    }
    // Too large a value is still cut to 100, with the only beep of both calls. Row 1 is not
    // selected and keeps its values, and the empty text field leaves each siglum its own name.
    editor.Apply({"", "250", "80", "-7", "1 2", "", ""}, rows);
    EXPECT_EQ(s.F().Sigla[0].Factor, 100);
    EXPECT_EQ(s.F().Sigla[2].Size, 80);
    EXPECT_EQ(s.F().Sigla[2].Position, -7);
    EXPECT_EQ(s.F().Sigla[2].Realms, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(s.F().Sigla[1].Factor, 60);
    EXPECT_EQ(s.F().Sigla[0].Txt, "A");
    EXPECT_EQ(s.UI().FBeeps, 1);
}

TEST(TSiglaEditor, WitnessesOfAnotherSiglumWarn)
{
    TEditScene s;
    s.SetSigla({{5}, {1, 2}});
    TSiglaEditor editor(s.F());
    TSiglaRows rows = EditRows(2, {0}, 0);
    // Both witnesses already belong to the second siglum. The box only warns: they are assigned
    // all the same, in the order typed.
    editor.Apply({"A", "100", "60", "-30", "", "2, 1", ""}, rows);
    EXPECT_EQ(MsArrayToText(s.F().Sigla[0].Mss), "2, 1");
    ASSERT_EQ(s.UI().FBoxes.size(), 1u);
    EXPECT_EQ(s.UI().FBoxes[0].text, LoadStr(283));
    EXPECT_EQ(s.UI().FBoxes[0].caption, LoadStr(282));
    // Protected while the groups are built: the memo is not read.
    s.F().SiglaVorhanden = true;
    editor.Apply({"A", "100", "60", "-30", "", "7", ""}, rows);
    EXPECT_EQ(MsArrayToText(s.F().Sigla[0].Mss), "2, 1");
}

TEST(TSiglaEditor, FontsOfTheSelection)
{
    TEditScene s;
    s.SetSigla({{1}, {2}});
    TSchrift bold;
    bold.SetFontStyle(TSchrift::fsBold, true);
    bold.SetFontStyle(TSchrift::fsItalic, true);
    s.F().Sigla[0].Flags = bold.Flags;
    bold.SetFontStyle(TSchrift::fsItalic, false);
    s.F().Sigla[1].Flags = bold.Flags;
    TSiglaEditor editor(s.F());
    const TSiglaRows rows = EditRows(2, {0, 1}, 0);
    // Styles are merged over the selection: 1 where all have it, 2 where the sigla differ.
    const TSchrift start = editor.FontOfSelection(0, rows);
    EXPECT_EQ(start.GetFontStyle(TSchrift::fsBold), 1);
    EXPECT_EQ(start.GetFontStyle(TSchrift::fsItalic), 2);  // they differ
    TSchrift chosen = start;
    // These bits lie in the range 0xF00, which ApplyFont must keep out of a siglum's flags.
    chosen.Flags |= 0x500;  // "c" and "v" on
    chosen.Color = 0x00AA00;
    // The last argument is the window-text colour. A chosen colour equal to it is stored as not
    // set.
    editor.ApplyFont(1, chosen, rows, 0x00AA00);
    for (const TSiglum& sig : s.F().Sigla) {
        EXPECT_EQ(sig.Flags & 0xF00u, 0u);
        EXPECT_EQ(sig.Color, FormatAlgebra::NotSetInt);  // the window-text colour
    }
    EXPECT_EQ(s.D().GetUndoID(0), 1106);
}

TEST(TSiglaEditor, UndoInsideStopsWhereTheEditorBegan)
{
    TEditScene s;
    s.SetSigla({{1}});
    s.FScene.Type(1);
    s.D().SetUndo(1105, false);
    {
        // The editor lives in its own block because its end lifts the limit on undo, which the
        // last check relies on.
        TSiglaEditor editor(s.F());
        TSiglaRows rows = EditRows(1, {0}, 0);
        editor.Create(TSiglaEditor::TNewKind::New, rows);
        editor.Create(TSiglaEditor::TNewKind::New, rows);
        EXPECT_EQ(s.F().nSigla(), 3);
        // Sigla steps in a row fold into one.
        editor.Undo(false);
        // Both creations go back in one step, from three sigla to one. The document still has the
        // older typing step, but CanUndo stays false while the editor exists.
        EXPECT_EQ(s.F().nSigla(), 1);
        EXPECT_FALSE(editor.CanUndo());
        editor.Undo(false);  // the typing before stays
        EXPECT_EQ(s.UI().FBeeps, 1);
        EXPECT_TRUE(editor.CanRedo());
        editor.Undo(true);
        EXPECT_EQ(s.F().nSigla(), 3);
    }
    EXPECT_TRUE(s.D().CanUndo());  // the typing before, once the editor is gone
}

TEST(TSiglaEditor, ClosingAsksAboutSiglaWithoutWitnesses)
{
    TEditScene s;
    s.SetSigla({{1}, {}, {}});
    TSiglaEditor editor(s.F());
    TSiglaRows rows = EditRows(3, {0}, 0);
    // Answer 2 keeps the editor open and moves to the first siglum without witnesses, row 1, as
    // the only selected one. Answer 1 closes in spite of the empty sigla.
    s.UI().FAnswers = {2};
    EXPECT_FALSE(editor.CanClose(rows));
    EXPECT_EQ(rows.Current, 1);
    EXPECT_EQ(rows.SelectedCount(), 1);
    EXPECT_EQ(s.UI().FBoxes.back().text, LoadStr(182));
    s.UI().FAnswers = {1};
    EXPECT_TRUE(editor.CanClose(rows));
    s.F().Sigla[1].Mss = {{2, 0}};
    s.F().Sigla[2].Mss = {{3, 0}};
    EXPECT_TRUE(editor.CanClose(rows));
    // Once every siglum has witnesses there is no question, so the count stays at the two asked
    // before.
    EXPECT_EQ(s.UI().FBoxes.size(), 2u);
}

TEST(TSiglaEditor, RulesCancelledAfterAReorderStillMakeAStep)
{
    TEditScene s;
    s.SetSigla({{1, 2, 3}});
    TSiglaEditor editor(s.F());
    editor.BeginRules();
    editor.EndRules(false);
    EXPECT_EQ(s.D().GetUndoID(0), -1);
    editor.BeginRules();
    // Stands for a reorder in the rules dialog, which changes the siglum's own list. Cancelling
    // does not take it back, so EndRules has to record a step whenever the sigla differ from their
    // state at BeginRules; the first pair of calls, without a change, records none.
    std::swap(s.F().Sigla[0].Mss[0], s.F().Sigla[0].Mss[1]);
    editor.EndRules(false);
    EXPECT_EQ(s.D().GetUndoID(0), 1106);
    editor.Undo(false);
    EXPECT_EQ(MsArrayToText(s.F().Sigla[0].Mss), "1, 2, 3");
}

TEST(TSiglaEditor, ImportedTreeIsSelected)
{
    TEditScene s;
    s.SetSigla({{1}});
    TSiglaEditor editor(s.F());
    TSiglaRows rows = EditRows(1, {0}, 0);
    const TTreeImportResult result = editor.ImportTree(ReadTreeSource("((1,2),3);"), rows);
    // The tree has two bracket pairs, (1,2) and the outer one, and each becomes a siglum. They
    // follow the existing row, both selected, with the first of them current.
    EXPECT_EQ(result.Created, 2);
    EXPECT_EQ(rows.Current, 1);
    EXPECT_EQ(rows.Selected, (std::vector<uint8_t>{0, 1, 1}));
    EXPECT_EQ(s.D().GetUndoID(0), 1106);
}
