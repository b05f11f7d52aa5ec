#include "tests/editor/DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/fields/MinimalFieldKinds.h"
#include "editor/fields/TEditorFieldServices.h"
#include "editor/fields/TFieldKind.h"
#include "editor/fields/TTextField.h"
#include "editor/intext/TTextObjectClass.h"
#include "editor/intext/TTextObjectHost.h"

#include <gtest/gtest.h>

namespace {

// A kind fake: records what the frame asks of its fields.
class TRecordingKind : public TFieldKind {
public:
    TRecordingKind(int32_t id, bool editable, QStringList& log) : Id(id), IsEditable(editable), Log(log) {}
    int32_t TypeID() const override { return Id; }
    bool Editable() const override { return IsEditable; }
    std::unique_ptr<TTextField> CreateField(TDCFile* AF, int32_t AA) const override;

    int32_t Id;
    bool IsEditable;
    QStringList& Log;
    QByteArray UpdateText;
    QString DialogText;      // set as the content on OK
    bool Crossdoc = false;
    bool ReplacesWhole = false;
    bool WithReferences = false;
};

class TRecordingField : public TTextReference {
public:
    TRecordingField(const TRecordingKind& kind, TDCFile* AF, int32_t AA) : TTextReference(AF, AA), K(kind) { Init(); }
    const TFieldKind& Kind() const override { return K; }
    void SetParam(const QByteArray& P) override { K.Log << "param " + QString::fromLatin1(P); }
    void GetUpdate(bool, QByteArray& S) override { S = K.UpdateText; }
    bool UpdateReplacesWhole() const override { return K.ReplacesWhole; }
    bool IsCrossdoc() const override { return K.Crossdoc; }
    bool UpdateWithReferences() const override { return K.WithReferences; }
    void SetNeedUmbruch() override { K.Log << QStringLiteral("needs pagination at %1").arg(A); }
    bool Dialog(QString* Content) override
    {
        K.Log << "dialog " + (Content ? *Content : QString());
        if (Content)
            *Content = K.DialogText;
        return true;
    }

    const TRecordingKind& K;
};

std::unique_ptr<TTextField> TRecordingKind::CreateField(TDCFile* AF, int32_t AA) const
{
    return std::make_unique<TRecordingField>(*this, AF, AA);
}

class TBusyHost : public TTextObjectHost {
public:
    bool BackgroundActivity() override { return true; }
};

struct TFieldsFixture {
    explicit TFieldsFixture(const QByteArray& text)
    {
        TFieldServices::Install(std::make_unique<TEditorFieldServices>());
        D = fx.MakeDocument(text);
        F = D->Format->TxtFile.get();
    }
    ~TFieldsFixture()
    {
        for (int32_t id : Replaced)
            FieldRegistry::Replace(id, nullptr);
        TFieldServices::Install(nullptr);
        TTextObjectHost::Install(nullptr);
    }
    TRecordingKind& Kind(int32_t id, bool editable = false)
    {
        Kinds.push_back(std::make_unique<TRecordingKind>(id, editable, Log));
        FieldRegistry::Replace(id, Kinds.back().get());
        Replaced.push_back(id);
        return *Kinds.back();
    }
    int32_t At(const char* s, int n = 0)
    {
        int32_t p = F->Search(0, s);
        while (n-- > 0 && p >= 0)
            p = F->Search(p + 1, s);
        return p;
    }
    QByteArray Text() { return F->GetAnsiString(0, F->PosLast() - 1); }

    TDChildFixture fx;
    QStringList Log;
    TDatei* D = nullptr;
    TDCFile* F = nullptr;
    std::vector<std::unique_ptr<TRecordingKind>> Kinds;
    std::vector<int32_t> Replaced;
};

}  // namespace

// The registry's kinds in order, and which field markup makes which kind.
TEST(TextFields, RegistryAndMarkup)
{
    std::vector<int32_t> ids;
    for (const TFieldKind* k : FieldRegistry::Kinds())
        ids.push_back(k->TypeID());
    EXPECT_EQ(ids, std::vector<int32_t>({4, 1, 3, 2, 5, 6, 8, 7, 9, 10, 11}));

    // The index keeps its minimal kind until the program puts its own in.
    TFieldsFixture t("a{E7|Ka|xB\\c\\E}b{T12\\c\\T}c{Tab\\c\\T}d{T\r\n");
    const int32_t one = t.At("{E7|"), twelve = t.At("{T12"), letters = t.At("{Tab"), open = t.At("{T", 2);
    std::unique_ptr<TTextField> field = TTextField::Get(*t.F, one);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(&field->Kind(), FieldRegistry::KindOf(7));
    EXPECT_EQ(field->GetParam(), QByteArray("7|Ka|xB"));
    EXPECT_EQ(TTextField::Get(*t.F, twelve), nullptr);
    EXPECT_EQ(TTextField::Get(*t.F, letters), nullptr);
    EXPECT_EQ(TTextField::GetTyp(*t.F, open), 0);
    EXPECT_EQ(TTextField::GetTyp(*t.F, one + 1), 0);
}

// Parameters reach the kind in their order, each without its bar.
TEST(TextFields, ParametersInOrder)
{
    TFieldsFixture t("a{T4|Ka|xB|\\c\\T}b\r\n");
    t.Kind(4);
    ASSERT_NE(TTextField::Get(*t.F, t.At("{T")), nullptr);
    EXPECT_EQ(t.Log, QStringList({"param Ka", "param xB", "param "}));
}

