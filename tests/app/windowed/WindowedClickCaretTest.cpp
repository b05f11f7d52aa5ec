// A click on a letter next to a command or field drawn in the text, then
// typing, Enter or paste, in the windowed program: what the text holds
// afterwards shows where the click put the caret.
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TCaret.h"
#include "editor/window/TDChild.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"
#include "tests/app/windowed/WindowedTextSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

class WindowedClickCaret : public testing::Test {
protected:
    void TearDown() override
    {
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
        const QString path = FStart.Context().TempFolder() + QStringLiteral("/click%1.qrx").arg(++FCopies);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return nullptr;
        out.close();
        TDatei* D = Dateien().Get(path, true, nullptr);
        if (D == nullptr)
            return nullptr;
        TDChild* W = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
        FStart.Form().ActivateMDIChild(W);
        QApplication::processEvents();
        return W;
    }

    TWindowedStart FStart;
    int32_t FCopies = 0;
};

// Where the click goes, relative to the caret place "|" of the paragraph:
// on the left half of the letter after it, on the right half of the letter
// before it, or right of the end of its line.
enum class TClickOn { LetterAfter, LetterBefore, LineEnd };

const char* ClickName(TClickOn on)
{
    switch (on) {
    case TClickOn::LetterAfter: return "left half of the letter after";
    case TClickOn::LetterBefore: return "right half of the letter before";
    case TClickOn::LineEnd: return "right of the line's end";
    }
    return "";
}

struct TDrawn {
    const char* name;
    QByteArray markup;
};

// Commands of every class that the edit view shows by default, and the
// fields: the computed ones stand as one object, the editable ones take
// the caret inside.
const TDrawn DrawnThings[] = {
    {"index entry", "{Q\\i1:Mid\\Q}"},
    {"HTML command", "{Q\\h:b\\Q}"},
    {"XML command", "{Q\\t:x\\Q}"},
    {"reference command", "{Q\\r:x\\Q}"},
    {"synchronisation command", "{Q\\s\\Q}"},
    {"command of no class", "{Q\\xyz\\Q}"},
    {"two commands", "{Q\\i1:Mid\\Q}{Q\\xyz\\Q}"},
    {"counter field", "{T4\\7\\T}"},
};

// "T" stands for the drawn thing, "|" for where the caret is to go.
struct TPlace {
    const char* name;
    QByteArray paragraph;
    TClickOn on;
};

const TPlace Places[] = {
    {"after it", "inter se T|domum.", TClickOn::LetterAfter},
    {"before it", "inter domum|T se.", TClickOn::LetterBefore},
    {"at the paragraph's start", "T|domum inter se.", TClickOn::LetterAfter},
    {"at the paragraph's end, on the last letter", "inter se domum|T", TClickOn::LetterBefore},
    {"at the paragraph's end, past it", "inter se domum T|", TClickOn::LineEnd},
};

QByteArray ClickCaretText(const QByteArray& paragraph)
{
    return "Gallia est omnis divisa.\r\n" + paragraph + "\r\nHi omnes lingua.{S\\\\S}\r\n";
}

struct TInput {
    const char* name;
    QByteArray inserted;
    std::function<void(TDChild&)> act;
};

void KeyInto(TDChild& W, Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QTest::keyClick(W.Client(), key, mods);
    QApplication::processEvents();
}

}  // namespace

// Regression: the click took the place after the letter before the point
// for the caret, which after a command's last letter lies inside it: the
// typed letters became part of an index entry. The place before the letter
// under the point is outside.
TEST_F(WindowedClickCaret, TypingAfterAClickLandsInTheTextNextToWhatIsDrawn)
{
    const TInput inputs[] = {
        {"typing", "XYZ",
         [](TDChild& W) {
             QTest::keyClicks(W.Client(), QStringLiteral("XYZ"));
             QApplication::processEvents();
         }},
        {"Enter", "\r\n", [](TDChild& W) { KeyInto(W, Qt::Key_Return); }},
        {"paste", "XYZ",
         [](TDChild& W) {
             QGuiApplication::clipboard()->setText(QStringLiteral("XYZ"));
             KeyInto(W, Qt::Key_V, Qt::ControlModifier);
         }},
    };
    for (const TDrawn& drawn : DrawnThings)
        for (const TPlace& place : Places)
            for (const TInput& input : inputs) {
                SCOPED_TRACE(std::string(drawn.name) + ", " + place.name + ", " + ClickName(place.on) + ", " +
                             input.name);
                QByteArray paragraph = place.paragraph;
                paragraph.replace("T", drawn.markup);
                const qsizetype at = paragraph.indexOf('|');
                paragraph.remove(at, 1);
                TDChild* W = Open(ClickCaretText(paragraph));
                ASSERT_NE(W, nullptr);
                const int32_t caretPlace = int32_t(ClickCaretText(QByteArray()).indexOf("\r\n") + 2 + at + 1);
                QPoint p = WindowedCaretPoint(*W, caretPlace);
                if (place.on == TClickOn::LetterAfter)
                    p += QPoint(2, 0);
                else if (place.on == TClickOn::LetterBefore)
                    p -= QPoint(2, 0);
                else
                    p.setX(W->Client()->width() - 4);
                W->SetCaretMark(1, -1);
                WindowedClick(*W, p);
                input.act(*W);
                QByteArray want = paragraph;
                want.insert(at, input.inserted);
                EXPECT_EQ(WindowedPartBody(*W), ClickCaretText(want));
                W->Document()->CloseWithoutSaving();
            }
}
