#pragma once

#include "document/container/TExportFile.h"

#include <QString>
#include <memory>

class TXMLFile;

// The TEI export's output file and its XML writer, made before the
// exporter's witness-text base, which takes the writer. The file is
// written beside its target and takes the target's place when kept, so a
// failed or cancelled export leaves the earlier file as it was.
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
    // The file takes the target's place; raises EFileError.
    void Keep() { FFile.Commit(); }

private:
    void CloseDescriptor();

    TExportFile FFile;
    int FFd = -1;
    std::unique_ptr<TXMLFile> FWriter;
};
