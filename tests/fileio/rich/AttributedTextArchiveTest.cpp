/*
 * Tests storing attributed text as an archive and reading it back. An archive holds the string and
 * a list of runs, each with a length and its attributes. Some tests go through archive and
 * unarchive together; others build records by hand with the helpers below, to reach input that the
 * writer would not produce. The last test works on the string alone, checking how inserted
 * characters inherit attributes.
 */
#include "platform/text/AttributedTextArchive.h"
#include "fileio/rich/robustness/SampleAttributedText.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// A run with a length and no attributes. Tests add one attribute to it, so that a refusal can be
// traced to that value.
ArchiveRecord runOf(qint64 length)
{
    ArchiveRecord run(QStringLiteral("AttributeRun"), 1);
    run.setInteger("length", length);
    return run;
}

// Packs the records with the real archive writer, so the outer container is well formed and the
// fault lies in the version, the runs or their values.
QByteArray attributedArchiveOf(const QString &string, const QList<ArchiveRecord> &runs,
                               int version = 1)
{
    ArchiveRecord root(QStringLiteral("AttributedText"), version);
    root.setString("string", string);
    root.setRecords("runs", runs);
    return Archive::write(root);
}

// The attachment is a record nested inside the run, under the attribute's own name. The contents
// stay fixed because the cases vary the name and the run length.
ArchiveRecord attachmentRun(qint64 length, const QString &name)
{
    ArchiveRecord attachment(QStringLiteral("TextAttachment"), 1);
    attachment.setString("fileName", name);
    attachment.setData("contents", "bytes");
    ArchiveRecord run = runOf(length);
    run.setRecord(AttachmentAttributeName, attachment);
    return run;
}

} // namespace

TEST(AttributedTextArchive, EveryAttributeKindSurvivesTheRoundTrip)
{
    const AttributedString original = sample::everyAttribute();
    QString fault;
    const auto read =
        AttributedTextArchive::unarchive(AttributedTextArchive::archive(original), &fault);
    ASSERT_TRUE(read.has_value()) << fault.toStdString();
    EXPECT_EQ(read->string(), original.string());
    // Compared character by character, so the test does not depend on how the attributes are
    // divided into runs.
    for (qsizetype i = 0; i < original.length(); ++i)
        EXPECT_EQ(read->attributesAt(i), original.attributesAt(i)) << "at " << i;
    const QFont font = read->attributeAt(FontAttributeName, 0).value<QFont>();
    // The family name must survive as written even where no such font is installed.
    EXPECT_EQ(font.family(), QStringLiteral("No Such Family"));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 14.5);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(read->attributeAt(AttachmentAttributeName, 22).value<TextAttachment>().isPicture());
}

TEST(AttributedTextArchive, EmptyTextRoundTrips)
{
    const auto read = AttributedTextArchive::unarchive(AttributedTextArchive::archive({}));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->length(), 0);
}

TEST(AttributedTextArchive, ValuesOfOtherLayersStayOut)
{
    AttributedString text(QStringLiteral("abc"));
    // A link holding a list of strings and an attribute called "anchor" are both left out on
    // archiving. The text still reads back, without attributes.
    text.addAttribute({0, 3}, LinkAttributeName, QVariant::fromValue(QStringList{"not a URL"}));
    text.addAttribute({0, 3}, QStringLiteral("anchor"), 42);
    const auto read = AttributedTextArchive::unarchive(AttributedTextArchive::archive(text));
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->attributesAt(1).isEmpty());
}

struct DamagedCase
{
    const char *what;
    QByteArray data;
};

