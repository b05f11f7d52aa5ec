/*
 * Builds a laid-out page for the drawing tests and turns what was drawn into plain values they can
 * compare. The constructor opens an edition and lays out its page once; each draw then lends that
 * page a device context for a single call. A recording target collects the primitives, and the
 * free functions pick one kind of them out of its items. Dump serialises page state, so a test can
 * compare it before and after drawing.
 */
#include "DrawHarness.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/fonts/TFontStore.h"
#include "print/lines/TMainLineMeasure.h"
#include "print/pagestate/TTeil.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <map>

std::vector<TDrawnLine> DrawnLines(const TRecordingTarget& T)
{
    // Runs belong together only if their baselines are equal to the unit; the map also puts the
    // lines in order of ascending baseline.
    std::map<int32_t, std::vector<const TTextRun*>> byBaseline;
    for (const auto& item : T.Items())
        if (const auto* run = std::get_if<TTextRun>(&item))
            byBaseline[run->Origin.y()].push_back(run);
    std::vector<TDrawnLine> lines;
    for (auto& [baseline, runs] : byBaseline) {
        // Margin numbers may be drawn after the text, but sorting by x puts them where they stand;
        // runs with equal x keep their drawing order.
        std::stable_sort(runs.begin(), runs.end(),
                         [](const TTextRun* a, const TTextRun* b) { return a->Origin.x() < b->Origin.x(); });
        const TTextRun& first = *runs.front();
        TDrawnLine line{baseline, first.Origin.x(), QString(), first.Positions.empty() ? 0.0 : first.Positions[0].x()};
        for (const TTextRun* run : runs)
            for (const QChar c : run->Text)
                if (!c.isSpace())
                    line.Text += c;
        lines.push_back(line);
    }
    return lines;
}

std::vector<QString> DrawnStrokes(const TRecordingTarget& T)
{
    std::vector<QString> strokes;
    for (const auto& item : T.Items())
        if (const auto* lines = std::get_if<TLines>(&item)) {
            QStringList points;
            for (const QPoint& p : lines->Logical)
                points << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
            // Every pen kind other than Dot is reported as solid.
            const char* kind = lines->Pen.Kind == TPenKind::Dot ? "dot" : "solid";
            strokes.push_back(points.join(' ') + QStringLiteral(" w%1 %2").arg(lines->Pen.Width).arg(kind));
        }
    return strokes;
}

int32_t DrawnFills(const TRecordingTarget& T)
{
    return int32_t(std::count_if(T.Items().begin(), T.Items().end(),
                                 [](const auto& item) { return std::holds_alternative<TFill>(item); }));
}

TDrawPage::TDrawPage(const QByteArray& Text, const QByteArray& Notes, int32_t PageLines)
{
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    Driver = std::make_unique<TPartDriver>(OpenEdition(Text, Notes, QByteArray()), 60);
    // The measure and the page's line count must be set before LayOutPage, which runs only here.
    P().LineMeasure = &TMainLineMeasure::Printer();
    Driver->SetPageLines(PageLines);
    Driver->LayOutPage();
}

TDateiFormat& TDrawPage::Format() const
{
    return *P().Datei()->Format;
}

TFontStore& TDrawPage::Fonts()
{
    return Test.Test().Context().Global<TFontStore>();
}

void TDrawPage::DrawOn(TDeviceContext& DC, int32_t Mode, int32_t ActSeite, int32_t Page2Offset)
{
    P().DC = &DC;
    P().DrawPage(Mode, ActSeite, Page2Offset);
    // The context may be a local of the caller, as in Draw, so the page must not keep its address.
    P().DC = nullptr;
}

TRecordingTarget TDrawPage::Draw(int32_t Mode, int32_t ActSeite, int32_t Page2Offset, int32_t Dpi)
{
    TRecordingTarget target(Dpi, Dpi);
    TDeviceContext dc(target, Fonts());
    DrawOn(dc, Mode, ActSeite, Page2Offset);
    return target;
}

QByteArray TDrawPage::Dump() const
{
    QBuffer record;
    record.open(QIODevice::WriteOnly);
    P().WriteRecord(record);
    QByteArray dump = record.data();
    for (auto* parts : {&P().TlApp, &P().TlNot})
        for (const auto& T : *parts)
            dump += "|" + PageText(*T) + "|" + TeilDump(*T).toUtf8();
    return dump;
}

QByteArray LetterParagraphs(int32_t Paragraphs, int32_t Words, char First)
{
    QByteArray text;
    for (int32_t p = 0; p < Paragraphs; ++p) {
        QByteArrayList words;
        // The second letter changes fastest: with First 'A', paragraph 1 and word 27 give "Bbb".
        // Words repeat after 676, and a later First leaves fewer paragraphs before the initials
        // run past 'Z'.
        for (int32_t w = 0; w < Words; ++w)
            words << QByteArray(1, char(First + p % 26)) + char('a' + w % 26) + char('a' + (w / 26) % 26);
        text += words.join(' ') + "\r\n";
    }
    return text;
}
