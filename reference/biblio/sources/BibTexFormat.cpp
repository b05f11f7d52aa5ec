/*
 * Reads BibTeX and biblatex text into CSL-JSON items. Read decodes the bytes and hands them to a
 * parser that goes from "@" to "@", storing entries with raw field values and collecting string
 * macros on the way. Once the text is read, crossref and xdata links are resolved and the items
 * are built, with helpers that convert names, titles, genres and verbatim values. Values stay raw
 * until then because their braces decide where names may be split. A damaged value throws an
 * internal exception, which Run catches to list the entry and go on with the next one.
 */
#include "reference/biblio/sources/BibTexFormat.h"

#include "reference/biblio/sources/TCslItemBuilder.h"
#include "reference/biblio/sources/LatexText.h"
#include "reference/biblio/sources/LibraryFileReader.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <vector>

namespace {

// Brace groups nest a few levels in real files; deeper is damage.
constexpr int32_t MaxBibTexDepth = 64;

// The entry type may come in any letter case; one that is not in the table becomes "article".
QString BibTexCslType(const QString& entryType)
{
    static const QHash<QString, QString> types{
        {"article", "article-journal"},   {"book", "book"},           {"mvbook", "book"},
        {"booklet", "pamphlet"},          {"inbook", "chapter"},      {"incollection", "chapter"},
        {"inproceedings", "paper-conference"}, {"conference", "paper-conference"}, {"proceedings", "book"},
        {"collection", "book"},           {"mvcollection", "book"},   {"manual", "book"},
        {"phdthesis", "thesis"},          {"mastersthesis", "thesis"}, {"thesis", "thesis"},
        {"techreport", "report"},         {"report", "report"},       {"unpublished", "manuscript"},
        {"online", "webpage"},            {"electronic", "webpage"},  {"www", "webpage"},
        {"patent", "patent"},             {"periodical", "article-journal"}, {"dataset", "dataset"},
        {"inreference", "entry-encyclopedia"}, {"reference", "book"}, {"misc", "article"},
    };
    return types.value(entryType.toLower(), QStringLiteral("article"));
}

// Top-level pieces of raw BibTeX text split at a separator outside braces.
QStringList BibTexSplit(const QString& text, const QString& separator, bool wordBounded)
{
    QStringList parts;
    int32_t depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An escaped character ("\," a thin space) separates nothing.
        if (c == QLatin1Char('\\') && i + 1 < text.size() && !text[i + 1].isLetter()) {
            // Steps over the escaped character as well, so "\{" and "\}" leave the depth alone.
            ++i;
            continue;
        }
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}'))
            --depth;
        else if (depth == 0 && text.mid(i, separator.size()).compare(separator, Qt::CaseInsensitive) == 0 &&
                 (!wordBounded || ((i == 0 || text[i - 1].isSpace()) &&
                                   (i + separator.size() >= text.size() || text[i + separator.size()].isSpace())))) {
            // In "Lee and {Smith and Sons}" the first "and" stands at index 4 with depth 0: "Lee"
            // is cut off and start becomes 7. The second one is at depth 1 and stays. With
            // wordBounded a name such as "Anderson" is not cut either.
            parts << text.mid(start, i - start);
            start = i + separator.size();
            // The loop's own ++i then lands on the first character after the separator.
            i = start - 1;
        }
    }
    parts << text.mid(start);
    for (QString& part : parts)
        part = part.trimmed();
    // Doubled or leading separators leave empty pieces, which go here: "A,,B" gives two parts.
    parts.removeAll(QString());
    return parts;
}

// URLs and DOIs keep their characters: only braces and the backslashes of
// escaped characters go.
QString BibTexVerbatim(const QString& raw)
{
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('}'))
            continue;
        // "10.1/a\_b" becomes "10.1/a_b", while a backslash before a letter is kept.
        if (c == QLatin1Char('\\') && i + 1 < raw.size() && !raw[i + 1].isLetter())
            continue;
        out += c;
    }
    return out.trimmed();
}

// Judges by the first letter and passes over braces and marks before it: "{van" and "'t" count as
// lower case, "De" does not. A word without letters counts as not lower.
bool BibTexStartsLower(const QString& word)
{
    for (const QChar c : word)
        if (c.isLetter())
            return c.isLower();
    return false;
}

