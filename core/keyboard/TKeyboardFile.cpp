/*
 * Finds the lines of keyboard definition sections in the user's file or the shipped one. List
 * sections go through the ini reader, with one file chosen for the whole list. Layout sections are
 * scanned as raw bytes, and the choice between the files is made anew for each section. Nothing is
 * cached: each call opens and reads its file again.
 */
#include "core/keyboard/TKeyboardFile.h"

#include "core/files/LegacyIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <unicode/ucnv.h>

namespace {

// Definition files hold a few dozen layouts of a few hundred lines; a file
// far larger is no definition file and is not read.
constexpr qint64 MaxDefinitionBytes = 8 << 20;

// The layout lines are Windows-1252 whatever the legacy code page says:
// the escape characters of the tokens are its bytes.
QString FromWindows1252(const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1252", &status);
    if (U_FAILURE(status))
        return QString::fromLatin1(bytes);
    // Windows-1252 gives one UTF-16 unit per byte, so the byte count is room enough. A result that
    // fills it exactly has no terminator, which ICU reports as a warning and not as a failure.
    QString text(bytes.size(), Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         bytes.constData(), int32_t(bytes.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status))
        return QString::fromLatin1(bytes);
    text.truncate(length);
    return text;
}

// Both brackets are required because a layout line may itself begin with "[": "[=x" stays a line
// of the section.
bool IsSectionEnd(const QByteArray& line)
{
    return line.startsWith('[') && line.endsWith(']');
}

}  // namespace

TKeyboardFile::TKeyboardFile(QString userPath, QString shippedPath)
    : FUserPath(std::move(userPath)), FShippedPath(std::move(shippedPath))
{
}

QString TKeyboardFile::ListFile() const
{
    return !FUserPath.isEmpty() && QFileInfo(FUserPath).isFile() ? FUserPath : FShippedPath;
}

std::vector<std::pair<QString, QString>> TKeyboardFile::ListSection(const QString& section) const
{
    std::vector<TIniSection> sections = ReadIniFile(ListFile());
    TIniSection* found = FindIniSection(sections, section);
    return found != nullptr ? found->items : std::vector<std::pair<QString, QString>>{};
}

QStringList TKeyboardFile::LayoutSection(const QString& section) const
{
    if (!FUserPath.isEmpty() && QFileInfo(FUserPath).isFile()) {
        QStringList lines = LayoutLines(FUserPath, section);
        // A user section without a usable line counts as absent, so an empty one cannot blank out
        // the shipped layout.
        if (!lines.isEmpty())
            return lines;
    }
    return LayoutLines(FShippedPath, section);
}

QStringList TKeyboardFile::LayoutLines(const QString& path, const QString& section)
{
    QFile file(path);
    if (path.isEmpty() || file.size() > MaxDefinitionBytes || !file.open(QIODevice::ReadOnly))
        return {};
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    const QList<QByteArray> lines = file.readAll().split('\n');
    QStringList taken;
    bool inside = false;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (!inside) {
            // The header must match exactly, letter case included. The test for "[" comes first
            // and spares the conversion of other lines.
            inside = line.startsWith('[') && FromWindows1252(line) == header;
            continue;
        }
        if (IsSectionEnd(line))
            break;
        if (line.indexOf('=') >= 1)
            taken << FromWindows1252(line);
    }
    return taken;
}
