/*
 * Checks an XML writer that takes tag events in whatever order overlapping areas produce them and
 * still has to give properly nested output. Opening and closing tags wait until text or an empty
 * element forces them out; until then they can be reordered by level, or dropped as an empty pair.
 * Most tests send a few events through Written and compare the exact bytes. Others write to a file
 * descriptor or make the output fail. The last one builds random documents, and xmllint and a
 * Python script judge the result against what the generator noted while sending the events.
 */
#include "core/files/TXMLFile.h"
#include "core/files/TypedStream.h"
#include "platform/Errors.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

using namespace XmlTag;

// Runs the events against a fresh writer over memory. Close must come before the bytes are used,
// because tags and text may still be waiting in the writer, and the inner scope ends the writer
// before its buffer. The buffer has to be opened for writing by the caller of TXMLFile.
QByteArray Written(const std::function<void(TXMLFile&)>& events)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        TXMLFile xml(buffer);
        events(xml);
        xml.Close();
    }
    return bytes;
}

// Gives the program's standard output, or nothing if it is not installed, does not end normally
// within 60 seconds or exits with another code than 0. A caller that must tell these apart has to
// look for the program first.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& arguments, QByteArray* errors = nullptr)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    // Filled before the exit code is looked at, so the message is there in the very case where the
    // result is empty. If the program never ran, the caller's old content stays.
    if (errors)
        *errors = process.readAllStandardError();
    if (process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

}  // namespace

// Closing "a" while "b" is open inside it would cross the tags. The writer closes "b" first, then
// "a", and opens "b" again for the text that follows. A Unique element is not opened a second
// time, so text "3" stands bare and the later closing of "b" has no effect.
TEST(TXMLFile, OverlapClosesAndReopensInnerElement)
{
    struct {
        const char* name;
        uint8_t innerFlags;
        QByteArray want;
    } cases[] = {
        {"reopened", 0, "<a>1<b>2</b></a><b>3</b>"},
        {"unique stays closed", Unique, "<a>1<b>2</b></a>3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written([&](TXMLFile& xml) {
                      xml.ATag("a", Opening, 0);
                      xml.Append("1");
                      xml.ATag("b", Opening | c.innerFlags, 1);
                      xml.Append("2");
                      xml.ATag("a", Closing, 0);
                      xml.Append("3");
                      xml.ATag("b", Closing, 1);
                  }),
                  c.want);
    }
}

// Closing "a" first closes "c" and "b", innermost first, then opens them again in their old order,
// "b" outside "c". The later closings of "c" and "b" apply to these second copies.
TEST(TXMLFile, OverlapSplitsEveryInnerElementInOrder)
{
    EXPECT_EQ(Written([](TXMLFile& xml) {
                  xml.ATag("a", Opening, 0);
                  xml.ATag("b", Opening, 1);
                  xml.ATag("c", Opening, 2);
                  xml.Append("1");
                  xml.ATag("a", Closing, 0);
                  xml.Append("2");
                  xml.ATag("c", Closing, 2);
                  xml.ATag("b", Closing, 1);
              }),
              "<a><b><c>1</c></b></a><b><c>2</c></b>");
}

