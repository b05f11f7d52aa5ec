/*
 * Checks which reader a file is sent to. Each case writes real bytes under a real name, because
 * DetectImportKind takes a path and weighs the first bytes together with the extension. The tables
 * pin down the order of precedence and how far into the file a mark is looked for; the last test
 * settles what happens to archives, sound or damaged.
 */
#include "document/transfer/ImportDetection.h"

#include "tests/document/container/ContainerTestSupport.h"
#include "document/container/TQRXMainFileZip.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Places the pattern exactly at offset by filling up with blanks after the lead. For offset 900
// and the 21 bytes of an XML declaration that makes 879 blanks. The lead must not be longer than
// offset, or the pattern would start later than asked.
QByteArray At(int32_t offset, const QByteArray& pattern, const QByteArray& lead = QByteArray())
{
    QByteArray bytes = lead;
    bytes.append(QByteArray(offset - lead.size(), ' '));
    return bytes + pattern + "\r\nmore text\r\n";
}

// Writes each code unit in the order asked for, whatever the machine's own: < becomes 3C 00 or 00
// 3C. A byte order mark is there only if the text itself begins with U+FEFF, which lets the cases
// test detection without one.
QByteArray Utf16(const char16_t* text, bool bigEndian)
{
    QByteArray bytes;
    for (const char16_t* c = text; *c; ++c) {
        const char hi = char(*c >> 8), lo = char(*c & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

}  // namespace

TEST(ImportDetection, KindsByFirstBytesAndExtension)
{
    TTestContext test;
    // The length is given because the bytes contain zeros; taken as a C string the array would end
    // after five bytes.
    const QByteArray zip("PK\x03\x04\x14\x00\x00\x00 not a sound archive", 29);
    // Rows in pairs mark the borders: a TEI element is found at 900 but not at 1200, FORMAT= at
    // 500 but not at 520. Content goes before the extension, as with an RTF file that contains
    // FORMAT=; an empty file has only its name, where .QRX is not .qrx although .DOCX is Word. A
    // mets element with the prefix x is refused under another namespace, while ns3 passes even
    // when bound to "m".
    struct { const char* name; const char* file; QByteArray bytes; int32_t want; } cases[] = {
        {"BOM and marker", "a.txt", "\xEF\xBB\xBFQRX_100400\x01\x01", ImportKind::Document},
        {"format tag of old files", "a.txt", "{Format\\Version=90300\\", ImportKind::Document},
        {"empty x.qrx", "x.qrx", "", ImportKind::Document},
        {"empty x.txt", "x.txt", "", ImportKind::PlainText},
        {"empty x.QRX: case counts", "x.QRX", "", ImportKind::PlainText},
        {"empty x.rtf goes to the reader that refuses it", "x.rtf", "", ImportKind::Rtf},
        {"empty x.DOCX", "x.DOCX", "", ImportKind::Word},
        {"empty x.doc", "x.doc", "", ImportKind::Word},
        {"compound file", "a.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1", 6), ImportKind::Word},
        {"damaged zip named .zip", "a.zip", zip, ImportKind::Document},
        {"zip named .docx", "a.docx", zip, ImportKind::Word},
        {"TEI at 900", "a.xml", At(900, "<TEI xmlns=\"x\">", "<?xml version=\"1.0\"?>"), ImportKind::Tei},
        {"TEI at 1200", "a.xml", At(1200, "<TEI xmlns=\"x\">", "<?xml version=\"1.0\"?>"), ImportKind::PlainText},
        {"METS", "a.xml", At(300, "<ns3:mets xmlns:ns3=\"m\">", "<?xml version=\"1.0\"?>"), ImportKind::Mets},
        {"RTF with FORMAT=", "a.rtf", "{\\rtf1\\ansi FORMAT=1 }", ImportKind::Rtf},
        {"FORMAT= at 480", "a.txt", At(480, "FORMAT=2"), ImportKind::Vrna},
        {"FORMAT= at 500", "a.txt", At(500, "FORMAT=2"), ImportKind::Vrna},
        {"FORMAT= at 520", "a.txt", At(520, "FORMAT=2"), ImportKind::PlainText},
        {"plain text", "a.txt", "Gallia est omnis divisa", ImportKind::PlainText},
        {"TEI in UTF-8 with BOM", "a.xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?><TEI xmlns=\"x\">", ImportKind::Tei},
        {"TEI in UTF-16LE with BOM", "a.xml", Utf16(u"\uFEFF<?xml version=\"1.0\"?><TEI xmlns=\"x\">", false), ImportKind::Tei},
        {"TEI in UTF-16BE with BOM", "a.xml", Utf16(u"\uFEFF<?xml version=\"1.0\"?><TEI xmlns=\"x\">", true), ImportKind::Tei},
        {"TEI in UTF-16LE, declaration only", "a.xml", Utf16(u"<?xml version=\"1.0\"?><TEI xmlns=\"x\">", false), ImportKind::Tei},
        {"TEI in UTF-16BE, declaration only", "a.xml", Utf16(u"<?xml version=\"1.0\"?><TEI xmlns=\"x\">", true), ImportKind::Tei},
        {"text in UTF-16LE", "a.txt", Utf16(u"\uFEFFGallia est", false), ImportKind::PlainText},
        // By the document element, with or without a declaration before it.
        {"TEI with BOM, no declaration", "a.xml", "\xEF\xBB\xBF<TEI xmlns=\"x\">", ImportKind::Tei},
        {"TEI after a comment and a document type", "a.xml",
         "<!-- <p> -->\n<!DOCTYPE TEI [\n<!ENTITY ego \"<hi>ego</hi>\">\n]>\n<TEI>", ImportKind::Tei},
        {"prefixed TEI, declared", "a.xml", "<?xml version=\"1.0\"?>\n<tei:TEI xmlns:tei=\"t\">", ImportKind::Tei},
        {"teiCorpus", "a.xml", "<teiCorpus xmlns=\"x\">", ImportKind::Tei},
        {"TEI in UTF-16LE, no declaration", "a.xml", Utf16(u"\uFEFF<TEI xmlns=\"x\">", false), ImportKind::Tei},
        {"METS, prefix mets", "a.xml", "<?xml version=\"1.0\"?>\n<mets:mets xmlns:mets=\"http://www.loc.gov/METS/\">",
         ImportKind::Mets},
        {"METS, default namespace, no declaration", "a.xml",
         "<mets xmlns:xlink=\"l\"\n  xmlns = 'http://www.loc.gov/METS/'>", ImportKind::Mets},
        {"mets of another namespace", "a.xml", "<?xml version=\"1.0\"?><x:mets xmlns:x=\"urn:other\">",
         ImportKind::PlainText},
        {"METS prefix bound elsewhere", "a.xml", "<x:mets xmlns:y=\"http://www.loc.gov/METS/\">", ImportKind::PlainText},
        {"TEI named in a comment only", "a.xml", "<!-- <TEI > --><html>", ImportKind::PlainText},
        {"TEI at 1200, no declaration", "a.xml", At(1200, "<TEI xmlns=\"x\">"), ImportKind::PlainText},
        {"text about TEI", "a.txt", "The <TEI> element", ImportKind::PlainText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = test.TempFolder() + u'/' + QString::fromUtf8(c.file);
        WriteAll(path, c.bytes);
        EXPECT_EQ(DetectImportKind(path), c.want);
        // Several rows share a name, so the file is removed before the next row writes its own.
        QFile::remove(path);
    }
}

TEST(ImportDetection, MissingFileIsUnreadable)
{
    TTestContext test;
    EXPECT_EQ(DetectImportKind(test.TempFolder() + QStringLiteral("/none.txt")), ImportKind::Unreadable);
    // A folder exists but has no bytes to read, so it is reported like a missing file, not as
    // plain text.
    EXPECT_EQ(DetectImportKind(test.TempFolder()), ImportKind::Unreadable);
}

// A sound archive that holds no document is imported as text, as any
// other file; one that begins like an archive and cannot be read as one is
// a damaged document, which opening reports instead of importing its bytes.
TEST(ImportDetection, DamagedZipIsADocumentNotAnImport)
{
    TTestContext test;
    const QString other = test.TempFolder() + QStringLiteral("/other.zip");
    {
        // A well-formed archive with a single foreign entry; CheckSaved makes sure that it is
        // complete on disk, so the answer below rests on its content and not on damage.
        auto zip = TQRXMainFileZip::CreatePhysical(other, false);
        zip->WritePart("readme.txt", QByteArray("x"));
        ASSERT_TRUE(zip->CheckSaved());
    }
    EXPECT_EQ(DetectImportKind(other), ImportKind::PlainText);
    for (const auto& [name, bytes] : DamagedZips(test.TempFolder())) {
        SCOPED_TRACE(name);
        // The beginning of an archive outweighs these extensions: even a.txt is taken for a
        // damaged document and not imported as text.
        for (const char* file : {"a.zip", "a.qrx", "a.txt"}) {
            const QString path = test.TempFolder() + u'/' + QString::fromLatin1(file);
            WriteAll(path, bytes);
            EXPECT_EQ(DetectImportKind(path), ImportKind::Document) << file;
        }
        // The one exception is .docx, itself a zip format: damage there is left to the Word
        // reader.
        const QString docx = test.TempFolder() + QStringLiteral("/a.docx");
        WriteAll(docx, bytes);
        EXPECT_EQ(DetectImportKind(docx), ImportKind::Word);
    }
}
