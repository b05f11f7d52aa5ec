// The formats other programs read, rendered from the program's own block.
#include "app/RenderFormats.h"

#include "app/TQtClipboard.h"

#include "core/files/ClipboardBlocks.h"
#include "document/seams/TDocumentOutput.h"
#include "document/text/part/TDCFile.h"
#include "document/TDateien.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QIODevice>
#include <gtest/gtest.h>

namespace {

QByteArray Block(const QByteArray& text)
{
    return *MakeClipboardBlock(text, QByteArray());
}

// An RTF writer that writes the range it is given as the body of a
// document, so the test sees which text reached it.
class TFakeRtfWriter : public TDocumentOutput {
public:
    bool ExportRTF(TDCFile& F, int32_t A, int32_t B, QIODevice& Out) override
    {
        ++Exports;
        Out.write("{\\rtf1 " + F.GetAnsiString(A, B) + "}");
        return Succeeds;
    }
    bool CanExportRTF() const override { return true; }
    int Exports = 0;
    bool Succeeds = true;
};

}  // namespace

// Markup areas keep their content, margin text stays only where it is all
// there is, line breaks stay and caret codes become their characters.
TEST(RenderFormats, PlainTextReducesMarkupAndResolvesCodes)
{
    TTestContext context;
    struct {
        const char* name;
        QByteArray text;
        QByteArray want;
    } cases[] = {
        {"font span", "a{Fb+\\b\\F}c", "abc"},
        {"margin text beside text goes", "x{I\\marg\\I}y", "xy"},
        {"margin text alone stays", "{I\\marg\\I}", "marg"},
        {"caret codes", "a^[b^]c^/d^_e", "a{b}c\\d e"},
        {"paragraphs", "p1\r\np2", "p1\r\np2"},
        {"empty text", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RenderFormat(Block(c.text), PlainTextFormat), c.want);
    }
    EXPECT_EQ(RenderFormat("no block at all", PlainTextFormat), "");
}

// Without a writer rich text is neither offered nor made; with one, the
// whole main text of a document made from the block goes through it, and
// the document in memory is gone afterwards.
TEST(RenderFormats, RichTextOnlyThroughTheWriter)
{
    TTestContext context;
    const QByteArray block = Block("Arma virumque\r\ncano");
    QMap<QString, QByteArray> out;
    RenderFormats(QString(), block, out);
    EXPECT_EQ(out.keys(), QStringList({QRXTextFormat, PlainTextFormat}));
    EXPECT_EQ(out.value(QRXTextFormat), block);
    EXPECT_FALSE(CanRenderFormat(RichTextFormat));

    auto writer = std::make_unique<TFakeRtfWriter>();
    TFakeRtfWriter& rtf = *writer;
    SetDocumentOutput(std::move(writer));
    EXPECT_TRUE(CanRenderFormat(RichTextFormat));
    const QByteArray rendered = RenderFormat(block, RichTextFormat);
    EXPECT_TRUE(rendered.startsWith("{\\rtf1 ")) << rendered.constData();
    EXPECT_TRUE(rendered.contains("Arma virumque")) << rendered.constData();
    EXPECT_TRUE(rendered.contains("cano")) << rendered.constData();
    EXPECT_EQ(Dateien().Count(), 0);

    rtf.Succeeds = false;
    out.clear();
    RenderFormats(QString(), block, out);
    EXPECT_EQ(out.keys(), QStringList({QRXTextFormat, PlainTextFormat})) << "a failed export renders nothing";
    EXPECT_EQ(rtf.Exports, 2);
    EXPECT_EQ(Dateien().Count(), 0);
}

// The block's announcement offers rich text only while it can be made.
TEST(RenderFormats, RichTextIsAnnouncedOnlyWithAWriter)
{
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer ? "writer" : "none");
        TTestContext context;
        TRecordingClipboard& clipboard = context.UseClipboard();
        ClipboardState().CanRender = CanRenderFormat;
        if (writer)
            SetDocumentOutput(std::make_unique<TFakeRtfWriter>());
        ASSERT_TRUE(PutClipboardBlock(MakeClipboardBlock("x", ""), false, false, false, 0, 0));
        EXPECT_EQ(clipboard.Formats().contains(RichTextFormat), writer) << clipboard.Formats().join(u' ').toStdString();
        EXPECT_TRUE(clipboard.Formats().contains(PlainTextFormat));
    }
}

// At exit the announced formats become data through the same rendering.
TEST(RenderFormats, AtExitTheAnnouncedFormatsAreRendered)
{
    TTestContext context;
    context.UseClipboard();
    ClipboardState().Render = RenderClipboardFormat;
    ClipboardState().CanRender = CanRenderFormat;
    PutClipboardBlock(MakeClipboardBlock("a{Fb+\\b\\F}c^_d", ""), false, false, false, 0, 0);
    TQRXMimeData data;
    data.Announce(QRXTextFormat);
    data.Announce(PlainTextFormat);
    data.RenderAnnounced();
    ClipboardState().Release();
    EXPECT_EQ(data.data(PlainTextFormat), "abc d");
    EXPECT_EQ(data.data(QRXTextFormat).left(3), "\xEF\xBB\xBF");
}
