/*
 * Wraps one libzip handle that reads entries through a sink and collects added entries until they
 * are written out. IsSound and HasZipSignature judge a file by its path alone, while Open makes
 * the object that the other calls work on. Added bytes and files go through AddSource, and Commit
 * writes them and gives up the handle, so entries must be located, added or extracted before it.
 * Extract checks what the archive states about an entry, then picks libzip or the Deflate64
 * inflater. Faults met while extracting raise EDamagedData; adding, opening and committing report
 * by return value.
 */
#include "document/container/TZipArchive.h"

#include "core/files/FileCompression.h"
#include "platform/TAppContext.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <vector>
#include <zip.h>
#include <zlib.h>

namespace {

constexpr size_t ReadBlock = size_t(64) * 1024;
constexpr int64_t EndRecordBytes = 22;  // the smallest archive: an end record alone

[[noreturn]] void Damaged(const std::string& why)
{
    throw EDamagedData("zip entry: " + why);
}

// An entry opened for reading, closed when it goes.
class TEntryReader {
public:
    // When the open fails the constructor throws, so the destructor does not run and zip_fclose
    // never gets a null handle.
    TEntryReader(zip* archive, int64_t index, zip_flags_t flags)
        : FFile(zip_fopen_index(archive, zip_uint64_t(index), flags))
    {
        if (!FFile)
            Damaged(std::string("cannot open: ") + zip_strerror(archive));
    }
    ~TEntryReader() { zip_fclose(FFile); }
    TEntryReader(const TEntryReader&) = delete;
    TEntryReader& operator=(const TEntryReader&) = delete;

    size_t Read(uint8_t* buffer, size_t count)
    {
        const zip_int64_t got = zip_fread(FFile, buffer, count);
        if (got < 0)
            Damaged(std::string("cannot read: ") + zip_file_strerror(FFile));
        return size_t(got);
    }

private:
    zip_file_t* FFile;
};

QString OpenErrorText(int code)
{
    zip_error_t zipError;
    // A failed zip_open leaves no archive to ask, only a code, so a temporary error object is
    // built from it. The text belongs to that object and must be copied before zip_error_fini.
    zip_error_init_with_code(&zipError, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&zipError));
    zip_error_fini(&zipError);
    return text;
}

// What is wrong with the entries an archive lists, empty when nothing:
// a name listed twice would let the archive hold two versions of one part,
// and compressed sizes beyond the file cannot be.
QString EntriesFault(zip* archive, qint64 fileSize)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QSet<QByteArray> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // Raw names are compared byte for byte as stored, without libzip converting their encoding
        // first.
        if (zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW, &stat) != 0)
            return QStringLiteral("entry %1 cannot be read: %2").arg(i).arg(QString::fromUtf8(zip_strerror(archive)));
        const QByteArray name = (stat.valid & ZIP_STAT_NAME) ? QByteArray(stat.name) : QByteArray();
        // Entries without a name are not taken for duplicates of each other.
        if (!name.isEmpty() && names.contains(name))
            return QStringLiteral("the entry name %1 occurs twice").arg(QString::fromUtf8(name));
        names.insert(name);
        if ((stat.valid & ZIP_STAT_COMP_SIZE) && stat.comp_size > zip_uint64_t(fileSize))
            return QStringLiteral("the entry %1 states more bytes than the file holds").arg(QString::fromUtf8(name));
    }
    return QString();
}

}  // namespace

// 4 signature bytes and 18 zero bytes make 22, just the EndRecordBytes that IsSound asks for. The
// explicit lengths keep the zero bytes in the array.
const QByteArray TZipArchive::EmptyArchive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

TZipArchive::TZipArchive(zip* archive, const QString& path, TMode mode)
    : FArchive(archive), FPath(path), FMode(mode)
{
}

TZipArchive::~TZipArchive()
{
    // Commit leaves FArchive null, so only an archive that was never committed is discarded here.
    if (FArchive)
        zip_discard(FArchive);
}

