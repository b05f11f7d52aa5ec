// Keystroke latency of a document window 1000 x 1080 pixels: one typed
// character until the screen image is updated (the pending paint done),
// at the start of a short paragraph, in the middle of a 5,000-character
// justified paragraph with automatic hyphenation (the reflow runs to the
// paragraph's end) and at the end of a 1 MB main text, with the
// document's rendering at the classic level (0) and at level 2. Reported:
// p50, p95 and maximum in microseconds and the lines laid out per
// keystroke. Beside them a QPlainTextEdit of the same text receives the
// same key at the same place. Both are timed twice: up to the paint the key
// left pending, and up to a render of the whole viewport. Each typed
// character is taken back with Backspace outside the timing.
//
// The same at the start, in the middle and at the end of the 10 MB main
// text of a generated book-length edition, with the bytes each keystroke
// reads from the stores; there also the bytes read by 100 keystrokes and
// 100 Backspaces, one undo and one redo step of typing, Page Up into a
// single paragraph of 200 KB, 1 MB and 2 MB (also after the window filled
// its line starts while the user rested), and on through 2 MB.
#include "BookEdition.h"
#include "WindowBenchSupport.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr QSize Client(1000, 1080);

enum TPlace : int64_t { kShortStart, kJustifiedMiddle, kBigEnd, kBookStart, kBookMiddle, kBookEnd, kPlaces };
const char* const PlaceNames[] = {"start of a short paragraph", "middle of a justified paragraph",
                                  "end of a 1 MB part", "start of a 10 MB edition",
                                  "middle of a 10 MB edition", "end of a 10 MB edition"};

constexpr int64_t BookBytes = 10 << 20;

const QByteArray& BookText()
{
    static const QByteArray text = BookMainText(BookBytes);
    return text;
}

QByteArray ShortParagraphs()
{
    QByteArray text;
    for (int i = 1; i <= 40; ++i)
        text += "Short paragraph " + QByteArray::number(i) + ".\r\n";
    return text;
}

// Eight short paragraphs, then 5,000 characters justified and hyphenated.
QByteArray JustifiedParagraph()
{
    QByteArray text;
    for (int i = 1; i <= 8; ++i)
        text += "Short paragraph " + QByteArray::number(i) + ".\r\n";
    static const char* const words[] = {"edition", "manuscript", "variant", "apparatus", "reading", "witness",
                                        "collation", "conjecture", "transmission", "commentary"};
    QByteArray paragraph;
    for (int k = 0; paragraph.size() < 5000; ++k)
        paragraph += QByteArray(words[k % 10]) + (k % 7 == 6 ? ", " : " ");
    return text + paragraph.left(5000) + "{P\\AB|H3\\P}\r\n";
}

QByteArray BigText()
{
    QByteArray text;
    for (int i = 1; text.size() < (1 << 20); ++i)
        text += "Paragraph " + QByteArray::number(i) +
                " of the long edition, with enough words to wrap over a second line in a wide window.\r\n";
    return text;
}

QByteArray TextOf(TPlace place)
{
    switch (place) {
    case kShortStart: return ShortParagraphs();
    case kJustifiedMiddle: return JustifiedParagraph();
    case kBigEnd: return BigText();
    case kBookStart:
    case kBookMiddle:
    case kBookEnd: return BookText();
    case kPlaces: break;
    }
    return {};
}

// The window of a new document holding the place's text, made once per place.
TDChild& Window(TPlace place)
{
    static TDChild* windows[kPlaces] = {};
    if (place >= kBookStart)  // one window for the three places of the edition
        place = kBookStart;
    if (windows[place] == nullptr) {
        windows[place] = &ShowInWindow(TextOf(place), Client, &CountingPrintLine);
        windows[place]->Part().Ab.A[0].Schrift.Lang = 1033;  // English hyphenation
    }
    return *windows[place];
}

int32_t CaretPlace(TDChild& w, TPlace place)
{
    TDCFile& F = w.Part();
    switch (place) {
    case kShortStart: return F.Search(1, "Short paragraph 5.");
    case kJustifiedMiddle: return F.Search(1, "Short paragraph 8.") + 2600;
    case kBigEnd:
    case kBookEnd: return F.Pos2LeftPos(w.PosLast());
    case kBookStart: return F.Search(1, " ") + 1;
    case kBookMiddle: return F.Search(F.PosLast() / 2, " ") + 1;
    case kPlaces: break;
    }
    return 1;
}

// p50, p95 and the maximum of the samples (microseconds) as counters.
void Percentiles(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p95_us"] = at(0.95);
    state.counters["max_us"] = micros.back();
}

// How much of the window a keystroke's timing includes: the paint the
// keystroke left pending, or the whole viewport. Each program is timed
// both ways, so that the rows compare like with like.
enum TPaint : int64_t { kPendingPaint, kWholeViewport };

const char* PaintName(int64_t paint)
{
    return paint == kPendingPaint ? "pending paint" : "whole viewport";
}

