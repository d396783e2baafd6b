// Web archives from anywhere, opened the way File ▸ Open opens them: their property lists are
// read through the guarded reader, so a string holding U+0000 opens and a key holding it or a
// nesting a hundred thousand deep is refused with the reason, never a crash.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "support/BinaryPropertyListBuilder.h"
#include "support/EditorFixture.h"
#include "support/FileTestHelpers.h"

#include <QFile>

#include <functional>

namespace {

using Ref = BinaryPropertyListBuilder::Ref;

struct HostileArchive
{
    const char *name;
    // A function rather than the bytes themselves, so an archive is built when its test runs and
    // not while the table is set up.
    std::function<QByteArray()> bytes;
    const char *reason; // null: it opens
};

// Lets GoogleTest print the row's name in place of the struct's raw bytes.
void PrintTo(const HostileArchive &archive, std::ostream *out)
{
    *out << archive.name;
}

const QByteArray Page("<html><body><p>Hello archive</p></body></html>");

QByteArray zeroInAString()
{
    BinaryPropertyListBuilder plist;
    // QStringLiteral takes its length from the literal, so the zero stays inside and the string
    // has seven characters. It goes where the other archives pass a plain "UTF-8".
    const Ref name = plist.utf16(QStringLiteral("UTF-8\u0000\u00e9"));
    return plist.bytes(plist.webArchive(Page, name));
}

QByteArray zeroInAKey()
{
    BinaryPropertyListBuilder plist;
    const Ref key = plist.utf16(QStringLiteral("Web\u0000\u00e9"));
    // The odd key is added beside the usual entries, so the archive is sound apart from that one
    // key.
    return plist.bytes(plist.webArchive(Page, plist.ascii("UTF-8"), {{key, plist.ascii("x")}}));
}

QByteArray nestedDeep()
{
    BinaryPropertyListBuilder plist;
    plist.beginWebArchive();
    const Ref nested = plist.nestedArrays(100'000);
    // The nesting hangs under a key that web archives really use, with an array as its value.
    return plist.bytes(
        plist.webArchive(Page, plist.ascii("UTF-8"), {{plist.ascii("WebSubresources"), nested}}));
}

class HostileWebArchive : public EditorFixture, public ::testing::WithParamInterface<HostileArchive>
{
};

} // namespace

TEST_P(HostileWebArchive, OpensOrIsRefusedWithTheReason)
{
    const QByteArray bytes = GetParam().bytes();
    const QString file = makeFile(QStringLiteral("page.webarchive"), bytes);
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(file, nullptr);
    if (!GetParam().reason) {
        ASSERT_TRUE(document);
        // Opening goes on after openFile() has returned, so the text can be checked only after
        // this wait.
        ASSERT_TRUE(waitUntilOpened({document}));
        EXPECT_TRUE(document->isRichText());
        EXPECT_EQ(document->string(), QStringLiteral("Hello archive"));
        EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'\n').toStdString();
    } else {
        // The refusal shows at once as a null document, but the alert may come later and has to be
        // waited for. That wait is an ASSERT because first() needs a list that is not empty.
        EXPECT_FALSE(document);
        ASSERT_TRUE(eventually([&] { return !alertMessages().isEmpty(); }));
        EXPECT_TRUE(alertMessages().first().contains(QLatin1String("The file could not be read.")))
            << alertMessages().first().toStdString();
        EXPECT_TRUE(alertMessages().first().contains(QLatin1String(GetParam().reason)))
            << alertMessages().first().toStdString();
    }
    // Holds for both outcomes: neither opening nor refusing may change the file on disk.
    EXPECT_EQ(filetest::readBytes(file), bytes);
}

// Each reason is a fragment of the alert's text. It tells the refusals apart, so a row cannot pass
// by failing for another row's cause.
INSTANTIATE_TEST_SUITE_P(PropertyLists, HostileWebArchive,
                         ::testing::Values(HostileArchive{"ZeroInsideAString", zeroInAString,
                                                          nullptr},
                                           HostileArchive{"ZeroInsideAKey", zeroInAKey,
                                                          "holds a key that is no plain string"},
                                           HostileArchive{"NestedAHundredThousandDeep", nestedDeep,
                                                          "nested too deeply"}),
                         [](const auto &info) { return std::string(info.param.name); });
