// Selecting by words next to a command in the windowed program, with the
// commands shown and hidden, and Backspace after a hidden command: the
// clicks and keys of a user, then what the text holds.
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TCaret.h"
#include "editor/window/TCommandArg.h"
#include "editor/window/TDChild.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"
#include "tests/app/windowed/WindowedTextSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

// How the commands are seen: as the edit view shows them, left out by
// Tools > Show commands > None, or hidden by the made-up view.
enum class TCommandView { Shown, ShowNone, MadeUp };

const char* ViewName(TCommandView view)
{
    switch (view) {
    case TCommandView::Shown: return "commands shown";
    case TCommandView::ShowNone: return "Show commands > None";
    case TCommandView::MadeUp: return "made-up view";
    }
    return "";
}

const QByteArray IndexEntry = "{Q\\i1:Mid\\Q}";

class WindowedWordSelection : public testing::Test {
protected:
    void TearDown() override
    {
        Show(TCommandView::Shown);
        while (Dateien().Count() > 0)
            Dateien().Datei(0)->CloseWithoutSaving();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A copy of the sample whose main text is text, opened with its
    // windows, the main text's window active.
    TDChild* Open(const QByteArray& text)
    {
        QFile in(SamplePath());
        if (!in.open(QIODevice::ReadOnly))
            return nullptr;
        QByteArray bytes = in.readAll();
        const qsizetype from = bytes.indexOf("{Text\\") + 6;
        const qsizetype to = bytes.indexOf("\\Text}");
        bytes.replace(from, to - from, text);
        FPath = FStart.Context().TempFolder() + QStringLiteral("/words%1.qrx").arg(++FCopies);
        QFile out(FPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return nullptr;
        out.close();
        TDatei* D = Dateien().Get(FPath, true, nullptr);
        if (D == nullptr)
            return nullptr;
        TDChild* W = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
        FStart.Form().ActivateMDIChild(W);
        QApplication::processEvents();
        return W;
    }
    void Trigger(const char* item) { TriggerMenuItem(FStart.Form(), item); }
    // The view of the active window and the show-commands choice as asked.
    void Show(TCommandView view)
    {
        const auto set = [this](const char* item, bool on) {
            QAction* action = MenuAction(FStart.Form(), item);
            FStart.Form().UpdateMenuItems();
            if (action != nullptr && action->isChecked() != on)
                Trigger(item);
        };
        set("ShowCommandsNone", view == TCommandView::ShowNone);
        if (Dateien().Count() > 0)
            set("OptionsMadeUpMode", view == TCommandView::MadeUp);
    }

    TWindowedStart FStart;
    QString FPath;
    int32_t FCopies = 0;
};

// A double click whose button stays down.
void DoubleClickHeld(TDChild& W, QPoint p)
{
    WindowedClick(W, p);
    WindowedMouse(W, QEvent::MouseButtonDblClick, p);
}

void Keys(TDChild& W, Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QTest::keyClick(W.Client(), key, mods);
    QApplication::processEvents();
}

// A paragraph with the index entry next to a word, amid two others.
struct TWordPlace {
    const char* name;
    QByteArray paragraph;
    bool wordAfter;  // the word follows the entry (else it precedes it)
};

const TWordPlace WordPlaces[] = {
    {"at the paragraph's start", IndexEntry + "differunt inter se.", true},
    {"in the middle, after the entry", "inter se " + IndexEntry + "differunt.", true},
    {"in the middle, before the entry", "inter differunt" + IndexEntry + " se.", false},
    {"at the paragraph's end", "inter se differunt" + IndexEntry, false},
};

QByteArray TextWith(const QByteArray& paragraph)
{
    return "Gallia est omnis divisa.\r\n" + paragraph + "\r\nHi omnes lingua.{S\\\\S}\r\n";
}

}  // namespace

// Every way of selecting or deleting by words reaches the whole word
// "differunt" next to the entry and nothing of the entry: the word goes,
// the entry stays as it was.
TEST_F(WindowedWordSelection, WordSelectionsNextToACommandLeaveItWhole)
{
    struct TWay {
        const char* name;
        // Takes away the word from start to end, which follows the entry
        // when wordAfter, else precedes it.
        std::function<void(TDChild&, int32_t start, int32_t end, bool wordAfter)> act;
    };
    const TWay ways[] = {
        {"double click in the word, Delete",
         [](TDChild& W, int32_t start, int32_t, bool) {
             const QPoint p = WindowedCaretPoint(W, start + 4);
             DoubleClickHeld(W, p);
             WindowedMouse(W, QEvent::MouseButtonRelease, p);
             Keys(W, Qt::Key_Delete);
         }},
        {"double click on the word's letter at the entry, Delete",
         [](TDChild& W, int32_t start, int32_t end, bool wordAfter) {
             const QPoint p = WindowedCaretPoint(W, wordAfter ? start : end) + QPoint(wordAfter ? 2 : -2, 0);
             DoubleClickHeld(W, p);
             WindowedMouse(W, QEvent::MouseButtonRelease, p);
             Keys(W, Qt::Key_Delete);
         }},
        {"double click, a drag to the word's edge at the entry, Delete",
         [](TDChild& W, int32_t start, int32_t end, bool wordAfter) {
             const QPoint to = WindowedCaretPoint(W, wordAfter ? start : end);
             DoubleClickHeld(W, WindowedCaretPoint(W, start + 4));
             WindowedMouse(W, QEvent::MouseMove, to);
             WindowedMouse(W, QEvent::MouseButtonRelease, to);
             Keys(W, Qt::Key_Delete);
         }},
        {"Shift+Ctrl+arrow from the word's far end toward the entry, Delete",
         [](TDChild& W, int32_t start, int32_t end, bool wordAfter) {
             WindowedClick(W, WindowedCaretPoint(W, wordAfter ? end : start));
             Keys(W, wordAfter ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
             Keys(W, Qt::Key_Delete);
         }},
        {"Ctrl+Shift+Backspace or Ctrl+Shift+Delete toward the entry",
         [](TDChild& W, int32_t start, int32_t end, bool wordAfter) {
             WindowedClick(W, WindowedCaretPoint(W, wordAfter ? end : start));
             Keys(W, wordAfter ? Qt::Key_Backspace : Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
         }},
    };
    for (const TCommandView view : {TCommandView::Shown, TCommandView::ShowNone, TCommandView::MadeUp})
        for (const TWordPlace& place : WordPlaces)
            for (const TWay& way : ways) {
                SCOPED_TRACE(std::string(ViewName(view)) + ", " + place.name + ", " + way.name);
                TDChild* W = Open(TextWith(place.paragraph));
                ASSERT_NE(W, nullptr);
                Show(view);
                const int32_t start = W->Part().Search(0, "differunt");
                way.act(*W, start, start + 9, place.wordAfter);
                QByteArray want = TextWith(place.paragraph);
                want.remove(want.indexOf("differunt"), 9);
                EXPECT_EQ(WindowedPartBody(*W), want);
                W->Document()->CloseWithoutSaving();
            }
}

// The issue's own keys: a double click on "differunt" right after the
// entry, Delete, Ctrl+S: the stored text keeps the entry with its text.
TEST_F(WindowedWordSelection, TheSavedTextKeepsTheEntryAfterADeletedWord)
{
    for (const TCommandView view : {TCommandView::Shown, TCommandView::ShowNone}) {
        SCOPED_TRACE(ViewName(view));
        TDChild* W = Open("Hi omnes lingua, institutis, legibus inter se " + IndexEntry + "differunt.{S\\\\S}\r\n");
        ASSERT_NE(W, nullptr);
        Show(view);
        const QPoint p = WindowedCaretPoint(*W, W->Part().Search(0, "differunt") + 4);
        DoubleClickHeld(*W, p);
        WindowedMouse(*W, QEvent::MouseButtonRelease, p);
        Keys(*W, Qt::Key_Delete);
        Trigger("FileSave");
        EXPECT_FALSE(W->Document()->IsDirty);
        const QByteArray stored = StoredText(FPath);
        EXPECT_TRUE(stored.contains("inter se " + IndexEntry + ".{S")) << stored.constData();
        W->Document()->CloseWithoutSaving();
    }
}

// A command put in with Insert > Command leaves the caret after it. With
// the command hidden, one Backspace there deletes the visible character
// before the caret and leaves the command whole; with nothing visible
// before it, nothing.
TEST_F(WindowedWordSelection, BackspaceAfterAHiddenCommandDeletesTheCharacterBeforeIt)
{
    const QByteArray command = "{Q\\xyz\\Q}";
    struct {
        const char* name;
        QByteArray text;  // "|" where the command goes in, or Ctrl+End takes the caret
        QByteArray want;  // the text after one Backspace
    } places[] = {
        {"at the text's end, by Ctrl+End before and after the insertion",
         "Hi omnes lingua, institutis, legibus inter se differunt.{S\\\\S}\r\n",
         "Hi omnes lingua, institutis, legibus inter se differunt" + command + "{S\\\\S}\r\n"},
        {"at a paragraph's end", TextWith("inter se differunt.|"), TextWith("inter se differunt" + command)},
        {"in the middle", TextWith("inter se.| differunt"), TextWith("inter se" + command + " differunt")},
        {"at a paragraph's start: the paragraph break goes", TextWith("|differunt"),
         "Gallia est omnis divisa." + command + "differunt\r\nHi omnes lingua.{S\\\\S}\r\n"},
        {"at the text's start: nothing visible before it", "|differunt.{S\\\\S}\r\n",
         command + "differunt.{S\\\\S}\r\n"},
    };
    for (const TCommandView view : {TCommandView::ShowNone, TCommandView::MadeUp})
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(ViewName(view)) + ", " + place.name);
            QByteArray text = place.text;
            const int32_t at = int32_t(text.indexOf('|'));
            if (at >= 0)
                text.remove(at, 1);
            TDChild* W = Open(text);
            ASSERT_NE(W, nullptr);
            if (at >= 0)
                W->SetCaretMark(at + 1, -1);
            else
                Keys(*W, Qt::Key_End, Qt::ControlModifier);
            W->WMCommand(41261, TCommandArg(QByteArray("xyz")));  // Insert > Command... "xyz"
            Show(view);
            if (at < 0)
                Keys(*W, Qt::Key_End, Qt::ControlModifier);
            Keys(*W, Qt::Key_Backspace);
            EXPECT_EQ(WindowedPartBody(*W), place.want);
            W->Document()->CloseWithoutSaving();
        }
}