void BM_Keystroke(benchmark::State& state)
{
    const auto place = TPlace(state.range(0));
    const auto paint = TPaint(state.range(2));
    TDChild& w = Window(place);
    dynamic_cast<TDatei*>(w.Part().Datei())->Format->Rendering = uint8_t(state.range(1));
    w.UpdateAll();
    w.PaintPending();
    w.SetCaretMark(CaretPlace(w, place), -1);
    w.PaintPending();
    const QRect viewport = w.Client()->rect();
    std::vector<double> micros;
    int64_t lines = 0;
    int64_t read = 0;
    for (auto _ : state) {
        LaidOut() = 0;
        const int64_t readBefore = BenchApp().Files->Read;
        const auto start = std::chrono::steady_clock::now();
        w.WMChar('x', 0);
        if (paint == kPendingPaint)
            w.PaintPending();
        else
            w.PaintArea(viewport);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        lines += LaidOut();
        read += BenchApp().Files->Read - readBefore;
        w.WMChar(8, 0);
        w.PaintPending();
    }
    Percentiles(state, micros);
    state.counters["lines"] = double(lines) / double(std::max<size_t>(micros.size(), 1));
    state.counters["read_bytes"] = double(read) / double(std::max<size_t>(micros.size(), 1));
    state.SetLabel(QByteArray(PlaceNames[place]) + (state.range(1) == 0 ? ", classic, " : ", level 2, ") +
                   PaintName(paint));
}
BENCHMARK(BM_Keystroke)
    ->ArgsProduct({{kShortStart, kJustifiedMiddle, kBigEnd, kBookStart, kBookMiddle, kBookEnd}, {0, 2},
                   {kPendingPaint, kWholeViewport}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void SendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Counts the paints a widget receives.
class TPaintCounter : public QObject {
public:
    int64_t Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(watched, event);
    }
};

// Qt's plain-text view of the same text, the key sent to it at the same
// place; then either the paint it left pending (the view shown, its
// update request delivered) or its whole viewport rendered.
void BM_PlainTextEditKeystroke(benchmark::State& state)
{
    const auto place = TPlace(state.range(0));
    const auto paint = TPaint(state.range(1));
    BenchApp();
    QPlainTextEdit edit;
    const QString text = QString::fromUtf8(TextOf(place)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit.setPlainText(text);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(16);
    edit.setFont(font);
    edit.resize(Client);
    QTextCursor cursor = edit.textCursor();
    switch (place) {
    case kShortStart: cursor.setPosition(int(text.indexOf(QStringLiteral("Short paragraph 5.")))); break;
    case kJustifiedMiddle: cursor.setPosition(int(text.indexOf(QStringLiteral("Short paragraph 8."))) + 2600); break;
    case kBigEnd:
    case kBookEnd: cursor.movePosition(QTextCursor::End); break;
    case kBookStart: cursor.setPosition(int(text.indexOf(QLatin1Char(' '))) + 1); break;
    case kBookMiddle: cursor.setPosition(int(text.indexOf(QLatin1Char(' '), text.size() / 2)) + 1); break;
    case kPlaces: break;
    }
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    TPaintCounter counter;
    edit.viewport()->installEventFilter(&counter);
    QImage image(Client, QImage::Format_RGB32);
    if (paint == kPendingPaint) {
        edit.show();
        QApplication::processEvents();
    } else {
        edit.viewport()->render(&image);
    }
    const auto paintNow = [&] {
        if (paint == kPendingPaint)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        else
            edit.viewport()->render(&image);
    };
    std::vector<double> micros;
    counter.Paints = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SendKey(&edit, Qt::Key_X, QStringLiteral("x"));
        paintNow();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        SendKey(&edit, Qt::Key_Backspace, QString());
        paintNow();
    }
    Percentiles(state, micros);
    // Each key and each Backspace must have painted, or the row timed nothing.
    state.counters["paints"] = double(counter.Paints) / double(std::max<size_t>(2 * micros.size(), 1));
    state.SetLabel(QByteArray(PlaceNames[place]) + ", " + PaintName(paint));
}
BENCHMARK(BM_PlainTextEditKeystroke)
    ->ArgsProduct({{kShortStart, kJustifiedMiddle, kBigEnd, kBookStart, kBookMiddle, kBookEnd},
                   {kPendingPaint, kWholeViewport}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// 100 letters typed in the middle of the edition and taken back with 100
// Backspaces, each repainted: the bytes read from the stores.
void BM_TypeAndEraseReads(benchmark::State& state)
{
    TDChild& w = Window(kBookMiddle);
    dynamic_cast<TDatei*>(w.Part().Datei())->Format->Rendering = 0;
    w.SetCaretMark(CaretPlace(w, kBookMiddle), -1);
    w.PaintPending();
    int64_t read = 0;
    for (auto _ : state) {
        const int64_t before = BenchApp().Files->Read;
        for (int k = 0; k < 100; ++k) {
            w.WMChar('x', 0);
            w.PaintPending();
        }
        for (int k = 0; k < 100; ++k) {
            w.WMChar(8, 0);
            w.PaintPending();
        }
        read += BenchApp().Files->Read - before;
    }
    state.counters["read_MB"] = double(read) / double(state.iterations()) / double(1 << 20);
}
BENCHMARK(BM_TypeAndEraseReads)->Iterations(1)->Unit(benchmark::kMillisecond);

// One undo and one redo step of ten letters typed in the middle of the
// edition, each with its repaint.
void BM_UndoRedoTyping(benchmark::State& state)
{
    TDChild& w = Window(kBookMiddle);
    auto* D = dynamic_cast<TDatei*>(w.Part().Datei());
    D->Format->Rendering = 0;
    w.SetCaretMark(CaretPlace(w, kBookMiddle), -1);
    w.PaintPending();
    for (int k = 0; k < 10; ++k)
        w.WMChar('y', 0);
    w.PaintPending();
    std::vector<double> undo, redo;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        D->Undo(false);
        w.PaintPending();
        undo.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3);
        start = std::chrono::steady_clock::now();
        D->Undo(true);
        w.PaintPending();
        redo.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3);
        state.SetIterationTime((undo.back() + redo.back()) / 1e3);
    }
    std::sort(undo.begin(), undo.end());
    std::sort(redo.begin(), redo.end());
    state.counters["undo_ms"] = undo[undo.size() / 2];
    state.counters["redo_ms"] = redo[redo.size() / 2];
    D->Undo(false);
    w.PaintPending();
}
BENCHMARK(BM_UndoRedoTyping)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A window at the classic level showing one paragraph of the given bytes
// between a title line and an end line.
TDChild& ShowLongParagraph(int64_t bytes)
{
    TDChild& w = ShowInWindow("Title.\r\n" + LongParagraph(bytes) + "End.\r\n", Client, &CountingPrintLine);
    dynamic_cast<TDatei*>(w.Part().Datei())->Format->Rendering = 0;
    return w;
}