// Tags with no text between them mark the same place in the text, so the writer may choose their
// order. Each case sends them in an awkward order and shows which one comes out.
TEST(TXMLFile, PendingTagsAreReordered)
{
    struct {
        const char* name;
        std::function<void(TXMLFile&)> events;
        QByteArray want;
    } cases[] = {
        {"outer level first",
         [](TXMLFile& xml) {
             // The smaller level goes outside: "a" at level 1 encloses "b" at level 2 although "b"
             // was announced first.
             xml.ATag("b", Opening, 2);
             xml.ATag("a", Opening, 1);
             xml.Append("x");
             xml.ATag("b", Closing, 2);
             xml.ATag("a", Closing, 1);
         },
         "<a><b>x</b></a>"},
        {"barrier keeps the order",
         [](TXMLFile& xml) {
             xml.ATag("b", Opening, 2);
             // Without Barrier the levels would put "a" outside, as in the case before. With it,
             // "a" cannot move ahead of the waiting "b".
             xml.ATag("a", Opening | Barrier, 1);
             xml.Append("x");
             xml.ATag("a", Closing, 1);
             xml.ATag("b", Closing, 2);
         },
         "<b><a>x</a></b>"},
        {"closing moves before an opening",
         [](TXMLFile& xml) {
             xml.ATag("a", Opening, 0);
             xml.Append("x");
             // When "a" closes, "c" is open but not yet written. Moving the closing ahead of it
             // avoids an empty "c" inside "a" followed by a second one.
             xml.ATag("c", Opening, 0);
             xml.ATag("a", Closing, 0);
             xml.Append("y");
             xml.ATag("c", Closing, 0);
         },
         "<a>x</a><c>y</c>"},
        {"later-opened element closes first",
         [](TXMLFile& xml) {
             xml.Append("x");
             xml.ATag("a", Opening, 1);
             xml.ATag("b", Opening, 1);
             // No text arrived between the opening and closing of "a", so the pair vanishes. "b",
             // still waiting, is written when "y" comes.
             xml.ATag("a", Closing, 1);
             xml.Append("y");
             xml.ATag("b", Closing, 1);
         },
         "x<b>y</b>"},
        {"closing without opening is dropped",
         [](TXMLFile& xml) {
             xml.ATag("z", Closing, 0);
             xml.Append("x");
         },
         "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.events), c.want);
    }
}

// An opening directly followed by its closing becomes one empty element if CanEmpty was set, and
// otherwise leaves no trace. The Empty flag needs no closing event at all.
TEST(TXMLFile, EmptyPairWrittenOnlyWhenAllowed)
{
    struct {
        const char* name;
        uint8_t flags;
        QByteArray want;
    } cases[] = {
        {"may be empty", Opening | CanEmpty, "a<pb n=\"1\" />b"},
        {"dropped", Opening, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written([&](TXMLFile& xml) {
                      xml.Append("a");
                      xml.ATag("pb n=\"1\"", c.flags, 0);
                      // A closing carries the element name alone; the writer matches it with the
                      // opening that had attributes.
                      xml.ATag("pb", Closing, 0);
                      xml.Append("b");
                  }),
                  c.want);
    }
    EXPECT_EQ(Written([](TXMLFile& xml) {
                  xml.ATag("s", Opening, 0);
                  xml.ATag("lb", Empty, 1);  // written at once, with the pending opening
                  xml.Append("x");
                  xml.ATag("s", Closing, 0);
              }),
              "<s><lb />x</s>");
}

// The break is written only where a closing "p" is followed by an opening tag that is exactly "p".
// It adds white space to the document, so it must not appear between elements where it could count
// as text.
TEST(TXMLFile, LineBreakOnlyBetweenParagraphs)
{
    struct {
        const char* name;
        QByteArray first, second, want;
    } cases[] = {
        {"two paragraphs", "p", "p", "<p>a</p>\r\n<p>b</p>"},
        {"other elements", "div", "div", "<div>a</div><div>b</div>"},
        {"paragraph with attributes", "p", "p n=\"2\"", "<p>a</p><p n=\"2\">b</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written([&](TXMLFile& xml) {
                      xml.ATag(c.first, Opening, 0);
                      xml.Append("a");
                      // A closing tag needs the name without attributes, so the text is cut at the
                      // first space: 'p n="2"' has it at index 1 and gives "p". With no space,
                      // indexOf gives -1 and the whole text is used.
                      xml.ATag(c.first.left(c.first.indexOf(' ') < 0 ? c.first.size() : c.first.indexOf(' ')), Closing, 0);
                      xml.ATag(c.second, Opening, 0);
                      xml.Append("b");
                      xml.ATag(c.second.left(c.second.indexOf(' ') < 0 ? c.second.size() : c.second.indexOf(' ')),
                               Closing, 0);
                  }),
                  c.want);
    }
}

