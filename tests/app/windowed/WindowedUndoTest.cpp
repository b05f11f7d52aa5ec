// Undo and redo in the windowed program: what the switches between part
// windows leave in the undo list, where the caret goes on an undo, and the
// way back from a reading put into the text from the apparatus window.
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/undo/TDocUndos.h"
#include "editor/window/TCaret.h"
#include "editor/window/TDChild.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QPoint>
#include <QStringList>
#include <QTest>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

// What the undo list offers: the named steps each way, and whether
// records wait beyond the newest step, which an undo would take alone.
std::string UndoList(TDatei& D)
{
    QStringList undo, redo;
    for (int32_t i = 0; D.GetUndoID(i) >= 0; ++i)
        undo << QString::number(D.GetUndoID(i));
    for (int32_t i = 0; D.GetRedoID(i) >= 0; ++i)
        redo << QString::number(D.GetRedoID(i));
    return QStringLiteral("undo [%1], open step %2, can undo %3; redo [%4]")
        .arg(undo.join(u','))
        .arg(D.HasOpenUndoStep())
        .arg(D.CanUndo())
        .arg(redo.join(u','))
        .toStdString();
}

// Every part's text and the queue of word changes not yet in the entries.
std::string Parts(TDatei& D)
{
    QByteArray dump;
    for (int32_t i = 0; i < D.GetDCFileCount(); ++i)
        if (TDCFile* part = D.GetDCFile(i))
            dump += "part " + QByteArray::number(i) + ": " + part->GetAnsiString(1, part->PosLast() - 1) + '\n';
    for (const TChangeWord& c : D.ChangeWordQueue())
        dump += "queued " + QByteArray::number(c.W1) + '|' + QByteArray::number(c.W21) + '|' +
                QByteArray::number(c.W22) + '\n';
    return dump.toStdString();
}

class WindowedUndo : public testing::Test {
protected:
    void TearDown() override
    {
        while (Dateien().Count() > 0)
            Dateien().Datei(0)->CloseWithoutSaving();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A copy of source, with its apparatus part made of apparatus when that
    // is given, opened with its windows, the main text's window active.
    TDatei* Open(const QString& source, const QByteArray& apparatus = QByteArray())
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return nullptr;
        QByteArray bytes = in.readAll();
        if (!apparatus.isEmpty()) {
            const qsizetype from = bytes.indexOf("{Apparatus1\\") + 12;
            const qsizetype to = bytes.indexOf("\\Apparatus1}");
            bytes.replace(from, to - from, apparatus);
        }
        const QString copy = FStart.Context().TempFolder() + QStringLiteral("/edition%1.qrx").arg(++FCopies);
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return nullptr;
        out.close();
        TDatei* D = Dateien().Get(copy, true, nullptr);
        if (D == nullptr)
            return nullptr;
        FStart.Form().ActivateMDIChild(TextWindow(*D));
        QApplication::processEvents();
        return D;
    }
    static TDChild* TextWindow(TDatei& D) { return dynamic_cast<TDChild*>(D.Format->TxtFile->Wnd); }
    void Trigger(const char* item) { TriggerMenuItem(FStart.Form(), item); }
    static void Type(TDChild& W, const QString& text)
    {
        QTest::keyClicks(W.Client(), text);
        QApplication::processEvents();
    }

    TWindowedStart FStart;
    int32_t FCopies = 0;
};

}  // namespace