// Page Up from the end of a single paragraph of args[0] KB, shown in its
// own window at the classic level.
void BM_PageUpLongParagraph(benchmark::State& state)
{
    const int64_t bytes = state.range(0) << 10;
    TDChild& w = ShowLongParagraph(bytes);
    const int32_t end = w.Part().Search(1, "End.");
    int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.SetCaretMark(end, -1);
        w.PaintPending();
        LaidOut() = 0;
        state.ResumeTiming();
        w.PageUp(true);
        w.PaintPending();
        lines += LaidOut();
    }
    state.counters["lines"] = double(lines) / double(state.iterations());
    state.SetLabel(QByteArray::number(state.range(0)) + " KB paragraph");
}
BENCHMARK(BM_PageUpLongParagraph)->Arg(200)->Arg(1024)->Arg(2048)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same first Page Up after the window filled its line starts while the
// user rested (the fill itself, done in slices between events, reported
// as fill_ms).
void BM_PageUpLongParagraphAfterIdleFill(benchmark::State& state)
{
    const int64_t bytes = state.range(0) << 10;
    TDChild& w = ShowLongParagraph(bytes);
    const int32_t end = w.Part().Search(1, "End.");
    int64_t lines = 0;
    double fillMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.LineStarts().Drop();
        w.SetCaretMark(end, -1);
        w.PaintPending();
        const auto begin = std::chrono::steady_clock::now();
        while (w.FillLineStarts(TIdleSlices::SliceBudget)) {
        }
        fillMs += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() * 1e3;
        LaidOut() = 0;
        state.ResumeTiming();
        w.PageUp(true);
        w.PaintPending();
        lines += LaidOut();
    }
    state.counters["lines"] = double(lines) / double(state.iterations());
    state.counters["fill_ms"] = fillMs / double(state.iterations());
    state.SetLabel(QByteArray::number(state.range(0)) + " KB paragraph");
}
BENCHMARK(BM_PageUpLongParagraphAfterIdleFill)->Arg(200)->Arg(1024)->Arg(2048)->Iterations(3)->Unit(benchmark::kMillisecond);

// Page Up after Page Up through a paragraph of args[0] KB, from its end to
// its start and again: each with its paint. The first Page Up into the
// paragraph is made before the timing (the row above).
void BM_PageUpThroughLongParagraph(benchmark::State& state)
{
    const int64_t bytes = state.range(0) << 10;
    TDChild& w = ShowLongParagraph(bytes);
    const int32_t start = w.Part().Search(1, "Title.") + 8;
    const int32_t end = w.Part().Search(1, "End.");
    std::vector<double> micros;
    int64_t lines = 0;
    for (auto _ : state) {
        if (w.Zeilen()[1].ActPos <= start) {
            state.PauseTiming();
            w.SetCaretMark(end, -1);
            w.PaintPending();
            w.PageUp(true);
            w.PaintPending();
            state.ResumeTiming();
        }
        LaidOut() = 0;
        const auto begin = std::chrono::steady_clock::now();
        w.PageUp(true);
        w.PaintPending();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        lines += LaidOut();
    }
    Percentiles(state, micros);
    state.counters["lines"] = double(lines) / double(std::max<size_t>(micros.size(), 1));
    state.SetLabel(QByteArray::number(state.range(0)) + " KB paragraph");
}
BENCHMARK(BM_PageUpThroughLongParagraph)->Arg(2048)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
