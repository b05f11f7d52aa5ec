#include "tests/editor/clipboard/ClipboardTestSupport.h"

#include "core/files/ClipboardBlocks.h"
#include "core/format/TSchrift.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/TQRXObjRef.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/clipboard/ClipboardFormats.h"
#include "editor/clipboard/TDChildPaste.h"
#include "editor/clipboard/TQRXClipbrd.h"
#include "support/TestSupport.h"
#include "convert/TProgramImportConverters.h"
#include "document/transfer/TImportConverters.h"
#include "resources/StringTable.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace ClipboardFormats;

namespace {

TSchrift NoFormat()
{
    TSchrift s;
    s.Undefine();
    return s;
}

// The fragment of "bold" copied out of a document of its own.
QByteArray BoldFragment(TDChildFixture& fx)
{
    TDatei* source = fx.MakeDocument("plain {Fb+\\bold\\F} tail\r\n");
    TDCFile& F = *source->Format->TxtFile;
    QByteArray block;
    const int32_t at = At(F, "bold");
    F.MarkedToQRXText(at, at + 4, &block, 0);
    source->IsDirty = false;
    return block;
}

}  // namespace

// The paste takes the first usable format in the clipboard's own order.
TEST(TDChildPaste, FirstUsableFormatInTheClipboardsOrder)
{
    TDChildFixture fx;
    const QByteArray fragment = BoldFragment(fx);
    const QByteArray rtf = "{\\rtf1\\ansi rich\\par}";
    struct {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> offered;
        bool restricted;
        QByteArray want;  // the body after the paste; empty: unchanged
    } rows[] = {
        {"fragment first", {{QRXTextFormat, fragment}, {RtfFormat, rtf}, {PlainTextFormat, "text"}}, false,
         "one {Fb+\\bold\\F}two"},
        {"text before rich text", {{PlainTextFormat, "text"}, {RtfFormat, rtf}}, false, "one texttwo"},
        {"rich text first", {{RtfFormat, rtf}, {PlainTextFormat, "text"}}, false, "one rich\r\ntwo"},
        {"restricted formatting passes rich text and HTML over",
         {{RtfFormat, rtf}, {HtmlFormat, "<b>html</b>"}, {PlainTextFormat, "text"}}, true, "one texttwo"},
        {"HTML", {{HtmlFormat, "<p>a &amp; <b>b</b></p>"}}, false, "one a & btwo"},
        {"text with a charset", {{u"text/plain;charset=utf-8"_qs, "utf"}}, false, "one utftwo"},
        {"nothing pasteable", {{u"image/png"_qs, "\x89PNG"}, {FileListFormat, "file:///x\r\n"}}, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TClipboardWindow w(fx, "one two\r\n");
        w.D->Format->RestrictedFormatting = row.restricted;
        OfferForeign(w.Clip, row.offered);
        w.CaretAfter("one ");
        const QByteArray before = w.Body();
        const int32_t stepBefore = w.D->GetUndoID(0);
        TSchrift none = NoFormat();
        const bool pasted = TDChildPaste(w.W).EditPaste(-1, -1, none);
        EXPECT_EQ(pasted, !row.want.isEmpty());
        EXPECT_EQ(w.Body(), row.want.isEmpty() ? before : row.want + "\r\n");
        EXPECT_EQ(w.D->GetUndoID(0), row.want.isEmpty() ? stepBefore : TUndoSteps::Paste);
    }
}

// Copy, cut and paste inside the program: markup and fonts come along, a
// cut deletes with step "Delete" and leaves the cut mark until the first
// read, and a paste into another document keeps the bold span.
TEST(TDChildPaste, CopyCutAndPasteKeepMarkup)
{
    TDChildFixture fx;
    TClipboardWindow a(fx, "alpha {Fb+\\bold\\F} omega\r\n");
    a.Select("bold");
    ASSERT_TRUE(TDChildPaste(a.W).EditCopy(a.W.GetPosCaret(), a.W.GetPosMark(), false));
    EXPECT_TRUE(a.Clip.HasFormat(QRXTextFormat));
    EXPECT_EQ(a.Clip.Data(PlainTextFormat), "bold") << "other programs get the text";
    EXPECT_FALSE(ProgramClipbrd().Cut());

    TClipboardWindow b(fx, "first second\r\n");
    b.CaretAfter("first ");
    TSchrift none = NoFormat();
    ASSERT_TRUE(TDChildPaste(b.W).EditPaste(-1, -1, none));
    EXPECT_EQ(b.Body(), "first {Fb+\\bold\\F}second\r\n");

    a.Select("omega");
    ASSERT_TRUE(TDChildPaste(a.W).EditCopy(a.W.GetPosCaret(), a.W.GetPosMark(), true));
    EXPECT_EQ(a.Body(), "alpha {Fb+\\bold\\F} \r\n");
    EXPECT_EQ(a.D->GetUndoID(0), TUndoSteps::Delete);
    EXPECT_TRUE(ProgramClipbrd().Cut());
    b.CaretAfter("first ");
    ASSERT_TRUE(TDChildPaste(b.W).EditPaste(-1, -1, none));
    EXPECT_FALSE(ProgramClipbrd().Cut()) << "used up by the read";
    EXPECT_EQ(b.Body(), "first omega{Fb+\\bold\\F}second\r\n");
}

// Two pasted lines in a paragraph with a format tag become two paragraphs
// with that tag; markup characters are escaped, control characters go and
// a lone LF gets its CR.
TEST(TDChildPaste, PlainTextTakesTheParagraphsFormat)
{
    TDChildFixture fx;
    struct {
        const char* name;
        QByteArray text;
        QByteArray want;
    } rows[] = {
        {"two lines", "x\r\ny", "one x{P\\U1\\P}\r\nytwo{P\\U1\\P}"},
        {"lone LF", "x\ny", "one x{P\\U1\\P}\r\nytwo{P\\U1\\P}"},
        {"escapes", "{a}\\b^c", "one ^[a^]^/b^\"ctwo{P\\U1\\P}"},
        {"control characters", QByteArray("a\x01\x07\tb"), "one a\tbtwo{P\\U1\\P}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TClipboardWindow w(fx, "one two{P\\U1\\P}\r\n");
        OfferForeign(w.Clip, {{PlainTextFormat, row.text}});
        w.CaretAfter("one ");
        TSchrift none = NoFormat();
        ASSERT_TRUE(TDChildPaste(w.W).EditPaste(-1, -1, none));
        EXPECT_EQ(w.Body(), row.want + "\r\n");
    }
}

// Automation pastes over N .. M-1: exactly those bytes go, the rest stays.
TEST(TDChildPaste, ExplicitRangeIsReplacedExactly)
{
    TDChildFixture fx;
    TClipboardWindow w(fx, "keep REPLACE rest\r\n");
    OfferForeign(w.Clip, {{PlainTextFormat, "new"}});
    const int32_t n = At(w.F, "REPLACE");
    TSchrift none = NoFormat();
    ASSERT_TRUE(TDChildPaste(w.W).EditPaste(n, n + 7, none));
    EXPECT_EQ(w.Body(), "keep new rest\r\n");
}

// Rich text inside a bold span stands outside it: the span closes before
// the text and opens again after it, and the caret ends after the text.
TEST(TDChildPaste, RichTextSplitsTheFontSpan)
{
    TDChildFixture fx;
    TClipboardWindow w(fx, "a {Fb+\\bold\\F} z\r\n");
    OfferForeign(w.Clip, {{RtfFormat, "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 in\\'e9\\u8364?\\par}"}});
    w.CaretAfter("bo");
    TSchrift none = NoFormat();
    ASSERT_TRUE(TDChildPaste(w.W).EditPaste(-1, -1, none));
    EXPECT_EQ(w.Body(), "a {Fb+\\bo\\F}in\xC3\xA9\xE2\x82\xAC\r\n{Fb+\\ld\\F} z\r\n");
    EXPECT_EQ(w.W.GetPosCaret(), w.F.Pos2LeftPos(At(w.F, "{Fb+\\ld")));
    EXPECT_EQ(w.D->GetUndoID(0), TUndoSteps::Paste);
}

// HTML from another program through the program's import: its formats and
// templates arrive in the part, and one undo step takes the whole paste
// back byte for byte.
TEST(TDChildPaste, HtmlThroughTheImport)
{
    TDChildFixture fx;
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TClipboardWindow w(fx, "one two {Fi+\\three\\F}\r\n");
    OfferForeign(w.Clip, {{HtmlFormat, "<p><b>bold</b> <i>it</i></p><h2>Head</h2>"}});
    w.CaretAfter("one ");
    const QByteArray before = w.F.GetAnsiString(0, w.F.PosLast());
    ASSERT_TRUE(TDChildPaste(w.W).PasteData(HtmlFormat, nullptr, 0, false));
    const QByteArray heading = QByteArray::number(w.D->Format->ParaVorlageToID(QStringLiteral("heading2")));
    EXPECT_EQ(w.Body(), "one {Fb+\\bold\\F} {Fi+\\it\\F}\r\nHead{P\\P" + heading + "\\P}\r\ntwo {Fi+\\three\\F}\r\n");
    EXPECT_EQ(w.D->GetUndoID(0), TUndoSteps::Paste);
    w.D->Undo(false);
    EXPECT_EQ(w.F.GetAnsiString(0, w.F.PosLast()), before);
}

// HTML the import cannot take (here one text beyond its bound) is not
// dropped without a word: the paste fails and the user is told; the text
// stays as it was. Blank HTML pastes nothing and says nothing.
TEST(TDChildPaste, HtmlTheImportRefusesIsReported)
{
    TDChildFixture fx;
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TClipboardWindow w(fx, "one two\r\n");
    w.CaretAfter("one ");
    OfferForeign(w.Clip, {{HtmlFormat, " \r\n"}});
    EXPECT_TRUE(TDChildPaste(w.W).PasteData(HtmlFormat, nullptr, 0, false));
    EXPECT_TRUE(fx.Context().UI().FBoxes.empty());
    OfferForeign(w.Clip, {{HtmlFormat, "<p>" + QByteArray(11 * 1000 * 1000, 'x') + "</p>"}});
    EXPECT_FALSE(TDChildPaste(w.W).PasteData(HtmlFormat, nullptr, 0, false));
    EXPECT_EQ(w.Body(), "one two\r\n");
    const auto& boxes = fx.Context().UI().FBoxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back().text, LoadStr(679));
}

// With the program's reader the pasted formats come along; data it cannot
// read completely keeps what was read, and the user is told why.
TEST(TDChildPaste, RichTextThroughTheReader)
{
    TDChildFixture fx;
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TClipboardWindow w(fx, "one two\r\n");
    OfferForeign(w.Clip, {{RtfFormat, "{\\rtf1\\ansi {\\b bold}{\\i it} " + QByteArray(20000, '{') + "x"}});
    w.CaretAfter("one ");
    TSchrift none = NoFormat();
    ASSERT_TRUE(TDChildPaste(w.W).EditPaste(-1, -1, none));
    EXPECT_TRUE(w.Body().startsWith("one {Fb+\\bold\\F}{Fi+\\it\\F}")) << w.Body().constData();
    EXPECT_TRUE(w.Body().endsWith("two\r\n")) << w.Body().constData();
    const auto& boxes = fx.Context().UI().FBoxes;
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, LoadStr(607).replace(QStringLiteral("%s"), LoadStr(615)));
}

