/*
 * Builds blocks in the program's own notation, puts them on the clipboard and renders formats from
 * the block it keeps. PutClipboardBlock opens the clipboard, fills the shared TClipboardState and
 * offers the formats; RenderFormat can later answer for an announced format from that state. The
 * clipboard is closed again on the normal and on the failing path.
 */
#include "core/files/ClipboardBlocks.h"

#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

QByteArray TClipboardState::RenderFormat(const QString& format) const
{
    if (!Block)
        return QByteArray();
    if (format == QRXTextFormat)
        return *Block;
    return Render ? Render(*Block, format) : QByteArray();
}

void TClipboardState::Release()
{
    // Drops this one reference; other holders of the handle keep the bytes. The document id stays
    // behind, so a null Block is what tells that nothing is kept.
    Block.reset();
    Cut = false;
}

bool TClipboardState::MayRenderAtExit() const
{
    if (!Block)
        return false;
    return Block->size() <= LargeBlock
        || ResMessageBox(275, 274, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

TClipboardState& ClipboardState()
{
    return TAppContext::Current().Global<TClipboardState>();
}

TClipboardHandle MakeClipboardBlock(const QByteArray& PC, const QByteArray& Frm)
{
    QByteArray block;
    // The fixed pieces come to at most 47 bytes, so 64 spares a reallocation.
    block.reserve(PC.size() + Frm.size() + 64);
    block += "\xEF\xBB\xBF{Format\\Version=100400";
    if (!Frm.isEmpty())
        block += '\\' + Frm;
    block += "\\Format}{Text\\" + PC + "\\Text}";
    // Appending a C string stops before its zero, so the terminator is added by itself; it counts
    // in the block's size.
    block += '\0';
    return std::make_shared<const QByteArray>(std::move(block));
}

namespace {

void OfferFormats(TClipboard& clipboard, const TClipboardHandle& Mem, bool ACut, bool WithData,
                  bool WithReference, uint32_t idLow, uint32_t idHigh, bool ownFormatOnly)
{
    TClipboardState& state = ClipboardState();
    clipboard.Empty();
    // Filled before anything is announced: an announcement carries no bytes, and rendering it
    // needs Block.
    state.DateiIDLow = idLow;
    state.DateiIDHigh = idHigh;
    state.Block = Mem;  // the block kept before goes, unless it is Mem itself
    state.Cut = ACut;
    if (WithData)
        clipboard.SetData(QRXTextFormat, *Mem, ACut);
    else
        clipboard.Announce(QRXTextFormat, ACut);
    if (WithReference) {
        clipboard.Announce(QRXReferenceFormat, ACut);
        if (state.ReferenceCreated)
            state.ReferenceCreated();
    }
    if (ownFormatOnly)
        return;
    // Rich text is announced only while there is a writer to render it: a
    // format offered and then rendered empty would paste nothing elsewhere.
    if (state.CanRender && state.CanRender(RichTextFormat))
        clipboard.Announce(RichTextFormat, ACut);
    clipboard.Announce(PlainTextFormat, ACut);
}

}  // namespace

bool PutClipboardBlock(const TClipboardHandle& Mem, bool ACut, bool WithData, bool WithReference,
                       uint32_t DateiIDLow, uint32_t DateiIDHigh, bool OwnFormatOnly)
{
    if (!Mem)
        return false;
    TClipboard& clipboard = TAppContext::Current().Clipboard();
    if (!clipboard.Open())
        return false;
    // An error on the way still closes the clipboard and tries the data
    // itself before it goes on.
    try {
        OfferFormats(clipboard, Mem, ACut, WithData, WithReference, DateiIDLow, DateiIDHigh, OwnFormatOnly);
    } catch (...) {
        clipboard.Close();
        // Tried only after an announcement, so the repetition, which passes WithData, cannot
        // repeat itself. The first error is thrown on even when the repetition succeeds.
        if (!WithData && !clipboard.HasFormat(QRXTextFormat))
            PutClipboardBlock(Mem, ACut, true, false, DateiIDLow, DateiIDHigh, OwnFormatOnly);
        throw;
    }
    clipboard.Close();
    if (clipboard.HasFormat(QRXTextFormat))
        return true;
    // The repetition empties the clipboard again and leaves out the reference format.
    return !WithData && PutClipboardBlock(Mem, ACut, true, false, DateiIDLow, DateiIDHigh, OwnFormatOnly);
}

void AddPasteFormat(const QString& Format, int32_t Ident, QStringList& List, std::vector<QString>& Formats)
{
    List.append(LoadStr(Ident));
    // Growing to List's size keeps the indices paired: with two entries in List and none in
    // Formats, Format lands at index 2 behind two empty strings.
    Formats.resize(size_t(List.size()));
    Formats[size_t(List.size() - 1)] = Format;
}

void AddPasteFormatIfAvailable(const QString& Format, int32_t Ident, QStringList& List,
                               std::vector<QString>& Formats)
{
    if (TAppContext::Current().Clipboard().HasFormat(Format))
        AddPasteFormat(Format, Ident, List, Formats);
}
