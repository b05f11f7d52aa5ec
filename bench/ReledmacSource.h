#pragma once

#include "MakeupEdition.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

// The page benchmarks' edition written as LaTeX for reledmac, so that a
// typesetter made for critical editions sets the same words and entries:
// the notes part and the two apparatus parts become the critical footnote
// series A, B and C, in the edition's print order (N1 A1 A2), each entry
// on its word (or, for a range, from its first word to its last), a line
// number in the margin every five lines, numbering anew in each chapter.
// Paragraphs tagged as headings are set as one-line paragraphs.
namespace reledmac_source_detail {

struct TEntry {
    char Series = 'A';
    int32_t Last = 0;  // the range's last word; the first is the key
    QByteArray Text;
};

inline QByteArray Escaped(const QByteArray& Text)
{
    QByteArray out;
    for (const char c : Text)
        if (QByteArrayView("\\{}$&#^_%~").contains(c))
            out += "\\char" + QByteArray::number(int(c)) + "{}";
        else
            out += c;
    return out;
}

// Entry lines read "{W<flag>W1[-W2]\Ref\W} text".
inline void AddEntries(QMap<int32_t, QList<TEntry>>& Entries, const QByteArray& Part, char Series)
{
    static const QRegularExpression entry(QStringLiteral("^\\{W\\D*(\\d+)(?:-(\\d+))?\\\\[^\\\\]*\\\\W\\} (.*)$"));
    for (QByteArray line : Part.split('\n')) {
        line = line.trimmed();
        const auto m = entry.match(QString::fromUtf8(line));
        if (!m.hasMatch())
            continue;
        const int32_t first = m.captured(1).toInt();
        const int32_t last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
        Entries[first].append({Series, last, m.captured(3).toUtf8()});
    }
}

inline QByteArray Footnotes(const QList<TEntry>& Entries)
{
    QByteArray notes;
    for (const TEntry& e : Entries)
        notes += QByteArray("\\") + e.Series + "footnote{" + Escaped(e.Text) + "}";
    return notes;
}

// One paragraph's words with their entries: a range opens an \edtext that
// closes after its last word (cut at the paragraph's end, where reledmac
// cannot carry it), single-word entries of the same word share one.
inline QByteArray Paragraph(const QList<QByteArray>& Words, const QMap<int32_t, QList<TEntry>>& Entries)
{
    static const QRegularExpression word(QStringLiteral("^w(\\d+)$"));
    int32_t paragraphLast = 0;
    for (const QByteArray& w : Words)
        if (const auto m = word.match(QString::fromUtf8(w)); m.hasMatch())
            paragraphLast = std::max(paragraphLast, m.captured(1).toInt());
    QByteArray out;
    QList<std::pair<int32_t, QByteArray>> open;  // range end, closing text
    for (const QByteArray& w : Words) {
        const auto m = word.match(QString::fromUtf8(w));
        const int32_t n = m.hasMatch() ? m.captured(1).toInt() : 0;
        QList<TEntry> single;
        if (n > 0)
            for (const TEntry& e : Entries.value(n)) {
                const int32_t last = std::min(e.Last, paragraphLast);
                if (last > n) {
                    out += "\\edtext{";
                    open.append({last, "}{\\lemma{" + w + "}" + Footnotes({e}) + "}"});
                } else {
                    single.append(e);
                }
            }
        out += single.isEmpty() ? w : "\\edtext{" + w + "}{" + Footnotes(single) + "}";
        for (qsizetype i = open.size() - 1; i >= 0 && n > 0 && open[i].first == n; --i) {
            out += open[i].second;
            open.removeAt(i);
        }
        out += ' ';
    }
    for (const auto& [end, closing] : open)
        out += closing;
    return out.trimmed();
}

}  // namespace reledmac_source_detail

// The page as the edition's default page sets it (measured on its PDF):
// A4, two-sided, a text block 100 mm wide 50 mm from the inner edge, from
// 30 mm below the top to 47 mm above the bottom; the text in 12 pt Times on 14 pt
// lines, the notes and apparatus in 10 pt on 12 pt lines, an entry a line
// with its line number only where the line changes, 35 pt from the text's
// last baseline to the first note's; line numbers in the outer margin
// every five lines, 27 pt from the text; the page number in the outer
// margin of the header, followed on left pages by "Edition". With LaTeX's
// own leading and gap the peer's pages held some 5 % more than ours.
struct TReledmacPage {
    double InnerMm = 50, WidthMm = 100, TopMm = 30, BottomMm = 47;
    int32_t SectionParagraphs = 50;
};

