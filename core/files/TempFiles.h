#pragma once

#include <QString>
#include <cstdint>

// The one namer of the system's temporary files: "QRX" + hex + ".TMP",
// created empty with O_EXCL so no two owners ever share a name. Owners delete
// their files.
QString GetTempFolder();
QString NewTempFileNameIn(const QString& folder);
QString NewTempFileName();
// A new empty temporary file "QRX" + hex + "." + ext in the temp folder.
// Raises EFileError when no free name turns up within a bounded number of
// attempts.
QString NewTempFileNameExt(const QString& ext);

// A temporary file removed when it goes out of scope, whatever happened;
// an empty path owns nothing.
class TTempFile {
public:
    explicit TTempFile(const QString& path) : FPath(path) {}
    ~TTempFile();
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    const QString& Path() const { return FPath; }

private:
    QString FPath;
};

// A name this program gives its temporary files: "QRX", one to eight
// upper-case hex digits, ".TMP", in exactly that case. Clean-ups delete
// nothing else: a user's "QRX-notes.TMP" or "qrx1.tmp" is not ours.
bool IsTempFileName(const QString& fileName);

// The number of the running instance whose temporary file has that name
// (TInstanceMarker); 0 for other names and for names of no instance.
uint16_t TempFileInstance(const QString& fileName);

// Deletes this user's temporary files in folder that instances no longer
// running made, whatever their age; those of running instances, and names
// that carry no instance, stay. Without an instance marker nothing can be
// told and nothing goes.
void DeleteLeftoverTempFiles(const QString& folder);

// Start-up clean-up of files a crashed run left behind: deletes the regular
// files of temporary-file names in the temp folder whose last change is more
// than one day before the clock's now. Other files and folders are never
// touched.
void DeleteOldTempFiles();

// Untyped files: descriptors from the file seam; failures raise EFileError.
int ResetUntyped(const QString& path);    // open for reading
int RewriteUntyped(const QString& path);  // create or empty, for reading and writing
// Appends bytes [from, to) of src to the end of dest in blocks of 2048 bytes;
// a source shorter than to raises EFileError.
void AppendFileRange(int destFd, int srcFd, int64_t from, int64_t to);
