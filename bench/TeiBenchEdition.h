#pragma once

// The synthetic edition of the TEI benchmarks: 1,000,000 words per scale
// with 20,000 apparatus entries, 5,000 notes and 2,000 cross references.
#include "BenchContext.h"
#include "BookEdition.h"
#include "QrxContainer.h"

#include "convert/tei/TDateiToTEI.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "platform/TShell.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>

constexpr int32_t TeiBenchWords = 1000000;

struct TTeiBenchNoShell : TShell {
    bool Open(const QString&) override { return true; }
};

inline QByteArray TeiBenchDocument(int32_t scale)
{
    const int32_t words = TeiBenchWords * scale;
    QByteArray text;
    text.reserve(words * 7);
    const QByteArray book = BookMainText(int64_t(words) * 7);
    // Plain words with cross references spread over the text.
    int32_t w = 0;
    for (const QByteArray& paragraph : book.split('\n')) {
        if (w >= words)
            break;
        for (const QByteArray& word : paragraph.trimmed().split(' ')) {
            if (word.isEmpty() || w >= words)
                continue;
            if (w % (500 / 1) == 250 && w + 3 < words)
                text += "{R\xC2\x82" + QByteArray::number(w + 1) + '-' + QByteArray::number(w + 3) + "\\cf.\\R} ";
            text += word.startsWith('{') ? QByteArray("verbum") : word;
            text += ' ';
            ++w;
        }
        text += "\r\n";
    }
    QByteArray apparatus, notes;
    const int32_t entries = 20000 * scale, noteCount = 5000 * scale;
    for (int32_t k = 0; k < entries; ++k) {
        const int32_t at = int32_t(int64_t(k) * words / entries) + 1;
        apparatus += "{W\xC2\x82" + QByteArray::number(at) + "\\x\\W} y 1 2; z 3\r\n";
    }
    for (int32_t k = 0; k < noteCount; ++k) {
        const int32_t at = int32_t(int64_t(k) * words / noteCount) + 2;
        notes += "{W\xC2\x82" + QByteArray::number(at) + "\\\\W} a note on this word\r\n";
    }
    return QrxContainer({
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3"},
        {"Text", text + "{S\\\\S}\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", notes},
        {"Apparatus1", apparatus},
    });
}

// The edition of one scale written as TEI into the context's folder; empty
// when the export failed.
inline QString TeiBenchExportedFile(TBenchContext& context)
{
    context.Context->SetShell(std::make_unique<TTeiBenchNoShell>());
    const QString source = context.Temp.path() + "/edition.qrx";
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(TeiBenchDocument(1));
    }
    TDatei* D = TDatei::Open(source, nullptr, false);
    D->Format->AppFile(1)->SetCriticus(1);
    const QString out = context.Temp.path() + "/edition.xml";
    const bool written = ExportTEIFile(*D, out, 1);
    D->CloseWithoutSaving();
    return written ? out : QString();
}

// How the entries of a parallel-segmentation edition stand.
enum class TTeiParallelLayout {
    Plain,         // no entries: each paragraph holds the lemma as plain text
    OnePerParagraph,
    OneParagraph,  // every entry in one paragraph
    OnePerFormattedParagraph,  // each paragraph with a format of its own
    OneParagraphWithoutBlanks,  // every entry in one paragraph of Ethiopic, its words parted by wordspaces
};

// A TEI edition in parallel segmentation of `count` pieces of about 170
// bytes, each with one entry (but Plain): one paragraph each (centred, when
// formatted), or all in one paragraph. The plain edition has the same main
// text as the one with an entry per paragraph.
inline QByteArray TeiParallelEdition(int32_t count, TTeiParallelLayout layout)
{
    QByteArray body;
    body.reserve(qsizetype(count) * 180);
    const bool blankless = layout == TTeiParallelLayout::OneParagraphWithoutBlanks;
    const bool paragraphs = layout != TTeiParallelLayout::OneParagraph && !blankless;
    if (!paragraphs)
        body += "<p>";
    for (int32_t k = 0; k < count; ++k) {
        if (layout == TTeiParallelLayout::OnePerFormattedParagraph)
            body += "<p rend=\"text-align:center\">";
        else if (paragraphs)
            body += "<p>";
        if (blankless) {
            // About as long as the Latin piece.
            body += "\xE1\x8B\x88\xE1\x89\xA0\xE1\x8A\xA5\xE1\x8A\x95\xE1\x89\xB0\xE1\x8D\xA1"
                    "\xE1\x8B\x9D\xE1\x8A\x95\xE1\x89\xB1\xE1\x8D\xA1\xE1\x8B\xAD\xE1\x89\xA4\xE1\x8D\xA1"
                    "\xE1\x8A\x90\xE1\x89\xA2\xE1\x8B\xAD\xE1\x8D\xA1\xE1\x88\x98\xE1\x8C\xBD\xE1\x88\x90\xE1\x8D\x8D\xE1\x8D\xA1";
            body += "<app><lem wit=\"#M1\">\xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D\xE1\x8D\xA1</lem>"
                    "<rdg wit=\"#M2\">\xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x98\xE1\x8D\xA1</rdg></app>";
            body += "\xE1\x88\x88\xE1\x8A\xAD\xE1\x88\x99\xE1\x8D\xA1" + QByteArray::number(k) + "\xE1\x8D\xA1";
            continue;
        }
        body += "Gallia est omnis divisa in partes tres quarum unam incolunt Belgae aliam ";
        body += layout != TTeiParallelLayout::Plain
                    ? QByteArray("<app><lem wit=\"#M1\">Aquitani</lem><rdg wit=\"#M2\">Aquitanei</rdg></app>")
                    : QByteArray("Aquitani");
        body += " tertiam " + QByteArray::number(k);
        body += paragraphs ? "</p>\n" : " ";
    }
    if (!paragraphs)
        body += "</p>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><sourceDesc><listWit>"
           "<witness xml:id=\"M1\">M1</witness><witness xml:id=\"M2\">M2</witness></listWit></sourceDesc>"
           "</fileDesc><encodingDesc><variantEncoding method=\"parallel-segmentation\" location=\"internal\"/>"
           "</encodingDesc></teiHeader>\n<text><body>" +
           body + "</body></text></TEI>\n";
}
