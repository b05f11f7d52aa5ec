#pragma once

#include "core/format/TSchrift.h"
#include "document/text/part/TDocumentDCFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

// The common base of the apparatus and notes parts: a part numbered within
// its kind whose text is a list of entries tied to main-text words. Every
// entry starts with its tag "{W" flag W1[-W2] params "\" reference "\W}",
// at the start of a paragraph; entries stand in ascending order of W1, for
// equal W1 by W2 (descending when RefLargerFirst is 1). An entry reaches to
// the next tag in its paragraph, else over the following paragraphs up to
// the one before the next tag; the last entry ends with its own paragraph.
//
// Settings the part does not know (its kind's own that are not fields yet)
// are kept as read and written back unchanged, so that nothing is lost.
class TAppNotFile : public TDocumentDCFile {
public:
    // Bit offsets of the two-bit options packed into AppNotFlags.
    enum TAppNotFlagBit : uint8_t {
        afMssListe = 0, afUseTextFont = 2, afBreakOnNextPage = 4, afHeader = 6, afRefStartLineWord2 = 8,
        afRefLargerFirst = 10, afUsePageLines = 12, afMssListeVerbose = 14, afCriticus = 16,
        afProcessParagraphs = 18, afDontEmbedLemma = 20, afLineBreakAtChapter = 22,
    };

    virtual char IDChar() const { return '\0'; }
    QString IDStr() const override;
    QString Caption() const override;
    bool IsPrinted() const { return PrintAs != 1; }
    bool PageZitat() const override;
    QByteArray MyDirtyReference() override;
    int32_t Int1() const;
    int32_t Int2() const;

    // Entries ---------------------------------------------------------------
    // The new entry's tag position; the negated position of an entry with
    // the same words instead (W2 -1: any entry starting at W1). With CRLF
    // the position of the CR LF ending the new paragraph, else the position
    // after the new tag.
    int32_t NewReference(int32_t PosCaret, int32_t W1, int32_t W2, bool CRLF, uint16_t Flags);
    int32_t InsNewReference(int32_t A, int32_t W1, int32_t W2, bool CRLF, uint16_t Flags);
    int32_t GetRelevantReference(int32_t A);
    int32_t GetReferenceEnd(int32_t A);
    bool EntryIsEmpty(int32_t A);
    void DeleteEntry(int32_t A);
    int32_t GetRelevantWord(int32_t A);
    int32_t GetPageRefWort(int32_t N) override;
    void GetSynchronize(int32_t N, int32_t M, int32_t& W1, int32_t& W2) override;
    int32_t GetSynchronizePos(int32_t Wort);
    // The first word of the entry whose tag starts at A, as synchronisation reads it.
    int32_t SyncWordOfTag(int32_t A);
    int32_t Pos2FootnoteNumber(int32_t A) override;
    bool HasDirtyReferences();
    void FixEntryPosition(int32_t A);
    void ShiftEintrag(int32_t A, int32_t Diff);

    // Reference texts (TAppNotFileReference.cpp).
    void UpdateReference(int32_t A, ::TLocation* HasChanged = nullptr, int32_t FromWord = 0) override;
    bool GetFootnoteNumber(int32_t A, int32_t W11, int32_t W12, const TAppEintrag& Eint, QByteArray& PC,
                           bool WithFont, const QByteArray& Bracket) override;

