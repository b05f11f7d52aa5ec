/*
 * Passes clipboard calls to the system clipboard, or keeps the formats in a list of its own once
 * the system's cannot be opened. OpenClipbrd makes that choice, and the other calls follow the Own
 * flag until DestroyClipboard clears it. The cut flag and the rendering of announced formats go
 * through the shared ClipboardState. ProgramClipbrd puts the wrapper into the application context.
 */
#include "editor/clipboard/TQRXClipbrd.h"

#include "core/files/ClipboardBlocks.h"
#include "platform/TAppContext.h"

#include <algorithm>

TQRXClipbrd::TQRXClipbrd(std::unique_ptr<TClipboard> system) : FSystem(std::move(system))
{
    if (!FSystem)
        FSystem = std::make_unique<TNoClipboard>();
}

// The system clipboard has no locks here: opening fails only when there is
// none, and retrying would not change that.
bool TQRXClipbrd::OpenClipbrd()
{
    // The list is kept here, so what one open and close stored can be read after the next open.
    if (Own)
        return true;
    if (!FSystem->Open()) {
        Own = true;
        return true;
    }
    Data_.clear();
    return true;
}

bool TQRXClipbrd::CloseClipbrd()
{
    // With the own list the system clipboard was not opened, so there is nothing to close.
    if (!Own)
        FSystem->Close();
    return true;
}

bool TQRXClipbrd::EmptyClipbrd()
{
    if (Own)
        Data_.clear();
    else
        FSystem->Empty();
    return true;
}

void TQRXClipbrd::SetClipbrdData(const QString& uFormat, std::optional<QByteArray> hMem, bool ACut)
{
    ClipboardState().Cut = ACut;
    if (Own) {
        Data_.push_back({uFormat, std::move(hMem)});
        return;
    }
    // No value means the data is only announced; an empty array is real data and is stored as
    // such.
    if (hMem)
        FSystem->SetData(uFormat, *hMem, ACut);
    else
        FSystem->Announce(uFormat, ACut);
}

void TQRXClipbrd::SetData(const QString& format, const QByteArray& data, bool cut)
{
    SetClipbrdData(format, data, cut);
}

void TQRXClipbrd::Announce(const QString& format, bool cut)
{
    SetClipbrdData(format, std::nullopt, cut);
}

const TQRXClipbrd::TStored* TQRXClipbrd::Find(const QString& format) const
{
    const auto found = std::find_if(Data_.begin(), Data_.end(), [&](const TStored& s) { return s.Frm == format; });
    // Points into Data_, so it holds only until the list changes.
    return found == Data_.end() ? nullptr : &*found;
}

// A format stored without data is rendered at each read and not kept.
QByteArray TQRXClipbrd::GetClipbrdData(const QString& uFormat)
{
    // Reading clears the shared cut flag, so a caller that needs it must ask Cut() before fetching
    // data.
    ClipboardState().Cut = false;
    if (!Own)
        return FSystem->Data(uFormat);
    const TStored* stored = Find(uFormat);
    if (stored == nullptr)
        return QByteArray();
    if (stored->hMem)
        return *stored->hMem;
    QByteArray rendered = ClipboardState().RenderFormat(uFormat);
    // Null stands for a format that is not there; an announced format that renders to null
    // therefore returns empty but not null.
    return rendered.isNull() ? QByteArray("") : rendered;
}

QString TQRXClipbrd::EnumClipbrdFormats(const QString& uFormat)
{
    const QStringList formats = Formats();
    if (uFormat.isEmpty())
        return formats.value(0);
    // The previous name is the only position kept. With formats A and B, an empty name gives A, A
    // gives B, and B gives the empty string that ends the walk.
    const qsizetype at = formats.indexOf(uFormat);
    return at < 0 ? QString() : formats.value(at + 1);
}

QStringList TQRXClipbrd::Formats()
{
    if (!Own)
        return FSystem->Formats();
    QStringList formats;
    for (const TStored& s : Data_)
        formats.append(s.Frm);
    return formats;
}

bool TQRXClipbrd::HasFormat(const QString& format)
{
    return Own ? Find(format) != nullptr : FSystem->HasFormat(format);
}

bool TQRXClipbrd::IsClipbrdFormatAvailable(const QString& uFormat)
{
    return HasFormat(uFormat);
}

bool TQRXClipbrd::Cut() const
{
    return ClipboardState().Cut;
}

void TQRXClipbrd::DestroyClipboard()
{
    if (!Own)
        return;
    Data_.clear();
    Own = false;
}

void TQRXClipbrd::NotifyChange()
{
    DestroyClipboard();
}

TQRXClipbrd& ProgramClipbrd()
{
    TAppContext& context = TAppContext::Current();
    // Once installed, the wrapper is found again here, so it is not wrapped a second time.
    if (auto* own = dynamic_cast<TQRXClipbrd*>(&context.Clipboard()))
        return *own;
    auto wrapper = std::make_unique<TQRXClipbrd>(context.TakeClipboard());
    // Taken before the pointer is moved; the object itself stays where it is, so the reference
    // remains valid.
    TQRXClipbrd& result = *wrapper;
    context.SetClipboard(std::move(wrapper));
    return result;
}
