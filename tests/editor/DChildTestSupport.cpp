/*
 * Supplies the fixture and the recording window host for tests of editor windows. The fixture
 * installs the host, the part environment and the shell, then makes documents with a shown window
 * of a given client size. The host notes calls as strings in Log and Recorded, and keeps commands
 * and characters in Macro with their arguments. While Executing is set, which TPerformingMain does
 * around a command, recording is muted, so that what the command itself triggers is not recorded
 * as well.
 */
#include "DChildTestSupport.h"

#include "WidgetTestSupport.h"
#include "document/TDatei.h"
#include "document/seams/TDateiShell.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/TEditorPartEnvironment.h"
#include "core/format/TSchrift.h"
#include "editor/TEditorShell.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QScrollBar>

TTestWindowHost::TTestWindowHost() : FArea(std::make_unique<QMdiArea>())
{
    FArea->resize(1000, 800);
    FArea->show();
}

TTestWindowHost::~TTestWindowHost()
{
    FArea->closeAllSubWindows();
    // Closing may be refused or only hide a window, so what is left is deleted here. subWindowList
    // returns a copy, which keeps the loop valid while windows vanish.
    for (QMdiSubWindow* sub : FArea->subWindowList())
        delete sub;
    FArea.reset();
}

void TTestWindowHost::SetCommandTarget(QWidget* window)
{
    TWindowHost::SetCommandTarget(window);
    Log << (window != nullptr ? QStringLiteral("target ") + window->windowTitle() : QStringLiteral("target none"));
}

void TTestWindowHost::UpdateToolbar(TDatei*, bool)
{
    Log << QStringLiteral("toolbar");
    if (OnToolbar)
        OnToolbar();
}

void TTestWindowHost::RulerDetach(TDChild&)
{
    Log << QStringLiteral("ruler detach");
}

void TTestWindowHost::SetMarkierungErweitern(bool on)
{
    Log << QStringLiteral("extend %1").arg(on);
    Extended = on;
}

bool TTestWindowHost::PopupChildMenu(const QPoint&)
{
    Log << QStringLiteral("window menu");
    return true;
}

void TTestWindowHost::RecordText(int32_t message, const QString& text)
{
    Recorded << QStringLiteral("%1 %2").arg(message).arg(text);
}

void TTestWindowHost::UpdateToolbarFormat(const QString& paraVorlage, const QString& fontVorlage, const TAbsatz*,
                                          const TSchrift* S, TDChild*)
{
    Log << QStringLiteral("format %1|%2").arg(paraVorlage, fontVorlage);
    LastFontName = S != nullptr ? S->SchriftFontName() : QString();
    LastFontBold = S != nullptr && S->GetFontStyle(TSchrift::fsBold) == 1;
}

namespace {

// The value behind recorded data, as playback hands it over again.
TCommandArg DataOf(TRepeatMsgTypen typ, const void* data)
{
    // The kind must match what the pointer refers to, since it alone decides how the data is read.
    // Kinds not listed are taken as wide text.
    switch (typ) {
    case rm_Absatz: return ArgFromLParam(TArgForm::Absatz, reinterpret_cast<intptr_t>(data));
    case rm_Schrift: return ArgFromLParam(TArgForm::Schrift, reinterpret_cast<intptr_t>(data));
    case rm_Abschnitt: return ArgFromLParam(TArgForm::Abschnitt, reinterpret_cast<intptr_t>(data));
    case rm_Chapter: return ArgFromLParam(TArgForm::Chapter, reinterpret_cast<intptr_t>(data));
    case rm_Footnote: return ArgFromLParam(TArgForm::Footnote, reinterpret_cast<intptr_t>(data));
    case rm_Margin: return ArgFromLParam(TArgForm::Margin, reinterpret_cast<intptr_t>(data));
    case rm_Text:
    case rm_Mss: return ArgFromLParam(TArgForm::Text, reinterpret_cast<intptr_t>(data));
    default: return ArgFromLParam(TArgForm::WideText, reinterpret_cast<intptr_t>(data));
    }
}

}  // namespace

void TTestWindowHost::RecordCommand(int32_t command, int32_t param)
{
    if (Executing)
        return;
    Recorded << QStringLiteral("recorded %1 %2").arg(command).arg(param);
    Macro.push_back({273, command, param, param});
}

// Beyond what RecordCommand does, this remembers the command as the one DoRepeat reports.
void TTestWindowHost::SetAndRecordCommand(int32_t command, int32_t param)
{
    if (Executing)
        return;
    RepeatId = command;
    RepeatParam = param;
    Recorded << QStringLiteral("repeatable %1 %2").arg(command).arg(param);
    Macro.push_back({273, command, param, param});
}

