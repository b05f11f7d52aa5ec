/*
 * Finds CSL style files by name and turns a name or a text into the XML of a style. StyleXml is
 * the main path: it fetches the text, follows a dependent style to its parent once and checks the
 * result before returning it. The lookup helpers report failure as an empty string, which StyleXml
 * turns into ECslError. Folder order matters, since the first folder that has the file wins.
 */
#include "reference/biblio/CslStyles.h"

#include "platform/TAppContext.h"
#include "reference/biblio/CslProcessor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

const QString DebianStyles = QStringLiteral("/usr/share/citation-style-language/styles");
const QString DebianLocales = QStringLiteral("/usr/share/citation-style-language/locales");

// Style files of a few hundred kilobytes exist; nothing sensible is larger.
constexpr qint64 MaxCslStyleBytes = 4 * 1024 * 1024;

bool IsCslStyleName(const QString& name)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    return allowed.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

QString ReadCslStyleFile(const QString& path)
{
    QFile file(path);
    // A missing file has size 0 and then fails to open, so it gives the same empty result as one
    // that is too large.
    if (file.size() > MaxCslStyleBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString InstalledCslStyle(const QString& name)
{
    QString base = name;
    // "apa.csl" and "apa" name the same style. The ending goes before the name test, so a bare
    // ".csl" becomes empty and is refused.
    if (base.endsWith(QLatin1String(".csl"), Qt::CaseInsensitive))
        base.chop(4);
    if (!IsCslStyleName(base))
        return {};
    for (const QString& folder : CslStyles::StyleFolders())
        for (const QString& sub : {QString(), QStringLiteral("/dependent")}) {
            const QString path = folder + sub + QLatin1Char('/') + base + QStringLiteral(".csl");
            // The first file that exists decides: if it cannot be read, the result is empty and
            // later folders are not tried.
            if (QFile::exists(path))
                return ReadCslStyleFile(path);
        }
    return {};
}

// The parent's name: the last segment of the independent-parent link.
QString IndependentParent(const QString& xml)
{
    static const QRegularExpression link(QStringLiteral("<link\\b[^>]*rel=\"independent-parent\"[^>]*>"));
    const QRegularExpressionMatch m = link.match(xml);
    if (!m.hasMatch())
        return {};
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    const QRegularExpressionMatch h = href.match(m.captured(0));
    // An href ending in "/styles/apa" gives "apa"; one ending in a slash gives an empty name,
    // which StyleXml takes as no parent.
    return h.hasMatch() ? h.captured(1).section(QLatin1Char('/'), -1) : QString();
}

// Well-formed XML whose root is a CSL "style": anything else the
// processor would take in and fail on later, or worse, format nothing.
bool IsCslStyleXml(const QString& xml)
{
    QXmlStreamReader reader(xml);
    bool root = false;
    // Reads to the end even after the root is accepted, because an XML error further down shows
    // only then.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && !root) {
            if (reader.name() != QLatin1String("style") ||
                reader.namespaceUri() != QLatin1String("http://purl.org/net/xbiblio/csl"))
                return false;
            root = true;
        }
    }
    return root && !reader.hasError();
}

}  // namespace

QStringList CslStyles::StyleFolders()
{
    QStringList folders;
    // Looked up, never created: a reader of styles makes no folders.
    const QString data = TAppContext::Current().DataFolder();
    const QString own = data + QStringLiteral("/Biblio/styles");
    if (!data.isEmpty() && QDir(own).exists())
        folders << own;
    folders << DebianStyles;
    return folders;
}

QString CslStyles::LocalesFolder()
{
    return DebianLocales;
}

bool CslStyles::HasStyles()
{
    for (const QString& folder : StyleFolders())
        if (QDirIterator(folder, {QStringLiteral("*.csl")}, QDir::Files).hasNext())
            return true;
    return false;
}

QString CslStyles::StyleXml(const QString& styleOrName)
{
    QString xml = styleOrName.trimmed().startsWith(QLatin1Char('<')) ? styleOrName : InstalledCslStyle(styleOrName.trimmed());
    if (xml.isEmpty())
        throw ECslError("style not found: " + styleOrName.left(80).toStdString());
    if (const QString parent = IndependentParent(xml); !parent.isEmpty()) {
        const QString parentXml = InstalledCslStyle(parent);
        if (parentXml.isEmpty())
            throw ECslError("parent style not found: " + parent.toStdString());
        xml = parentXml;
    }
    // Checked after the parent is fetched, so for a dependent style it is the parent's XML that
    // counts.
    if (!IsCslStyleXml(xml))
        throw ECslError("not a CSL style");
    return xml;
}

QStringList CslStyles::StyleNames()
{
    QStringList names;
    // Lists the top level of each folder only, so a style found just in "dependent" can be fetched
    // by name but does not appear here.
    for (const QString& folder : StyleFolders())
        for (const QString& file : QDir(folder).entryList({QStringLiteral("*.csl")}, QDir::Files))
            names << file.chopped(4);
    names.sort();
    names.removeDuplicates();
    return names;
}