// The list offers only the formats present, in its fixed order; "Text"
// pastes the text, a format not there still closes a step and is recorded.
TEST(TDChildPaste, PasteAsListAndChoice)
{
    TDChildFixture fx;
    TClipboardWindow w(fx, "one two\r\n");
    OfferForeign(w.Clip, {{PlainTextFormat, "text"}, {HtmlFormat, "<i>h</i>"}, {u"image/png"_qs, "x"}});
    QStringList shown;
    PasteAsChoice().Choose = [&](QWidget*, QPoint, const QStringList& items) {
        shown = items;
        return int32_t(2);
    };
    w.CaretAfter("one ");
    TSchrift none = NoFormat();
    TDChildPaste(w.W).PasteAsDialog(-1, -1, none);
    EXPECT_EQ(shown, QStringList({"HTML", "Unicode Text", "Text"}));
    EXPECT_EQ(w.Body(), "one texttwo\r\n");
    EXPECT_EQ(fx.Host().Recorded, QStringList({"recorded 41342 1"}));

    fx.Host().Recorded.clear();
    const int32_t steps = w.D->GetUndoID(0);
    TDChildPaste(w.W).PasteAs(-1, -1, none, CF_QRXText);
    EXPECT_EQ(w.Body(), "one texttwo\r\n");
    EXPECT_EQ(w.D->GetUndoID(0), TUndoSteps::Paste);
    EXPECT_EQ(steps, TUndoSteps::Paste);
    EXPECT_EQ(fx.Host().Recorded, QStringList({"recorded 41342 49153"}));

    OfferForeign(w.Clip, {{u"image/png"_qs, "x"}});
    shown = {"untouched"};
    TDChildPaste(w.W).PasteAsDialog(-1, -1, none);
    EXPECT_EQ(shown, QStringList({"untouched"})) << "an empty list shows nothing";
}

