/*
 * Helpers for readable failure output and for test files. GoogleTest picks up the PrintTo
 * overloads by argument type when it prints a value, and the file helpers throw on failure, so a
 * test does not go on with missing data.
 */
#include "support/TestSupport.h"

#include <QFile>
#include <stdexcept>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"';
    for (const char c : bytes) {
        // A plain char may be negative, which would spoil the range test and the table index. The
        // backslash is escaped too, so byte 0xC2 prints as \xC2 and a real backslash as \x5C.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            *out << c;
        else {
            static const char hex[] = "0123456789ABCDEF";
            *out << "\\x" << hex[byte >> 4] << hex[byte & 15];
        }
    }
    *out << '"';
}

QString TestData(const QString& relativePath)
{
    return QStringLiteral(TEST_DATA_DIR "/") + relativePath;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}
