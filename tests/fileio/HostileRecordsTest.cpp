// Per-file records whose values no setting can take are ignored as a whole; colours are clamped.
#include "fileio/DocumentAttributeRecord.h"
#include "fileio/OtherAttributeRecord.h"
#include "fileio/ResourceForkAttributes.h"
#include "platform/Archive.h"
#include "platform/ResourceFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using platform::ArchiveRecord;
using platform::fourCharCode;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Puts raw doubles into the archive rather than going through a QColor, so NaN, infinity and
// values outside 0 to 1 reach the reader as they are. The record holds nothing but this colour,
// which fromArchive accepts.
QByteArray withColor(const char *key, double red, double green, double blue, double alpha)
{
    ArchiveRecord color(QStringLiteral("Color"), 1);
    color.setReal("red", red);
    color.setReal("green", green);
    color.setReal("blue", blue);
    color.setReal("alpha", alpha);
    ArchiveRecord record(OtherAttributeRecord::className(), OtherAttributeRecord::Version);
    record.setRecord(key, color);
    return platform::Archive::write(record);
}

} // namespace

TEST(HostileRecords, OtherAttributesOutOfRangeAreIgnored)
{
    // Each case spoils a single field. NaN needs cases of its own because it compares false with
    // any bound, so a test such as value < low || value > high would let it through.
    const struct
    {
        const char *name;
        std::function<void(OtherAttributeRecord &)> spoil;
    } cases[] = {
        {"NaN window origin", [](auto &r) { r.windowOrigin = QPointF(NaN, 0); }},
        {"huge window origin", [](auto &r) { r.windowOrigin = QPointF(0, 1e300); }},
        {"NaN wrapped-line indent", [](auto &r) { r.wrappedLineIndentValue = NaN; }},
        {"huge wrapped-line indent", [](auto &r) { r.wrappedLineIndentValue = -1e20; }},
        {"infinite scroll position", [](auto &r) { r.scrollPosition = QPointF(0, Infinity); }},
        {"infinite document width", [](auto &r) { r.docWidth = Infinity; }},
        {"negative tab width", [](auto &r) { r.tabWidth = -4; }},
        {"huge font size", [](auto &r) { r.monoStyleFontSize = 1e9; }},
        {"zero print scale", [](auto &r) { r.printScaleFactor = 0; }},
        {"NaN line spacing", [](auto &r) { r.lineSpacing = NaN; }},
        {"huge line number width", [](auto &r) { r.lineNumberWidth = 100000000; }},
        {"negative selection",
         [](auto &r) {
             r.selectedRange = platform::Range{-5, 2};
         }},
        {"encoding beyond 32 bits", [](auto &r) { r.encoding = qint64(1) << 40; }},
    };
    for (const auto &c : cases) {
        OtherAttributeRecord record;
        record.md5Digest = QStringLiteral("0123456789abcdef0123456789abcdef");
        // The untouched record has to read back first; otherwise a refusal below could have some
        // other cause than the spoiled field.
        ASSERT_TRUE(OtherAttributeRecord::fromArchive(record.toArchive())) << c.name;
        c.spoil(record);
        EXPECT_FALSE(OtherAttributeRecord::fromArchive(record.toArchive())) << c.name;
    }
}

TEST(HostileRecords, AnIntegerBeyondIntIsIgnored)
{
    ArchiveRecord record(OtherAttributeRecord::className(), OtherAttributeRecord::Version);
    // 2 to the 33rd has only zeros in its low 32 bits, so a plain cut to int would turn it into a
    // believable 0. The record has to be refused instead.
    record.setInteger("ShowsInvisibles", qint64(1) << 33);
    EXPECT_FALSE(OtherAttributeRecord::fromArchive(platform::Archive::write(record)));
    // The same key is set again, now to a value that fits an int, and the record is read although
    // it holds no other field.
    record.setInteger("ShowsInvisibles", 3);
    const auto read = OtherAttributeRecord::fromArchive(platform::Archive::write(record));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->showsInvisibles, 3);
}