// A picture wider than the paragraph is scaled to its width, its aspect
// kept.
TEST(TDChildPaste, WideObjectIsScaledToTheParagraph)
{
    struct TPicture : TQRXObjectBasic {
        int32_t CX() const override { return 4000000; }
        int32_t CY() const override { return 1000000; }
        int32_t BaseLine() const override { return 0; }
    } picture;
    TDChildFixture fx;
    TClipboardWindow w(fx, "one two\r\n");
    w.F.Ab.A[0].Left = 0;
    w.F.Ab.A[0].Right = 1000;  // 100 mm
    w.CaretAfter("one ");
    TQRXObjRef ref;
    ref.ID = 3;
    ref.O = &picture;
    ref.SX = picture.CX();
    ref.SY = picture.CY();
    TSchrift none = NoFormat();
    TDChildPaste(w.W).InsertObjectRef(ref, -1, -1, none);
    EXPECT_EQ(ref.SX, 1000000);
    EXPECT_EQ(ref.SY, 250000);
    EXPECT_DOUBLE_EQ(ref.RX, 0.25);
    EXPECT_DOUBLE_EQ(ref.RY, 0.25);
    const QByteArray body = w.Body();
    const QByteArray tag = body.mid(4, body.indexOf("two") - 4);
    EXPECT_TRUE(tag.startsWith("{L3|X1000000|Y250000")) << tag.constData();
    EXPECT_TRUE(tag.endsWith("\\x\\L}")) << tag.constData();
}

