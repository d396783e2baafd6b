// A docx body is read one block at a time when its part is plain UTF-8, and as one tree
// otherwise (a UTF-16 part): both roads give the same text, attributes and document
// attributes, and refuse the same damaged parts with a reason.
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "fileio/rich/robustness/OfficeFixtures.h"
#include "support/RowNames.h"

#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

// One row of the table below. Because an empty document means the fixture's own, a row cannot test
// a part of no bytes.
struct BodyShape
{
    const char *name;
    QByteArray document; // word/document.xml as UTF-8; empty: the fixture's own
    // Looked for inside the fault of the block road only, so it may be any fragment of that
    // message.
    const char *refusal; // null: it reads
};

// GoogleTest finds this by the argument's type and prints the row's name in messages; without it a
// failing row would show as raw bytes.
void PrintTo(const BodyShape &shape, std::ostream *out)
{
    *out << shape.name;
}

// Leaves w:document open, so each row has to close it. The encoding is spelled exactly as
// asUtf16() searches for it.
const QByteArray Head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<w:document xmlns:w=\"w\" xmlns:r=\"r\">";

QByteArray fixtureDocument()
{
    QFile file(fixtures::officeFixtureFolder("docx") + QStringLiteral("/word/document.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same characters as UTF-16 with its mark, which only the whole-tree road reads.
QByteArray asUtf16(const QByteArray &utf8)
{
    QString text = QString::fromUtf8(utf8);
    // The declaration has to agree with the bytes, or the part would call itself UTF-8 while being
    // UTF-16. The search is for exact text: a part with other quotes or letter case keeps its old
    // declaration.
    text.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
    // utf16() gives units in the machine's own byte order, which the mark FF FE matches on
    // little-endian machines. The length is in bytes, two for each unit.
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The fixture package (styles, relationships, picture) around the given document part.
QByteArray packageWith(const QByteArray &document)
{
    const QString folder = fixtures::officeFixtureFolder("docx");
    QStringList names;
    // Hidden files are asked for because a docx package keeps its root relationships in
    // _rels/.rels, whose leading dot hides it on Unix.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        names.append(QDir(folder).relativeFilePath(files.next()));
    // The iterator promises no order. Sorted names give both packages of a row the same entries in
    // the same order, so they differ in the document part alone.
    names.sort();
    QList<rich::ZipPackage::Entry> entries;
    for (const QString &name : names) {
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        entries.append(
            {name, name == QStringLiteral("word/document.xml") ? document : file.readAll(), false});
    }
    // A failed write becomes an empty package, which then shows up as a failed read in the test.
    return rich::ZipPackage::write(entries).value_or(QByteArray());
}

rich::RichReadOutcome read(const QByteArray &document)
{
    return rich::codecForDocumentType(DocumentTypeOfficeOpenXML)->read(packageWith(document), {});
}

// With w:document, w:body, w:p, w:r and w:t around and inside the w:sdt elements, a row has depth
// + 5 elements open at its deepest. MaximumNestingDepth - 8 therefore reaches three below the
// bound, and MaximumNestingDepth + 4 goes nine beyond it.
QByteArray nestedBlock(int depth)
{
    return "<w:p>" + QByteArray("<w:sdt>").repeated(depth) + "<w:r><w:t>deep</w:t></w:r>" +
           QByteArray("</w:sdt>").repeated(depth) + "</w:p>";
}

class DocxBodyInBlocks : public testing::TestWithParam<BodyShape>
{
};

} // namespace

TEST_P(DocxBodyInBlocks, ReadsAsTheWholeTreeReads)
{
    const QByteArray utf8 = GetParam().document.isEmpty() ? fixtureDocument() : GetParam().document;
    const rich::RichReadOutcome inBlocks = read(utf8);
    const rich::RichReadOutcome whole = read(asUtf16(utf8));
    // Both roads must refuse, but the wording is compared for the block road only. The return
    // keeps the comparisons below away from documents that were never read.
    if (GetParam().refusal) {
        EXPECT_FALSE(inBlocks.ok);
        EXPECT_FALSE(whole.ok);
        EXPECT_TRUE(inBlocks.fault.contains(QLatin1String(GetParam().refusal)))
            << inBlocks.fault.toStdString();
        return;
    }
    ASSERT_TRUE(inBlocks.ok) << inBlocks.fault.toStdString();
    ASSERT_TRUE(whole.ok) << whole.fault.toStdString();
    // Two empty texts would compare as equal, so this keeps the comparisons below from passing on
    // nothing.
    EXPECT_FALSE(inBlocks.document.text.string().isEmpty());
    // Compared first as plain strings because a mismatch here prints both texts, while the check
    // of the whole text below reports only false.
    EXPECT_EQ(inBlocks.document.text.string(), whole.document.text.string());
    EXPECT_TRUE(inBlocks.document.text == whole.document.text);
    EXPECT_EQ(inBlocks.document.text.runs().runCount(), whole.document.text.runs().runCount());
    EXPECT_EQ(inBlocks.document.documentAttributes, whole.document.documentAttributes);
    EXPECT_EQ(inBlocks.picturesLeftOut, whole.picturesLeftOut);
}

// The second row holds what would mislead a search for block ends by angle brackets: a '>' and a
// '/>' inside an attribute value, a w:p inside a comment, a tag inside CDATA, a paragraph that
// closes itself, and a comment after the root. The crossed tags stay inside one block, whereas the
// body left open is wrong only outside its blocks.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DocxBodyInBlocks,
    testing::Values(
        BodyShape{"TheFixture", {}, nullptr},
        BodyShape{"CommentsInstructionsAndMarkupInValues",
                  Head + "<w:body><w:p><w:r><w:t xml:space=\"preserve\">a &gt; b &amp; c</w:t>"
                         "</w:r></w:p>\n<!-- <w:p> in a comment --><?office x?>"
                         "<w:p w:rsidR=\"a>b/>\" w:x='\"'><w:r><w:t><![CDATA[<not a tag/>]]>"
                         "</w:t></w:r></w:p><w:p/><w:p><w:r><w:t>end</w:t></w:r></w:p>"
                         "</w:body></w:document>\n<!-- after -->\n",
                  nullptr},
        BodyShape{"ARootChildBeforeTheBodyAndATable",
                  Head + "<w:background w:color=\"FFFFFF\"/><w:body><w:tbl><w:tr><w:tc><w:p>"
                         "<w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:pPr>"
                         "<w:jc w:val=\"center\"/></w:pPr><w:hyperlink r:id=\"rId6\"><w:r>"
                         "<w:t>link</w:t></w:r></w:hyperlink></w:p><w:sectPr><w:pgSz w:w=\"12240\""
                         " w:h=\"15840\"/></w:sectPr></w:body></w:document>",
                  nullptr},
        BodyShape{"NestedJustWithinTheBound",
                  Head + "<w:body>" + nestedBlock(rich::MaximumNestingDepth - 8) +
                      "</w:body></w:document>",
                  nullptr},
        BodyShape{"ABlockWithCrossedTags",
                  Head + "<w:body><w:p><w:r><w:t>x</w:r></w:t></w:p></w:body></w:document>",
                  "is damaged at byte"},
        BodyShape{"ABlockNestedBeyondTheBound",
                  Head + "<w:body>" + nestedBlock(rich::MaximumNestingDepth + 4) +
                      "</w:body></w:document>",
                  "deeper"},
        BodyShape{"TheBodyLeftOpen",
                  Head + "<w:body><w:p><w:r><w:t>x</w:t></w:r></w:p></w:document>",
                  "is damaged at byte"},
        BodyShape{"NoBody", Head + "<w:p/></w:document>", "holds no document body"}),
    [](const auto &info) { return vxtest::testName(info.param.name); });
