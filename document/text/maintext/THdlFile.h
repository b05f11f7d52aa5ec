#pragma once

#include "document/text/maintext/TAbschnittFile.h"

class TTxtFile;

// The header/footer part: one section for every section of the main text,
// each of three content paragraphs followed by a paragraph holding only its
// section tag.
class THdlFile : public TAbschnittFile {
public:
    static std::unique_ptr<THdlFile> CreatePhysical(TDateiBasic* ADatei, const QString& AName = QString());
    // A part in memory that records no undo: empty without PC, else the
    // framed text PC.
    static std::unique_ptr<THdlFile> CreateVirtual(TDateiBasic* ADatei, const char* PC = nullptr);

    QString IDStr() const override { return QStringLiteral("H"); }
    int32_t StandardTemplateID() const override { return -512; }
    int32_t DCFileIndex() const override { return 1; }
    QString Caption() const override;
    TWindowClass WindowClass() const override { return TWindowClass::HdlWnd; }

    // Adds a header/footer section after section N (0: at the start).
    void NeuerAbschnitt(int32_t N);
    // Adds count sections after the last one in one change, as count calls
    // of NeuerAbschnitt for the last section would, without looking for
    // the section each time.
    void AppendSections(int32_t count);
    void DelAbschnitt(int32_t N);
    // Section nAbschnitt takes the paragraphs of the section before it.
    void CopyPrevious(int32_t nAbschnitt);
    // Refuses, with a beep, a deletion that would remove a paragraph end.
    void DeleteText(int32_t N, int32_t M, int32_t Flags) override;
    void NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) override;
    int32_t GetPageRefWort(int32_t N) override;
    void GetSynchronize(int32_t N, int32_t M, int32_t& W1, int32_t& W2) override;
    void CleanUp(int32_t Flags) override;

    void SetTxtFile(TTxtFile* F) { FTxtFile = F; }
    TTxtFile* MainText();
    TDCFile* TxtFile() override;

    static constexpr const char* NewSection = "\r\n\r\n\r\n{S\\\\S}\r\n";
    static constexpr int32_t ParagraphsPerSection = 3;

protected:
    using TAbschnittFile::TAbschnittFile;

private:
    // Keeps ManagingHeader raised for the time of a change that follows
    // the main text.
    class TManaging {
    public:
        explicit TManaging(TDocumentEvents& events) : FEvents(events) { ++FEvents.ManagingHeader; }
        ~TManaging() { --FEvents.ManagingHeader; }
        TManaging(const TManaging&) = delete;
        TManaging& operator=(const TManaging&) = delete;

    private:
        TDocumentEvents& FEvents;
    };

    int32_t SectionEnd(int32_t N);
    void MatchSectionCount();
    void ThreeParagraphsEach();

    TTxtFile* FTxtFile = nullptr;  // not owned
};