// Opening, leaving and closing part windows and an update that finds
// nothing to change are no edits: the undo list stays as it was, and the
// step before keeps its name.
TEST_F(WindowedUndo, WindowSwitchesAndAnIdleUpdateLeaveTheUndoList)
{
    TDatei* D = Open(SamplePath());
    ASSERT_NE(D, nullptr);
    TDChild& text = *TextWindow(*D);
    text.SetCaretMark(D->Format->TxtFile->Search(0, "tertiam") + 3, -1);
    struct TCase {
        const char* name;
        std::function<void()> act;
    };
    const auto closePart = [](TDCFile* part) {
        ASSERT_NE(part->Wnd, nullptr);
        part->Wnd->Free();
        QApplication::processEvents();
    };
    const TCase switches[] = {
        {"apparatus window opened", [&] { Trigger("WindowsApparatus"); }},
        {"main text active again", [&] { FStart.Form().ActivateMDIChild(&text); }},
        {"apparatus window closed", [&] { closePart(D->Format->AppFile(1)); }},
        {"notes window opened", [&] { Trigger("WindowsNotes"); }},
        {"notes window closed", [&] { closePart(D->Format->NotFile(1)); }},
        {"main text active after the closes", [&] { FStart.Form().ActivateMDIChild(&text); }},
    };
    const auto walk = [&](const char* after) {
        SCOPED_TRACE(after);
        const std::string before = UndoList(*D);
        for (const TCase& c : switches) {
            SCOPED_TRACE(c.name);
            c.act();
            EXPECT_EQ(UndoList(*D), before);
        }
    };
    walk("with nothing done");
    EXPECT_FALSE(D->CanUndo());

    Trigger("EditUpdateAllReferences");  // the first may find lines to fill in
    QTest::keyClick(text.Client(), Qt::Key_End, Qt::ControlModifier);
    Type(text, QStringLiteral(" Qz"));
    ASSERT_EQ(D->GetUndoID(0), 1105);
    walk("after an edit");
    const std::string edited = UndoList(*D);
    Trigger("EditUpdateAllReferences");
    EXPECT_EQ(UndoList(*D), edited) << "an update that changes nothing";
}

// The keys of a user who looked at the apparatus on the way: the undo of
// the typing puts the caret back where the typing was, draws it there,
// and what is typed next goes there.
TEST_F(WindowedUndo, TypingAfterAnUndoGoesWhereTheUndoLeftTheCaret)
{
    TDatei* D = Open(SamplePath());
    ASSERT_NE(D, nullptr);
    TDChild& text = *TextWindow(*D);
    TTxtFile& T = *D->Format->TxtFile;
    text.SetCaretMark(T.Search(0, "tertiam") + 6, -1);
    Trigger("WindowsApparatus");
    FStart.Form().ActivateMDIChild(&text);
    text.SubWindow()->resize(320, 110);  // a line or two in view
    QApplication::processEvents();
    QTest::keyClick(text.Client(), Qt::Key_End, Qt::ControlModifier);
    Type(text, QStringLiteral("Qz"));
    QTest::keyClick(text.Client(), Qt::Key_Home, Qt::ControlModifier);
    Trigger("MIEditUndo");
    EXPECT_EQ(text.GetCaret().PosA(), text.GetPosCaret()) << "the caret is drawn where the undo put it";
    EXPECT_TRUE(text.GetCaret().Visible());
    QPoint caret;
    text.GetCaret().GetPos(&caret, nullptr);
    EXPECT_TRUE(text.Client()->rect().contains(caret)) << "the view shows the caret";
    if (D->CanUndo())
        Trigger("MIEditUndo");
    Type(text, QStringLiteral("YXW"));
    const QByteArray all = T.GetAnsiString(1, T.PosLast() - 1);
    EXPECT_TRUE(all.contains("differunt.YXW")) << all.constData();
    EXPECT_TRUE(all.contains("tertiam")) << all.constData();
}

