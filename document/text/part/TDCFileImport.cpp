#include "document/text/part/TDCFile.h"

#include "core/markup/MarkupConversion.h"
#include "core/tables/WritingDirection.h"
#include "core/text/TTextFile.h"
#include "document/text/part/ParagraphDirection.h"
#include "platform/Errors.h"

#include <memory>
#include <optional>

namespace {

constexpr int32_t InsertBlockBytes = 65536;  // marked-up bytes per insertion

// The program's text files: a byte-order mark chooses UTF-16 LE, UTF-16 BE
// or UTF-8; an unmarked file that reads as UTF-8 is UTF-8; anything else is
// 8-bit text in the legacy code page. Null when the file cannot be opened
// or its first bytes cannot be read.
std::unique_ptr<TTextFile> OpenImport(const QString& fileName)
{
    try {
        std::unique_ptr<TTextFile> file = TTextFile::Create(fileName);
        if (file->Typ() == typ8bit && !file->CheckUTF8())
            file->SetConvertAnsi(true);
        return file;
    } catch (const ESilentAbort&) {
        return nullptr;
    } catch (const EFileError&) {
        return nullptr;
    }
}

bool IsDroppedControl(char32_t c)
{
    return c < 32 && c != '\t' && c != '\n' && c != '\r';
}

// The stored form of one imported character.
void AppendImported(QByteArray& out, char32_t c)
{
    if (IsDroppedControl(c))
        return;
    if (c < 127 && c != '\\' && c != '^' && c != '{' && c != '}') {
        out += char(c);
        return;
    }
    switch (c) {
    case 0x82:
        out += "^!";
        return;
    case 0xA0:
        out += "^.";
        return;
    case 0xAD:
        out += "^-";
        return;
    default:
        break;
    }
    if (c > 0x10FFFF)
        c = 0xFFFD;
    char16_t units[2] = {};
    const qsizetype n = QChar::requiresSurrogates(c) ? 2 : 1;
    if (n == 2) {
        units[0] = QChar::highSurrogate(c);
        units[1] = QChar::lowSurrogate(c);
    } else {
        units[0] = char16_t(c);
    }
    out += StrToMarkup(QString(reinterpret_cast<const QChar*>(units), n), false);
}

}  // namespace

// Each character is converted on its own, exactly as if it were inserted
// alone, but the results go in blocks: one store change (and one undo
// record and change report) per block instead of per character. A line
// feed without a carriage return before it (a text file with Linux line
// ends) ends a paragraph as CR LF does. A paragraph whose first letter with
// a strong direction is right to left (a line of Hebrew or Arabic) comes in
// right to left, as the other imports decide it.
bool TDCFile::ImportTextfile(const QString& FN, int32_t A)
{
    const std::unique_ptr<TTextFile> file = OpenImport(FN);
    if (!file)
        return false;
    QByteArray block;
    const auto insertBlock = [&] {
        Ins(A - 1, A, block.constData());
        A += int32_t(block.size());
        block.clear();
    };
    QByteArray rightToLeftArea;
    std::optional<bool> strong;  // of the paragraph's first letter that has one
    bool pendingCR = false;      // a CR that a LF may make a paragraph end
    const auto endParagraph = [&] {
        if (strong.value_or(false)) {
            if (rightToLeftArea.isEmpty())
                rightToLeftArea = RightToLeftParagraphArea(*this);
            block += rightToLeftArea;
        }
        block += "\r\n";
        strong.reset();
    };
    try {
        while (!file->Eof()) {
            const char32_t c = file->ReadChar32();
            if (c == '\n') {
                endParagraph();
            } else {
                if (pendingCR)
                    block += '\r';
                if (!strong && c != '\r')
                    strong = StrongDirection(c);
                if (c != '\r')
                    AppendImported(block, c);
            }
            pendingCR = c == '\r';
            if (block.size() >= InsertBlockBytes)
                insertBlock();
        }
    } catch (const EFileError&) {
        return false;
    }
    if (pendingCR)
        block += '\r';
    if (!block.isEmpty())
        insertBlock();
    // The last line without a line end joins the paragraph at A.
    if (strong.value_or(false))
        MakeParagraphRightToLeft(*this, A);
    return true;
}