void TTestWindowHost::SetAndRecordCommand(int32_t command, TRepeatMsgTypen typ, const void* data)
{
    if (Executing)
        return;
    RepeatId = command;
    RepeatParam = 0;
    Recorded << QStringLiteral("repeatable %1 kind %2").arg(command).arg(int(typ));
    Macro.push_back({273, command, 0, DataOf(typ, data)});
}

void TTestWindowHost::RecordTypedCommand(int32_t command, TRepeatMsgTypen typ, const void* data)
{
    if (Executing)
        return;
    Recorded << QStringLiteral("typed %1 kind %2").arg(command).arg(int(typ));
    Macro.push_back({273, command, 0, DataOf(typ, data)});
}

void TTestWindowHost::RecordChar(int32_t message, uint32_t code, uint32_t shiftState)
{
    // Characters are also skipped during playback, or playing a macro would append to it. The
    // command recorders check Executing only.
    if (Executing || Playing)
        return;
    Recorded << QStringLiteral("%1 %2 %3").arg(message).arg(code).arg(shiftState);
    Macro.push_back({message, int32_t(code), int32_t(shiftState), int32_t(shiftState)});
}

void TTestWindowHost::DoRepeat()
{
    Recorded << QStringLiteral("do repeat %1").arg(RepeatId);
}

TDChildFixture::TDChildFixture()
{
    PrepareWidgetTests();
    // Fontconfig reads its configuration from this variable, so text measures come from the test
    // fonts rather than the machine's.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    FHost = std::make_unique<TTestWindowHost>();
    TWindowHost::Install(FHost.get());
    TPartEnvironment::Install(std::make_unique<TEditorPartEnvironment>());
    SetDateiShell(std::make_unique<TEditorShell>());
}

TDChildFixture::~TDChildFixture()
{
    // The host is destroyed while still installed, because its destructor closes the remaining
    // windows.
    FHost.reset();
    TWindowHost::Install(nullptr);
    Settle();
}

TDatei* TDChildFixture::MakeDocument(const QByteArray& paragraphs, QSize clientSize)
{
    TDatei* D = TDatei::M_New(false);
    TDCFile& text = *D->Format->TxtFile;
    text.Insert(0, 1, paragraphs.constData());
    D->IsDirty = false;
    D->ShowWindows(nullptr);
    TDChild& w = Window(*D);
    SetClientSize(w, clientSize);
    return D;
}

TDChild& TDChildFixture::Window(TDatei& D)
{
    // Needs a document whose windows have been shown, as the cast result is used without a check.
    return *dynamic_cast<TDChild*>(D.Format->TxtFile->Wnd);
}

void TDChildFixture::SetClientSize(TDChild& w, QSize size)
{
    QWidget* frame = w.SubWindow() != nullptr ? static_cast<QWidget*>(w.SubWindow()) : &w;
    // What the frame adds around the client area: a 620 x 450 frame with a 600 x 400 client adds
    // 20 x 50, so a client of 800 x 500 needs a frame of 820 x 550.
    const QSize extra = frame->size() - w.Client()->size();
    frame->resize(size + extra);
    QApplication::processEvents();
    w.PaintPending();
}

void TDChildFixture::Settle()
{
    // With no event loop running, processEvents alone leaves objects waiting after deleteLater, so
    // these events are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

QByteArray NumberedParagraphs(int n)
{
    QByteArray text;
    for (int i = 1; i <= n; ++i)
        text += "Line " + QByteArray::number(i) + " of the text\r\n";
    return text;
}

// Walks the size of a, so b must be at least as large.
int DifferentPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

void TPerformingMain::RepeatMsgDo(uint32_t aMsg, uintptr_t aWParam, TRepeatMsgTypen aTyp, const void* aData)
{
    // Must come before Executing is set, or it would return without recording.
    FHost.SetAndRecordCommand(int32_t(aWParam), aTyp, aData);
    FHost.Executing = true;
    FW.PerformMessage(aMsg, aWParam, reinterpret_cast<intptr_t>(aData));
    FHost.Executing = false;
}

QByteArray MainTextBody(TTxtFile& text)
{
    QByteArray all = text.GetAnsiString(1, text.PosLast() - 1);
    // Drops what follows the last line break.
    all = all.left(all.lastIndexOf("\r\n") + 2);
    const QByteArray finalSection = "\r\n{S\\\\S}\r\n";
    // The closing section mark goes, but the line break before it stays as the end of the last
    // paragraph: of the 10 characters 8 are cut.
    if (all.endsWith(finalSection))
        all.chop(finalSection.size() - 2);
    return all;
}
