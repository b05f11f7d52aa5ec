// Keystroke latency of a document window 1000 x 1080 pixels: one typed
// character until the screen image is updated (the pending paint done),
// at the start of a short paragraph, in the middle of a 5,000-character
// justified paragraph with automatic hyphenation (the reflow runs to the
// paragraph's end) and at the end of a 1 MB main text, with the
// document's rendering at the classic level (0) and at level 2. Reported:
// p50, p95 and maximum in microseconds and the lines laid out per
// keystroke. Beside them a QPlainTextEdit of the same text receives the
// same key at the same place and renders its viewport. Each typed
// character is taken back with Backspace outside the timing.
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

enum TPlace : int64_t { kShortStart, kJustifiedMiddle, kBigEnd };
const char* const PlaceNames[] = {"start of a short paragraph", "middle of a justified paragraph",
                                  "end of a 1 MB part"};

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
    }
    return {};
}

// The window of a new document holding the place's text, made once per place.
TDChild& Window(TPlace place)
{
    static TDChild* windows[3] = {};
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
    case kBigEnd: return F.Pos2LeftPos(w.PosLast());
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

void BM_Keystroke(benchmark::State& state)
{
    const auto place = TPlace(state.range(0));
    TDChild& w = Window(place);
    dynamic_cast<TDatei*>(w.Part().Datei())->Format->Rendering = uint8_t(state.range(1));
    w.UpdateAll();
    w.PaintPending();
    w.SetCaretMark(CaretPlace(w, place), -1);
    w.PaintPending();
    std::vector<double> micros;
    int64_t lines = 0;
    for (auto _ : state) {
        LaidOut() = 0;
        const auto start = std::chrono::steady_clock::now();
        w.WMChar('x', 0);
        w.PaintPending();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        lines += LaidOut();
        w.WMChar(8, 0);
        w.PaintPending();
    }
    Percentiles(state, micros);
    state.counters["lines"] = double(lines) / double(std::max<size_t>(micros.size(), 1));
    state.SetLabel(QByteArray(PlaceNames[place]) + (state.range(1) == 0 ? ", classic" : ", level 2"));
}
BENCHMARK(BM_Keystroke)
    ->ArgsProduct({{kShortStart, kJustifiedMiddle, kBigEnd}, {0, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void SendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Qt's plain-text view of the same text, the key sent to it and its
// viewport rendered whole.
void BM_PlainTextEditKeystroke(benchmark::State& state)
{
    const auto place = TPlace(state.range(0));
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
    case kBigEnd: cursor.movePosition(QTextCursor::End); break;
    }
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    QImage image(Client, QImage::Format_RGB32);
    edit.viewport()->render(&image);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SendKey(&edit, Qt::Key_X, QStringLiteral("x"));
        edit.viewport()->render(&image);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        SendKey(&edit, Qt::Key_Backspace, QString());
    }
    Percentiles(state, micros);
    state.SetLabel(PlaceNames[place]);
}
BENCHMARK(BM_PlainTextEditKeystroke)
    ->Arg(kShortStart)
    ->Arg(kJustifiedMiddle)
    ->Arg(kBigEnd)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
