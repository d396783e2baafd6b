// A default font the settings leave empty, or name but this desktop lacks: opening a file says
// so, and the text still shows in the platform's font.
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/PlainDocumentFixture.h"
#include "support/TextViewInk.h"
#include "views/Vx5TextView.h"

#include <QFontDatabase>
#include <QImage>

namespace {

// Opens a plain and an RTF file under varying font settings and checks the alerts, the space width
// and the drawn pixels. A row pairs a file with the setting key for its format and a font name
// that cannot be used. One test stores that name and expects the alert; the other stores an
// installed font under the same key and expects silence. The setting must be written before
// openText, since the alert is raised during opening.
struct FontCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    const char *fileName;
    QByteArray contents;
    const char *fontKey;
    const char *fontName;
};

// GoogleTest finds this through the argument's namespace when it prints a parameter; without it a
// row would show up as raw bytes.
void PrintTo(const FontCase &row, std::ostream *out)
{
    *out << row.name;
}

const FontCase fontCases[] = {
    {"PlainEmpty", "empty.txt", "some text\n", "Vx5PlainFontName", ""},
    {"PlainNotInstalled", "missing.txt", "some text\n", "Vx5PlainFontName", "No Such Family"},
    {"RichEmpty", "empty.rtf", "{\\rtf1\\ansi some text\\par}", "Vx5RichFontName", ""},
    {"RichNotInstalled", "missing.rtf", "{\\rtf1\\ansi some text\\par}", "Vx5RichFontName",
     "No Such Family"},
};

class DefaultFont : public PlainDocumentFixture, public ::testing::WithParamInterface<FontCase>
{
};

} // namespace

TEST_P(DefaultFont, OpeningAFileSaysSoAndShowsTheTextInTheFallback)
{
    const FontCase &row = GetParam();
    platform::UserDefaults::standard().setString(QString::fromLatin1(row.fontKey),
                                                 QString::fromLatin1(row.fontName));
    Vx5Document *document = openText(QString::fromLatin1(row.fileName), row.contents);
    ASSERT_NE(document, nullptr);
    // Fatal, because for a missing title the indexOf below would give -1 and the message check
    // would say nothing useful.
    ASSERT_TRUE(alertTitles().contains(QStringLiteral("The default font is not assigned!!")))
        << alertTitles().join(QStringLiteral(" | ")).toStdString();
    const qsizetype alert =
        alertTitles().indexOf(QStringLiteral("The default font is not assigned!!"));
    EXPECT_EQ(alertMessages().value(alert),
              QStringLiteral("Open Preferences 'New Document' and assign the default font."));
    // 12 is the width reported when the default font cannot be used; the test below expects an
    // installed font to give another value.
    EXPECT_FLOAT_EQ(document->spaceWidth(), 12);

    Vx5TextView *view = viewOf(document);
    const QString family = view->layoutManager()->font().family();
    EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
    const QImage shot = view->viewport()->grab().toImage();
    EXPECT_GT(textviewink::inkBox(shot).width(), 20) << "the text is drawn";
}

TEST_P(DefaultFont, AnInstalledFontOpensWithoutAWord)
{
    const FontCase &row = GetParam();
    // The row's own fontName is not used here, so the two rows of a format differ only in name and
    // file name. The family must be installed on the machine that runs the test.
    platform::UserDefaults::standard().setString(QString::fromLatin1(row.fontKey),
                                                 QStringLiteral("DejaVu Serif"));
    Vx5Document *document = openText(QString::fromLatin1(row.fileName), row.contents);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(alertTitles().contains(QStringLiteral("The default font is not assigned!!")));
    EXPECT_GT(document->spaceWidth(), 0);
    EXPECT_NE(document->spaceWidth(), 12);
}

INSTANTIATE_TEST_SUITE_P(Settings, DefaultFont, ::testing::ValuesIn(fontCases),
                         [](const auto &info) { return std::string(info.param.name); });
