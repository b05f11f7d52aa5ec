#pragma once

#include "core/markup/TTextStatus.h"
#include "layout/THeaderRefs.h"
#include "print/pagestate/TSpBlockInfo.h"
#include "print/pagestate/TTeil.h"
#include "print/pagestate/TTxtlSt.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TDateiBasic;
class TTxtFile;

// The layout state of one document that its page layout carries from page
// to page, and that the page history stores at the end of every page: the
// page and section counters, the running main-text state, the text block,
// every apparatus and notes part, the running-header state and the page
// values of the arrangement. Vertical values in fine units (1/10000 mm).
//
// The page record (ReadRecord/WriteRecord), in this order: nSeite, the
// resume position, nAbschnitt (int32), DocumentAnmDone (a byte),
// nAbstaende (int32), AbschnittsWechsel (a byte), FTxtStA (96 bytes),
// nZeile (int32), L0, the text block TxtSpBlock[0], every part of TlApp,
// then of TlNot, the header state, YHeader, PageTop, the two
// FTxtPrintHoehe, TxtPZeile1, BeforePage1, BeforePage2 (int32). The part
// counts are not stored: a record is read into a state with the parts it
// was written from.
class TDocumentLayoutState {
public:
    // A state of D's layout over the laid-out main text CatTxtFile (the
    // main text itself or a concatenated text; not owned).
    TDocumentLayoutState(TDateiBasic* AD, TTxtFile* ACatTxtFile);
    ~TDocumentLayoutState();
    TDocumentLayoutState(const TDocumentLayoutState&) = delete;
    TDocumentLayoutState& operator=(const TDocumentLayoutState&) = delete;

    // One layout part per printed or unprinted apparatus and notes part of
    // the document, in part order.
    void CreateParts();
    // A state to read records into without touching this one: the same
    // document, text and parts (page texts in memory), this state's SPosA
    // and header state.
    std::unique_ptr<TDocumentLayoutState> CreateScratch() const;

    // The parts of TlApp, then of TlNot.
    std::vector<TTeil*> AllParts() const;

    // The position in the laid-out text where the main text goes on after
    // the page: the main-text position reached, mapped back.
    int32_t ResumePosition() const;
    // The main-text position reached by the last laid-out line.
    int32_t ReachedMainTextPos() const;
    // HasNextPage: text follows the position reached.
    void UpdateHasNextPage();

    // AsRead: a record read into this state written again, with the resume
    // position and page-text lengths it was read with. Standalone: the
    // parts' maps written out whole, so that equal states give equal bytes.
    void WriteRecord(QIODevice& s, bool AsRead = false, bool Standalone = false) const;
    // Throws EStreamReadError on a short or damaged stream; the state is
    // then partly read (read into a scratch state first).
    void ReadRecord(QIODevice& s);
    // Takes the fields of a record that R read; with Exec the laid-out text
    // is cleared from the resume position and each part's page text cut
    // back to its stored length.
    void AssignRecorded(const TDocumentLayoutState& R, bool Exec);
    // Whether a record that R read can be taken with Exec.
    bool CanCutTo(const TDocumentLayoutState& R) const;

    TDateiBasic* D;          // not owned
    TTxtFile* CatTxtFile;    // not owned
    int32_t nSeite = -1;     // pages whose state this holds; -1 while laying out
    int32_t RecordedResumePos = 0;  // resume position of the record last read
    int32_t nAbschnitt = 0;
    bool DocumentAnmDone = false;
    int32_t nAbstaende = 0;
    uint8_t AbschnittsWechsel = 0;
    TTextStatus FTxtStA;
    int32_t nZeile = 0;
    TTxtlSt L0;
    std::vector<TSpBlockInfo> TxtSpBlock;  // 0 the text block
    std::vector<std::unique_ptr<TTeil>> TlApp;
    std::vector<std::unique_ptr<TTeil>> TlNot;
    THeaderRefs FHeaderRefs;
    int32_t YHeader = 0;
    int32_t PageTop = 0;
    std::array<int32_t, 2> FTxtPrintHoehe{};
    int32_t TxtPZeile1 = 0;
    int32_t BeforePage1 = 0;
    int32_t BeforePage2 = 0;
    // Not stored.
    std::vector<TTxtlSt> TxtlSt;  // 0 the state before the last line
    bool HasNextPage = true;

private:
    static void CopyHeaderState(const THeaderRefs& from, THeaderRefs& to);
};
