/*
 * Refreshes the entry references of a small document and prints each with the text after its tag,
 * for reading by eye.
 */
#include "ReferenceFixture.h"

#include "document/TDatei.h"
#include "document/text/TAppFile.h"
#include "document/text/TNotFile.h"
#include "document/text/TTxtFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TEntryReference, Explore)
{
    TReferenceDoc doc("alpha beta gamma alpha delta alpha\r\nsecond line here\r\n", "",
                      "{W\xC2\x81" "0\\#\\W} a\r\n{W\xC2\x81" "3\\#\\W} b\r\n{W\xC2\x81" "1-4\\#\\W} c\r\n");
    TAppFile& app = doc.App();
    // The tags are looked up again in each round because a refreshed reference can change length
    // and move the tags behind it.
    for (size_t k = 0; k < EntryTags(app).size(); ++k)
        app.UpdateReference(EntryTags(app)[k]);
    for (int32_t A : EntryTags(app))
        std::cout << "[" << ReferenceText(app, A).toStdString() << "] " << app.GetAnsiString(A, A + 20).toStdString() << "\n";
}