TEST(HostileRecords, DocumentAttributesOutOfRangeAreIgnored)
{
    // The zoom is bounded on both sides: 1e30 is refused, and so is 1e-300, which is positive but
    // next to nothing.
    const struct
    {
        const char *name;
        std::function<void(DocumentAttributeRecord &)> spoil;
    } cases[] = {
        {"NaN window size", [](auto &r) { r.viewSize = QSizeF(NaN, 400); }},
        {"huge window size", [](auto &r) { r.viewSize = QSizeF(640, 1e12); }},
        {"negative window size", [](auto &r) { r.viewSize = QSizeF(-640, 400); }},
        {"infinite paper", [](auto &r) { r.paperSize = QSizeF(Infinity, 842); }},
        {"NaN margin", [](auto &r) { r.leftMargin = NaN; }},
        {"NaN zoom", [](auto &r) { r.viewZoom = NaN; }},
        {"huge zoom", [](auto &r) { r.viewZoom = 1e30; }},
        {"vanishing zoom", [](auto &r) { r.viewZoom = 1e-300; }},
        {"hyphenation beyond one", [](auto &r) { r.hyphenationFactor = 7; }},
        {"negative text length", [](auto &r) { r.textLength = -1; }},
    };
    for (const auto &c : cases) {
        DocumentAttributeRecord record;
        record.viewSize = QSizeF(640, 480);
        ASSERT_TRUE(DocumentAttributeRecord::fromArchive(record.toArchive())) << c.name;
        c.spoil(record);
        EXPECT_FALSE(DocumentAttributeRecord::fromArchive(record.toArchive())) << c.name;
    }
}

TEST(HostileRecords, ColourComponentsAreClamped)
{
    // Here a bad component does not cost the record. Values above 1 become 1 and those below 0
    // become 0, infinities included; NaN becomes 0 in red and 1 in alpha. So 5, -3, infinity and
    // NaN come out as 1, 0, 1 and 1, an opaque magenta.
    const struct
    {
        double red, green, blue, alpha;
        QColor expected;
    } cases[] = {
        {NaN, 0.5, 1, 1, QColor::fromRgbF(0, 0.5f, 1, 1)},
        {5, -3, Infinity, NaN, QColor::fromRgbF(1, 0, 1, 1)},
        {-Infinity, 1e300, 0.25, -1, QColor::fromRgbF(0, 1, 0.25f, 0)},
    };
    for (const auto &c : cases) {
        const auto record = OtherAttributeRecord::fromArchive(
            withColor("MarkColor", c.red, c.green, c.blue, c.alpha));
        ASSERT_TRUE(record);
        ASSERT_TRUE(record->markColor);
        EXPECT_TRUE(record->markColor->isValid());
        // rgba() packs eight bits per channel, so tiny float differences do not disturb the
        // comparison.
        EXPECT_EQ(record->markColor->rgba(), c.expected.rgba());
    }
}

TEST(HostileRecords, ABadRecordInTheForkLeavesTheOtherOne)
{
    OtherAttributeRecord other;
    other.encoding = 4;
    DocumentAttributeRecord document;
    // This is enough to make the document record unreadable, while the other record in the same
    // fork stays good.
    document.viewSize = QSizeF(NaN, NaN);
    platform::ResourceFile fork;
    // Both records can use ID 128 because resources are told apart by type and ID together.
    fork.setResource(ResourceForkAttributes::OtherAttributeType, 128, other.toArchive());
    fork.setResource(ResourceForkAttributes::DocumentAttributeType, 128, document.toArchive());
    const auto records = ResourceForkAttributes::recordsFromFork(*fork.toBytes());
    EXPECT_FALSE(records.document);
    ASSERT_TRUE(records.other);
    EXPECT_EQ(records.other->encoding, 4);
    // Read as a fork header, these bytes give offsets and lengths of 0xFFFFFFFF, far past the 300
    // bytes present. The outcome is a missing record, not a failure.
    EXPECT_FALSE(ResourceForkAttributes::recordsFromFork(QByteArray(300, '\xFF')).other);
}