// "title: subtitle. titleaddon" of the title fields with prefix ("",
// "book", "main", "journal"; the journal's title is "journaltitle").
QString BibTexFullTitle(const QHash<QString, QString>& fields, const QString& prefix)
{
    const auto text = [&fields, &prefix](const char* name) {
        return LatexText::ToUnicode(fields.value(prefix + QLatin1String(name))).trimmed();
    };
    QString title = text("title");
    // Without the title itself the other parts are dropped, so a subtitle does not stand alone.
    if (title.isEmpty())
        return {};
    if (const QString subtitle = text("subtitle"); !subtitle.isEmpty())
        title += QStringLiteral(": ") + subtitle;
    if (const QString addon = text("titleaddon"); !addon.isEmpty())
        title += QStringLiteral(". ") + addon;
    // The title "Go" with the subtitle "A Primer" and the addition "Notes" gives "Go: A Primer.
    // Notes".
    return title;
}

// biblatex keys of the "type" field as its English strings print them;
// a type that is no key stands as written. The thesis entry types of
// BibTeX name their kind without a type field.
QString BibTexGenre(const QString& entryType, const QString& typeField)
{
    static const QHash<QString, QString> keys{
        {"mathesis", "Master’s thesis"}, {"phdthesis", "PhD thesis"}, {"candthesis", "Candidate thesis"},
        {"techreport", "technical report"}, {"resreport", "research report"}, {"software", "computer software"},
        {"datacd", "CD-ROM"}, {"audiocd", "audio CD"}, {"patent", "patent"}, {"patentde", "German patent"},
        {"patenteu", "European patent"}, {"patentfr", "French patent"}, {"patentuk", "British patent"},
        {"patentus", "U.S. patent"}, {"patreq", "patent request"}, {"patreqde", "German patent request"},
        {"patreqeu", "European patent request"}, {"patreqfr", "French patent request"},
        {"patrequk", "British patent request"}, {"patrequs", "U.S. patent request"},
    };
    const QString type = LatexText::ToUnicode(typeField).trimmed();
    // The entry type is looked at only when the field is empty, so a "type" in the entry overrides
    // the thesis names below.
    if (type.isEmpty()) {
        if (entryType == QLatin1String("phdthesis"))
            return keys.value(QStringLiteral("phdthesis"));
        if (entryType == QLatin1String("mastersthesis"))
            return keys.value(QStringLiteral("mathesis"));
        return {};
    }
    // The lookup ignores case but the fallback keeps the spelling: "PHDTHESIS" gives "PhD thesis",
    // and "Diplomarbeit" stays as it is.
    return keys.value(type.toLower(), type);
}

// biblatex's extended name form: "family=Gaulle, given=Charles, prefix=de,
// useprefix=false"; an empty object when raw is no such name.
QJsonObject BibTexKeyedName(const QStringList& parts)
{
    QHash<QString, QString> keyed;
    for (const QString& part : parts) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // One part without "=", or with nothing before it, rejects the whole name, so "Berg, Ana"
        // goes on to the comma forms in BibTexName.
        if (equals <= 0)
            return {};
        const QString key = part.left(equals).trimmed().toLower();
        if (key.isEmpty() || !std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.isLetter() || c == QLatin1Char('-'); }))
            return {};
        keyed.insert(key, part.mid(equals + 1).trimmed());
    }
    // Parts that look keyed but name neither a family nor a given name are not taken as a name.
    if (!keyed.contains(QStringLiteral("family")) && !keyed.contains(QStringLiteral("given")))
        return {};
    QJsonObject name;
    const auto put = [&name, &keyed](const char* key, const char* as) {
        if (const QString value = LatexText::ToUnicode(keyed.value(QLatin1String(key))).trimmed(); !value.isEmpty())
            name.insert(QLatin1String(as), value);
    };
    put("family", "family");
    put("given", "given");
    put("suffix", "suffix");
    // biblatex's default: the prefix does not lead the name.
    const bool leads = keyed.value(QStringLiteral("useprefix")).trimmed().toLower() == QLatin1String("true");
    // With "prefix=de, useprefix=true" the "de" becomes a non-dropping particle; without useprefix
    // it is a dropping one.
    put("prefix", leads ? "non-dropping-particle" : "dropping-particle");
    return name;
}

