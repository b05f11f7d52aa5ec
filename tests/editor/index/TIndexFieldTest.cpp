/*
 * Exercises the index field from insertion through its dialog to updating, conversion to text,
 * pasting between documents and typing behind it. In the text a field is "{E", a parameter
 * starting with "7|I", a backslash, the index lines and "\E}"; the tests read and write this form
 * directly and look the field up anew after a change. A scene registers the field kind and a
 * builder with fixed output, so updates need no page layout. The last test uses the real builder
 * and print manager instead. All of these are process-wide and have to be put back at the end.
 */
#include "editor/index/TIndex.h"

#include "core/format/FormatFields.h"
#include "core/format/TAbsatz.h"
#include "dialogs/index/TIndexDlg.h"
#include "document/format/TDateiFormat.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/fields/TFieldKind.h"
#include "editor/index/IndexFieldKind.h"
#include "editor/window/TDChild.h"
#include "editor/intext/TTextObjectHost.h"
#include "platform/TUserInteraction.h"
#include "reference/index/TIndexBuildFields.h"
#include "reference/index/TIndexBuilder.h"
#include "reference/index/TIndexOutput.h"
#include "reference/index/build/TPrintOutsIndexBuilder.h"
#include "print/manager/TPOManager.h"
#include "document/seams/TPOManagerBasic.h"
#include "tests/editor/WidgetTestSupport.h"
#include "tests/editor/links/LinkTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes a fixed index: a letter heading and two entries.
class TFixedIndexBuilder : public TIndexBuilder {
public:
    // Produces the paragraphs "G", "Gallia" with 1 and "omnis|" with 2. The bar in the last entry
    // shows that index text keeps it as it is, unlike the field's parameter.
    void MakeIndex(TPrintOutsBasic*, TIndexBuildFields& Ind) override
    {
        // Counted before the check for Empty, so a build without output counts as well.
        ++Calls;
        if (Empty)
            return;
        TIndexOutput& out = *Ind.OutFile;
        out.NewLetter();
        out.Write(QStringLiteral("G"));
        out.SetParagraphType(-1);
        out.EndParagraph();
        out.Write(QStringLiteral("Gallia"));
        out.WriteAfterLemma();
        out.Write(QStringLiteral("1"));
        out.EndParagraph();
        out.Write(QStringLiteral("omnis|"));
        out.WriteAfterLemma();
        out.Write(QStringLiteral("2"));
        out.EndParagraph();
    }
    int Calls = 0;
    bool Empty = false;
};

// Reports running background work at all times, which must keep a field from updating.
class TBusyIndexObjectHost : public TTextObjectHost {
public:
    bool BackgroundActivity() override { return true; }
};

// The index kind in the registry and a fixed builder, for one test.
class TIndexFieldScene {
public:
    explicit TIndexFieldScene(const QByteArray& text) : t(text)
    {
        PrepareWidgetTests();
        FieldRegistry::Replace(TIndex::TypeID, &IndexFieldKind());
        auto builder = std::make_unique<TFixedIndexBuilder>();
        // Kept to read Calls and set Empty; valid until the destructor uninstalls the builder.
        Builder = builder.get();
        TIndexBuilder::Install(std::move(builder));
    }
    ~TIndexFieldScene()
    {
        TIndexBuilder::Install(nullptr);
        // The scene installs no host itself, but a test may have done so; removing it here covers
        // that case.
        TTextObjectHost::Install(nullptr);
        FieldRegistry::Replace(TIndex::TypeID, nullptr);
    }
    // Inserts a field at s through the kind's dialog, answered by Answer.
    bool Insert(const char* s, std::function<void(TIndexDlg&)> answer)
    {
        // The answer has to be arranged before the dialog opens, since InsertFromDialog returns
        // only after the dialog has been closed.
        WhenModal([answer](QWidget* modal) {
            auto* dlg = dynamic_cast<TIndexDlg*>(modal);
            ASSERT_NE(dlg, nullptr);
            answer(*dlg);
        });
        return IndexFieldKind().InsertFromDialog(*t.F(), t.At(s), -1);
    }

