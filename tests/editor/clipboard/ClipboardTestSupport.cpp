/*
 * Sets up a document window with a recording clipboard for the clipboard tests and gives them
 * short ways to place the caret, select text and read the document back. The clipboard is
 * installed by the first window of a test and found again by later ones, so that copying in one
 * and pasting in another meet on the same data.
 */
#include "tests/editor/clipboard/ClipboardTestSupport.h"

#include "app/TQtClipboard.h"
#include "core/files/ClipboardBlocks.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/clipboard/TQRXClipbrd.h"

namespace {

// One clipboard for all windows of a test.
TRecordingClipboard& RenderingClipboard(TDChildFixture& fx)
{
    // If the context already has the program's clipboard on top of a recording one, that one is
    // shared; a new one would separate the windows.
    if (auto* own = dynamic_cast<TQRXClipbrd*>(&fx.Context().Context().Clipboard()))
        if (auto* recording = dynamic_cast<TRecordingClipboard*>(&own->System()))
            return *recording;
    TRecordingClipboard& clip = fx.Context().UseClipboard();
    // The recording clipboard asks for a format on demand, and the request goes through
    // ClipboardState to the program's own renderer set on the next line.
    clip.FRender = [](const QString& format) { return ClipboardState().RenderFormat(format); };
    ClipboardState().Render = RenderClipboardFormat;
    ProgramClipbrd();
    return clip;
}

}  // namespace

TClipboardWindow::TClipboardWindow(TDChildFixture& fx, const QByteArray& text, QSize size)
    : Clip(RenderingClipboard(fx)), D(fx.MakeDocument(text, size)), W(TDChildFixture::Window(*D)),
      F(*D->Format->TxtFile)
{
    W.Client()->setFocus();
}

TClipboardWindow::~TClipboardWindow()
{
    D->IsDirty = false;
}

void TClipboardWindow::CaretAfter(const QByteArray& before, int n)
{
    W.SetCaretMark(At(F, before, n) + int32_t(before.size()), -1);
}

void TClipboardWindow::Select(const QByteArray& s)
{
    const int32_t at = At(F, s);
    // The caret goes to the end and the mark to the start: four bytes found at 10 give caret 14
    // and mark 10.
    W.SetCaretMark(at + int32_t(s.size()), at);
}

QByteArray TClipboardWindow::Body() const
{
    // Leaves out the first byte and everything from the last "{S\" on, so that tests compare only
    // the text between.
    const QByteArray all = Bytes(F).mid(1);
    return all.left(all.lastIndexOf("{S\\"));
}

void OfferForeign(TRecordingClipboard& clip, const std::vector<std::pair<QString, QByteArray>>& formats)
{
    // The program's own clipboard content is released and the change announced before the new
    // formats are filled in, so that a paste sees them as coming from elsewhere. The formats are
    // offered in the order given.
    ClipboardState().Release();
    ProgramClipbrd().NotifyChange();
    clip.FOffered.clear();
    clip.FData.clear();
    for (const auto& [format, data] : formats) {
        clip.FOffered.append(format);
        clip.FData.insert(format, data);
    }
}
