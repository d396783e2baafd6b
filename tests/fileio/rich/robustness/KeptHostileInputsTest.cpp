// The inputs kept under fuzz/ for the rich readers (each seed, and each input that once crashed,
// leaked or exhausted memory), replayed here so the sanitizer build (scripts/test --sanitize)
// runs them under AddressSanitizer and UBSan too; and a web archive nested a hundred thousand
// deep, too large to keep, made at run time.
#include "entries/FuzzEntries.h"
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "support/BinaryPropertyListBuilder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string_view RichTargets[] = {"word", "rich_rtf",    "rtfd",       "html",         "docx",
                                        "odt",  "web_archive", "old_format", "property_list"};

QStringList keptInputs(std::string_view target)
{
    QStringList paths;
    for (const char *kind : {"corpus", "regressions"}) {
        const QDir folder(
            QStringLiteral(VX_FUZZ_DIR "/%1/%2")
                .arg(QLatin1String(kind), QString::fromLatin1(target.data(), target.size())));
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            paths.append(folder.filePath(name));
    }
    return paths;
}

class KeptHostileInputs : public ::testing::TestWithParam<std::string_view>
{
};

} // namespace

TEST_P(KeptHostileInputs, PassThroughTheirReader)
{
    const auto target = std::find_if(std::begin(vxfuzz::kTargets), std::end(vxfuzz::kTargets),
                                     [](const vxfuzz::Target &t) { return t.name == GetParam(); });
    ASSERT_NE(target, std::end(vxfuzz::kTargets));
    const QStringList inputs = keptInputs(GetParam());
    EXPECT_FALSE(inputs.isEmpty());
    for (const QString &path : inputs) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        target->run(file.readAll());
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, KeptHostileInputs, ::testing::ValuesIn(RichTargets),
                         [](const auto &info) { return std::string(info.param); });

TEST(HostileWebArchive, NestedAHundredThousandDeepIsRefusedWithTheReason)
{
    BinaryPropertyListBuilder plist;
    plist.beginWebArchive();
    const auto nested = plist.nestedArrays(100'000);
    const QByteArray bytes = plist.bytes(plist.webArchive(
        "<p>x</p>", plist.ascii("UTF-8"), {{plist.ascii("WebSubresources"), nested}}));
    const rich::RichReadOutcome read =
        rich::codecForDocumentType(DocumentTypeWebArchive)->read(bytes, {});
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.fault.isEmpty());
}

// libgsf leaks what it read of a directory that reaches an entry twice; it never sees one.
TEST(HostileWordFile, ADirectoryReachingAnEntryTwiceIsRefusedWithTheReason)
{
    QFile file(
        QStringLiteral(VX_FUZZ_DIR "/regressions/word/directory-reaches-an-entry-twice.doc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const rich::RichReadOutcome read =
        rich::codecForDocumentType(DocumentTypeWord)->read(file.readAll(), {});
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.fault.contains(QLatin1String("reaches an entry twice")))
        << read.fault.toStdString();
}
