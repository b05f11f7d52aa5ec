/*
 * Describes a format's differences in words, passing DescribeFormat either paragraph or font
 * attributes and null for the other.
 */
#include "editor/usedformats/TFormatType.h"

#include "dialogs/formatdescription/FormatDescription.h"

QString TFTAbsatz::AsString() const
{
    return DescribeFormat(QString(), QString(), &Ab, nullptr, false, true);
}

QString TFTSchrift::AsString() const
{
    return DescribeFormat(QString(), QString(), nullptr, &Sch, false, false);
}
