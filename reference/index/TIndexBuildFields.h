#pragma once

#include "reference/index/TIndexTeil.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TDatei;
class TDCFile;
class TFrameSorting;
class TIndexOutput;
class TLemmaTable;
class TRegExNormalisation;

// The index settings of one document of a group: its main text, and one
// record per apparatus and per notes part, in part order.
struct TIndexDocRecords {
    TDatei* D = nullptr;  // not owned
    TIndexTeil Txt;
    std::vector<TIndexTeil> Apps;
    std::vector<TIndexTeil> Nots;
};

// What an index build reads: the part records of the group's documents
// (kept between builds), the copies of the dialog's settings taken when a
// build starts, and the lemma table and regular-expression list that live
// for one build. The Index dialog fills it; the builder and the writers
// read it and ask it the questions of Lemmatize, TemplateAllowed, IsSource
// and DoRegEx.
class TIndexBuildFields {
public:
    TIndexBuildFields();
    ~TIndexBuildFields();
    TIndexBuildFields(const TIndexBuildFields&) = delete;
    TIndexBuildFields& operator=(const TIndexBuildFields&) = delete;

    // The group: D first, then the other open documents of its combination
    // (without background documents); one record set per document.
    void CollectDocuments(TDatei* D);
    void SetDocuments(const std::vector<TDatei*>& DD);

    TDatei* Datei = nullptr;  // not owned: the document the index is made for
    std::vector<TIndexDocRecords> Docs;

    // Copies of the settings taken at the start of a build.
    bool BRepeatChecked = false;
    bool HeedTemplates = false;
    bool CBChaptersChecked = false;
    bool BuildRanges = true;
    bool GrabFormats = false;
    bool Statistics = false;
    int32_t OutputMode = 0;        // 0 single paragraph, 1 individual paragraphs, 2 KWIC
    int32_t MinLemmaLen = INT32_MAX;
    int32_t RGLinesItemIndex = 0;  // line numbers: 0 Yes, 1 No, 2 Depends
    int32_t Alphabet = 0;          // 0 No, 1 Separate Letters, 2 Print Letters
    int32_t SkipTabs = -1;
    QString NotesEntrySeparator, ToApparatus, Separator, AfterLemma, Indent, CustomReference;
    int32_t KWICBefore = 20;
    int32_t KWICFromStart = 30;
    bool KWICLemma = false;
    bool KWICEntireWords = false;
    int32_t Language = -1;
    QString Sequens, BisZeichen, KapitelBeistrich;
    // Paragraph template ids of the output; -2 "- Standard -", -1 none chosen.
    int32_t EntriesTemplate = -1;
    int32_t NewLetterTemplate = -1;
    std::array<int32_t, 4> LevelTemplates{-1, -1, -1, -1};
    // The template filter: with IncludeOnly only the checked templates,
    // else all but them. The name of "- Standard -" stands for no template.
    bool IncludeOnly = false;
    QStringList CheckedTemplates;
    QString LemmaFileAbs, RegExFileAbs;

    TFrameSorting* Sorting = nullptr;  // not owned: the dialog's sort frame
    TIndexOutput* OutFile = nullptr;   // not owned: the writer of the running build
    bool Aborted = false;              // the user stopped the last build (a shorter index resulted)

    bool NeedChapters() const { return CBChaptersChecked || !CustomReference.isEmpty(); }
    // The page-break numbers a build needs collected (TUmbruch need bits).
    uint32_t UmbruchNeed() const;
    // "see #" becomes "see %s"; without "#" the "%s" goes in front.
    static QString ApparatusFormat(const QString& ToApparatus);

    // Every record before a build: read position 0, no copy of its part.
    void BeforeExec();
    // Loads the lemma list into a new table and the regular-expression list.
    void PrepareLists();
    // Drops the lemma table and its database file; never throws.
    void DoneLists();
    TLemmaTable* Lemmas() const { return FLemmas.get(); }
    TRegExNormalisation* RegExNormalization() const { return FRegEx.get(); }

    // Replaces W by its lemma (A: the lemma in the legacy code page); false
    // when W is no entry of the part T.
    bool Lemmatize(QString& W, QByteArray& A, const TIndexTeil& T);
    bool TemplateAllowed(const QString& N) const;
    bool IsSource(const TDCFile* F) const;
    // PC normalised through the regular-expression list, at most lPC - 1
    // bytes, cut on a whole character.
    void DoRegEx(QByteArray& PC, int32_t lPC);

private:
    std::unique_ptr<TLemmaTable> FLemmas;
    std::unique_ptr<TRegExNormalisation> FRegEx;
};
