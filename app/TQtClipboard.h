#pragma once

#include "platform/TClipboard.h"

#include <QHash>
#include <QMimeData>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

// Clipboard data that offers announced formats and renders them from the
// kept block only when another program asks for them, counting renders.
class TQRXMimeData : public QMimeData {
public:
    void Announce(const QString& format);
    QStringList formats() const override;
    bool hasFormat(const QString& format) const override;
    // The program ends: the announced formats become data rendered from
    // the kept block, or, when they may not be rendered, are no longer
    // offered.
    void RenderAnnounced();
    void DropAnnounced();
    int Renders() const { return FRenders; }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    QStringList FAnnounced;
    mutable int FRenders = 0;
};

// The window system's clipboard. A change is collected from Empty to
// Close and handed over whole; when another program takes the clipboard,
// the kept block and the program's private store are released. What it
// offers is asked of the window system once per change and then answered
// from memory: on X each question is a round trip to the server, and the
// menus ask after every key.
class TQtClipboard : public QObject, public TClipboard {
public:
    TQtClipboard();
    ~TQtClipboard() override;

    bool Open() override;
    void Close() override;
    void Empty() override;
    void SetData(const QString& format, const QByteArray& data, bool cut) override;
    void Announce(const QString& format, bool cut) override;
    bool HasFormat(const QString& format) override;
    QStringList Formats() override;
    QByteArray Data(const QString& format) override;

private:
    void OnDataChanged();
    void Forget();

    std::unique_ptr<TQRXMimeData> FPending;  // the change being collected
    QHash<QString, bool> FHasFormat;         // answers since the last change
    std::optional<QStringList> FFormats;     // likewise
};

// One format rendered from a clipboard block (RenderFormats).
QByteArray RenderClipboardFormat(const QByteArray& block, const QString& format);

// The program ends while it owns the clipboard: what it announced is
// rendered now, while the kept block is still there, so that the window
// system's clipboard keeper can take it on (a block over 500000 bytes only
// when the user wants it kept).
void RenderClipboardAtExit();

// Installs the window system's clipboard, under the program's clipboard
// object, and the rendering of the announced formats into the current
// application context.
void InstallQtClipboard();
