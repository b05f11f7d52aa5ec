#pragma once

#include "core/witnesses/TBlockMs.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/entries/TSiglumRealms.h"
#include "document/text/entries/TVariants.h"
#include "platform/TRect.h"

#include <QString>
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TExportPhylipDlg;
class TFrmRoadmap;
class TSiglaServices;

// A critical apparatus part: an entry part whose entries cite readings and
// the witnesses that carry them, written as witness blocks (runs of sigla
// tags and witness numbers with attribute suffixes and comments).
//
// Witness lists are vectors of TBlockMs with their count beside them, the
// form every caller passes; within one block two items are one witness
// when number and attribute are equal (SameBlockMs).
class TAppFile : public TAppNotFile {
public:
    static std::unique_ptr<TAppFile> CreatePhysical(TDateiBasic* ADatei, const QString& AName, bool AReadOnly,
                                                    int32_t ANr);
    static std::unique_ptr<TAppFile> CreateVirtual(TDateiBasic* ADatei, int32_t ANr);
    ~TAppFile() override;

    char IDChar() const override { return 'A'; }
    int32_t StandardTemplateID() const override { return -2048 - Nr; }
    int32_t DCFileIndex() const override { return Nr + 1; }
    TWindowClass WindowClass() const override { return TWindowClass::AppWnd; }

    // Is a critical apparatus.
    uint8_t GetCriticus() const { return AppNotFlag(afCriticus); }
    void SetCriticus(uint8_t v) { SetAppNotFlag(afCriticus, v); }
    // Records the available text sources.
    uint8_t GetMssListe() const { return AppNotFlag(afMssListe); }
    void SetMssListe(uint8_t v) { SetAppNotFlag(afMssListe, v); }
    uint8_t GetMssListeVerbose() const { return AppNotFlag(afMssListeVerbose); }
    void SetMssListeVerbose(uint8_t v) { SetAppNotFlag(afMssListeVerbose, v); }
    // Absent witnesses are hidden in sigla: the part records no sources
    // itself, asks for it, and another apparatus part records them.
    bool GetHideAbsentMss() override;

    // Witness blocks (TAppFileMssBlock.cpp) -----------------------------------
    // The next block at or after A that ends before SearchTo (-1: the end of
    // the part): its range B1..B2 and its witnesses. False, with an empty
    // list, when there is none.
    bool GetMssBlock(int32_t A, int32_t& B1, int32_t& B2, std::vector<TBlockMs>& Mss, int32_t& nMss,
                     int32_t SearchTo = -1);
    // While one lives, a block begins only at a siglum tag and plain numbers
    // only continue it: in an entry that names its witnesses by sigla a
    // number of a note or a reading ("f. 2r", "line 2") is its text.
    class TSiglaNameWitnesses {
    public:
        explicit TSiglaNameWitnesses(bool on);
        ~TSiglaNameWitnesses();
        TSiglaNameWitnesses(const TSiglaNameWitnesses&) = delete;
        TSiglaNameWitnesses& operator=(const TSiglaNameWitnesses&) = delete;

    private:
        bool FPrevious;
    };
    // The entry whose tag is at Tag names a witness by a siglum tag.
    bool NamesWitnessesBySigla(int32_t Tag);
    // The witnesses of the siglum tag at A, with its missing list and its
    // parenthesised group applied; B the last position of the item.
    void Siglum2Mss(int32_t A, int32_t& B, std::vector<TBlockMs>& HMss, int32_t& nMss) override;
    // Whether the block K11..K12 opens (1) or closes (-1) its witnesses.
    int32_t GetMssBlockAdd(int32_t K11, int32_t K12);
    // The end of the reading's own words: before the "[" of an opening mark
    // on its witnesses ("praedicatorum tuorum [G"), else its T2.
    int32_t ReadingTextEnd(const TVariant& v);
    // Past the last Separator in A..End-1, else A: only words joined to a
    // witness-list mark are its reading ("...; [7" holds none).
    int32_t PastLastSeparator(int32_t A, int32_t End, const QByteArray& Separator);
    // Applies the marks of the blocks starting in A..B to a running list;
    // with OnlyPlus only the openings.
    void UpdateMssList(int32_t A, int32_t B, std::vector<TBlockMs>& MssLst, int32_t& nMssListe, bool OnlyPlus);
    // The union of the witnesses of every block of the part.
    void GetUsedMss(std::vector<TBlockMs>& Mss, int32_t& nMss);
    bool IsUnicodeSiglumTrenner(int32_t A);

    // Siglum realms (TAppFileRealms.cpp) --------------------------------------
    TSiglumRealms GetSiglumRealms();
    // Moves the entries after N by Diff.
    static void UpdateSiglumRealms(TSiglumRealms& R, int32_t N, int32_t Diff);
    static int32_t Pos2SiglumRealm(int32_t A, const TSiglumRealms& R);
    int32_t Pos2SiglumRealm(int32_t A);

