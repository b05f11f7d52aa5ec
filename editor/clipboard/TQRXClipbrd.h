#pragma once

#include "platform/TClipboard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The program's clipboard: every copy and paste goes through it. It wraps
// the system clipboard and, when that cannot be opened, stands in for it
// with a private store that serves copy and paste inside the program until
// another program changes the system clipboard. Formats are MIME types;
// the empty format stands before the first. The cut mark is the one kept
// with the copied block (ClipboardState().Cut), used up by the first read.
class TQRXClipbrd : public TClipboard {
public:
    explicit TQRXClipbrd(std::unique_ptr<TClipboard> system);

    // Never fails: without a system clipboard the private store opens.
    bool OpenClipbrd();
    bool CloseClipbrd();
    bool EmptyClipbrd();
    // Data none: the format is rendered from the kept block when read.
    void SetClipbrdData(const QString& uFormat, std::optional<QByteArray> hMem, bool ACut);
    // Null when the format is not there.
    QByteArray GetClipbrdData(const QString& uFormat);
    // The format after uFormat in the clipboard's order; empty at the end.
    QString EnumClipbrdFormats(const QString& uFormat);
    bool IsClipbrdFormatAvailable(const QString& uFormat);
    bool CheckOwn() const { return Own; }
    bool Cut() const;
    // Back to the system clipboard, the private store freed.
    void DestroyClipboard();
    // Another program changed the system clipboard.
    void NotifyChange();

    // ---- the clipboard seam, for the copy of the lower layers ----
    bool Open() override { return OpenClipbrd(); }
    void Close() override { CloseClipbrd(); }
    void Empty() override { EmptyClipbrd(); }
    void SetData(const QString& format, const QByteArray& data, bool cut) override;
    void Announce(const QString& format, bool cut) override;
    bool HasFormat(const QString& format) override;
    QStringList Formats() override;
    QByteArray Data(const QString& format) override { return GetClipbrdData(format); }

    TClipboard& System() { return *FSystem; }

private:
    struct TStored {
        QString Frm;
        std::optional<QByteArray> hMem;  // none: rendered on request
    };
    const TStored* Find(const QString& format) const;

    std::unique_ptr<TClipboard> FSystem;
    bool Own = false;                    // the private store stands in
    std::vector<TStored> Data_;          // the private store, in the order put
};

// The program's clipboard object: the context's clipboard, which it wraps
// on first use.
TQRXClipbrd& ProgramClipbrd();
