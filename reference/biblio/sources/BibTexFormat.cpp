#include "reference/biblio/sources/BibTexFormat.h"

#include "reference/biblio/sources/TCslItemBuilder.h"
#include "reference/biblio/sources/LatexText.h"
#include "reference/biblio/sources/LibraryFileReader.h"

#include <QHash>
#include <QJsonArray>

namespace {

// Brace groups nest a few levels in real files; deeper is damage.
constexpr int32_t MaxBibTexDepth = 64;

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
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}'))
            --depth;
        else if (depth == 0 && text.mid(i, separator.size()).compare(separator, Qt::CaseInsensitive) == 0 &&
                 (!wordBounded || ((i == 0 || text[i - 1].isSpace()) &&
                                   (i + separator.size() >= text.size() || text[i + separator.size()].isSpace())))) {
            parts << text.mid(start, i - start);
            start = i + separator.size();
            i = start - 1;
        }
    }
    parts << text.mid(start);
    for (QString& part : parts)
        part = part.trimmed();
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
        if (c == QLatin1Char('\\') && i + 1 < raw.size() && !raw[i + 1].isLetter())
            continue;
        out += c;
    }
    return out.trimmed();
}

bool BibTexStartsLower(const QString& word)
{
    for (const QChar c : word)
        if (c.isLetter())
            return c.isLower();
    return false;
}

QJsonObject BibTexName(const QString& raw)
{
    QJsonObject name;
    const QString t = raw.trimmed();
    if (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}')) && BibTexSplit(t, QStringLiteral(" "), false).size() == 1) {
        name.insert(QLatin1String("literal"), LatexText::ToUnicode(t));
        return name;
    }
    const QStringList commas = BibTexSplit(t, QStringLiteral(","), false);
    QStringList lastWords;
    QString given, suffix;
    if (commas.size() >= 2) {
        lastWords = BibTexSplit(commas[0], QStringLiteral(" "), false);
        given = commas.size() >= 3 ? commas.mid(2).join(QStringLiteral(", ")) : commas[1];
        if (commas.size() >= 3)
            suffix = commas[1];
    } else {
        QStringList words = BibTexSplit(t, QStringLiteral(" "), false);
        if (words.isEmpty())
            return name;
        // "First von Last": the particle runs from the first lower-case word.
        qsizetype vonStart = words.size() - 1;
        for (qsizetype i = 0; i + 1 < words.size(); ++i)
            if (BibTexStartsLower(words[i])) {
                vonStart = i;
                break;
            }
        given = words.mid(0, vonStart).join(QLatin1Char(' '));
        lastWords = words.mid(vonStart);
    }
    QStringList particle;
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

class TBibTexParser {
public:
    explicit TBibTexParser(const QString& text) : FText(text)
    {
        static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                             "jul", "aug", "sep", "oct", "nov", "dec"};
        for (int32_t m = 0; m < 12; ++m)
            FMacros.insert(QLatin1String(months[m]), QString::number(m + 1));
    }

    // Entries whose value never ended, as "key (line n)".
    QStringList Damaged() const { return FDamaged; }

    QList<QJsonObject> Run()
    {
        QList<QJsonObject> items;
        for (FPos = FText.indexOf(QLatin1Char('@')); FPos >= 0; FPos = FText.indexOf(QLatin1Char('@'), FPos)) {
            FEntryStart = FPos;
            try {
                ReadEntry(items);
            } catch (const EBibTexDamagedEntry&) {
                FDamaged << QStringLiteral("%1 (line %2)").arg(FEntryKey, QString::number(LineOf(FEntryStart)));
            }
        }
        return items;
    }