    // Hooks and page-break needs ------------------------------------------------
    void NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) override;
    void InsertHyphenation(int32_t A, const QByteArray& HyS) override;
    uint32_t GetNeedUmbruch(bool WithExternal, uint32_t Need) override;

    // Settings ----------------------------------------------------------------
    QByteArray SettingsToString() override;
    // A text item whose text is marked-up text already.
    static QByteArray MarkedUpParam(const QByteArray& key, const QString& s);
    void ParamToSettings(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P) override;
    using TDocumentDCFile::ApplySettings;
    void ApplySettings(uint32_t Vers) override;
    void UndefineSettings() override;
    void ModifySettings(TDCFile& AF) override;
    void TransferSettingsChanges(TDCFile& OAF, TDCFile& NAF, bool ForceAll) override;

    // The two-bit options: reads give 0..3, writes keep the low two bits.
    uint8_t AppNotFlag(TAppNotFlagBit bit) const { return uint8_t((AppNotFlags >> bit) & 3); }
    void SetAppNotFlag(TAppNotFlagBit bit, uint8_t value)
    {
        AppNotFlags = (AppNotFlags & ~(3u << bit)) | (uint32_t(value & 3) << bit);
    }
    uint8_t GetUseTextFont() const { return AppNotFlag(afUseTextFont); }
    void SetUseTextFont(uint8_t v) { SetAppNotFlag(afUseTextFont, v); }
    uint8_t GetDontEmbedLemma() const { return AppNotFlag(afDontEmbedLemma); }
    void SetDontEmbedLemma(uint8_t v) { SetAppNotFlag(afDontEmbedLemma, v); }
    uint8_t GetBreakOnNextPage() const { return AppNotFlag(afBreakOnNextPage); }
    void SetBreakOnNextPage(uint8_t v) { SetAppNotFlag(afBreakOnNextPage, v); }
    uint8_t GetHeader() const { return AppNotFlag(afHeader); }
    void SetHeader(uint8_t v) { SetAppNotFlag(afHeader, v); }
    uint8_t GetRefStartLineWord2() const { return AppNotFlag(afRefStartLineWord2); }
    void SetRefStartLineWord2(uint8_t v) { SetAppNotFlag(afRefStartLineWord2, v); }
    uint8_t GetRefLargerFirst() const { return AppNotFlag(afRefLargerFirst); }
    void SetRefLargerFirst(uint8_t v) { SetAppNotFlag(afRefLargerFirst, v); }
    uint8_t GetProcessParagraphs() const { return AppNotFlag(afProcessParagraphs); }
    void SetProcessParagraphs(uint8_t v) { SetAppNotFlag(afProcessParagraphs, v); }
    uint8_t GetLineBreakAtChapter() const { return AppNotFlag(afLineBreakAtChapter); }
    void SetLineBreakAtChapter(uint8_t v) { SetAppNotFlag(afLineBreakAtChapter, v); }
    bool GetUsePageLines() const override { return AppNotFlag(afUsePageLines) != 0; }
    void SetUsePageLines(bool on) override { SetAppNotFlag(afUsePageLines, on ? 1 : 0); }

    int32_t Nr = 0;                  // number within its kind, from 1
    QString Bezeichnung;             // the part's title
    TSchrift FLemma;                 // text references
    TSchrift FLineNrs;               // line numbers
    TSchrift FEndLine;               // secondary line numbers
    TSchrift FFootnotes;             // footnote numbers
    TSchrift FFootnotesRef;          // second number of a double footnote
    int32_t MinAbstVor = 0;          // least space above the part's block
    uint8_t PrintAs = 2;             // 1 not printed, 2 footnotes, 4 and section end, 8 section end, 16 document end
    uint8_t SpaceVorKlammer = 0;     // the space choice before a parenthesis
    uint8_t RestartFootnotes = 0;    // 0 manually, 1 section, 2 chapter, 3 page
    uint8_t PageInitialChapter = 0;
    uint8_t AbstandFixed = 0;        // 1: the space above is not expanded
    uint8_t DontFloat = 0;
    uint32_t AppNotFlags = 0;        // twelve two-bit options; bits 24-31 unused
    uint16_t DefaultFlag = 0;        // reference options of new entries
    uint16_t DefaultFlagRaster = 0;  // the bits of DefaultFlag imposed on new entries
    QString CharKlammer;             // after the lemma
    QString NachFussnote;            // after a footnote number
    QString EintraegeEnde;           // after each note
    QString EintraegeTrennung;       // between entries
    QString EintragZeilenTrennung;   // between lines
    QString EintragNachZeilenNr;     // after line numbers
    QString AppVerbindungsZeichen;   // between the first and last word of an abridged lemma
    QString TransLitFile;            // transliteration table of reference texts

protected:
    using TDocumentDCFile::TDocumentDCFile;

    // Reads a setting of the kind into a field; false when the kind has no
    // field for it.
    virtual bool ReadOwnSetting(uint32_t Vers, QByteArrayView P);
    virtual QByteArray OwnSettingsToString();
    virtual void CopyOwnSettings(const TAppNotFile& AF) {}

    std::vector<QByteArray> FKeptSettings;  // items as read, key and value

private:
    bool ReadEntrySetting(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P);
    bool ReadFontSetting(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P);
    bool ReadStringSetting(uint32_t Vers, QByteArrayView P);
    bool SortsBefore(int32_t aW1, int32_t aW2, int32_t bW1, int32_t bW2) const;
    bool HasRangeEntries();
    int32_t EntryW1(int32_t A);

public:
    // Footnote entries (TAppNotFileFootnoteRepair.cpp, TAppNotFileFootnoteToEntry.cpp
    // in document/, as they report through the main window and define a
    // font template) ---------------------------------------------------------
    // Moves every entry onto the word of the footnote mark the cheapest
    // order-keeping alignment gives it; nothing for a part whose entries
    // are not footnotes.
    void RepairFootnotes();
    // Turns the footnote entry whose tag is at A into a lemma entry over the
    // words its note quotes; with Refresh the marks of the part are
    // renumbered from the removed one. False when nothing changed.
    bool FootnoteToEntry(int32_t A, bool Refresh);
};
