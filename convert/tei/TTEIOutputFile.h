#pragma once

#include <QString>
#include <memory>

class TXMLFile;

// The TEI export's output file and its XML writer, made before the
// exporter's witness-text base, which takes the writer. A file that was
// not kept is removed when the object goes, so a failed or cancelled
// export leaves nothing behind.
class TTEIOutputFile {
protected:
    // Raises EFileError when the file cannot be created.
    explicit TTEIOutputFile(const QString& path);
    ~TTEIOutputFile();
    TTEIOutputFile(const TTEIOutputFile&) = delete;
    TTEIOutputFile& operator=(const TTEIOutputFile&) = delete;

    TXMLFile* Writer() const { return FWriter.get(); }
    // Writes what the writer holds and closes the file; raises on errors.
    void Finish();
    // The file stays when the object goes.
    void Keep() { FKeep = true; }

private:
    void CloseDescriptor();

    QString FPath;
    int FFd = -1;
    std::unique_ptr<TXMLFile> FWriter;
    bool FKeep = false;
};