    // Readings (TAppFileVariants.cpp) -----------------------------------------
    // The readings of the entry that governs A; gives their count.
    int32_t GetVariants(int32_t A, TVariants& VA, bool GetEmpty);
    // The reading's text is the lemma's own text at main-text words W1..W2
    // (a positive entry's reading of the lemma).
    bool ReadsLemmaText(const TVariant& v, int32_t W1, int32_t W2);

    // Rewriting blocks (TAppFileSigla.cpp); Sigla is the sigla mode: 0
    // numbers, 1 single sigla, 2 groups with exceptions ------------------------
    void InsertMssBlock(int32_t B1, int32_t B2, std::vector<TBlockMs>& Mss, int32_t nMss, int32_t Sigla,
                        int32_t Realm, TAppFile* FileK, const std::vector<TBlockMs>* HPresentMss,
                        int32_t nPresentMss);
    bool SiglaBlockBilden(int32_t N, int32_t Realm, int32_t Sigla);
    // Rewrites every block less MinusMss; false when the user aborted.
    bool MssGruppen(int32_t Titel, int32_t Sigla, const std::vector<TBlockMs>& MinusMss = {},
                    int32_t nMinusMss = 0);

    // Road map (TAppFileRoadmap.cpp).
    void OpenRoadmap();

    // Settings and hooks.
    QByteArray SettingsToString() override;
    void UndefineSettings() override;
    void TransferSettingsChanges(TDCFile& OAF, TDCFile& NAF, bool ForceAll) override;
    void NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) override;
    void ChangeWords(std::span<const TChangeWord> CW, int32_t Typ, int32_t Nr) override;

    // The road-map window with its stored place and font size; the map
    // chooses its own where none is stored.
    static constexpr TRect NoRoadmapPosition{INT32_MIN, 0, 0, 0};
    static constexpr int32_t NoRoadmapFontsize = INT32_MIN;
    struct TRoadmap {
        std::unique_ptr<TFrmRoadmap> Wnd;  // owned; freed first when the part goes
        TRect Position = NoRoadmapPosition;
        int32_t Fontsize = NoRoadmapFontsize;
    };
    TRoadmap Roadmap;
    bool Temporary = false;              // made by an ordered export; offered for removal on saving
    uint8_t FHideAbsentMss = 0;
    QString WitnessParentheses;          // marked-up text, e.g. "( ) [ ]"
    // The last reading of the settings dropped an "ARP" value that did not parse.
    bool MalformedRoadmapPosition = false;

protected:
    using TAppNotFile::TAppNotFile;
    bool ReadOwnSetting(uint32_t Vers, QByteArrayView P) override;
    QByteArray OwnSettingsToString() override;
    void CopyOwnSettings(const TAppNotFile& AF) override;

private:
    TSiglaServices* Sigla();
    void ReadRoadmapPosition(QByteArrayView value);
    // The comments or exceptions of the group open..close after a siglum tag.
    void ApplySiglumGroup(int32_t open, int32_t close, std::vector<TBlockMs>& HMss);

    // Switching readings and positive entries ------------------------------------
    // They change main text, queued word changes and entries together, so
    // they live with the document (document/TAppFileReadings*.cpp).
public:
    // False when an entry crosses W1..W2: it starts before them and ends
    // inside, or starts inside and ends after them.
    bool CanChangeReading(int32_t W1, int32_t W2);
    // Puts the reading that A lies in into the main text and the main
    // text's reading into the entry; true when the main text changed.
    bool ChangeReading(int32_t A);
    // Completes the entry that governs A with the present witnesses no
    // reading names; true when witnesses were added.
    bool MakeEntryPositive(int32_t A);
    // Drops the witnesses whose comment marks an ante or post correction
    // or a variant reading ("ac", "pc", "vl", "ac." ...).
    void DeleteVariantLectures(std::vector<TBlockMs>& Mss1, int32_t& nMss1);

public:
    // Witness matrices and the ordered apparatus (document/TAppFileMatrix*.cpp,
    // document/TAppFileOrdered*.cpp) ------------------------------------------
    enum : int32_t { otNewApparatus = 0, otRTF = 1, otClipboard = 2 };  // ordered targets
    // "Export Genealogical Data": the dialog, the files, the export.
    void M_ExportPhylip();
    // Writes the matrix of the applicable range into MatrixFile (and, with
    // separate weights, the weights into WeightsFile), then starts the
    // chosen program or opens the files. False after a write error, which
    // leaves neither file behind and has been reported.
    bool ExportPhylip(const TExportPhylipDlg& Dlg, const QString& MatrixFile, const QString& WeightsFile);
    // "Export Ordered Apparatus": the dialog, the file, the ordered apparatus.
    void M_ExportSalemans();
    // The ordered apparatus of N..M as a new apparatus part marked
    // Temporary (one undo step), or written to RtfFile or the clipboard
    // through a part that is removed again. False when nothing was made.
    bool BuildOrderedApparatus(int32_t N, int32_t M, bool QuoteText, bool Count, bool OnlyApp, int32_t MaxStates,
                               int32_t MinStates, const std::vector<TBlockMs>& Mss, int32_t nMss, int32_t Target,
                               const QString& RtfFile = QString());
};