// A block of our own format from another program, cut short at several
// lengths: the paste command said why, left the text as it was and let the
// event end normally. An exception leaving the command would end the
// program through the event loop and lose every open document.
TEST(TDChildPaste, DamagedOwnBlockChangesNothingAndReturns)
{
    TDChildFixture fx;
    QByteArray words;
    for (int n = 0; n < 400; ++n)
        words += "verbum{Fb+\\" + QByteArray::number(n) + "\\F} ";
    TDatei* source = fx.MakeDocument(words + "\r\n");
    TDCFile& S = *source->Format->TxtFile;
    QByteArray block;
    S.MarkedToQRXText(1, S.PosLast() - 4, &block, 1);
    source->IsDirty = false;
    ASSERT_GT(block.size(), 5000);
    for (const int length : {50, 200, 1000, 2500, 5000}) {
        SCOPED_TRACE(length);
        TClipboardWindow w(fx, "one two\r\n");
        OfferForeign(w.Clip, {{QRXTextFormat, block.left(length)}});
        w.CaretAfter("one ");
        const QByteArray before = w.Body();
        const size_t boxesBefore = fx.Context().UI().FBoxes.size();
        EXPECT_NO_THROW(w.W.WMCommand(24322, 0));  // Ctrl+V
        EXPECT_EQ(w.Body(), before);
        EXPECT_GT(fx.Context().UI().FBoxes.size(), boxesBefore) << "the user hears why";
        w.D->IsDirty = false;
    }
}

// Pasted text that ends in a span of its own leaves the caret after that
// span: words typed next take the format they would have had without the
// paste, plain after plain text, bold inside a bold span.
TEST(TDChildPaste, WordsTypedAfterAPasteStandOutsideItsSpans)
{
    TDChildFixture fx;
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    const struct {
        const char* Name;
        QByteArray Text;
        QString Format;
        QByteArray Data;
        const char* After;
        QByteArray Want;
    } cases[] = {
        {"rich text ending bold", "one two\r\n", RtfFormat, "{\\rtf1\\ansi {\\b bold}}", "one ",
         "one {Fb+\\bold\\F}xytwo\r\n"},
        {"HTML ending italic", "one two\r\n", HtmlFormat, "<i>it</i>", "one ", "one {Fi+\\it\\F}xytwo\r\n"},
        {"own fragment at a bold span's end", "{Fb+\\one\\F} two\r\n", QRXTextFormat, BoldFragment(fx), "one",
         "{Fb+\\one\\F}{Fb+\\bold\\F}{Fb+\\xy\\F} two\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TClipboardWindow w(fx, c.Text);
        OfferForeign(w.Clip, {{c.Format, c.Data}});
        w.CaretAfter(c.After);
        TSchrift none = NoFormat();
        ASSERT_TRUE(TDChildPaste(w.W).EditPaste(-1, -1, none));
        QTest::keyClicks(w.W.Client(), "xy");
        EXPECT_EQ(w.Body(), c.Want);
    }
}