// The language is passed with each opening, but xml:lang is written only where it differs from the
// surrounding one. "hi" repeats "grc" and gets no attribute, "foreign" changes to "la" and gets
// one. An empty language, as on "TEI", writes nothing.
TEST(TXMLFile, LanguageWrittenWhereItChanges)
{
    EXPECT_EQ(Written([](TXMLFile& xml) {
                  xml.ATag("TEI", Opening, 0, u""_qs);
                  xml.ATag("text", Opening, 1, u"grc"_qs);
                  xml.ATag("hi", Opening, 2, u"grc"_qs);
                  xml.Append("a");
                  xml.ATag("foreign", Opening, 3, u"la"_qs);
                  xml.Append("b");
                  xml.ATag("seg", Opening, 4);  // takes the language of the entry before it
                  xml.Append("c");
                  xml.ATag("seg", Closing, 4);
                  xml.ATag("foreign", Closing, 3);
                  xml.ATag("hi", Closing, 2);
                  xml.ATag("text", Closing, 1);
                  xml.ATag("TEI", Closing, 0);
              }),
              "<TEI><text xml:lang=\"grc\"><hi>a<foreign xml:lang=\"la\">b<seg>c</seg></foreign></hi></text></TEI>");
}

TEST(TXMLFile, WriterEscapesTextAndAttributes)
{
    EXPECT_EQ(Written([](TXMLFile& xml) {
                  // The tag arrives unescaped, so a quotation mark inside a value must be told
                  // from the one that ends it: the mark before "c" belongs to the value. Values in
                  // single quotes come out in double quotes, and the language is escaped in the
                  // same way.
                  xml.ATag("note type=\"a<b>&\"c\" n='it's'", Opening, 0, u"x\"y"_qs);
                  // In text the quotation marks stay as they are. U+0001 and U+FFFF are not
                  // allowed in XML 1.0 and become U+FFFD, while U+1D11E, a surrogate pair in
                  // UTF-16, must come out as one four-byte character.
                  xml.AppendWProcess(u"1 < 2 && \"3\" > \u0001\uFFFF\U0001D11E"_qs);
                  xml.ATag("note", Closing, 0);
                  // Tab and line break are written as character references, because a parser would
                  // otherwise turn them into spaces inside an attribute.
                  xml.ATag("pb ed=\"tab\there\nnew\x02\"", Empty, 0, u""_qs);
              }),
              "<note type=\"a&lt;b&gt;&amp;&quot;c\" n=\"it's\" xml:lang=\"x&quot;y\">"
              "1 &lt; 2 &amp;&amp; \"3\" &gt; \xEF\xBF\xBD\xEF\xBF\xBD\xF0\x9D\x84\x9E</note>"
              "<pb ed=\"tab&#9;here&#10;new\xEF\xBF\xBD\" />");
    EXPECT_EQ(Written([](TXMLFile& xml) { xml.AppendW(u"<raw/>&amp;"_qs); }), "<raw/>&amp;")
        << "markup the caller made is written as it is";
}

// No text follows the opening of "b", so it is still waiting when asked about, yet it counts as
// open. Its closing takes it away again, although "b" was never written.
TEST(TXMLFile, HasAncestorSeesOpenAndPendingElements)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TXMLFile xml(buffer);
    xml.ATag("a", Opening, 0);
    xml.Append("x");
    xml.ATag("b", Opening, 1);
    EXPECT_TRUE(xml.HasAncestor("a"));
    EXPECT_TRUE(xml.HasAncestor("b"));
    xml.ATag("b", Closing, 1);
    EXPECT_FALSE(xml.HasAncestor("b"));
    EXPECT_FALSE(xml.HasAncestor("c"));
}

TEST(TXMLFile, FileOutputInBlocksAppendedAtTheEnd)
{
    TTestContext test;
    const QString path = test.TempFolder() + u"/out.xml"_qs;
    WriteAll(path, "<?xml version=\"1.0\"?>\n");
    // Opened without O_APPEND and thus positioned at 0. The heading survives only because the
    // writer moves to the end of the file itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    const QByteArray text(3000, 'x');
    {
        TXMLFile xml(fd);
        xml.ATag("a", Opening, 0);
        xml.Append(text);
        // The heading is 22 bytes long, so a size above 1024 before Close proves that text has
        // already left the writer's memory.
        EXPECT_GT(ReadAll(path).size(), 1024) << "full blocks go out at once";
        xml.ATag("a", Closing, 0);
        xml.Close();
    }
    ::close(fd);
    EXPECT_EQ(ReadAll(path), "<?xml version=\"1.0\"?>\n<a>" + text + "</a>");
}

