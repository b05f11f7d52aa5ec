/*
 * Reads a line-based settings file and derives from it the paths of a text and its sigla file and
 * the printed form of line numbers. Parse fills the fields that the other methods read, so it or
 * Read has to run before folders are known. The "@" slots in Format drive Usable, ShowLine and
 * LastSlotOfGroupBefore alike, while the path methods join folder, stem and extension and then
 * look for the name in any letter case.
 */
#include "convert/vrna/TVrnaConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vrna_config_detail {

constexpr int32_t MaxLine = 255;

// DOS separators read as "/", and a folder always ends with one.
QString FolderValue(const QByteArray& value)
{
    QString folder = QString::fromLocal8Bit(value).replace(u'\\', u'/');
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QByteArray ExtensionValue(const QByteArray& value)
{
    // The dot counts among the four bytes: "TXT" becomes ".TXT", while "TEXT" becomes ".TEX".
    QByteArray ext = value.left(4);
    if (!ext.startsWith('.'))
        ext = ('.' + ext).left(4);
    return ext;
}

QString Resolved(const QString& folder, const QString& ownFolder)
{
    if (folder.isEmpty())
        return ownFolder;
    if (QDir::isAbsolutePath(folder))
        return folder;
    // cleanPath drops a trailing slash, so it is put back for the file name that is appended
    // later.
    return QDir::cleanPath(ownFolder + u'/' + folder) + u'/';
}

}  // namespace vrna_config_detail

bool TVrnaConfig::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Relative folders count from the settings file's own folder, not from the working directory.
    Parse(file.readAll(), QFileInfo(path).absolutePath() + u'/');
    return true;
}

void TVrnaConfig::Parse(const QByteArray& bytes, const QString& ownFolder)
{
    using vrna_config_detail::ExtensionValue;
    using vrna_config_detail::FolderValue;
    using vrna_config_detail::MaxLine;
    using vrna_config_detail::Resolved;
    // A folder line also fills the other folder while that is still empty, so order matters:
    // SIGLADIR after TEXTEDIR replaces the borrowed value, and OUTPUTDIR after either one changes
    // nothing.
    QString textDir, siglaDir;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line.truncate(MaxLine);
        auto value = [&line](const char* key) { return line.mid(qsizetype(qstrlen(key))); };
        if (line.startsWith("FILEKENNUNG="))
            Stem = value("FILEKENNUNG=").left(12);
        else if (line.startsWith("TEXTKENNUNG="))
            Marker = value("TEXTKENNUNG=").left(15);
        else if (line.startsWith("TEXTEDIR=")) {
            textDir = FolderValue(value("TEXTEDIR="));
            if (siglaDir.isEmpty())
                siglaDir = textDir;
        } else if (line.startsWith("SIGLADIR=")) {
            siglaDir = FolderValue(value("SIGLADIR="));
            if (textDir.isEmpty())
                textDir = siglaDir;
        } else if (line.startsWith("OUTPUTDIR=")) {
            const QString folder = FolderValue(value("OUTPUTDIR="));
            if (textDir.isEmpty())
                textDir = folder;
            if (siglaDir.isEmpty())
                siglaDir = folder;
        } else if (line.startsWith("TEXTEEXT="))
            TextExt = ExtensionValue(value("TEXTEEXT="));
        else if (line.startsWith("SIGLAEXT="))
            SiglaExt = ExtensionValue(value("SIGLAEXT="));
        else if (line.startsWith("FORMAT="))
            Format = value("FORMAT=").left(31);
        else if (line.startsWith("GRIECHISCHTEXT"))
            GreekText = true;
        else if (line.startsWith("GRIECHISCHTST"))
            GreekSigla = true;
    }
    TextDir = Resolved(textDir, ownFolder);
    SiglaDir = Resolved(siglaDir, ownFolder);
}

int32_t TVrnaConfig::Slots() const
{
    return int32_t(Format.count('@'));
}

bool TVrnaConfig::Usable() const
{
    // Both files share one stem, so equal extensions could make text and sigla the same file.
    return Slots() > 0 && TextExt != SiglaExt;
}

// Every group of slots drops its own leading zeros.
QByteArray TVrnaConfig::ShowLine(int32_t number) const
{
    const int32_t n = Slots();
    // One character per slot, aligned right; a number with more digits than slots keeps its last
    // ones.
    QByteArray places = QByteArray::number(number).right(n).rightJustified(n, ' ');
    QByteArray shown;
    int32_t slot = 0;
    bool written = false;
    for (const char c : Format) {
        if (c != '@') {
            shown += c;
            // A literal character ends the group, so zeros are dropped afresh: 1205 in "@@.@@"
            // gives "12.5". Zeros after a written digit stay, and 0 shows no digit.
            written = false;
            continue;
        }
        const char p = places[slot++];
        if ((p == ' ' || p == '0') && !written)
            continue;
        shown += p;
        written = true;
    }
    return shown;
}

// Slots count from 1. In "@@.@@" slots 3 and 4 give 2; slots of the first group, or a k beyond the
// last slot, give 0.
int32_t TVrnaConfig::LastSlotOfGroupBefore(int32_t k) const
{
    int32_t slot = 0;
    int32_t lastOfClosedGroup = 0;
    int32_t lastOfGroup = 0;
    bool inGroup = false;
    for (const char c : Format) {
        if (c == '@') {
            ++slot;
            if (slot == k)
                return lastOfClosedGroup;
            lastOfGroup = slot;
            inGroup = true;
        } else if (inGroup) {
            lastOfClosedGroup = lastOfGroup;
            inGroup = false;
        }
    }
    return 0;
}

QByteArray TVrnaConfig::FileStem(int32_t textNumber) const
{
    return (Stem + QByteArray::number(textNumber)).left(12);
}

QString TVrnaConfig::TextPath(int32_t textNumber) const
{
    return FindFileIgnoringCase(TextDir + QString::fromLocal8Bit(FileStem(textNumber) + TextExt));
}

QString TVrnaConfig::SiglaPath(int32_t textNumber) const
{
    return FindFileIgnoringCase(SiglaDir + QString::fromLocal8Bit(FileStem(textNumber) + SiglaExt));
}

QString FindFileIgnoringCase(const QString& path)
{
    const QFileInfo info(path);
    // An exact match wins before the folder is searched.
    if (info.exists())
        return path;
    const QDir folder = info.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    // Without a match the path comes back unchanged, so a result does not prove that the file
    // exists.
    return path;
}