QJsonObject BibTexName(const QString& raw)
{
    QJsonObject name;
    const QString t = raw.trimmed();
    // A name that is one braced group is kept whole: "{Statistics Office}" becomes a literal.
    // "{Berg}, {Ana}" also starts and ends with braces, but it splits at the space into two pieces
    // and is read as a personal name.
    if (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}')) && BibTexSplit(t, QStringLiteral(" "), false).size() == 1) {
        name.insert(QLatin1String("literal"), LatexText::ToUnicode(t));
        return name;
    }
    // Commas inside braces do not split. The keyed form is tried before the comma forms because it
    // has commas as well.
    const QStringList commas = BibTexSplit(t, QStringLiteral(","), false);
    if (QJsonObject keyed = BibTexKeyedName(commas); !keyed.isEmpty())
        return keyed;
    QStringList lastWords;
    QString given, suffix;
    if (commas.size() >= 2) {
        lastWords = BibTexSplit(commas[0], QStringLiteral(" "), false);
        // "Berg, Ana" has two pieces, family and given name. With three the middle one is the
        // suffix: "Berg, Jr., Ana" gives the suffix "Jr." and the given name "Ana".
        given = commas.size() >= 3 ? commas.mid(2).join(QStringLiteral(", ")) : commas[1];
        if (commas.size() >= 3)
            suffix = commas[1];
    } else {
        QStringList words = BibTexSplit(t, QStringLiteral(" "), false);
        if (words.isEmpty())
            return name;
        // "First von Last": the particle runs from the first lower-case word.
        qsizetype vonStart = words.size() - 1;
        // The last word is not tested, so at least one word is left for the family. In "Ana van
        // der Berg" vonStart becomes 1: the given name is "Ana" and "van der Berg" goes on to the
        // particle loop. "Ana Berg" has no lower-case word and keeps vonStart at 1, its last word.
        for (qsizetype i = 0; i + 1 < words.size(); ++i)
            if (BibTexStartsLower(words[i])) {
                vonStart = i;
                break;
            }
        given = words.mid(0, vonStart).join(QLatin1Char(' '));
        lastWords = words.mid(vonStart);
    }
    QStringList particle;
    // Takes the leading lower-case words of the family part, "van der" in "van der Berg". The last
    // word always stays, so a name of a single lower-case word remains a family name.
    while (lastWords.size() > 1 && BibTexStartsLower(lastWords.first()))
        particle << lastWords.takeFirst();
    name.insert(QLatin1String("family"), LatexText::ToUnicode(lastWords.join(QLatin1Char(' '))));
    if (!given.trimmed().isEmpty())
        name.insert(QLatin1String("given"), LatexText::ToUnicode(given));
    if (!particle.isEmpty())
        name.insert(QLatin1String("non-dropping-particle"), LatexText::ToUnicode(particle.join(QLatin1Char(' '))));
    if (!suffix.isEmpty())
        name.insert(QLatin1String("suffix"), LatexText::ToUnicode(suffix));
    return name;
}

// A value ran into the next entry or the file's end: its entry is lost,
// the others are not.
struct EBibTexDamagedEntry {};

// A parser with one cursor, FPos, that its reading methods share and move forward. Run is meant to
// be called once per parser, since it adds to FEntries and FDamaged; Damaged has its content only
// afterwards.
class TBibTexParser {
public:
    explicit TBibTexParser(const QString& text) : FText(text)
    {
        static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                             "jul", "aug", "sep", "oct", "nov", "dec"};
        // The month names are macros from the start, so an unquoted mar reads as "3". A @string of
        // the same name in the text replaces the value.
        for (int32_t m = 0; m < 12; ++m)
            FMacros.insert(QLatin1String(months[m]), QString::number(m + 1));
    }

    // Entries whose value never ended, as "key (line n)".
    QStringList Damaged() const { return FDamaged; }

    // Entries are built when all are read: a "crossref" may name an entry
    // further down, as BibTeX wants it.
    QList<QJsonObject> Run()
    {
        // ReadEntry steps over the "@", and a damaged entry leaves FPos at a later one or at the
        // end, so each round moves on and the loop ends.
        for (FPos = FText.indexOf(QLatin1Char('@')); FPos >= 0; FPos = FText.indexOf(QLatin1Char('@'), FPos)) {
            FEntryStart = FPos;
            try {
                ReadEntry();
            } catch (const EBibTexDamagedEntry&) {
                FDamaged << QStringLiteral("%1 (line %2)").arg(FEntryKey, QString::number(LineOf(FEntryStart)));
            }
        }
        // The pointers into FEntries stay valid because nothing is added after the loop above.
        // Keys are compared in lower case. When two entries share a key, links lead to the later
        // one, yet both become items.
        QHash<QString, const TBibTexEntry*> byKey;
        for (const TBibTexEntry& entry : FEntries)
            if (!entry.Key.isEmpty())
                byKey.insert(entry.Key.toLower(), &entry);
        QList<QJsonObject> items;
        for (const TBibTexEntry& entry : FEntries)
            items << BuildItem(entry.Type, entry.Key, WithInherited(entry, byKey));
        return items;
    }

