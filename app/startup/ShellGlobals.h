#pragma once

#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/search/TFindData.h"
#include "core/search/TFindReplData.h"
#include "core/search/TSearchData.h"
#include "platform/draw/TDrawObjects.h"
#include "platform/fonts/TFontKey.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Number of records in each of the find and replace histories.
constexpr int32_t HistoryRecords = 24;

// The window colour moved one eighth of the way towards mid grey, channel by
// channel; the background of locked document windows. Division truncates
// toward zero, so white gives 239 and black 16.
TColorRef LockedWindowColorOf(TColorRef windowColor);

// The drawing objects the global initialisation makes, in the order made.
struct TShellDrawing {
    TColorRef WindowTextColor = 0;
    TColorRef WindowColor = 0xFFFFFF;
    TColorRef LockedWindowColor = 0xEFEFEF;
    TBrush WindowBrush, LockedWindowBrush;
    TPen DashDotDotPen, DashDotPen, DashPen, DotPen;  // control marks, grey text colour
    TFontKey SmallMarkFont;                           // height in 1/100 mm
};

// Search state shared by the find windows and the document windows.
struct TShellSearch {
    std::vector<uint8_t> WitnessBuffer1 = {0}, WitnessBuffer2 = {0};
    int32_t WitnessCount1 = 0, WitnessCount2 = 0;
    TSchrift CopiedSchrift = TSchrift::UndefinedInstance();
    TAbsatz CopiedAbsatz;
    QString CopiedParaTemplate;
};

struct TShellHistories {
    std::vector<std::unique_ptr<TFindData>> FindHistory;
    std::vector<std::unique_ptr<TSearchData>> ReplaceHistory;
};

struct TShellMacros {
    QStringList RecentFonts;
    bool MacroPlaying = false;
    bool MacroUndoOnly = false;
    bool OLEResizeAllowed = true;
};

// The values the global initialisation makes for the whole run, each group
// owned here and freed in the reverse order of making.
class TShellGlobals {
public:
    TShellGlobals() = default;
    ~TShellGlobals() { Free(); }
    TShellGlobals(const TShellGlobals&) = delete;
    TShellGlobals& operator=(const TShellGlobals&) = delete;

    QString TemplateFolder;
    QString UserDocumentsFolder;
    QString UserDisplayName;
    QString HelpFile;
    QLocale LocaleFormatSettings;
    bool ArabicJustification = true;

    TShellDrawing& Drawing() { return *FDrawing; }
    TShellSearch& Search() { return *FSearch; }
    TShellHistories& Histories() { return *FHistories; }
    TShellMacros& Macros() { return *FMacros; }
    bool HasMacros() const { return FMacros != nullptr; }
    bool Made() const { return !FOrder.empty(); }

    void MakeDrawing(const TShellDrawing& drawing);
    void MakeSearch();
    void MakeHistories();
    void MakeMacros();
    // Frees every group, last made first.
    void Free();
    // Tells the name of each group as it goes (a test watches the order).
    std::function<void(const char* name)> OnFree;

private:
    template <class T>
    T* Make(std::unique_ptr<T>& slot, const char* name);

    std::unique_ptr<TShellDrawing> FDrawing;
    std::unique_ptr<TShellSearch> FSearch;
    std::unique_ptr<TShellHistories> FHistories;
    std::unique_ptr<TShellMacros> FMacros;
    struct TMade {
        const char* name;
        std::function<void()> free;
    };
    std::vector<TMade> FOrder;  // making order
};

// The context's shell globals.
TShellGlobals& ShellGlobals();
