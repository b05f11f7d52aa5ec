// hyphdump --lang ID (--tex FILE [--macros FILE] [--codepage CP] | --dic FILE
//          | --plugin LIBRARY) [--min-before N] [--min-after N] [WORD...]
// Lays the words (else the lines of standard input) into one part of that
// language, asks the hyphenation service for each word's breaks and prints
// "word<TAB>hy-phen-at-ed" per word. The counts default to 2 and 2.
#include "document/text/part/TDCFile.h"
#include "layout/hyphenation/THyphenation.h"
#include "platform/TAppContext.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct TOptions {
    // Zero in Lang or Mechanism means the option was not given, and ParseOptions then refuses the
    // run. The source option picks the mechanism: 2 for --tex, -1 for --dic, 1 for --plugin; when
    // several are given, the last one wins for both mechanism and file.
    int32_t Lang = 0;
    int32_t Mechanism = 0;
    QString File, Macros;
    int32_t Codepage = -1;
    int32_t MinBefore = 2, MinAfter = 2;
    QStringList Words;
};

bool ParseOptions(int argc, char** argv, TOptions& o)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // An option that stands last has no value, so it matches none of the value branches and
        // falls through to the "--" test, which ends in the usage message. Otherwise the extra ++i
        // steps over the value, even one that itself starts with "--".
        const bool hasValue = i + 1 < argc;
        const QString value = hasValue ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        if (arg == "--lang" && hasValue)
            o.Lang = value.toInt(), ++i;
        else if (arg == "--tex" && hasValue)
            o.Mechanism = 2, o.File = value, ++i;
        else if (arg == "--dic" && hasValue)
            o.Mechanism = -1, o.File = value, ++i;
        else if (arg == "--plugin" && hasValue)
            o.Mechanism = 1, o.File = value, ++i;
        else if (arg == "--macros" && hasValue)
            o.Macros = value, ++i;
        else if (arg == "--codepage" && hasValue)
            o.Codepage = value.toInt(), ++i;
        else if (arg == "--min-before" && hasValue)
            o.MinBefore = value.toInt(), ++i;
        else if (arg == "--min-after" && hasValue)
            o.MinAfter = value.toInt(), ++i;
        else if (arg.startsWith("--"))
            return false;
        else
            o.Words << arg;
    }
    // toInt() yields 0 for text that is no number, so "--lang abc" is refused here as well.
    return o.Lang != 0 && o.Mechanism != 0;
}

void Define(const TOptions& o)
{
    THyphenation& service = Hyphenation();
    service.SetEditing(true);
    THyphenationDefinition& d = service.GetHyphenationDefinition(o.Lang);
    d.SetFilename1(o.File);
    d.SetFilename2(o.Macros);
    d.SetCodepage(o.Codepage);
    d.SetMinBefore(o.MinBefore);
    d.SetMinAfter(o.MinAfter);
    d.SetAuto(true);
    // The mechanism comes last, when the file names, codepage and counts are already in place.
    if (d.Mechanism() != o.Mechanism)
        d.SetMechanism(o.Mechanism);
    else
        d.Release();
}

// Each word's first byte in the part, and its text.
struct TPlaced {
    int32_t Start;
    QString Word;
};

// The service answers in byte positions of the part while the word is walked in UTF-16 units, so
// position keeps the byte offset alongside. With Start 1, "über" has its ü in bytes 1 and 2 and
// its b at 3: a break at 3 gives "ü-ber".
QString Hyphenated(TDCFile& part, const TPlaced& w)
{
    const QByteArray bytes = w.Word.toUtf8();
    THyphArray breaks;
    // The range ends on the word's last byte, not behind it, hence the - 1.
    Hyphenation().GetHyphenation(part, w.Start, w.Start + int32_t(bytes.size()) - 1, breaks);
    QString out;
    int32_t position = w.Start;
    for (const QChar ch : w.Word) {
        if (!ch.isLowSurrogate()) {
            // A break names the byte where the next line would begin, so the hyphen goes in before
            // that character. One at the word's own start is ignored, or the word would open with
            // a hyphen.
            for (const int32_t b : breaks)
                if (b == position && position != w.Start)
                    out += u'-';
        }
        out += ch;
        if (!ch.isHighSurrogate())
            position += int32_t(QString(ch).toUtf8().size());
        else
            position += 4;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    TOptions o;
    if (!ParseOptions(argc, argv, o)) {
        std::cerr << "usage: hyphdump --lang ID (--tex FILE [--macros FILE] [--codepage CP] | --dic FILE | "
                     "--plugin LIBRARY) [--min-before N] [--min-after N] [WORD...]\n";
        return 2;
    }
    if (o.Words.isEmpty()) {
        QTextStream in(stdin);
        for (QString line; in.readLineInto(&line);)
            if (!line.trimmed().isEmpty())
                o.Words << line.trimmed();
    }
    // Settings and folders of a run of its own.
    QTemporaryDir home;
    // Both variables are set before the context exists, so XDG configuration lookups made from
    // then on go to the empty temporary folder. As home is declared before context, the folder
    // outlives it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home.path()));
    TAppContext context;
    context.SetProgramFolder(home.path());
    Define(o);

    QByteArray text;
    std::vector<TPlaced> placed;
    for (const QString& w : o.Words) {
        // Start is taken before the word is appended, and the blank keeps neighbours apart: "ab"
        // and "cde" start at 1 and 4.
        placed.push_back({int32_t(text.size()) + 1, w});  // after the part's frame byte
        text += w.toUtf8() + ' ';
    }
    auto part = TDCFile::CreateVirtual(nullptr, text.constData());
    // The text must carry the same language ID that Define set up.
    part->Ab.A[0].Schrift.Lang = o.Lang;
    QTextStream out(stdout);
    for (const TPlaced& w : placed)
        out << w.Word << '\t' << Hyphenated(*part, w) << '\n';
    return 0;
}