    TLinkFixture t;
    TFixedIndexBuilder* Builder = nullptr;
};

}  // namespace

TEST(TIndexField, InsertedFromItsDialogAndUpdated)
{
    TIndexFieldScene s("Gallia est omnis divisa\r\n");
    EXPECT_FALSE(s.Insert("divisa", [](TIndexDlg& dlg) { dlg.reject(); }));
    EXPECT_FALSE(s.t.Text().contains("{E7"));

    ASSERT_TRUE(s.Insert("divisa", [](TIndexDlg& dlg) {
        EXPECT_TRUE(dlg.BIndex->isHidden());
        EXPECT_FALSE(dlg.BOK->isHidden());
        EXPECT_NE(dlg.Pages->indexOf(dlg.TSFormatting), -1);
        // A setting changed in the dialog, looked for again below in the field read back from the
        // text.
        dlg.BRepeat->setChecked(true);
        dlg.accept();
    }));
    const QByteArray text = s.t.Text();
    // Inserting builds the index once; the rejected dialog before it caused no build.
    EXPECT_EQ(s.Builder->Calls, 1);
    EXPECT_TRUE(text.contains("{E7|I"));
    EXPECT_TRUE(text.contains("\\G\r\nGallia\t1\r\nomnis|\t2\r\n\\E}divisa")) << text.constData();

    auto field = s.t.Field<TIndex>("{E7");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->Dlg().BRepeat->isChecked());
}

// A "|" in the settings survives as "^'" in the parameter, and a field read
// from the text gives the settings it was written with.
TEST(TIndexField, SettingsTravelInTheParameter)
{
    TIndexFieldScene s("Gallia est\r\n");
    TIndex field(s.t.F(), -1);
    // The settings string separates its parts with "|", so a bar inside a value has to be escaped
    // on the way into the parameter.
    field.Dlg().ECustomReference->setText(QStringLiteral("p|c"));
    field.Dlg().BUpdateWithReferences->setChecked(true);
    const QByteArray settings = field.Dlg().SaveToString(false);
    const QByteArray param = field.GetParam();
    EXPECT_TRUE(param.startsWith("7|I"));
    // The first three characters are "7|I"; the rest must be exactly the escaped settings.
    EXPECT_EQ(param.mid(3), EscapeFormatStr(settings, true));
    EXPECT_FALSE(param.mid(3).contains('|'));
    EXPECT_TRUE(param.contains("^'"));
    // Positions 0 and 1 enclose nothing, so the field is inserted at the very start of the text.
    s.t.F()->Insert(0, 1, ("{E" + param + "\\old\\E}").constData());
    auto read = s.t.Field<TIndex>("{E7");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->UpdateWithReferences());
    EXPECT_EQ(read->Dlg().SaveToString(false), settings);
    EXPECT_EQ(read->Dlg().ECustomReference->text(), QStringLiteral("p|c"));
}

