#pragma once

#include "core/files/Deflate64.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

struct zip;
struct zip_source;

// One zip archive through libzip. Changes are staged and written by
// Commit (libzip writes the whole archive then); files named by AddFile
// are read at that moment. Entries are read with bounds: the inflate
// limits of core/files/FileCompression.h, the sizes and checksum the archive
// states, Deflate64 (method 9) through our own inflater. Main thread only.
class TZipArchive {
public:
    enum class TMode { Read, Create, ReadWrite };
    // The bytes of an archive with no entries: an end record alone.
    static const QByteArray EmptyArchive;

    // Null with the library's error text when the archive cannot be opened.
    static std::unique_ptr<TZipArchive> Open(const QString& path, TMode mode, QString& error);
    // Whether the file is a sound zip archive: an end record, a central
    // directory that agrees with the entries, each entry name once, no
    // entry stating more compressed bytes than the file holds. An empty
    // file is none. reason receives what is wrong.
    static bool IsSound(const QString& path, QString* reason = nullptr);
    // Whether the file begins like a zip archive.
    static bool HasZipSignature(const QString& path);

    ~TZipArchive();  // drops uncommitted changes
    TZipArchive(const TZipArchive&) = delete;
    TZipArchive& operator=(const TZipArchive&) = delete;

    bool ReadOnly() const { return FMode == TMode::Read; }
    int64_t Locate(const QByteArray& name);  // -1 when absent
    int64_t EntrySize(int64_t index);        // as the archive states it, -1 unknown

    // Entries are deflated (method 8); an entry of the same name is replaced.
    bool AddBytes(const QByteArray& name, const QByteArray& bytes);
    bool AddFile(const QByteArray& name, const QString& path);
    QString ErrorText();

    // Inflates the whole entry into the sink. Raises EDamagedData when it
    // cannot be read whole and sound.
    void Extract(int64_t index, const TByteSink& sink);

    // Writes the changes and closes the archive; on failure they are dropped
    // and error receives the library's text. An archive left without
    // entries is written as EmptyArchive.
    bool Commit(QString& error);

private:
    TZipArchive(zip* archive, const QString& path, TMode mode);
    bool AddSource(const QByteArray& name, zip_source* source);  // takes the source
    void ExtractDeflate64(int64_t index, int64_t compressedSize, int64_t size, uint32_t crc,
                          const TByteSink& sink);
    void ExtractThroughLibrary(int64_t index, int64_t compressedSize, int64_t size, const TByteSink& sink);

    zip* FArchive;
    QString FPath;
    TMode FMode;
};