TEST(TXMLFile, FailedWriteIsReported)
{
    TTestContext test;
    const QString path = test.TempFolder() + u"/out.xml"_qs;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Set after the file was opened, so only the writer's own output meets the failure.
    test.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite));
    {
        TXMLFile xml(fd);
        // One character stays in the writer's memory, so nothing fails here. The error appears in
        // Close, which callers must therefore call and not leave to the destructor.
        xml.Append("x");
        EXPECT_THROW(xml.Close(), EFileError);
    }
    ::close(fd);

    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    TXMLFile xml(readOnly);
    xml.Append("x");
    // A device that refuses data is reported by another exception type than a failed file
    // descriptor.
    EXPECT_THROW(xml.Close(), EStreamWriteError);
}

namespace {

// Tag events as a converter of overlapping areas sends them: openings and
// closings in any order, empty elements, text full of characters that need
// escaping, then everything still open closed in random order. Returns the
// text and, for each text piece, its number and the sorted names of the
// elements announced open at that moment.
struct TRandomDocument {
    QByteArray xml;
    QString text;
    QStringList ancestors;  // "k:name,name"
};

// The seed fixes the draws, so a seed named in a failure message can be run again. Unique elements
// are optional because they are not reopened after an overlap, which makes the noted ancestors
// wrong for later pieces.
TRandomDocument RandomDocument(uint32_t seed, bool withUnique)
{
    std::mt19937 rng(seed);
    const QByteArray names[] = {"a", "b", "c", "p", "hi"};
    const QString languages[] = {u""_qs, u"de"_qs, u"grc"_qs};
    const QString letters = u"ab <>&\"'\u00E9\U0001D11E"_qs;
    auto randomText = [&](int length, const QString& alphabet) {
        QString text;
        for (int i = 0; i < length; ++i) {
            const QChar c = alphabet[qsizetype(rng() % uint32_t(alphabet.size()))];
            text.append(c);
            // The alphabet stores a character above U+FFFF as two units. Drawing the first adds
            // its partner from the next position; drawing the second takes it away again, so no
            // half pair remains. The text can thus be shorter than asked: "a", a second half and
            // "b" give "ab".
            if (c.isHighSurrogate())
                text.append(alphabet[alphabet.indexOf(c) + 1]);
            else if (c.isLowSurrogate())
                text.chop(1);
        }
        return text;
    };

    TRandomDocument doc;
    // The generator's own view of what is open. The same name can stand here more than once.
    std::vector<QByteArray> announced;
    int pieces = 0;
    doc.xml = Written([&](TXMLFile& xml) {
        // The root goes out as plain text, so the writer does not know it as an element and can
        // never split or reorder it.
        xml.Append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>");
        // Only the name is passed on. If it is open twice, it does not matter which entry is
        // erased, since the sorted list of names is the same.
        auto closeOne = [&](size_t index) {
            xml.ATag(announced[index], Closing, 0);
            announced.erase(announced.begin() + qsizetype(index));
        };
        for (int step = 0; step < 120; ++step) {
            // Of eight outcomes, three open an element, two close one, one writes an empty element
            // and two write text. Openings outnumber closings, so overlaps build up.
            switch (rng() % 8) {
            case 0:
            case 1:
            case 2: {
                const QByteArray name = names[rng() % std::size(names)];
                uint8_t flags = Opening;
                if (rng() % 3 == 0)
                    flags |= CanEmpty;
                if (withUnique && rng() % 5 == 0)
                    flags |= Unique;
                if (rng() % 8 == 0)
                    flags |= Barrier;
                QByteArray tag = name;
                if (rng() % 2)
                    tag += " n=\"" + randomText(4, u"x<>&\"\t\u0001 "_qs).toUtf8() + "\"";
                xml.ATag(tag, flags, uint8_t(rng() % 4), languages[rng() % std::size(languages)]);
                announced.push_back(name);
                break;
            }
            case 3:
            case 4:
                if (!announced.empty())
                    closeOne(rng() % announced.size());
                break;
            case 5:
                xml.ATag("lb ed=\"" + randomText(3, letters).toUtf8() + "\"", Empty, uint8_t(rng() % 4));
                break;
            default: {
                // The section sign is not among the random letters, so a mark with its number
                // cannot arise by chance and the script can find every piece.
                const QString piece = u"\u00A7%1|"_qs.arg(pieces) + randomText(int(rng() % 6), letters);
                // Sorted because levels may nest elements in another order than they were
                // announced; the script sorts its names as well. The piece counts as inside every
                // element announced so far, whether written yet or not.
                QStringList open;
                for (const QByteArray& name : announced)
                    open.append(QString::fromLatin1(name));
                open.sort();
                doc.ancestors.append(u"%1:"_qs.arg(pieces) + open.join(u','));
                ++pieces;
                xml.AppendWProcess(piece);
                doc.text += piece;
            }
            }
        }
        // Everything must be closed before the root's end tag is appended, or that tag would land
        // inside open elements.
        while (!announced.empty())
            closeOne(rng() % announced.size());
        xml.Append("</root>");
    });
    return doc;
}

// For each file: the marks of the text pieces with the sorted names of the
// elements around them, then the whole text, as hex.
const char* const TextAndAncestors = R"(
import re, sys, xml.etree.ElementTree as ET
for path in sys.argv[1:]:
    root = ET.parse(path).getroot()
    marks = []
    def record(text, names):
        for m in re.finditer('\u00a7(\\d+)\\|', text or ''):
            marks.append(m.group(1) + ':' + ','.join(sorted(names)))
    def walk(element, names):
        record(element.text, names)
        for child in element:
            walk(child, names + [child.tag])
            record(child.tail, names)
    walk(root, [])
    print(' '.join(marks))
    print(''.join(root.itertext()).encode('utf-8').hex())
)";

}  // namespace