TEST(TIndexField, ContextCommandsAreUndoSteps)
{
    TIndexFieldScene s("Gallia est\r\n");
    s.t.F()->Insert(0, 1, "{E7|I\\old\\E}");
    // Puts a different step on top, so that 1161 can only come from the update command.
    s.t.D->SetUndo(1100, false);
    EXPECT_EQ(s.t.Field<TIndex>("{E7")->Perform(41324), 1);
    EXPECT_EQ(s.t.D->GetUndoID(0), 1161);
    EXPECT_FALSE(s.t.Text().contains("old"));

    // Accepts the settings dialog without changes; the command still makes its own step, 1162.
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    EXPECT_EQ(s.t.Field<TIndex>("{E7")->Perform(41323), 1);
    EXPECT_EQ(s.t.D->GetUndoID(0), 1162);

    // A build without output leaves a placeholder in the field, so the field does not stand empty
    // in the text.
    s.Builder->Empty = true;
    s.t.Field<TIndex>("{E7")->Perform(41324);
    EXPECT_TRUE(s.t.Text().contains("\\{Fv+\\Empty Index\\F}\\E}")) << s.t.Text().constData();

    auto& ui = s.t.fx.Context().UI();
    // No keeps the field. Yes, further down, removes the field's marks but leaves its content as
    // ordinary text.
    ui.FAnswers.push_back(MsgBox::IdNo);
    s.t.Field<TIndex>("{E7")->Perform(41328);
    EXPECT_TRUE(s.t.Text().contains("{E7"));
    ui.FAnswers.push_back(MsgBox::IdYes);
    s.t.Field<TIndex>("{E7")->Perform(41328);
    EXPECT_FALSE(s.t.Text().contains("{E7"));
    EXPECT_TRUE(s.t.Text().contains("Empty Index"));
    EXPECT_EQ(s.t.D->GetUndoID(0), 1142);
    // One box for each of the two conversion requests; the updates before them asked nothing.
    ASSERT_EQ(ui.FBoxes.size(), 2u);
    EXPECT_EQ(ui.FBoxes[0].caption, QStringLiteral("Change to Text"));
}

TEST(TIndexField, NoUpdateWhileBackgroundWorkRuns)
{
    TIndexFieldScene s("Gallia est\r\n");
    s.t.F()->Insert(0, 1, "{E7|I\\old\\E}");
    TTextObjectHost::Install(std::make_unique<TBusyIndexObjectHost>());
    s.t.Field<TIndex>("{E7")->Update(nullptr, false);
    // The update is dropped before the builder is reached, so the old content stays.
    EXPECT_EQ(s.Builder->Calls, 0);
    EXPECT_TRUE(s.t.Text().contains("\\old\\E}"));
}

// A field pasted from another document brings its entries and new-letter
// templates by name and names them by their ids here.
TEST(TIndexField, PasteAdoptsTemplatesByName)
{
    TIndexFieldScene s("Gallia est\r\n");
    TDatei* source = s.t.Open("Belgae\r\n", QStringLiteral("source.qrx"));
    source->Format->NeueParaVorlage(QStringLiteral("Index Entry"), -1, 0, TAbsatz(), false);
    source->Format->NeueParaVorlage(QStringLiteral("Index Letter"), -1, 0, TAbsatz(), false);
    const int32_t entryThere = source->Format->ParaVorlageToID(QStringLiteral("Index Entry"));
    const int32_t letterThere = source->Format->ParaVorlageToID(QStringLiteral("Index Letter"));
    // EPE carries the id of the template for entries and EPL that for new letters, both as
    // numbered in the source document.
    const QByteArray settings = "EPE" + QByteArray::number(entryThere) + "|EPL" + QByteArray::number(letterThere) + "|";
    // An extra template in the target alone, so that equal names need not have equal ids and
    // untranslated ids can be noticed.
    s.t.D->Format->NeueParaVorlage(QStringLiteral("Local"), -1, 0, TAbsatz(), false);
    s.t.F()->Insert(0, 1, ("{E7|I" + EscapeFormatStr(settings, true) + "\\old\\E}").constData());
    auto pasted = s.t.Field<TIndex>("{E7");
    // The source document is needed to find the names behind the ids in the parameter.
    pasted->OnPaste(*source);
    const int32_t entryHere = s.t.D->Format->ParaVorlageToID(QStringLiteral("Index Entry"));
    const int32_t letterHere = s.t.D->Format->ParaVorlageToID(QStringLiteral("Index Letter"));
    ASSERT_GE(entryHere, 0);
    ASSERT_GE(letterHere, 0);
    // Read again from the text, because the new ids must have reached the stored parameter and not
    // just the object in memory.
    auto reread = s.t.Field<TIndex>("{E7");
    EXPECT_EQ(reread->Dlg().CBFVEntries->currentData().toInt(), entryHere);
    EXPECT_EQ(reread->Dlg().CBFVNewLetter->currentData().toInt(), letterHere);
    EXPECT_EQ(reread->Dlg().CBFVEntries->currentText(), QStringLiteral("Index Entry"));
}