std::unique_ptr<TZipArchive> TZipArchive::Open(const QString& path, TMode mode, QString& error)
{
    int flags = 0;
    switch (mode) {
    case TMode::Read: flags = ZIP_RDONLY | ZIP_CHECKCONS; break;
    // An existing file counts as empty in this mode, so no consistency check is asked for; the
    // other two modes read what is there and do ask for it.
    case TMode::Create: flags = ZIP_CREATE | ZIP_TRUNCATE; break;
    case TMode::ReadWrite: flags = ZIP_CREATE | ZIP_CHECKCONS; break;
    }
    int code = 0;
    zip* archive = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!archive) {
        error = OpenErrorText(code);
        return nullptr;
    }
    return std::unique_ptr<TZipArchive>(new TZipArchive(archive, path, mode));
}

// libzip takes an empty file for an empty archive; an empty file is a new
// text container here, so it is no archive.
bool TZipArchive::IsSound(const QString& path, QString* reason)
{
    QString why;
    // A missing file has size 0 and so fails as too short: 21 bytes are refused here, 22 go on to
    // libzip.
    const qint64 fileSize = QFile(path).size();
    if (fileSize < EndRecordBytes) {
        why = QStringLiteral("shorter than an end record");
    } else {
        int code = 0;
        zip* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!archive) {
            why = OpenErrorText(code);
        } else {
            why = EntriesFault(archive, fileSize);
            zip_discard(archive);
        }
    }
    // The reason is written on success too, as an empty string, so an old text does not linger.
    if (reason)
        *reason = why;
    return why.isEmpty();
}

bool TZipArchive::HasZipSignature(const QString& path)
{
    QFile file(path);
    // Unbuffered: only the four bytes asked for are read.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray start = file.read(4);
    // The first signature starts an archive with entries, the second one without any. A file under
    // four bytes gives a shorter array and matches neither.
    return start == QByteArray("PK\x03\x04", 4) || start == QByteArray("PK\x05\x06", 4);
}

int64_t TZipArchive::Locate(const QByteArray& name)
{
    return zip_name_locate(FArchive, name.constData(), ZIP_FL_ENC_RAW);
}