TEST(AttributedTextArchive, DamagedArchivesAreRefusedWithAReason)
{
    // Each of these runs has length 3, matching "abc", so the lengths are right and the attribute
    // value is the cause of the refusal.
    ArchiveRecord badColor = runOf(3);
    badColor.setData(ForegroundColorAttributeName, "junk");
    ArchiveRecord badLink = runOf(3);
    badLink.setString(LinkAttributeName, QStringLiteral("http://[bad"));
    ArchiveRecord hugeSuperscript = runOf(3);
    // This value fits in an int, so it is refused for its range and not for overflowing.
    hugeSuperscript.setInteger(SuperscriptAttributeName, 1 << 30);
    ArchiveRecord badOffset = runOf(3);
    badOffset.setReal(BaselineOffsetAttributeName, std::nan(""));
    ArchiveRecord wrongType = runOf(3);
    wrongType.setString(UnderlineStyleAttributeName, QStringLiteral("thick"));
    const QString object = QString(QChar(AttachmentCharacter));
    // Adding up the lengths is not enough to check the runs. For "abc", 0 + 3 and -1 + 4 both come
    // to 3, and for "a" 1 + 0 comes to 1, yet all are refused. Runs of 2 + 2 pass the end, and a
    // single 2 stops short.
    const DamagedCase cases[] = {
        {"not an archive", "plain words"},
        {"newer version", attributedArchiveOf("abc", {runOf(3)}, 2)},
        {"run past the end", attributedArchiveOf("abc", {runOf(2), runOf(2)})},
        {"runs short of the end", attributedArchiveOf("abc", {runOf(2)})},
        {"zero-length run", attributedArchiveOf("abc", {runOf(0), runOf(3)})},
        {"negative run", attributedArchiveOf("abc", {runOf(-1), runOf(4)})},
        {"more runs than characters", attributedArchiveOf("a", {runOf(1), runOf(0)})},
        {"damaged colour", attributedArchiveOf("abc", {badColor})},
        {"invalid link", attributedArchiveOf("abc", {badLink})},
        {"superscript out of range", attributedArchiveOf("abc", {hugeSuperscript})},
        {"baseline offset not a number", attributedArchiveOf("abc", {badOffset})},
        {"field of the wrong type", attributedArchiveOf("abc", {wrongType})},
        {"attachment on letters", attributedArchiveOf("abc", {attachmentRun(3, "a.png")})},
        {"attachment named ..", attributedArchiveOf(object, {attachmentRun(1, "..")})},
        {"attachment name with a slash",
         attributedArchiveOf(object, {attachmentRun(1, "../../x")})},
    };
    for (const DamagedCase &damaged : cases) {
        QString fault;
        EXPECT_FALSE(AttributedTextArchive::unarchive(damaged.data, &fault).has_value())
            << damaged.what;
        // A refusal must also fill in the reason, so fault is declared anew for each case.
        EXPECT_FALSE(fault.isEmpty()) << damaged.what;
    }
    // The same helper with an ordinary name is accepted, which shows that the names ".." and
    // "../../x" caused the refusals above.
    EXPECT_TRUE(
        AttributedTextArchive::unarchive(attributedArchiveOf(object, {attachmentRun(1, "a.png")}))
            .has_value());
}

// Copying text that took a picture's attachment attribute: the copy reads back, with the picture
// on its own character and the text beside it plain.
TEST(AttributedTextArchive, TextCarryingAPicturesAttachmentArchivesAsText)
{
    AttributedString text(QStringLiteral("x\uFFFCabc"));
    // The range covers the picture at 1 and the letters at 2 to 4. Since the reader refuses an
    // attachment on letters, as the damaged cases show, archiving has to drop it from them or the
    // copy could not be read.
    text.addAttribute(Range{1, 4}, AttachmentAttributeName,
                      QVariant::fromValue(TextAttachment(QStringLiteral("a.png"), "bytes")));
    QString fault;
    const auto read =
        AttributedTextArchive::unarchive(AttributedTextArchive::archive(text), &fault);
    ASSERT_TRUE(read.has_value()) << fault.toStdString();
    EXPECT_EQ(read->string(), text.string());
    EXPECT_TRUE(read->attributesAt(1).contains(AttachmentAttributeName));
    for (qsizetype at : {0, 2, 3, 4})
        EXPECT_FALSE(read->attributesAt(at).contains(AttachmentAttributeName)) << at;
}

// Characters put in right after a picture take its attributes but not the picture.
TEST(AttributedTextArchive, CharactersInsertedBesideAPictureDoNotTakeIt)
{
    AttributedString text(QStringLiteral("\uFFFC"));
    text.addAttribute(Range{0, 1}, AttachmentAttributeName,
                      QVariant::fromValue(TextAttachment(QStringLiteral("a.png"), "bytes")));
    text.replaceCharacters(Range{1, 0}, QStringLiteral("ab\uFFFCc"));
    EXPECT_TRUE(text.attributesAt(0).contains(AttachmentAttributeName));
    // The text is now the picture at 0, "a" and "b" at 1 and 2, the inserted object character at 3
    // and "c" at 4. The loop leaves out 3, as it is not a letter.
    for (qsizetype at : {1, 2, 4})
        EXPECT_FALSE(text.attributesAt(at).contains(AttachmentAttributeName)) << at;
}
