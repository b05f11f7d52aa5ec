#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class QIODevice;

// Flags of TXMLFile::ATag. The low two bits are the state.
namespace XmlTag {
inline constexpr uint8_t Opening = 1;
inline constexpr uint8_t Closing = 2;
inline constexpr uint8_t Empty = 3;     // an empty element, written at once
inline constexpr uint8_t StateMask = 3;
inline constexpr uint8_t CanEmpty = 4;  // an opening directly closed becomes <x />, else the pair is dropped
inline constexpr uint8_t Unique = 8;    // split by an overlap: closed, never re-opened
inline constexpr uint8_t Barrier = 0x10;  // with Opening: tags before it are settled, never reordered past it
}  // namespace XmlTag

// An element announced to TXMLFile: its start-tag text (the name, then
// attributes with raw, unescaped values), flags, hierarchy level and
// language.
struct TTag {
    QByteArray Tag;  // UTF-8
    uint8_t B = 0;   // XmlTag flags
    uint8_t H = 0;   // hierarchy level: lower is outer
    QString Lang;    // for xml:lang; empty: none
};

// Streaming XML writer for documents whose areas do not nest. Callers
// announce openings and closings as areas begin and end; the writer keeps
// them pending until text follows, then reorders, splits, merges or drops
// them so that the output is well nested. Tags[0, NewTags) are the elements
// written and still open, outermost first; the entries after them are
// pending. Output is UTF-8, collected in blocks of about 1 KiB.
class TXMLFile {
public:
    // On an open file descriptor: blocks are appended at the file's end.
    explicit TXMLFile(int fd);
    explicit TXMLFile(QIODevice& stream);
    // Closes the writer when Close was not called; errors are lost then.
    ~TXMLFile();
    TXMLFile(const TXMLFile&) = delete;
    TXMLFile& operator=(const TXMLFile&) = delete;

    // Announces an opening, closing or empty element; without a language
    // the element takes that of the entry before it.
    void ATag(const QByteArray& tag, uint8_t b, uint8_t h, const QString& lang);
    void ATag(const QByteArray& tag, uint8_t b, uint8_t h);

    // Markup and text the caller has made XML already, written as it is.
    void Append(const QByteArray& text);
    void AppendW(const QString& text);
    // Character data: "&", "<" and ">" are escaped, characters XML cannot
    // hold become U+FFFD.
    void AppendWProcess(const QString& text);

    bool HasAncestor(const QByteArray& name) const;

    // Writes the pending tags and the buffer. A failed write raises
    // EFileError (file) or EStreamWriteError (stream).
    void Close();

private:
    static constexpr qsizetype BlockSize = 1024;

    void Announce(TTag tag, bool hasLang);
    qsizetype OpeningPosition(const QByteArray& name, uint8_t h) const;
    QString LanguageBefore(qsizetype index) const;

    QByteArray GetTag(qsizetype i) const;  // the element name
    uint8_t GetState(qsizetype i) const;   // 255 outside the list
    bool GetCanEmpty(qsizetype i) const;
    bool GetUnique(qsizetype i) const;
    bool GetNewStyle(qsizetype i) const;   // an opening barrier
    qsizetype GetMatch(qsizetype i) const;  // -1 when none

    void Normalise();
    qsizetype NormaliseStart() const;
    bool RemoveUnmatchedClosing(qsizetype start);
    bool CloseBeforeOpening(qsizetype start);
    bool NestOpenings(qsizetype start);
    bool SplitOverlap(qsizetype start);
    bool MergeEmptyPair(qsizetype start);
    bool OrderByLevel(qsizetype start);
    bool ClosesBefore(qsizetype first, qsizetype second) const;

    void WritePending();
    void WriteEntry(qsizetype i, const std::vector<qsizetype>& open);
    void KeepOpenElements();
    void AppendToBuffer(const QByteArray& bytes);
    void WriteBuffer();

    int F = -1;                     // not owned
    QIODevice* Stream = nullptr;    // not owned
    QByteArray Ins;                 // output not yet written
    std::vector<TTag> Tags;
    qsizetype NewTags = 0;
    bool FClosed = false;
};
