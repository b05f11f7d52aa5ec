#pragma once

// What the document-window benchmarks share: one application with its
// context, a host with an MDI area, documents shown in windows of a given
// client size, and a line renderer that counts the lines it lays out.
#include "ReadCountingFileOps.h"

#include "document/TDatei.h"
#include "document/seams/TDateiShell.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"
#include "editor/TEditorPartEnvironment.h"
#include "editor/TEditorShell.h"
#include "editor/toolwindows/TWindowHost.h"
#include "layout/PrintLine.h"
#include "platform/TAppContext.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <memory>

class TBenchHost : public TWindowHost {
public:
    TBenchHost()
    {
        FArea.resize(1200, 1300);
        FArea.show();  // the windows make their screen images when shown
    }
    QMdiArea* MdiArea() const override { return const_cast<QMdiArea*>(&FArea); }
    // A benchmark that keeps another sub-window active names its document
    // window here.
    TDChild* ActiveDChild() const override { return Active != nullptr ? Active : TWindowHost::ActiveDChild(); }
    TDChild* Active = nullptr;

private:
    QMdiArea FArea;
};

struct TBenchApp {
    TBenchApp()
    {
        qputenv("XDG_CONFIG_HOME", Temp.path().toUtf8());
        qputenv("XDG_CONFIG_DIRS", Temp.path().toUtf8());
        static int argc = 1;
        static char name[] = "lectiora-bench";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QApplication>(argc, argv);
        Context = std::make_unique<TAppContext>();
        Context->SetTempFolder(Temp.path());
        auto files = std::make_unique<TReadCountingFileOps>();
        Files = files.get();
        Context->SetFiles(std::move(files));
        Host = std::make_unique<TBenchHost>();
        TWindowHost::Install(Host.get());
        TPartEnvironment::Install(std::make_unique<TEditorPartEnvironment>());
        SetDateiShell(std::make_unique<TEditorShell>());
    }

    QTemporaryDir Temp;
    std::unique_ptr<QApplication> App;
    std::unique_ptr<TAppContext> Context;
    std::unique_ptr<TBenchHost> Host;
    TReadCountingFileOps* Files = nullptr;  // owned by the context
};

inline TBenchApp& BenchApp()
{
    static TBenchApp* app = new TBenchApp;  // left to the process end: Qt goes last
    return *app;
}

inline int64_t& LaidOut()
{
    static int64_t lines = 0;
    return lines;
}

inline void CountingPrintLine(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
                              TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t XOffset,
                              TCaretZeile* CaretZeile, uint32_t Flags, THeaderRefs* HeaderRefs, TLineResult& Result,
                              TLaidOutLine* Laid)
{
    ++LaidOut();
    PrintLine(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, CaretZeile, Flags, HeaderRefs, Result, Laid);
}

// A new document whose main text is the text, shown in a window with a
// client area of the size and painted once.
inline TDChild& ShowInWindow(const QByteArray& text, QSize client, TDChild::TLineRenderer renderer = &PrintLine)
{
    BenchApp();
    TDatei* D = TDatei::M_New(false);
    D->Format->TxtFile->Insert(0, 1, text.constData());
    D->IsDirty = false;
    D->ShowWindows(nullptr);
    auto* w = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
    QWidget* frame = w->SubWindow();
    frame->resize(client + (frame->size() - w->Client()->size()));
    QApplication::processEvents();
    w->LineRenderer = renderer;
    w->PaintPending();
    return *w;
}
