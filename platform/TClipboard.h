#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The system clipboard: opened for one change, emptied, given data or
// announcements of data that is rendered when another program asks for it,
// then closed; and read: the formats it offers in its own order and the
// data of one. Formats are MIME types. The program installs the clipboard
// of its window system at start; without one the clipboard cannot be
// opened, and tests install a recording fake.
class TClipboard {
public:
    virtual ~TClipboard() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual void Empty() = 0;
    // cut: the data is the source of a move, not of a copy.
    virtual void SetData(const QString& format, const QByteArray& data, bool cut) = 0;
    virtual void Announce(const QString& format, bool cut) = 0;
    virtual bool HasFormat(const QString& format) = 0;
    virtual QStringList Formats() = 0;
    // Null when the format is not offered.
    virtual QByteArray Data(const QString& format) = 0;
};

// No clipboard at all: it never opens.
class TNoClipboard : public TClipboard {
public:
    bool Open() override { return false; }
    void Close() override {}
    void Empty() override {}
    void SetData(const QString&, const QByteArray&, bool) override {}
    void Announce(const QString&, bool) override {}
    bool HasFormat(const QString&) override { return false; }
    QStringList Formats() override { return {}; }
    QByteArray Data(const QString&) override { return QByteArray(); }
};
