// Fontscout's font list: the installed fonts, hidden ones left out, in case-insensitive order.
#include "FontscoutFixture.h"

#include "fontscout/FontsList.h"
#include "fontscout/FontscoutApplication.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QTextEdit>

namespace {

// The rows' texts from top to bottom, so the order is compared too.
QStringList rowsOf(QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

} // namespace

using FontList = FontscoutFixture;

TEST_F(FontList, HiddenNamesAreLeftOutAndTheRestSortedIgnoringCase)
{
    // The window is left unstarted because the font source has to be in place before start() fills
    // the list.
    FontscoutWindow &shown = window(false);
    shown.application()->setFontSource([] {
        return QStringList{QStringLiteral("zeta Sans"),   QStringLiteral(".Hidden UI"),
                           QStringLiteral("Alpha Serif"), QStringLiteral(".LastResort"),
                           QStringLiteral("beta Mono"),   QStringLiteral("Beta Condensed")};
    });
    ASSERT_TRUE(shown.start());
    // "Beta Condensed" comes before "beta Mono": with case ignored the first words are equal, and
    // "c" before "m" decides.
    EXPECT_EQ(rowsOf(shown.fontList()),
              (QStringList{QStringLiteral("Alpha Serif"), QStringLiteral("Beta Condensed"),
                           QStringLiteral("beta Mono"), QStringLiteral("zeta Sans")}));
}

TEST_F(FontList, ListsTheInstalledFontsWithTheSamplesFontChosen)
{
    FontscoutWindow &shown = window();
    const QStringList rows = rowsOf(shown.fontList());
    QStringList expected = QFontDatabase::families();
    // The same rule as for the made-up names above: a leading dot hides a font.
    expected.removeIf([](const QString &name) { return name.startsWith(u'.'); });
    EXPECT_EQ(rows.size(), expected.size());
    for (const QString &family : expected)
        EXPECT_TRUE(rows.contains(family)) << family.toStdString();
    // Neighbours are compared, and 0 is allowed because two names may differ in case alone.
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_LE(QString::compare(rows[i - 1], rows[i], Qt::CaseInsensitive), 0) << i;
    const QString sampleFamily = shown.sample()->document()->defaultFont().family();
    // The default font may go by a general name that is not an installed family; then there is no
    // row to expect and the choice is not checked.
    if (rows.contains(sampleFamily, Qt::CaseInsensitive)) {
        ASSERT_TRUE(shown.fontList()->currentItem());
        EXPECT_EQ(shown.fontList()->currentItem()->text().toLower(), sampleFamily.toLower());
    }
}