private:
    void ReadEntry(QList<QJsonObject>& items)
    {
        ++FPos;
        const QString type = Word().toLower();
        FEntryKey = QLatin1Char('@') + type;  // until the entry's key is read
        SkipSpace();
        if (type.isEmpty() || FPos >= FText.size() ||
            (FText[FPos] != QLatin1Char('{') && FText[FPos] != QLatin1Char('(')))
            return;
        const QChar close = FText[FPos] == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(')');
        ++FPos;
        if (type == QLatin1String("comment") || type == QLatin1String("preamble")) {
            SkipTo(close);
            return;
        }
        if (type == QLatin1String("string")) {
            ReadFields(close, [this](const QString& name, const QString& value) { FMacros.insert(name, value); });
            return;
        }
        items << Entry(type, close);
    }

    int32_t LineOf(qsizetype pos) const { return int32_t(QStringView(FText).left(pos).count(QLatin1Char('\n'))) + 1; }

    void SkipSpace()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }

    QString Word()
    {
        SkipSpace();
        const qsizetype start = FPos;
        while (FPos < FText.size() && (FText[FPos].isLetterOrNumber() || QStringLiteral("_-:.+/'").contains(FText[FPos])))
            ++FPos;
        return FText.mid(start, FPos - start);
    }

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
                ++FPos;
                continue;
            }
            // Deeper than any real value: braces left open one after the
            // other, each a damaged entry of its own.
            if (FText[FPos] == QLatin1Char('{') && ++depth > MaxBibTexDepth)
                DamagedUntilNextEntry();
            if (FText[FPos] == QLatin1Char('}') && --depth == 0)
                return FText.mid(start + 1, FPos++ - start - 1);
        }
        DamagedUntilNextEntry();
    }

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
                if (word.isEmpty())
                    break;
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
                ++FPos;
                continue;
            }
            const QString name = Word().toLower();
            SkipSpace();
            if (name.isEmpty() || FPos >= FText.size() || FText[FPos] != QLatin1Char('=')) {
                SkipTo(close);  // damaged entry: go on with the next one
                return;
            }
            ++FPos;
            FValueStart = FPos;
            const QString value = Value();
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
            while (before > 0 && (FText[before - 1] == QLatin1Char(' ') || FText[before - 1] == QLatin1Char('\t')))
                --before;
            if (before == 0 || FText[before - 1] == QLatin1Char('\n')) {
                FPos = at;
                throw EBibTexDamagedEntry();
            }
        }
        FPos = FText.size();
        throw EBibTexDamagedEntry();
    }

    QJsonObject Entry(const QString& type, QChar close)
    {
        SkipSpace();
        const qsizetype comma = FText.indexOf(QLatin1Char(','), FPos);
        const qsizetype end = FText.indexOf(close, FPos);
        QString key;
        if (comma >= 0 && (end < 0 || comma < end)) {
            key = FText.mid(FPos, comma - FPos).trimmed();
            FPos = comma + 1;
        }
        if (!key.isEmpty())
            FEntryKey = key;
        QHash<QString, QString> fields;
        ReadFields(close, [&fields](const QString& name, const QString& value) { fields.insert(name, value); });
        return BuildItem(type, key, fields);
    }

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
        QString title = text("title");
        if (const QString subtitle = text("subtitle"); !subtitle.isEmpty())
            title += QStringLiteral(": ") + subtitle;
        item.SetText("title", title);
        item.SetText("title-short", text("shorttitle"));
        for (const char* container : {"journaltitle", "journal", "booktitle", "maintitle"})
            item.SetText("container-title", text(container));
        item.SetText("collection-title", text("series"));
        item.SetText("publisher", text("publisher"));
        item.SetText("publisher", text("school"));
        item.SetText("publisher", text("institution"));
        item.SetText("publisher", text("organization"));
        item.SetText("publisher-place", text("location"));
        item.SetText("publisher-place", text("address"));
        item.SetText("volume", text("volume"));
        item.SetText(cslType == QLatin1String("article-journal") ? "issue" : "number", text("number"));
        item.SetText("issue", text("issue"));
        item.SetText("page", text("pages"));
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
        item.SetText("genre", text("type"));
        item.SetText("chapter-number", text("chapter"));
        item.SetText("number-of-volumes", text("volumes"));
        item.SetText("number-of-pages", text("pagetotal"));
        if (const QString date = text("date"); !date.isEmpty()) {
            item.SetDate("issued", date);
        } else if (const QString year = text("year"); !year.isEmpty()) {
            const QString month = text("month");
            item.SetDate("issued", month.toInt() > 0 ? year + QLatin1Char('-') + month : year + QLatin1Char(' ') + month);
        }
        item.SetDate("accessed", text("urldate"));
        return item.Take();
    }

    const QString& FText;
    qsizetype FPos = 0;
    qsizetype FEntryStart = 0;  // the entry's "@"
    qsizetype FValueStart = 0;  // the current field value's first character
    QString FEntryKey;
    QStringList FDamaged;
    QHash<QString, QString> FMacros;  // lower-case names
};

}  // namespace

QList<QJsonObject> BibTexFormat::Names(const QString& latex)
{
    QList<QJsonObject> names;
    for (const QString& raw : BibTexSplit(latex.simplified(), QStringLiteral("and"), true))
        if (QJsonObject n = BibTexName(raw); !n.isEmpty())
            names << n;
    return names;
}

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