private:
    struct TBibTexEntry {
        QString Type;  // lower case
        QString Key;
        QHash<QString, QString> Fields;  // lower-case names, raw values
    };

    // The fields of the entry a "crossref" (or "xdata") names that the
    // entry lacks, as biblatex inherits them: a crossref parent's title
    // becomes the book title (the main title from a multi-volume work), its
    // own title, keys and sort fields stay. One level, so a cycle ends.
    static QHash<QString, QString> WithInherited(const TBibTexEntry& entry,
                                                 const QHash<QString, const TBibTexEntry*>& byKey)
    {
        // Starts from the entry's own fields, and each insert below first checks that the name is
        // absent. So own values win over inherited ones, and those of a crossref over those of an
        // xdata entry.
        QHash<QString, QString> fields = entry.Fields;
        for (const char* link : {"crossref", "xdata"}) {
            // An entry without the link looks up an empty key, which byKey does not hold, and so
            // gets no parent.
            const TBibTexEntry* parent = byKey.value(entry.Fields.value(QLatin1String(link)).trimmed().toLower());
            if (parent == nullptr || parent == &entry)
                continue;
            const bool multiVolume = parent->Type.startsWith(QLatin1String("mv"));
            const QString prefix = multiVolume ? QStringLiteral("main") : QStringLiteral("book");
            // The titles first: a "booktitle" of the parent's own yields to
            // its title.
            const bool crossref = QLatin1String(link) == QLatin1String("crossref");
            // An entry whose crossref leads to a proceedings titled "Data 2020" gets that as its
            // "booktitle"; from a parent of type "mvbook" it would become the "maintitle".
            for (const QString name : {QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("titleaddon")})
                if (crossref && parent->Fields.contains(name) && !fields.contains(prefix + name))
                    fields.insert(prefix + name, parent->Fields.value(name));
            for (auto field = parent->Fields.cbegin(); field != parent->Fields.cend(); ++field)
                if (!BibTexNotInherited().contains(field.key()) && !fields.contains(field.key()))
                    fields.insert(field.key(), field.value());
        }
        return fields;
    }

    static const QStringList& BibTexNotInherited()
    {
        // The plain title fields are in the list because the loop above has already passed them on
        // under their prefixed names; without them a chapter lacking a title would take that of
        // its book.
        static const QStringList names{"title", "subtitle", "titleaddon", "ids", "crossref", "xref", "xdata", "entryset", "entrysubtype", "execute",
                                       "label", "options", "presort", "related", "relatedoptions",
                                       "relatedstring", "relatedtype", "shorthand", "shorthandintro", "sortinit",
                                       "sortkey", "shorttitle", "indextitle", "indexsorttitle", "sorttitle"};
        return names;
    }

    void ReadEntry()
    {
        // FPos stands on the "@" here.
        ++FPos;
        const QString type = Word().toLower();
        FEntryKey = QLatin1Char('@') + type;  // until the entry's key is read
        SkipSpace();
        // An "@" that is not followed by a type and an opening bracket, as in a mail address
        // between entries, is ordinary text; the search goes on behind it.
        if (type.isEmpty() || FPos >= FText.size() ||
            (FText[FPos] != QLatin1Char('{') && FText[FPos] != QLatin1Char('(')))
            return;
        // An entry opened with "(" ends with ")", so the closing character is passed on to the
        // methods that look for the end.
        const QChar close = FText[FPos] == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(')');
        ++FPos;
        if (type == QLatin1String("comment") || type == QLatin1String("preamble")) {
            SkipTo(close);
            return;
        }
        if (type == QLatin1String("string")) {
            // Macros are replaced while values are read, so a definition works only for the values
            // after it.
            ReadFields(close, [this](const QString& name, const QString& value) { FMacros.insert(name, value); });
            return;
        }
        // When Entry throws, nothing is pushed, so a damaged entry gives no item.
        FEntries.push_back(Entry(type, close));
    }

    // Counts the line breaks before pos, so a position in the first line gives 1.
    int32_t LineOf(qsizetype pos) const { return int32_t(QStringView(FText).left(pos).count(QLatin1Char('\n'))) + 1; }

    void SkipSpace()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }

    // May return an empty text, having moved over blanks only; callers take that as a sign that no
    // name or value starts here.
    QString Word()
    {
        SkipSpace();
        const qsizetype start = FPos;
        while (FPos < FText.size() && (FText[FPos].isLetterOrNumber() || QStringLiteral("_-:.+/'").contains(FText[FPos])))
            ++FPos;
        return FText.mid(start, FPos - start);
    }

    // Starts behind the opening bracket. Inner pairs are counted, so in "a {b} c}" the first "}"
    // only closes the inner group. Without a closing character it runs to the end of the text.
    void SkipTo(QChar close)
    {
        int32_t depth = 0;
        for (; FPos < FText.size(); ++FPos) {
            if (FText[FPos] == QLatin1Char('{'))
                ++depth;
            else if (FText[FPos] == QLatin1Char('}') && depth > 0)
                --depth;
            else if (depth == 0 && FText[FPos] == close) {
                ++FPos;
                return;
            }
        }
    }

    // A braced group's inner text, braces inside kept.
    QString Braced()
    {
        int32_t depth = 0;
        const qsizetype start = FPos;
        for (; FPos < FText.size(); ++FPos) {
            if (FText[FPos] == QLatin1Char('\\')) {
                // Together with the loop's own step this passes the escaped character, so "\}"
                // does not close the group.
                ++FPos;
                continue;
            }
            // Deeper than any real value: braces left open one after the
            // other, each a damaged entry of its own.
            if (FText[FPos] == QLatin1Char('{') && ++depth > MaxBibTexDepth)
                DamagedUntilNextEntry();
            // For "{ab}" at position 0 the closing brace is at 3: mid(1, 2) gives "ab" and FPos
            // moves on to 4, behind the brace.
            if (FText[FPos] == QLatin1Char('}') && --depth == 0)
                return FText.mid(start + 1, FPos++ - start - 1);
        }
        DamagedUntilNextEntry();
    }

    // A quote inside braces is text, so "say {"}hi{"}" ends only at its last quote. A surplus "}"
    // takes the depth below 0, and the test for <= 0 still finds the end then.
    QString Quoted()
    {
        int32_t depth = 0;
        const qsizetype start = ++FPos;
        for (; FPos < FText.size(); ++FPos) {
            const QChar c = FText[FPos];
            if (c == QLatin1Char('\\'))
                ++FPos;
            else if (c == QLatin1Char('{'))
                ++depth;
            else if (c == QLatin1Char('}'))
                --depth;
            else if (c == QLatin1Char('"') && depth <= 0)
                return FText.mid(start, FPos++ - start);
        }
        DamagedUntilNextEntry();
    }

    // Pieces joined by "#": braced, quoted, numbers and macros.
    QString Value()
    {
        // For "Vol. " # 3 the pieces join to "Vol. 3", and jan # "-5" gives "1-5".
        QString value;
        for (;;) {
            SkipSpace();
            if (FPos >= FText.size())
                break;
            if (FText[FPos] == QLatin1Char('{'))
                value += Braced();
            else if (FText[FPos] == QLatin1Char('"'))
                value += Quoted();
            else {
                const QString word = Word();
                // Neither a group nor a word starts here, so the value ends, possibly empty.
                // ReadFields then judges the character that stopped it.
                if (word.isEmpty())
                    break;
                // Macro names ignore case; a word that is no macro, such as 2020, is its own
                // value.
                value += FMacros.value(word.toLower(), word);
            }
            SkipSpace();
            if (FPos < FText.size() && FText[FPos] == QLatin1Char('#'))
                ++FPos;
            else
                break;
        }
        return value;
    }

    // Begins behind the bracket or the key and ends behind the closing character. onField is
    // called in the order of the text, so with the inserting callbacks used here the last of two
    // fields with the same name wins.
    template <class TOnField>
    void ReadFields(QChar close, TOnField onField)
    {
        for (;;) {
            SkipSpace();
            if (FPos >= FText.size())
                return;
            if (FText[FPos] == close) {
                ++FPos;
                return;
            }
            if (FText[FPos] == QLatin1Char(',')) {
                // Commas are skipped one by one, which also allows one after the last field.
                ++FPos;
                continue;
            }
            const QString name = Word().toLower();
            SkipSpace();
            if (name.isEmpty() || FPos >= FText.size() || FText[FPos] != QLatin1Char('=')) {
                // Nothing is thrown here, so the fields read so far are kept, unlike with a value
                // that runs too far.
                SkipTo(close);  // damaged entry: go on with the next one
                return;
            }
            ++FPos;
            // Marks where DamagedUntilNextEntry begins its search; it has to be set before
            // Value(), which may throw.
            FValueStart = FPos;
            const QString value = Value();
            // Take "title = {A, year = {2020}}" followed by a new line with "@book{". The last
            // brace was meant for the entry but closes the title, so the next character is the "@"
            // and the entry is given up.
            SkipSpace();
            // A value takes its entry's own end when a brace is missing:
            // what follows it is then no field of this entry.
            if (FPos < FText.size() && FText[FPos] != QLatin1Char(',') && FText[FPos] != close)
                DamagedUntilNextEntry();
            onField(name, value);
        }
    }

    // Inside braces and quotes an "@" is text, so a value whose brace or
    // quote closes late, or never, has read on over the entries after it.
    // The reading goes on at the first line after the value's start that
    // starts with "@" after blanks: the entries that follow are kept.
    [[noreturn]] void DamagedUntilNextEntry()
    {
        for (qsizetype at = FText.indexOf(QLatin1Char('@'), FValueStart); at >= 0; at = FText.indexOf(QLatin1Char('@'), at + 1)) {
            qsizetype before = at;
            // Goes back over blanks to see whether the "@" opens its line; in a mail address a
            // letter comes before it, so it is not taken for an entry.
            while (before > 0 && (FText[before - 1] == QLatin1Char(' ') || FText[before - 1] == QLatin1Char('\t')))
                --before;
            if (before == 0 || FText[before - 1] == QLatin1Char('\n')) {
                // Run searches from FPos, so it finds this same "@" next.
                FPos = at;
                throw EBibTexDamagedEntry();
            }
        }
        // No entry follows: the next search in Run finds nothing and its loop ends.
        FPos = FText.size();
        throw EBibTexDamagedEntry();
    }

    TBibTexEntry Entry(const QString& type, QChar close)
    {
        SkipSpace();
        const qsizetype comma = FText.indexOf(QLatin1Char(','), FPos);
        const qsizetype end = FText.indexOf(close, FPos);
        QString key;
        // The key is taken only when a comma comes before the first closing character. In
        // "@book{title = {A}, year = 2020}" the brace after A comes first, so the key stays empty,
        // FPos does not move and "title" is read as a field.
        if (comma >= 0 && (end < 0 || comma < end)) {
            key = FText.mid(FPos, comma - FPos).trimmed();
            FPos = comma + 1;
        }
        // Damage is reported under the key from here on; without one the "@type" set by ReadEntry
        // stays.
        if (!key.isEmpty())
            FEntryKey = key;
        TBibTexEntry entry{type, key, {}};
        ReadFields(close, [&entry](const QString& name, const QString& value) { entry.Fields.insert(name, value); });
        return entry;
    }

    // Works on fields whose links are already resolved. Most values go through LaTeX conversion
    // here, while names, titles, DOI, URL and genre are handed over raw because their helpers need
    // the braces or convert by themselves.
    static QJsonObject BuildItem(const QString& type, const QString& key, const QHash<QString, QString>& fields)
    {
        TCslItemBuilder item;
        item.SetId(key);
        const QString cslType = BibTexCslType(type);
        item.SetType(cslType);
        const auto text = [&fields](const char* name) { return LatexText::ToUnicode(fields.value(QLatin1String(name))); };
        for (const char* role : {"author", "editor", "translator"})
            if (fields.contains(QLatin1String(role))) {
                QJsonArray names;
                for (const QJsonObject& n : BibTexFormat::Names(fields.value(QLatin1String(role))))
                    names.append(n);
                item.SetNames(role, names);
            }
        item.SetText("title", BibTexFullTitle(fields, ""));
        item.SetText("title-short", text("shorttitle"));
        // Journal, book and main titles are all offered for the one container title, in this
        // order, and an entry may well have several of them. The publisher and its place are
        // likewise offered from several fields.
        item.SetText("container-title", BibTexFullTitle(fields, "journal"));
        item.SetText("container-title", text("journal"));
        item.SetText("container-title", BibTexFullTitle(fields, "book"));
        item.SetText("container-title", BibTexFullTitle(fields, "main"));
        item.SetText("collection-title", text("series"));
        item.SetText("publisher", text("publisher"));
        item.SetText("publisher", text("school"));
        item.SetText("publisher", text("institution"));
        item.SetText("publisher", text("organization"));
        item.SetText("publisher-place", text("location"));
        item.SetText("publisher-place", text("address"));
        item.SetText("volume", text("volume"));
        // BibTeX keeps the issue of a journal article in "number"; for other types, such as a
        // report, it is the number of the work itself.
        item.SetText(cslType == QLatin1String("article-journal") ? "issue" : "number", text("number"));
        item.SetText("issue", text("issue"));
        item.SetText("page", text("pages"));
        // LaTeX conversion could change characters that belong to a DOI or URL, so these two take
        // the verbatim way.
        item.SetText("DOI", BibTexVerbatim(fields.value(QStringLiteral("doi"))));
        item.SetText("URL", BibTexVerbatim(fields.value(QStringLiteral("url"))));
        item.SetText("ISBN", text("isbn"));
        item.SetText("ISSN", text("issn"));
        item.SetText("edition", text("edition"));
        item.SetText("abstract", text("abstract"));
        item.SetText("note", text("note"));
        item.SetText("keyword", text("keywords"));
        item.SetText("language", text("langid"));
        item.SetText("language", text("language"));
        item.SetText("genre", BibTexGenre(type, fields.value(QStringLiteral("type"))));
        item.SetText("chapter-number", text("chapter"));
        item.SetText("number-of-volumes", text("volumes"));
        item.SetText("number-of-pages", text("pagetotal"));
        // A "date" takes precedence, and "year" and "month" are then not looked at.
        if (const QString date = text("date"); !date.isEmpty()) {
            item.SetDate("issued", date);
        } else if (const QString year = text("year"); !year.isEmpty()) {
            const QString month = text("month");
            // The macro mar has become "3", so 2020 gives "2020-3". A month written out, such as
            // "March", is no number and gives "2020 March".
            item.SetDate("issued", month.toInt() > 0 ? year + QLatin1Char('-') + month : year + QLatin1Char(' ') + month);
        }
        item.SetDate("accessed", text("urldate"));
        return item.Take();
    }

    // Only a reference: the text has to outlive the parser, as the local one in BibTexFormat::Read
    // does.
    const QString& FText;
    qsizetype FPos = 0;
    qsizetype FEntryStart = 0;  // the entry's "@"
    qsizetype FValueStart = 0;  // the current field value's first character
    QString FEntryKey;
    QStringList FDamaged;
    QHash<QString, QString> FMacros;  // lower-case names
    std::vector<TBibTexEntry> FEntries;
};

}  // namespace

QList<QJsonObject> BibTexFormat::Names(const QString& latex)
{
    QList<QJsonObject> names;
    // simplified() turns line breaks and runs of blanks into single spaces. BibTexName splits
    // words at the space character alone, so a name broken over two lines would otherwise stay in
    // one piece.
    for (const QString& raw : BibTexSplit(latex.simplified(), QStringLiteral("and"), true))
        if (QJsonObject n = BibTexName(raw); !n.isEmpty())
            names << n;
    return names;
}

// Throws when no item came out and then leaves damaged as it was; otherwise the list is replaced,
// with an empty one if all went well. A null pointer means that the caller does not want it.
QList<QJsonObject> BibTexFormat::Read(const QByteArray& data, QStringList* damaged)
{
    const QString text = QString::fromUtf8(data);
    TBibTexParser parser(text);
    QList<QJsonObject> items = parser.Run();
    if (items.isEmpty())
        throw ELibraryFileError(494, "BibTeX: no entries");
    if (damaged)
        *damaged = parser.Damaged();
    return items;
}