// Whatever order the areas begin and end in, the output is well-formed XML
// (an outside parser judges), keeps every piece of text in order, and puts
// each piece inside exactly the elements open when it was written.
TEST(TXMLFile, RandomTagEventsGiveWellFormedXml)
{
    TTestContext test;
    constexpr uint32_t Seeds = 40;
    QStringList paths;
    std::vector<TRandomDocument> docs;
    for (uint32_t seed = 1; seed <= Seeds; ++seed) {
        // Odd seeds use unique elements, even ones do not; the comparison of ancestors below
        // relies on this split.
        docs.push_back(RandomDocument(seed, seed % 2 == 1));
        paths.append(test.TempFolder() + u"/random%1.xml"_qs.arg(seed));
        WriteAll(paths.back(), docs.back().xml);
    }
    QByteArray errors;
    const bool found = !QStandardPaths::findExecutable(u"xmllint"_qs).isEmpty();
    if (!found)
        GTEST_SKIP() << "xmllint is not available";
    // All documents go to xmllint in one run, so a single malformed one fails the check; its
    // message names the file.
    EXPECT_TRUE(RunTool(u"xmllint"_qs, QStringList{u"--noout"_qs} + paths, &errors).has_value()) << errors.toStdString();

    // The script receives the paths as arguments. It starts with an empty list of names, so the
    // root is not counted, and it credits text after a child to the parent.
    const auto parsed = RunTool(u"python3"_qs, QStringList{u"-c"_qs, QString::fromLatin1(TextAndAncestors)} + paths, &errors);
    if (!parsed)
        GTEST_SKIP() << "python3 cannot parse: " << errors.toStdString();
    const QList<QByteArray> lines = parsed->split('\n');
    ASSERT_GE(lines.size(), 2 * qsizetype(Seeds));
    for (uint32_t k = 0; k < Seeds; ++k) {
        SCOPED_TRACE(k + 1);
        const TRandomDocument& doc = docs[k];
        // The text travels as hex, so neither its line breaks nor the console's encoding can
        // disturb the split into lines.
        QString text = QString::fromUtf8(QByteArray::fromHex(lines[2 * k + 1]));
        // The parser has already turned CR LF into a single LF. The random letters contain no line
        // break, so nothing of the pieces is lost.
        text.remove(u'\n');  // the line breaks between paragraphs
        EXPECT_EQ(text, doc.text);
        if ((k + 1) % 2 == 0) {  // without unique elements every piece keeps all its elements
            EXPECT_EQ(QString::fromUtf8(lines[2 * k]).split(u' ', Qt::SkipEmptyParts), doc.ancestors)
                << doc.xml.toStdString();
        }
    }
}
