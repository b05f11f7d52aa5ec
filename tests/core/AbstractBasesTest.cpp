#include "core/TDChildBasic.h"
#include "core/TDateiFormatBasic.h"
#include "core/format/TMargin.h"
#include "core/TQRXMainBasic.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Implements only one of the two font operations: not a class one can make.
class THalfFormat : public TDateiFormatBasic {
public:
    int32_t FontToID(const QString&) override { return 1; }
};

// Nothing but the fields and the two operations of the base.
class TTwoTemplateFormat : public TDateiFormatBasic {
public:
    int32_t FontToID(const QString& name) override { return name == u"Noto Serif"_qs ? 1 : 2; }
    QString IDToFontStr(int32_t id) override { return id == 1 ? u"Noto Serif"_qs : u"Noto Sans"_qs; }
};

}  // namespace

// A missing operation is refused when the program is built.
static_assert(std::is_abstract_v<TDateiFormatBasic>);
static_assert(std::is_abstract_v<THalfFormat>);
static_assert(!std::is_abstract_v<TTwoTemplateFormat>);
static_assert(std::is_abstract_v<TQRXMainBasic>);
static_assert(std::is_abstract_v<TDChildBasic>);
static_assert(rm_None == 0 && rm_Margin == 12);

TEST(TDateiFormatBasic, AnyDescendantReadsAndWritesTheForms)
{
    TTestContext test;
    TTwoTemplateFormat format;
    format.Version = 100300;
    TFontVorl first;
    first.ID = 1;
    first.S.Size = 90;
    TFontVorl second;
    second.ID = 2;
    second.S.SchriftSetFontName(u"Noto Sans"_qs);
    format.FontVorl = {first, second};
    EXPECT_EQ(format.nFontVorl(), 2);
    EXPECT_EQ(format.nParaVorl(), 0);

    TMargin m;
    m.Absatz.Schrift.SchriftSetFontName(u"Noto Serif"_qs);
    QByteArray text;
    m.ToString(&format, nullptr, 0, text);
    EXPECT_EQ(text, "QFg1^'^'");

    TMargin back;
    back.FromString(text + "|FP2||", nullptr, &format);
    EXPECT_EQ(back.Absatz.Schrift.SchriftFontName(), u"Noto Sans"_qs);  // the template's font comes later
}