int64_t TZipArchive::EntrySize(int64_t index)
{
    zip_stat_t stat;
    if (zip_stat_index(FArchive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return -1;
    return int64_t(stat.size);
}

QString TZipArchive::ErrorText()
{
    return QString::fromUtf8(zip_strerror(FArchive));
}

// The library frees the copy once it has written it; an empty entry has
// none, as the library would not free a block of no bytes.
bool TZipArchive::AddBytes(const QByteArray& name, const QByteArray& bytes)
{
    void* copy = nullptr;
    if (!bytes.isEmpty()) {
        copy = std::malloc(size_t(bytes.size()));
        if (!copy)
            return false;
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    }
    // The last argument hands the copy to the source. If no source comes back the copy is still
    // ours and is freed below; freeing null for an empty entry does nothing.
    zip_source_t* source = zip_source_buffer(FArchive, copy, zip_uint64_t(bytes.size()), copy ? 1 : 0);
    if (!source) {
        std::free(copy);
        return false;
    }
    return AddSource(name, source);
}

bool TZipArchive::AddFile(const QByteArray& name, const QString& path)
{
    // Start 0 and length 0 take the whole file, which must stay in place unchanged until Commit
    // has read it.
    zip_source_t* source = zip_source_file(FArchive, QFile::encodeName(path).constData(), 0, 0);
    return source && AddSource(name, source);
}

bool TZipArchive::AddSource(const QByteArray& name, zip_source* source)
{
    const zip_int64_t index = zip_file_add(FArchive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // libzip takes over the source only when the add succeeds. After that it must not be freed
        // here, even if setting the compression fails.
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(FArchive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) == 0;
}

bool TZipArchive::Commit(QString& error)
{
    // A second Commit finds nothing to do and counts as success.
    if (!FArchive)
        return true;
    // Counted before zip_close, which frees the archive when it succeeds.
    const bool empty = zip_get_num_entries(FArchive, 0) == 0;
    if (zip_close(FArchive) != 0) {
        // A failed zip_close leaves the archive open, so its error text is fetched first and the
        // handle discarded after.
        error = ErrorText();
        zip_discard(FArchive);
        FArchive = nullptr;
        return false;
    }
    FArchive = nullptr;
    // libzip leaves no file behind for an archive without entries, so the end record is written by
    // hand when the path is vacant.
    if (!empty || FMode == TMode::Read || QFile::exists(FPath))
        return true;
    QFile file(FPath);
    // Flushing here brings a failed write to light while it can still be reported.
    if (file.open(QIODevice::WriteOnly) && file.write(EmptyArchive) == EmptyArchive.size() && file.flush())
        return true;
    error = file.errorString();
    return false;
}

// The stated sizes are checked against the limits before a byte is
// inflated, and the output against the stated size while it comes, so a
// lying header cannot make more than it declares.
void TZipArchive::Extract(int64_t index, const TByteSink& sink)
{
    zip_stat_t stat;
    if (zip_stat_index(FArchive, zip_uint64_t(index), 0, &stat) != 0)
        Damaged(std::string("no such entry: ") + zip_strerror(FArchive));
    // The sizes feed the limit check, the method picks the inflater, and the checksum is needed
    // for Deflate64.
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    if ((stat.valid & needed) != needed)
        Damaged("sizes, method or checksum unknown");
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        Damaged("encrypted");
    // The unsigned sizes are compared with INT64_MAX before the casts, as a larger value would
    // turn negative and slip under the limits.
    if (stat.size > zip_uint64_t(INT64_MAX) || stat.comp_size > zip_uint64_t(INT64_MAX)
        || !IsWithinInflateLimits(int64_t(stat.comp_size), int64_t(stat.size)))
        Damaged("inflates beyond the limit");
    if (stat.comp_method == ZIP_CM_DEFLATE64)
        ExtractDeflate64(index, int64_t(stat.comp_size), int64_t(stat.size), stat.crc, sink);
    else
        ExtractThroughLibrary(index, int64_t(stat.comp_size), int64_t(stat.size), sink);
}

// libzip checks the checksum itself when the entry ends.
void TZipArchive::ExtractThroughLibrary(int64_t index, int64_t compressedSize, int64_t size, const TByteSink& sink)
{
    TEntryReader reader(FArchive, index, 0);
    std::vector<uint8_t> block(ReadBlock);
    int64_t total = 0;
    for (;;) {
        const size_t got = reader.Read(block.data(), block.size());
        // Reading goes on until nothing comes, not until the stated size is reached, because
        // surplus bytes and a checksum error show only at the end.
        if (got == 0)
            break;
        total += int64_t(got);
        // Checked before the sink gets the block. With a stated size of 100000, blocks of 65536
        // and 34464 pass, and one more byte raises. The sink may already hold earlier blocks by
        // then, so its content counts only once Extract returns.
        if (total > size || !IsWithinInflateLimits(compressedSize, total))
            Damaged("longer than stated");
        sink(block.data(), got);
    }
    if (total != size)
        Damaged("shorter than stated");
}

void TZipArchive::ExtractDeflate64(int64_t index, int64_t compressedSize, int64_t size, uint32_t crc,
                                   const TByteSink& sink)
{
    // The flag yields the bytes still compressed, so libzip does not verify the content and the
    // checksum is computed here over the inflated output.
    TEntryReader reader(FArchive, index, ZIP_FL_COMPRESSED);
    int64_t total = 0;
    uLong check = crc32(0, nullptr, 0);
    InflateDeflate64(
        [&](uint8_t* buffer, size_t count) { return reader.Read(buffer, count); },
        [&](const uint8_t* bytes, size_t count) {
            total += int64_t(count);
            if (total > size || !IsWithinInflateLimits(compressedSize, total))
                Damaged("longer than stated");
            check = crc32(check, bytes, uInt(count));
            sink(bytes, count);
        });
    if (total != size)
        Damaged("shorter than stated");
    if (uint32_t(check) != crc)
        Damaged("checksum mismatch");
}
