#pragma once

#include "core/TQRXMainBasic.h"
#include "editor/window/TDChild.h"
#include "editor/toolwindows/TWindowHost.h"
#include "support/TTestContext.h"

#include <QByteArray>
#include <QImage>
#include <QMdiArea>
#include <QStringList>
#include <functional>
#include <memory>

class TDatei;
class TTxtFile;

// A host for document windows in tests: its own MDI area, a log of the
// calls the windows make, and preferences the test sets.
class TTestWindowHost : public TWindowHost {
public:
    TTestWindowHost();
    ~TTestWindowHost() override;

    QMdiArea* MdiArea() const override { return FArea.get(); }
    void SetCommandTarget(QWidget* window) override;
    void UpdateToolbar(TDatei* D, bool forceSigla) override;
    void RulerDetach(TDChild& child) override;
    void SetMarkierungErweitern(bool on) override;
    bool MarkierungErweitern() const override { return Extended; }
    bool FormatToolOpen() const override { return FormatTool; }
    int32_t WheelScrollLines() const override { return WheelLines; }
    bool PopupChildMenu(const QPoint& globalPos) override;
    void UpdateToolbarFormat(const QString& paraVorlage, const QString& fontVorlage, const TAbsatz* A,
                             const TSchrift* S, TDChild* child) override;
    int32_t CaretWidth() const override { return Width; }
    bool ShowInactiveCarets() const override { return ShowInactive; }
    bool Overwrite() const override { return OverwriteMode; }
    bool MacroRecording() const override { return Recording; }
    bool PrintPreviewOpen() const override { return PrintPreview; }
    void RecordChar(int32_t message, uint32_t code, uint32_t shiftState) override;
    void RecordText(int32_t message, const QString& text) override;

    // A recorder fake: each call the windows make as one line of Recorded
    // ("repeatable 103 1", "recorded 24321 0", "typed 41283 kind 7"); it
    // keeps nothing while Playing or while Executing a recorded message,
    // as the real one does.
    bool MacroPlaying() const override { return Playing; }
    void RecordCommand(int32_t command, int32_t param) override;
    void SetAndRecordCommand(int32_t command, int32_t param) override;
    void SetAndRecordCommand(int32_t command, TRepeatMsgTypen typ, const void* data) override;
    void RecordTypedCommand(int32_t command, TRepeatMsgTypen typ, const void* data) override;
    bool CanRepeat() const override { return RepeatId != 0; }
    void DoRepeat() override;
    void MacroSearchFailed() override { Recorded << QStringLiteral("search failed"); }
    TQRXMainBasic* MainBasic() const override { return Main; }
    void RulerUpdateChild(TDChild& child) override { Log << QStringLiteral("ruler"); }
    void SetStatusLine(const QString& text) override { Log << QStringLiteral("status ") + text; }
    void SetPageLabel(const QString& text) override { Log << QStringLiteral("page ") + text; }

    std::function<void()> OnToolbar;  // runs inside each tool bar update
    // The recorded messages with copies of their data, in recording order.
    struct TMacroItem {
        int32_t message;  // 258 a character, 273 a command
        int32_t wParam;
        int32_t lParam;
        TCommandArg data;
    };
    std::vector<TMacroItem> Macro;
    // Also "258 code shift", "1026 text", "41260 text" for typed input.
    QStringList Recorded;
    bool Playing = false;
    bool Executing = false;
    int32_t RepeatId = 0;       // the repeatable command
    int32_t RepeatParam = 0;
    TQRXMainBasic* Main = nullptr;  // not owned

    QStringList Log;
    int32_t Width = 2;
    bool ShowInactive = true;
    bool OverwriteMode = false;
    bool Recording = false;
    bool PrintPreview = false;
    bool Extended = false;
    bool FormatTool = false;
    int32_t WheelLines = 3;
    QString LastFontName;       // of the last format display
    bool LastFontBold = false;

private:
    std::unique_ptr<QMdiArea> FArea;
};

// A fresh context with the editor's environment and shell, the project's
// fonts and a test host; documents are made from plain paragraphs.
class TDChildFixture {
public:
    TDChildFixture();
    ~TDChildFixture();

    // A new document whose main text holds the paragraphs (marked-up,
    // each ended by CR LF), shown in a window of clientSize pixels.
    TDatei* MakeDocument(const QByteArray& paragraphs, QSize clientSize = QSize(400, 300));
    // The window of the document's main text.
    static TDChild& Window(TDatei& D);
    // Resizes the window so that its client area has the size, then paints.
    static void SetClientSize(TDChild& w, QSize size);
    // Runs the deferred deletions of closed windows.
    static void Settle();

    TTestContext& Context() { return FContext; }
    TTestWindowHost& Host() { return *FHost; }

private:
    TTestContext FContext;
    std::unique_ptr<TTestWindowHost> FHost;
};

// How many pixels of two images of one size differ.
int DifferentPixels(const QImage& a, const QImage& b);

// n numbered paragraphs of a few words each.
QByteArray NumberedParagraphs(int n);

// A main window whose RepeatMsgDo does what the real one does with the
// recorder: the result becomes the repeatable command, is recorded, and is
// performed on the window while recording is held off.
class TPerformingMain : public TQRXMainBasic {
public:
    TPerformingMain(TTestWindowHost& host, TDChild& w) : FHost(host), FW(w) {}
    void SetStatusLine(const QString&) override {}
    QObject* KeyboardPopupMenu() override { return nullptr; }
    bool TryPassMenuClick(int32_t) override { return false; }
    void CharMapDialog(QObject*, char32_t, bool, bool) override {}
    void KeyboardGetResult(char32_t, char32_t, QString&, bool&) override {}
    void MenuKeyboardDo(QObject*) override {}
    void RepeatMsgDo(uint32_t aMsg, uintptr_t aWParam, TRepeatMsgTypen aTyp, const void* aData) override;

private:
    TTestWindowHost& FHost;
    TDChild& FW;
};

// The main text's paragraphs, without the part's closing markup and a new
// document's final section paragraph.
QByteArray MainTextBody(TTxtFile& text);
