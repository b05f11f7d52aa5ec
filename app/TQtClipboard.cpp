/*
 * Puts the program's clipboard on top of QClipboard, with formats that can be promised first and
 * rendered later. A write runs Empty, then SetData and Announce, then Close, which gives the
 * collected object to Qt. Data reads what the clipboard holds at that moment, while HasFormat and
 * Formats remember their answers until Forget. Promised formats have no bytes of their own: they
 * come from ClipboardState, so rendering needs the application context to exist.
 */
#include "app/TQtClipboard.h"

#include "app/RenderFormats.h"

#include "core/files/ClipboardBlocks.h"
#include "editor/clipboard/TQRXClipbrd.h"
#include "platform/TAppContext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <utility>

void TQRXMimeData::Announce(const QString& format)
{
    if (!FAnnounced.contains(format))
        FAnnounced.append(format);
}

QStringList TQRXMimeData::formats() const
{
    QStringList all = QMimeData::formats();
    for (const QString& format : FAnnounced)
        if (!all.contains(format))
            all.append(format);
    return all;
}

bool TQRXMimeData::hasFormat(const QString& format) const
{
    return FAnnounced.contains(format) || QMimeData::hasFormat(format);
}

// The context can be gone when the window system asks at exit: then there
// is no block to render.
QVariant TQRXMimeData::retrieveData(const QString& format, QMetaType type) const
{
    // Asks the base class for its list, because the override also names the announced formats and
    // the test could then never hold. A format with stored data is served from that data, even if
    // it was announced too.
    if (FAnnounced.contains(format) && !QMimeData::formats().contains(format)) {
        if (!TAppContext::Exists())
            return QVariant();
        ++FRenders;
        return ClipboardState().RenderFormat(format);
    }
    return QMimeData::retrieveData(format, type);
}

void TQRXMimeData::RenderAnnounced()
{
    // Emptied before rendering, so that from here on retrieveData answers from the stored data.
    const QStringList announced = std::exchange(FAnnounced, {});
    for (const QString& format : announced)
        if (!QMimeData::formats().contains(format))
            setData(format, ClipboardState().RenderFormat(format));
}

void TQRXMimeData::DropAnnounced()
{
    FAnnounced.clear();
}

TQtClipboard::TQtClipboard()
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { OnDataChanged(); });
}

TQtClipboard::~TQtClipboard() = default;

bool TQtClipboard::Open()
{
    return QGuiApplication::clipboard() != nullptr;
}

void TQtClipboard::Close()
{
    // Without a preceding Empty there is no change to hand over, so opening and closing just to
    // read leaves the clipboard as it is.
    if (!FPending)
        return;
    // Comes before setMimeData, so that a listener to its change signal cannot get an old answer.
    // The clipboard takes ownership of the released object.
    Forget();
    QGuiApplication::clipboard()->setMimeData(FPending.release());
}

void TQtClipboard::Empty()
{
    FPending = std::make_unique<TQRXMimeData>();
}

void TQtClipboard::SetData(const QString& format, const QByteArray& data, bool)
{
    if (FPending)
        FPending->setData(format, data);
}

void TQtClipboard::Announce(const QString& format, bool)
{
    if (FPending)
        FPending->Announce(format);
}

bool TQtClipboard::HasFormat(const QString& format)
{
    // A remembered false is an answer too and saves the question just as true does.
    if (const auto known = FHasFormat.constFind(format); known != FHasFormat.cend())
        return *known;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool has = data != nullptr && data->hasFormat(format);
    FHasFormat.insert(format, has);
    return has;
}

QStringList TQtClipboard::Formats()
{
    if (!FFormats) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        FFormats = data != nullptr ? data->formats() : QStringList();
    }
    return *FFormats;
}

QByteArray TQtClipboard::Data(const QString& format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat(format))
        return QByteArray();
    QByteArray bytes = data->data(format);
    // Keeps null for a format that is not offered; one that is offered without content gives a
    // non-null array.
    return bytes.isNull() ? QByteArray("") : bytes;
}

void TQtClipboard::Forget()
{
    FHasFormat.clear();
    FFormats.reset();
}

// Only another program's data releases the kept block: our own change
// fires the same signal.
void TQtClipboard::OnDataChanged()
{
    Forget();
    if (!QGuiApplication::clipboard()->ownsClipboard() && TAppContext::Exists()) {
        ClipboardState().Release();
        ProgramClipbrd().NotifyChange();
    }
}

QByteArray RenderClipboardFormat(const QByteArray& block, const QString& format)
{
    return RenderFormat(block, format);
}

void RenderClipboardAtExit()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || !clipboard->ownsClipboard() || !TAppContext::Exists())
        return;
    // Our own data object: the clipboard hands it out read-only.
    auto* data = const_cast<TQRXMimeData*>(dynamic_cast<const TQRXMimeData*>(clipboard->mimeData()));
    // The program can also own the clipboard with a plain QMimeData, such as a text field's copy,
    // which has nothing announced.
    if (data == nullptr)
        return;
    if (ClipboardState().MayRenderAtExit())
        data->RenderAnnounced();
    else
        data->DropAnnounced();
}

void InstallQtClipboard()
{
    TAppContext::Current().SetClipboard(std::make_unique<TQRXClipbrd>(std::make_unique<TQtClipboard>()));
    ClipboardState().Render = RenderClipboardFormat;
    ClipboardState().CanRender = CanRenderFormat;
}
