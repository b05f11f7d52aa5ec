/*
 * Builds text containers as bytes, takes them apart again, and gives document tests their folders
 * and canned dialog answers. TextContainer turns name and content pairs into a file image, and
 * ContainerParts reads such an image back from disk, so a test can compare what it put in with
 * what a save wrote. The recording shell notes a dialog's arguments before it answers, and a
 * forked process can be killed in the middle of its saves.
 */
#include "DocumentTestSupport.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "platform/TAppContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

QByteArray TextContainer(const QList<std::pair<QByteArray, QByteArray>>& parts)
{
    QByteArray bytes("\xEF\xBB\xBFQRX_10.04\x01\x01");
    for (const auto& [name, content] : parts)
        bytes += "{" + name + "\\" + content + "\\" + name + "}\r\n";
    return bytes + '\x01';
}

QList<std::pair<QByteArray, QByteArray>> GoldenParts()
{
    // Word numbers count from 0, so 3-3 is "divisa" in the Text part. The literals break off after
    // \x80 because a hex escape would otherwise swallow the digits that follow it.
    return {
        {"Fonts", "|1|Gentium|"},
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|l0|S0|H0|P100|M|N|I2|TB|l0|S0|H0|P100|M"},
        {"Text", "Gallia est omnis divisa in partes tres.{S\\\\S}\r\n"},
        {"HeaderFooter", "Caesar\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "{W\xC2\x80" "0-0\\Gallia\\W} the land of the Gauls\r\n"},
        {"Apparatus1", "{W\xC2\x80" "3-3\\divisa\\W} divisa A: diuisa B\r\n"},
    };
}

QByteArray PartContent(TDCFile& part)
{
    // Both bounds are inclusive: position 0 and the four positions up to PosLast() are framing.
    return part.GetAnsiString(1, part.PosLast() - 4);
}

// Parts are found by their closing tag after the opening; the fixtures hold
// no closing tag inside a part.
QList<std::pair<QByteArray, QByteArray>> ContainerParts(const QString& path)
{
    const QByteArray bytes = ReadAll(path);
    QList<std::pair<QByteArray, QByteArray>> parts;
    qsizetype p = bytes.indexOf('{');
    while (p >= 0 && p + 1 < bytes.size()) {
        const qsizetype nameEnd = bytes.indexOf('\\', p);
        if (nameEnd < 0)
            break;
        const QByteArray name = bytes.mid(p + 1, nameEnd - p - 1);
        // A ZIP part is listed by name with empty content and ends the scan.
        if (name == "ZIP") {
            parts.push_back({name, QByteArray()});
            break;
        }
        const QByteArray closing = "\\" + name + "}";
        // The search starts right behind the first backslash, so the empty part {Text\\Text}
        // matches at once and yields empty content.
        const qsizetype end = bytes.indexOf(closing, nameEnd + 1);
        if (end < 0)
            break;
        parts.push_back({name, bytes.mid(nameEnd + 1, end - nameEnd - 1)});
        p = end + closing.size();
        while (p < bytes.size() && (bytes[p] == '\r' || bytes[p] == '\n'))
            ++p;
        if (p >= bytes.size() || bytes[p] != '{')
            break;
    }
    return parts;
}

TDocumentTest::TDocumentTest()
{
    FDocs = FTest.TempFolder() + QStringLiteral("/docs");
    QDir().mkpath(FDocs);
    FTest.Context().SetTempFolder(FTest.TempFolder() + QStringLiteral("/temp"));
    QDir().mkpath(FTest.TempFolder() + QStringLiteral("/temp"));
}

TDocumentTest::~TDocumentTest() = default;

QString TDocumentTest::Write(const QString& name, const QByteArray& bytes) const
{
    const QString path = FDocs + u'/' + name;
    WriteAll(path, bytes);
    return path;
}

QString TDocumentTest::Boxes()
{
    QStringList texts;
    for (const auto& box : FTest.UI().FBoxes)
        texts << box.caption + QStringLiteral(": ") + box.text;
    return texts.join(u'|');
}

QString TRecordingDateiShell::SaveDialog(const QString& proposed, const QString& folder)
{
    FProposed << proposed;
    FFolders << folder;
    // The current proposal is already counted, so the first dialog gets FAnswer, and so do later
    // ones once FAnswerAfter has run out.
    if (FProposed.size() > 1 && !FAnswerAfter.isEmpty())
        return FAnswerAfter.takeFirst();
    return FAnswer;
}

QString TRecordingDateiShell::OpenDialog(const TOpenDialogRequest& R)
{
    FOpenRequests.push_back(R);
    return FOpenAnswer;
}

TRecordingDateiShell& UseShell()
{
    auto shell = std::make_unique<TRecordingDateiShell>();
    // Taken before the move; it stays valid only while the installed shell lives.
    TRecordingDateiShell& ref = *shell;
    SetDateiShell(std::move(shell));
    return ref;
}

void KillSavingProcessAfter(const QString& path, uint32_t microseconds)
{
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        // An exception must not unwind into the test code the child inherited, and _exit skips the
        // parent's exit handlers in the child.
        try {
            TDatei* D = TDatei::Open(path, nullptr, false);
            for (;;) {
                D->Format->TxtFile->Insert(0, 1, "x");
                D->SaveToFile(false);
            }
        } catch (...) {
        }
        ::_exit(1);
    }
    ::usleep(useconds_t(microseconds));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}
