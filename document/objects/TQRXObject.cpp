/*
 * Keeps an embedded object's size, baseline and data range, and turns them into record text and
 * back. ReadData and WriteData share their keys, N and M standing for A1 and A2. The range means
 * bytes in the owner's data file, so WriteDataTo copies from there through Owner and then sets the
 * range to the copy's. Clone joins CreateSame and Assign, so a derived class with fields of its
 * own needs both.
 */
#include "document/objects/TQRXObject.h"

#include "document/TDatei.h"
#include "document/objects/ObjectDataFile.h"
#include "document/objects/TQRXObjects.h"
#include "core/numbers/NumberParsing.h"
#include "platform/TAppContext.h"

#include <QFile>

TQRXObject::TQRXObject()
{
    TQRXObject::Init();
}

TQRXObject::~TQRXObject() = default;

void TQRXObject::SetSize(int32_t cx, int32_t cy)
{
    FCX = cx;
    FCY = cy;
}

void TQRXObject::Init()
{
    ID = -1;
    FCX = FreshSize;
    FCY = FreshSize;
    FDBaseLine = 0;
    A1 = -1;
    A2 = -1;
}

int32_t ObjectFieldInt(const QByteArray& value)
{
    qsizetype i = 0;
    const bool negative = value.startsWith('-');
    if (negative)
        ++i;
    // Stopping v one past INT32_MAX keeps long digit runs from overflowing and still lets
    // "-2147483648" through; "3000000000" gives 2147483647 and "12a3" gives 12.
    int64_t v = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (value[i] - '0'), int64_t(INT32_MAX) + 1);
    return int32_t(std::clamp<int64_t>(negative ? -v : v, INT32_MIN, INT32_MAX));
}

// A field that is missing keeps its present value, and of two with the same key the later wins.
void TQRXObject::ReadData(const QByteArray& text)
{
    for (const QByteArray& field : text.split('|')) {
        if (field.isEmpty())
            continue;
        const QByteArray value = field.mid(1);
        switch (std::toupper(static_cast<unsigned char>(field[0]))) {
        case 'B': FDBaseLine = ObjectFieldInt(value); break;
        case 'M': A2 = ObjectFieldInt(value); break;
        case 'N': A1 = ObjectFieldInt(value); break;
        case 'X': FCX = ObjectFieldInt(value); break;
        case 'Y': FCY = ObjectFieldInt(value); break;
        default: break;
        }
    }
}

QByteArray TQRXObject::WriteData() const
{
    QByteArray text = "|X" + QByteArray::number(FCX) + "|Y" + QByteArray::number(FCY);
    if (FDBaseLine != 0)
        text += "|B" + QByteArray::number(FDBaseLine);
    return text + "|N" + QByteArray::number(A1) + "|M" + QByteArray::number(A2);
}

void TQRXObject::WriteDataTo(QFile& newFile)
{
    if (A1 < 0 || Owner == nullptr)
        return;
    const TObjectDataRange range = AppendDataRange(Owner->DataFile(), A1, A2, newFile);
    A1 = range.A1;
    A2 = range.A2;
}

void TQRXObject::Assign(const TQRXObject& O)
{
    // The copy shares id, owner and range with its source, so whoever puts it into another list
    // must renumber it and move its bytes, as MakeNewIDs does.
    ID = O.ID;
    Owner = O.Owner;
    FCX = O.FCX;
    FCY = O.FCY;
    FDBaseLine = O.FDBaseLine;
    A1 = O.A1;
    A2 = O.A2;
}

QStringList TQRXObject::InitMenu()
{
    QStringList items;
    for (int32_t i = 0; i < ObjectMenuItems; ++i)
        items << QString();
    return items;
}

void TQRXObject::ExecuteMenu(int32_t)
{
    TAppContext::Current().UI().Beep();
}

std::unique_ptr<TQRXObject> TQRXObject::CreateSame() const
{
    return std::make_unique<TQRXObject>();
}

std::unique_ptr<TQRXObject> TQRXObject::Clone() const
{
    std::unique_ptr<TQRXObject> copy = CreateSame();
    copy->Assign(*this);
    return copy;
}

QString TQRXObject::DocumentPath() const
{
    return Owner != nullptr && Owner->Datei() != nullptr ? Owner->Datei()->PathName() : QString();
}
