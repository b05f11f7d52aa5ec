/*
 * Streams files through zlib in 64 KiB blocks, so neither direction holds a whole file in memory.
 * Each public file function opens its input before its output, points the z_stream at a block it
 * has read, and lets DeflateBlock or InflateBlock drain the result into the output handle. The
 * handles keep their own offsets, so reads and writes simply continue where the last one stopped.
 * Finish() must come last; when an exception leaves earlier, the destructors close both
 * descriptors and free the zlib state, but a partly written output file stays.
 */
#include "core/files/FileCompression.h"

#include "platform/TAppContext.h"

#include <cerrno>
#include <fcntl.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr size_t BlockBytes = 64 * 1024;

// A descriptor from the file seam, closed when it goes. Closing the output
// is checked by Finish(): a failed close can lose written data.
class TFileHandle {
public:
    TFileHandle(TFileOps& files, const QString& path, int flags) : FFiles(files), FPath(path)
    {
        FFd = FFiles.Open(path, flags, 0644);
        if (FFd < 0)
            throw EFileError("cannot open " + path.toStdString(), errno);
    }
    // Closes only what Finish() has not already closed, and ignores the result because a
    // destructor must not throw.
    ~TFileHandle()
    {
        if (FFd >= 0)
            FFiles.Close(FFd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    // Bytes read into `buffer`; fewer than asked only at the end of the file.
    size_t Read(unsigned char* buffer, size_t count)
    {
        const ssize_t n = PReadAll(FFiles, FFd, buffer, count, FOffset);
        if (n < 0)
            throw EFileError("cannot read " + FPath.toStdString(), int(-n));
        FOffset += n;
        return size_t(n);
    }
    void Write(const unsigned char* buffer, size_t count)
    {
        const ssize_t n = PWriteAll(FFiles, FFd, buffer, count, FOffset);
        // A negative result carries the negated errno; a short write has no error code of its own,
        // so it is reported as EIO.
        if (n < 0 || size_t(n) != count)
            throw EFileError("cannot write " + FPath.toStdString(), n < 0 ? int(-n) : EIO);
        FOffset += n;
    }
    void Finish()
    {
        const int fd = FFd;
        // Cleared before closing, so that the destructor does not close the same number again when
        // the close fails and this throws.
        FFd = -1;
        if (FFiles.Close(fd) != 0)
            throw EFileError("cannot close " + FPath.toStdString(), errno);
    }

private:
    TFileOps& FFiles;
    QString FPath;
    int FFd = -1;
    off_t FOffset = 0;
};

class TDeflater {
public:
    TDeflater()
    {
        if (deflateInit(&FStream, Z_BEST_COMPRESSION) != Z_OK)
            throw EQrxError("zlib: cannot start compressing");
    }
    ~TDeflater() { deflateEnd(&FStream); }
    // zlib's internal state points back to its z_stream, so a copy would be unusable and would
    // free that state twice.
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;
    z_stream& Stream() { return FStream; }

private:
    // Zeroed because deflateInit reads the allocator fields; null there selects zlib's own
    // allocator.
    z_stream FStream{};
};

class TInflater {
public:
    TInflater()
    {
        if (inflateInit(&FStream) != Z_OK)
            throw EQrxError("zlib: cannot start inflating");
    }
    ~TInflater() { inflateEnd(&FStream); }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;
    z_stream& Stream() { return FStream; }

private:
    z_stream FStream{};
};

// Runs deflate over the input now in the stream and writes what it makes.
void DeflateBlock(z_stream& stream, int flush, TFileHandle& output)
{
    unsigned char buffer[BlockBytes];
    // A completely filled buffer may mean that more output is waiting, so the loop runs until a
    // call leaves room. By then zlib has taken all the input, and the caller may reuse its block.
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        // Z_BUF_ERROR is no failure: it comes when the previous pass filled the buffer exactly and
        // nothing was left to do.
        if (deflate(&stream, flush) == Z_STREAM_ERROR)
            throw EQrxError("zlib: compression failed");
        output.Write(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
}

// Inflates the input now in the stream; true once the stream has ended.
bool InflateBlock(z_stream& stream, TFileHandle& output, const QString& fileName)
{
    unsigned char buffer[BlockBytes];
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        const int rc = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only means that this call could make no progress, so more input is needed.
        // Other codes, a request for a preset dictionary included, end the work.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            throw EDamagedData("damaged compressed data in " + fileName.toStdString());
        // Tested before the write, on totals for the whole stream, so the buffer that crosses a
        // limit never reaches the file.
        if (!IsWithinInflateLimits(int64_t(stream.total_in), int64_t(stream.total_out)))
            throw EDamagedData("compressed data in " + fileName.toStdString() + " inflates beyond the limit");
        output.Write(buffer, sizeof buffer - stream.avail_out);
        if (rc == Z_STREAM_END)
            return true;
    } while (stream.avail_out == 0);
    return false;
}

}  // namespace

bool IsWithinInflateLimits(int64_t inputBytes, int64_t outputBytes)
{
    using namespace InflateLimits;
    if (outputBytes > MaxOutputBytes)
        return false;
    // Above the floor, 100 MiB of output (104857600 bytes) needs at least 104857600 / 200 = 524288
    // input bytes.
    return outputBytes <= RatioFloorBytes || outputBytes / MaxRatio <= inputBytes;
}

void CompressFileToFile(const QString& sourceFileName, const QString& fileName)
{
    TFileOps& files = TAppContext::Current().Files();
    TFileHandle input(files, sourceFileName, O_RDONLY);
    TFileHandle output(files, fileName, O_WRONLY | O_CREAT | O_TRUNC);
    TDeflater deflater;
    z_stream& stream = deflater.Stream();
    std::vector<unsigned char> block(BlockBytes);
    bool atEnd = false;
    while (!atEnd) {
        const size_t count = input.Read(block.data(), block.size());
        // A short read marks the end. A source of exactly 65536 bytes takes a second read of 0
        // bytes, which still has to pass Z_FINISH to write the stream's tail; an empty source
        // likewise gives a valid stream.
        atEnd = count < block.size();
        stream.next_in = block.data();
        stream.avail_in = uInt(count);
        DeflateBlock(stream, atEnd ? Z_FINISH : Z_NO_FLUSH, output);
    }
    output.Finish();
}

void DecompressFileToFile(const QString& fileName, const QString& destFileName)
{
    TFileOps& files = TAppContext::Current().Files();
    TFileHandle input(files, fileName, O_RDONLY);
    TFileHandle output(files, destFileName, O_WRONLY | O_CREAT | O_TRUNC);
    TInflater inflater;
    z_stream& stream = inflater.Stream();
    std::vector<unsigned char> block(BlockBytes);
    bool ended = false;
    while (!ended) {
        const size_t count = input.Read(block.data(), block.size());
        // The input ran out before zlib saw the end of the stream; an empty file ends here too.
        if (count == 0)
            throw EDamagedData("compressed data in " + fileName.toStdString() + " is cut short");
        stream.next_in = block.data();
        stream.avail_in = uInt(count);
        ended = InflateBlock(stream, output, fileName);
    }
    output.Finish();
}
