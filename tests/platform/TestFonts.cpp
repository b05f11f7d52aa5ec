/*
 * Runs outside programs to get expected values for the font tests, and reports a failure as an
 * empty result that callers can test for.
 */
#include "TestFonts.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

void UseTestFonts()
{
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
}

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, takes over a minute, crashes or returns an error code gives the
    // same empty string.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString PythonWithFontTools()
{
    // The system's python first: a user's python environment may lack the
    // Debian package.
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
        if (RunTool(python, {"-c", "import fontTools; print('yes')"}) == "yes")
            return python;
    return {};
}

QJsonObject FontFacts(const QString& python, const QString& file, const std::vector<char32_t>& codes)
{
    QStringList arguments{TestData("fonts/font_facts.py"), file};
    for (const char32_t code : codes)
        arguments << QString::number(uint32_t(code));
    // Empty output is not valid JSON, so a failed run yields an empty object.
    return QJsonDocument::fromJson(RunTool(python, arguments).toUtf8()).object();
}
