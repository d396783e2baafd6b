// The New Document pane's lengths in the preferences window: showing them in another unit, and
// leaving or closing without typing, stores nothing; a typed length is stored in points,
// converted from the number as typed.
#include "PrefsFixture.h"

#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
constexpr double kPointsPerCentimetre = 28.35;
constexpr int kCentimetres = 1;
} // namespace

class NewDocUnits : public PrefsFixture
{
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        ASSERT_TRUE(openPreferences());
        openPaneFromOverview(QStringLiteral("New Document"));
        ASSERT_EQ(windowTitle(), QStringLiteral("New Document"));
    }

    // The stored settings, but for the window's own frame.
    static QStringList storedKeys()
    {
        QStringList keys = defaults().persistentDomain().keys();
        keys.removeIf(
            [](const QString &key) { return key.startsWith(QLatin1String("NSWindow Frame")); });
        return keys;
    }

    // Brings the field's tab page to the front and clicks into it, as a user looking at it does.
    QLineEdit *focusField(const char *name)
    {
        auto *field = control<QLineEdit>(QString::fromLatin1(name));
        EXPECT_TRUE(field) << name;
        if (!field)
            return nullptr;
        auto *tabs = activeView()->findChild<QTabWidget *>();
        for (int page = 0; tabs && page < tabs->count(); ++page) {
            if (tabs->widget(page)->isAncestorOf(field))
                tabs->setCurrentIndex(page);
        }
        settle();
        QTest::mouseClick(field, Qt::LeftButton);
        return field;
    }

    void showInCentimetres()
    {
        // The margin unit shows the whole pane again, the tab unit pop-up too: it comes second.
        auto *marginUnit = control<QToolButton>(QStringLiteral("popMarginUnit"));
        ASSERT_TRUE(marginUnit && marginUnit->menu());
        marginUnit->menu()->actions().at(kCentimetres)->trigger();
        settle();
        choose(control<QComboBox>(QStringLiteral("popTabUnit")), kCentimetres);
    }
};

TEST_F(NewDocUnits, LookingInCentimetresThenClosingStoresNothing)
{
    const QStringList before = storedKeys();
    showInCentimetres();
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("fieldTabWidth"))->text(), QStringLiteral("0.99"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("upMargin"))->text(), QStringLiteral("3.17"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("leftMargin"))->text(), QStringLiteral("2.54"));

    // Clicking into the fields and leaving them, Return on one, the pane switched and closed.
    for (const char *name : {"fieldTabWidth", "upMargin", "leftMargin", "fieldDocWidth"}) {
        QLineEdit *field = focusField(name);
        ASSERT_TRUE(field);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    QTest::keyClick(focusField("downMargin"), Qt::Key_Return);
    clickToolBarItem(prefsWindow()->nextAction());
    clickToolBarItem(prefsWindow()->previousAction());
    prefsWindow()->close();
    settle();

    EXPECT_EQ(storedKeys(), before);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey(QStringLiteral("Vx5TabWidth")), 28);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey(QStringLiteral("Vx5TopMargin")), 90);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey(QStringLiteral("Vx5LeftMargin")), 72);
}

TEST_F(NewDocUnits, ATypedLengthIsConvertedFromTheNumberAsTyped)
{
    QStringList expected = storedKeys() + QStringList{"Vx5LeftMargin", "Vx5TabWidth"};
    expected.sort();
    showInCentimetres();
    QLineEdit *tabWidth = focusField("fieldTabWidth");
    tabWidth->selectAll();
    QTest::keyClicks(tabWidth, QStringLiteral("1.25"));
    QTest::keyClick(tabWidth, Qt::Key_Return);
    QLineEdit *leftMargin = focusField("leftMargin");
    leftMargin->selectAll();
    QTest::keyClicks(leftMargin, QStringLiteral("2.005"));
    QTest::keyClick(leftMargin, Qt::Key_Tab);
    prefsWindow()->close();
    settle();

    EXPECT_DOUBLE_EQ(defaults().doubleForKey(QStringLiteral("Vx5TabWidth")),
                     1.25 * kPointsPerCentimetre);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey(QStringLiteral("Vx5LeftMargin")),
                     2.005 * kPointsPerCentimetre);
    QStringList stored = storedKeys();
    stored.sort();
    EXPECT_EQ(stored, expected);
}
