#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class TDCFile;
class TDatei;
class TFindData;
class TFindReplData;

// The parts of each document that a file search looks at.
struct TFileSearchParts {
    bool Text = true;
    bool Header = true;  // header and footer
    bool Apparatus = true;
    bool Notes = true;
};

// One search of the documents ("*.qrx") below a folder for the program's
// find pattern, depth first, without windows. A pattern that asks for
// nothing lists every document without opening it. Folders whose names
// begin with "." and links to folders are never entered: a link back to an
// ancestor would make the walk endless. A document already loaded is
// searched as it is and stays; one loaded for the search is released
// again. Documents that cannot be opened are skipped without a word but
// count as searched. Esc (the escape check) ends the walk, keeping what
// was found.
class TFileSearch {
public:
    explicit TFileSearch(TFindReplData& FindData);

    // The progress and result line as it changes.
    std::function<void(const QString&)> OnProgress;

    void Search(const QString& Folder, bool SubDirs, const TFileSearchParts& Parts);

    const QStringList& Found() const { return FFound; }  // full paths, in the order found
    int32_t Searched() const { return FSearched; }
    bool Aborted() const { return FAborted; }
    // "n file(s) found (m searched).", with the interruption when aborted.
    QString ResultLine() const;

    // True when the pattern has no text, no formats and no templates.
    static bool IsListing(const TFindData& f);
    // Folder and name joined by "/"; a folder ending in "/" gets none more.
    static QString SubPath(const QString& Folder, const QString& Name);

private:
    void SearchFolder(const QString& Folder);
    void SearchFiles(const QString& Folder);
    void SearchFile(const QString& Path);
    bool DocumentMatches(const QString& Path);
    bool PartsMatch(TDatei& D);
    bool PartMatches(TDCFile& Part);
    void Progress(const QString& Shown);
    void CheckEscape();

    TFindReplData& FFindData;
    TFileSearchParts FParts;
    bool FSubDirs = true;
    bool FListing = false;
    bool FAborted = false;
    int32_t FSearched = 0;
    QStringList FFound;
};