// Ctrl+End went left over the field's closing into its content: the words
// typed there became field content, dropped at the field's next update.
TEST(TIndexField, TypingAfterAFieldThatEndsTheTextLandsInTheText)
{
    TIndexFieldScene s("Gallia est\r\n");
    // Placed directly before the section tag, so that the field is the last thing in the text.
    s.t.F()->Insert(s.t.At("{S\\") - 1, s.t.At("{S\\"), "{E7|I\\G\r\nGallia\t1\r\n\\E}");
    TDChild& w = TDChildFixture::Window(*s.t.D);
    w.Client()->setFocus();
    QTest::keyClick(w.Client(), Qt::Key_End, Qt::ControlModifier);
    // The closing "\E}" has three bytes; the caret must stand behind all of them.
    EXPECT_EQ(w.GetPosCaret(), s.t.At("\\E}") + 3);
    QTest::keyClicks(w.Client(), "nova");
    EXPECT_TRUE(s.t.Text().contains("Gallia\t1\r\n\\E}nova{S\\")) << s.t.Text().constData();
    // An update replaces the whole content, so the typed word survives only if it lies outside the
    // field.
    s.t.Field<TIndex>("{E7")->Update(nullptr, false);
    EXPECT_TRUE(s.t.Text().contains("\\E}nova{S\\")) << s.t.Text().constData();
}

namespace {

// The field's index lines, CR LF ended.
QByteArray IndexFieldContent(TLinkFixture& t)
{
    const QByteArray text = t.Text();
    const qsizetype open = text.indexOf("{E7");
    const qsizetype start = text.indexOf('\\', open) + 1;
    return text.mid(start, text.indexOf("\\E}", start) - start);
}

}  // namespace

// Each update of one field is a build over the same page layout; once the
// layout was complete, the builds after the first read page 1 only.
TEST(TIndexField, EveryUpdateIsComplete)
{
    QByteArray paragraphs;
    // Sixty paragraphs, each with an index mark of its own from P0 to P59, so a complete index has
    // sixty lines.
    for (int32_t i = 0; i < 60; ++i)
        paragraphs += "Gallia est omnis divisa in partes tres {Q\\i:P" + QByteArray::number(i)
                      + "\\Q}quarum unam incolunt Belgae aliam Aquitani tertiam qui ipsorum lingua Celtae\r\n";
    TLinkFixture t(paragraphs);
    PrepareWidgetTests();
    FieldRegistry::Replace(TIndex::TypeID, &IndexFieldKind());
    TIndexBuilder::Install(std::make_unique<TPrintOutsIndexBuilder>());
    TPOManagerBasic::Install(std::make_unique<TPOManager>());
    {
        // This field only composes a parameter. The one updated below is inserted with that
        // parameter and empty content.
        TIndex settings(t.F(), -1);
        ASSERT_FALSE(settings.Dlg().Build().Docs.empty());
        settings.Dlg().Build().Docs.front().Txt.EntriesNr = ".0.";
        const int32_t end = t.At("{S\\");
        t.F()->Insert(end - 1, end, ("{E" + settings.GetParam() + "\\\\E}").constData());
    }
    std::vector<QByteArray> builds;
    // The first update meets a new page layout, the other two meet the one already made; all three
    // must give the same lines.
    for (int i = 0; i < 3; ++i) {
        t.Field<TIndex>("{E7")->Update(nullptr, false);
        builds.push_back(IndexFieldContent(t));
    }
    EXPECT_EQ(builds[0].count("\r\n"), 60) << builds[0].constData();
    EXPECT_EQ(builds[1], builds[0]);
    EXPECT_EQ(builds[2], builds[0]);
    // The basic manager goes back in, and builder and field kind are removed, since this test has
    // no scene to do it.
    TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());
    TIndexBuilder::Install(nullptr);
    FieldRegistry::Replace(TIndex::TypeID, nullptr);
}