inline QByteArray ReledmacSource(const TMakeupEdition& Edition, const TReledmacPage& Page = {})
{
    using namespace reledmac_source_detail;
    QMap<int32_t, QList<TEntry>> entries;
    AddEntries(entries, Edition.Notes, 'A');
    AddEntries(entries, Edition.Apparatus, 'B');
    AddEntries(entries, Edition.Apparatus2, 'C');

    QByteArray tex =
        "\\documentclass[12pt,twoside]{article}\n"
        "\\usepackage[T1]{fontenc}\\usepackage{mathptmx}\n"
        "\\usepackage[a4paper,inner=" + QByteArray::number(Page.InnerMm) + "mm,textwidth=" +
        QByteArray::number(Page.WidthMm) + "mm,top=" + QByteArray::number(Page.TopMm) +
        "mm,bottom=" + QByteArray::number(Page.BottomMm) + "mm]{geometry}\n"
        "\\usepackage{fancyhdr}\n"
        "\\pagestyle{fancy}\\fancyhf{}\\renewcommand{\\headrulewidth}{0pt}\n"
        "\\fancyhead[LE]{\\llap{\\thepage\\hspace{23.5pt}}Edition}\\fancyhead[RO]{\\rlap{\\hspace{23.5pt}\\thepage}}\n"
        "\\usepackage[series={A,B,C},noend,noeledsec,nofamiliar]{reledmac}\n"
        "\\Xarrangement{normal}\\Xnumberonlyfirstinline\\Xlemmaseparator{}\n"
        "\\linenummargin{outer}\\linenumsep=27pt\\firstlinenum{5}\\linenumincrement{5}\n"
        "\\Xbeforenotes[A]{26pt}\n"
        "\\begin{document}\\fontsize{12}{14}\\selectfont\n";
    static const QRegularExpression tag(QStringLiteral("\\{([A-Z])[^{}]*?\\\\\\1\\}"));
    // reledmac reads a numbered section's lines back at its start, at a
    // cost that grows with the square of its length and beyond TeX's memory
    // for a chapter of 1,500 paragraphs: numbering pauses at each heading,
    // or every SectionParagraphs paragraphs, and goes on with the same
    // line numbers, as reledmac's manual advises for long texts.
    enum { Off, On, Paused } numbering = Off;
    int32_t sectionParagraphs = 0;
    for (const QByteArray& raw : Edition.Text.split('\n')) {
        const QString line = QString::fromUtf8(raw.trimmed());
        if (line.isEmpty())
            continue;
        const bool heading = line.contains(QStringLiteral("{P\\P"));
        const bool chapter = line.contains(QStringLiteral("{C\\"));
        const bool sectionEnd = line.contains(QStringLiteral("{S\\\\S}"));
        QString plain = line;
        plain.replace(tag, QStringLiteral(" "));
        QList<QByteArray> words;
        for (const QString& w : plain.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            words.append(w.toUtf8());
        if (numbering == On && (heading || sectionParagraphs == Page.SectionParagraphs)) {
            tex += "\\pausenumbering\n";
            numbering = Paused;
        }
        if (heading) {
            tex += "\\noindent " + Escaped(words.join(' ')) + "\\par\n";
            continue;
        }
        if (chapter || numbering == Paused) {
            tex += numbering == Paused && !chapter ? "\\resumenumbering\n" : "\\beginnumbering\n";
            numbering = On;
            sectionParagraphs = 0;
        }
        const QByteArray body = Paragraph(words, entries);
        tex += numbering == On ? "\\pstart " + body + " \\pend\n" : "\\noindent " + body + "\\par\n";
        ++sectionParagraphs;
        if (sectionEnd && numbering == On) {
            tex += "\\endnumbering\n";
            numbering = Off;
        }
    }
    if (numbering != Off)
        tex += "\\endnumbering\n";
    return tex + "\\end{document}\n";
}
