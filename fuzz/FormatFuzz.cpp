// The Format, Fonts and Sigla part readers over arbitrary text, then the
// format written back and read again: every input must read, with damaged
// items skipped, and what was read must write and read once more.
#include "FormatTestSupport.h"
#include "FuzzSupport.h"

#include "document/format/TDateiFormat.h"
#include "document/container/TQRXMainFileText.h"

#include <QByteArray>

namespace {

constexpr int32_t ChangeNrOverDefaults = 2;  // as a document reads its Format part, over defaults already there
constexpr uint16_t WholeFormat = 7;
constexpr uint8_t CopyWithSigla = 2;

// The defaults a document's Format part is read over come from the
// settings, never from the input: they are read once and copied.
TDateiFormat& Defaults()
{
    static TFormatOwner owner;
    static const bool read = (owner.Format->ReadIni(false), true);
    (void)read;
    return *owner.Format;
}

// The Fonts reader meets its text as a part of a container; the Format part
// beside it gives the version the table is repaired for.
void ReadFontsPart(TDateiFormat& format, const QByteArray& text)
{
    QByteArray bytes("\xEF\xBB\xBFQRX_10.04\x01\x01");
    for (const char* name : {"Fonts", "Format"})
        bytes += QByteArray("{") + name + '\\' + text + '\\' + name + "}\r\n";
    bytes += '\x01';
    auto container = TQRXMainFileText::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
    format.ReadFonts(*container);
}

void ReadBack(TDateiFormat& format)
{
    const QByteArray text = format.AsString(WholeFormat);
    const QByteArray sigla = format.SiglaToString();
    TFormatOwner again;
    again.Format->SetFonts(format.Fonts());
    // The whole format was written, so the defaults a reading as a document
    // would take first are all replaced: read without them.
    again.Format->FromString(text, ChangeNrOverDefaults, false);
    again.Format->SiglaFromString(sigla, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFuzzContext fuzz;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // One turn per input, chosen by its first byte: both turns on every
    // input doubled the cost of each, and the fuzzer reaches either way.
    const bool importing = size > 0 && (data[0] & 1) != 0;
    TFormatOwner owner;
    TDateiFormat& format = *owner.Format;
    format.AssignFrom(Defaults(), CopyWithSigla);
    ReadFontsPart(format, input);
    format.FromString(input, ChangeNrOverDefaults, importing);
    // The legacy (pre-UTF-8) sigla reading takes the importing turn.
    format.SiglaFromString(input, !importing);
    ReadBack(format);
    return 0;
}