// Put variant in text from the apparatus window, then undo, redo and undo
// again: every part as before the switch, as after it, as before it.
TEST_F(WindowedUndo, UndoingAReadingSwitchRestoresEveryPart)
{
    const QString edition = QStringLiteral(TEST_DATA_DIR "/witnesses/critical-edition.qrx");
    // Words: Gallia 0, est 1, omnis 2, divisa 3, in 4, partes 5, tres 6.
    // An entry as the program writes it: its tag with the flag of an entry
    // shown, its lemma, then the readings with their witnesses.
    const auto entry = [](const char* words, const char* rest) {
        return QByteArray("{W\xC2\x81") + words + rest + "\r\n";
    };
    const struct {
        const char* name;
        QByteArray apparatus;
        QByteArray reading;  // the chosen reading, as the apparatus spells it
    } cases[] = {
        {"omission in the middle, positive", entry("5-5", "\\partes\\W} partes {V1\\A\\V}; om. {V2\\B\\V}"), "om."},
        {"one word at the start, positive", entry("0-0", "\\Gallia\\W} Gallia {V1\\A\\V}; Galia {V2\\B\\V}"), "Galia"},
        {"one word in the middle, negative", entry("3-3", "\\divisa\\W} diuisa {V2\\B\\V}"), "diuisa"},
        {"two words in the middle, positive",
         entry("4-5", "\\in partes\\W} in partes {V1\\A\\V}; partibus {V2\\B\\V}"), "partibus"},
        {"one word at the end, negative", entry("6-6", "\\tres\\W} quattuor {V2\\B\\V}"), "quattuor"},
        {"two words at the end, positive",
         entry("5-6", "\\partes tres\\W} partes tres {V1\\A\\V}; partes duas {V2\\B\\V}"), "duas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDatei* D = Open(edition, c.apparatus);
        ASSERT_NE(D, nullptr);
        TAppFile& app = *D->Format->AppFile(1);
        Trigger("WindowsApparatus");
        auto* window = dynamic_cast<TDChild*>(app.Wnd);
        ASSERT_NE(window, nullptr);
        const int32_t reading = app.Search(app.Search(0, "\\W}"), c.reading.constData());
        ASSERT_GT(reading, 0);
        window->SetCaretMark(reading + 1, -1);
        const std::string before = Parts(*D);

        Trigger("CPChooseVariant");
        const std::string after = Parts(*D);
        ASSERT_NE(after, before) << "the reading went into the text";
        EXPECT_EQ(D->GetUndoID(0), 1166);
        Trigger("MIEditUndo");
        EXPECT_EQ(Parts(*D), before);
        Trigger("MIEditRedo");
        EXPECT_EQ(Parts(*D), after);
        Trigger("MIEditUndo");
        EXPECT_EQ(Parts(*D), before);
        D->CloseWithoutSaving();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}


namespace {

// A part of a stored document, between its opening and its closing.
QByteArray StoredPart(const QString& path, const QByteArray& name)
{
    const QByteArray bytes = StoredText(path);
    const qsizetype from = bytes.indexOf("{" + name + "\\");
    const qsizetype to = bytes.indexOf("\\" + name + "}", from);
    return from < 0 || to < 0 ? QByteArray("(absent)") : bytes.mid(from + name.size() + 2, to - from - name.size() - 2);
}

QByteArray MainTextOf(TDatei& D)
{
    TTxtFile& T = *D.Format->TxtFile;
    return T.GetAnsiString(1, T.PosLast() - 4);
}

}  // namespace

// The edits of the save tests, each made as a user makes it.
class WindowedUndoSave : public WindowedUndo {
protected:
    struct TEdit {
        const char* name;
        QString source;
        std::function<void(TDatei&)> make;
    };
    std::vector<TEdit> Edits()
    {
        const QString edition = QStringLiteral(TEST_DATA_DIR "/witnesses/critical-edition.qrx");
        return {
            {"Put variant in text on an omission", edition,
             [this](TDatei& D) {
                 TAppFile& app = *D.Format->AppFile(1);
                 Trigger("WindowsApparatus");
                 auto* window = dynamic_cast<TDChild*>(app.Wnd);
                 ASSERT_NE(window, nullptr);
                 const int32_t reading = app.Search(app.Search(0, "partes\\W}"), "om.");
                 ASSERT_GT(reading, 0);
                 window->SetCaretMark(reading + 1, -1);
                 Trigger("CPChooseVariant");
             }},
            {"typed at the end", SamplePath(),
             [this](TDatei& D) {
                 TDChild& text = *TextWindow(D);
                 QTest::keyClick(text.Client(), Qt::Key_End, Qt::ControlModifier);
                 Type(text, QStringLiteral("abc"));
             }},
            {"typed inside a lemma", SamplePath(),
             [this](TDatei& D) {
                 TDChild& text = *TextWindow(D);
                 text.SetCaretMark(D.Format->TxtFile->Search(0, "Celtae") + 3, -1);
                 Type(text, QStringLiteral("X"));
             }},
            {"a word made bold", SamplePath(),
             [this](TDatei& D) {
                 TDChild& text = *TextWindow(D);
                 const int32_t word = D.Format->TxtFile->Search(0, "tertiam");
                 text.SetCaretMark(word + 7, word);
                 Trigger("FontBold");
             }},
        };
    }
};

// Saving between an edit and its undo adds no step: the undo list reads as
// before the save, and one undo gives every part back as it was before the
// edit; redo then gives the document as saved.
TEST_F(WindowedUndoSave, OneUndoAfterASaveTakesTheEditBack)
{
    for (const TEdit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        TDatei* D = Open(edit.source);
        ASSERT_NE(D, nullptr);
        const std::string before = Parts(*D);
        edit.make(*D);
        ASSERT_NE(Parts(*D), before);
        const std::string lists = UndoList(*D);
        Trigger("FileSave");
        EXPECT_EQ(UndoList(*D), lists);
        EXPECT_EQ(StoredPart(D->PathName(), "Text"), MainTextOf(*D));
        const std::string saved = Parts(*D);
        Trigger("MIEditUndo");
        EXPECT_EQ(Parts(*D), before);
        EXPECT_FALSE(D->CanUndo());
        Trigger("MIEditRedo");
        EXPECT_EQ(Parts(*D), saved);
        D->CloseWithoutSaving();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An undone edit stays on the redo list through a save: the Edit menu still
// offers it by name, and redo brings the edit back as it was.
TEST_F(WindowedUndoSave, AnEditUndoneBeforeASaveIsRedoneAfterIt)
{
    for (const TEdit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        TDatei* D = Open(edit.source);
        ASSERT_NE(D, nullptr);
        const std::string before = Parts(*D);
        edit.make(*D);
        const std::string after = Parts(*D);
        Trigger("MIEditUndo");
        ASSERT_EQ(Parts(*D), before);
        const std::string lists = UndoList(*D);
        Trigger("FileSave");
        EXPECT_EQ(UndoList(*D), lists);
        EXPECT_EQ(StoredPart(D->PathName(), "Text"), MainTextOf(*D));
        FStart.Form().UpdateMenuItems();
        QAction* redo = MenuAction(FStart.Form(), "MIEditRedo");
        ASSERT_NE(redo, nullptr);
        EXPECT_TRUE(redo->isEnabled());
        EXPECT_EQ(redo->text(), GetRedoCaption(D->GetRedoID(0), false));
        QAction* undo = MenuAction(FStart.Form(), "MIEditUndo");
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_EQ(undo->text(), GetUndoCaption(-1, false)) << "no step left to name";
        Trigger("MIEditRedo");
        EXPECT_EQ(Parts(*D), after);
        D->CloseWithoutSaving();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An edit inside the lemma of an entry, undone with or without a save
// between: the document and the file hold every part byte for byte as
// before, the entry without a change mark, and an update of all
// references finds nothing to change.
TEST_F(WindowedUndo, AnUndoneEditInsideALemmaLeavesTheEntryAsItWas)
{
    for (const bool saveBetween : {false, true}) {
        SCOPED_TRACE(saveBetween ? "saved between" : "not saved between");
        TDatei* D = Open(SamplePath());
        ASSERT_NE(D, nullptr);
        const std::string before = Parts(*D);
        const QByteArray apparatus = StoredPart(D->PathName(), "Apparatus1");
        TDChild& text = *TextWindow(*D);
        text.SetCaretMark(D->Format->TxtFile->Search(0, "Celtae") + 3, -1);
        Type(text, QStringLiteral("X"));
        if (saveBetween) {
            Trigger("FileSave");
            ASSERT_NE(StoredPart(D->PathName(), "Apparatus1"), apparatus) << "the changed lemma's entry is marked";
        }
        Trigger("MIEditUndo");
        EXPECT_EQ(Parts(*D), before);
        Trigger("FileSave");
        EXPECT_EQ(StoredPart(D->PathName(), "Apparatus1"), apparatus);
        EXPECT_EQ(StoredPart(D->PathName(), "Notes1"), StoredPart(SamplePath(), "Notes1"));
        EXPECT_EQ(StoredPart(D->PathName(), "Text"), StoredPart(SamplePath(), "Text"));
        EXPECT_FALSE(D->HasDirtyReferences());
        Trigger("EditUpdateAllReferences");
        EXPECT_EQ(Parts(*D), before);
        D->CloseWithoutSaving();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