// A range over a "{T" and an earlier, still open "{E" means the editable field; inside
// an editable field's content the field is still found, inside a computed
// field's not.
TEST(TextFields, Lookup)
{
    TFieldsFixture t("x{E6\\ed{T1\\co\\T}\\E}y{T1\\zz\\T}\r\n");
    const int32_t e = t.At("{E"), c = t.At("{T");
    EXPECT_EQ(TTextField::GetPos(*t.F, e, c + 2), e);
    EXPECT_EQ(TTextField::GetPos(*t.F, t.At("ed"), t.At("ed") + 1), e);
    EXPECT_EQ(TTextField::GetPos(*t.F, t.At("zz"), t.At("zz") + 1), -1);
    std::unique_ptr<TTextObject> object = TextObjectRegistry::Get(*t.F, e, e + 2);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Position(), e);
}

// A new field without computed text shows the placeholder.
TEST(TextFields, InsertNewUsesThePlaceholder)
{
    TFieldsFixture t("ab\r\n");
    TRecordingKind& kind = t.Kind(4);
    kind.WithReferences = true;
    std::unique_ptr<TTextField> field = kind.CreateField(t.F, -1);
    field->InsertNew(t.At("b"));
    EXPECT_TRUE(t.Text().contains("a{T4\\##\\T}b")) << t.Text().constData();
    EXPECT_TRUE(t.D->Format->UpdateTextRef);
}

// Updates keep a leading format opening, replace the whole field when the
// kind says so, and change nothing for an empty text or while the
// background pagination works.
TEST(TextFields, Update)
{
    TFieldsFixture t("a{T4\\{F|B+\\old\\F}\\T}b{T5\\old\\T}c\r\n");
    TRecordingKind& keeps = t.Kind(4);
    TRecordingKind& whole = t.Kind(5);
    keeps.UpdateText = "new";
    whole.UpdateText = "plain";
    whole.ReplacesWhole = true;

    const QByteArray before = t.Text();
    TTextObjectHost::Install(std::make_unique<TBusyHost>());
    TTextField::Get(*t.F, t.At("{T4"))->Update(nullptr, false);
    EXPECT_EQ(t.Text(), before);
    TTextObjectHost::Install(nullptr);

    TTextField::Get(*t.F, t.At("{T4"))->Update(nullptr, false);
    EXPECT_TRUE(t.Text().contains("a{T4\\{F|B+\\new")) << t.Text().constData();
    EXPECT_FALSE(t.Text().contains("old\\F}"));
    TTextField::Get(*t.F, t.At("{T5"))->Update(nullptr, false);
    EXPECT_TRUE(t.Text().contains("plainc")) << t.Text().constData();
    EXPECT_FALSE(t.Text().contains("{T5"));

    const QByteArray now = t.Text();
    keeps.UpdateText.clear();
    TTextField::Get(*t.F, t.At("{T4"))->Update(nullptr, false);
    EXPECT_EQ(t.Text(), now);
}

// Inserting from the dialog: refused inside markup and at 0, a range's
// plain text goes to the dialog, the field replaces the range.
TEST(TextFields, InsertFromDialog)
{
    TFieldsFixture t("one two{V1\\x\\V}three\r\n");
    TRecordingKind& kind = t.Kind(6, true);
    kind.DialogText = QStringLiteral("link");
    kind.WithReferences = true;
    EXPECT_FALSE(kind.InsertFromDialog(*t.F, 0, 0));
    EXPECT_FALSE(kind.InsertFromDialog(*t.F, t.At("x\\V"), t.At("x\\V")));
    EXPECT_TRUE(t.Log.isEmpty());

    const int32_t from = t.At("two");
    EXPECT_TRUE(kind.InsertFromDialog(*t.F, from + 3, from));
    EXPECT_EQ(t.Log, QStringList({"dialog two"}));
    EXPECT_TRUE(t.Text().contains("one {E6\\link\\E}{V1")) << t.Text().constData();
    EXPECT_TRUE(t.D->Format->UpdateTextRef);

    // No selection (mark -1): the field goes to the caret.
    t.Log.clear();
    EXPECT_TRUE(kind.InsertFromDialog(*t.F, t.At("three"), -1));
    EXPECT_EQ(t.Log, QStringList({"dialog "}));
    EXPECT_TRUE(t.Text().contains("\\V}{E6\\link\\E}three")) << t.Text().constData();
}

// With UpdateTextRef set the pagination needs visit every field, those
// referring to another document only on request; unset, no field is made.
TEST(TextFields, PaginationNeeds)
{
    TFieldsFixture t("a{T4\\x\\T}b{T5\\y\\T}c{E6\\z\\E}d\r\n");
    t.Kind(4);
    t.Kind(5).Crossdoc = true;
    t.Kind(6, true);
    const int32_t four = t.At("{T4"), five = t.At("{T5"), six = t.At("{E6");

    t.D->Format->UpdateTextRef = false;
    t.F->GetNeedUmbruch(false, 0);
    EXPECT_TRUE(t.Log.isEmpty());

    t.D->Format->UpdateTextRef = true;
    t.F->GetNeedUmbruch(false, 0);
    EXPECT_EQ(t.Log, QStringList({QStringLiteral("needs pagination at %1").arg(four),
                                  QStringLiteral("needs pagination at %1").arg(six)}));
    t.Log.clear();
    t.F->GetNeedUmbruch(true, 0);
    EXPECT_EQ(t.Log.size(), 3);
    EXPECT_TRUE(t.Log.contains(QStringLiteral("needs pagination at %1").arg(five)));
}
