#pragma once

#include "DChildTestSupport.h"
#include "editor/window/TDChildSeams.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

class TDCFile;

// Seams that record what the window hands on and change no text.
class TRecordingSeams : public TDChildSeams {
public:
    explicit TRecordingSeams(QStringList& log) : FLog(log) {}
    void LocationBack(TDChild&) override { FLog << "back"; }
    void LocationForward(TDChild&) override { FLog << "forward"; }
    void DeleteSelection(TDChild& W, bool Undo) override;
    void InsertText(TDChild&, const QByteArray& Text, bool) override { FLog << "insert " + QString::fromUtf8(Text); }
    void TypeChar(TDChild&, char32_t C) override { FLog << "type " + QString::fromUcs4(&C, 1); }
    QString KeyboardShortcut(char32_t C) override { return Shortcuts.value(C); }
    int32_t ObjectClass(TDCFile&, int32_t N, int32_t M) override;
    std::unique_ptr<TTextObject> Object(TDCFile&, int32_t N, int32_t M) override;
    bool StartDrag(TDChild&, QPoint) override { FLog << "drag"; return false; }

    QHash<char32_t, QString> Shortcuts;  // the active keyboard's key sequences
    int32_t ObjectN = -1;                // the object's range; none while N < 0
    int32_t ObjectM = -1;
    bool ObjectTakesClicks = true;

private:
    QStringList& FLog;
};

// Installs recording seams for its lifetime.
class TSeamsScope {
public:
    explicit TSeamsScope(QStringList& log);
    ~TSeamsScope();
    TRecordingSeams& Seams() { return *FSeams; }

private:
    TRecordingSeams* FSeams;  // owned by the installation
};

// Three paragraphs with a margin note, a footnote mark, an entry, a word
// delimiter (byte 29) and a tab; one line each in a wide window.
QByteArray ThreeParagraphs();

// The position of the n-th occurrence of s in the part's bytes.
int32_t At(TDCFile& F, const QByteArray& s, int n = 0);
// The part's bytes.
QByteArray Bytes(TDCFile& F);
