#pragma once

#include "editor/usedformats/TFormatArray.h"

#include <array>
#include <cstdint>
#include <memory>

class QWidget;
class TDatei;
class TDCFile;

// What the used-formats window knows of one document: the paragraph list
// (page 0) and the font list (page 1), the page shown, and whether text
// changes are ignored (Locked, while a template command rewrites many
// places) or a format change is the window's own (SelfChange). The
// document feeds it caret moves, text changes and format changes.
class TUsedFormats {
public:
    explicit TUsedFormats(TDatei& ADatei);
    ~TUsedFormats();

    TDatei& Datei() const { return D; }
    TFormatArray& List(int32_t page) { return *FAbs[size_t(page)]; }
    TFormatArray& Active() { return List(ActivePage); }
    // Shows another page; its list is read on first use.
    void SetActivePage(int32_t page);
    void ReadActive();

    void CaretMove(TDCFile& F, int32_t N, int32_t M);
    void OnDCFileChange(TDCFile& F, int32_t N, int32_t M, int32_t lPC);
    void OnFormatChange();
    void Lock();
    // Both lists are read again from the document.
    void Unlock();
    // The part's index as the document counts its parts; -1 for none.
    int32_t PartIndex(const TDCFile& F) const;

    int32_t ActivePage = 0;
    bool Locked = false;
    bool SelfChange = false;
    QWidget* DialogOwner = nullptr;  // not owned; the window, for questions and dialogs

private:
    TDatei& D;
    std::array<std::unique_ptr<TFormatArray>, 2> FAbs;
};
