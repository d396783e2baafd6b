// The encoding pop-up, field and list panel of Change Encoding, as a user meets them in the
// action's settings: the offered list, choosing, customising, clearing and reverting.
#include "actions/transcoda/EncodingManager.h"
#include "actions/transcoda/EncodingPopUpButton.h"
#include "actions/transcoda/EncodingTextField.h"
#include "actions/transcoda/EncodingsPanel.h"
#include "actions/transcoda/TranscodaAction.h"
#include "platform/EncodingNumbers.h"
#include "platform/Encodings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/EncodingNumbersInTests.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <set>
#include <string>

using namespace transcoda;

namespace {
// Compared as exact text with the last entry of the pop-up.
const QString customizeTitle = QStringLiteral("Customize Encodings List...");

// A separator has an empty item text. It is turned into "-" so that one list comparison checks the
// names, the separator's place and the Customize entry together.
QStringList titlesOf(const QComboBox &popUp)
{
    QStringList titles;
    for (int i = 0; i < popUp.count(); ++i)
        titles.append(popUp.itemText(i).isEmpty() ? QStringLiteral("-") : popUp.itemText(i));
    return titles;
}

// Keeps the order of the encodings, because the pop-up is expected to list them in that same
// order.
QStringList namesOf(const QList<platform::StringEncoding> &encodings)
{
    QStringList names;
    for (platform::StringEncoding encoding : encodings)
        names.append(EncodingManager::englishNameOfEncoding(encoding));
    return names;
}

// The sample encoding of several tests here. The first test asserts that the factory list holds
// it, which the unchecking and revert tests depend on.
platform::StringEncoding shiftJIS()
{
    return platform::Encodings::stringEncoding(platform::cfStringEncodingFromNumber(0xA01));
}
} // namespace

// Gives each test its own defaults file in a temporary folder and a manager working on it, so a
// list stored by one test cannot reach the next. The panel and the pop-ups are then driven through
// that one manager.
class TranscodaEncodings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_defaults = std::make_unique<platform::UserDefaults>(m_folder.filePath("host.plist"));
        m_manager = std::make_unique<EncodingManager>(*m_defaults, m_center);
        // Counts the announcements of a changed list. The observer is added after the manager is
        // built, so m_posts holds only what is posted from here on.
        m_center.addObserver(QString::fromLatin1(encodingsListChangedNotice), &m_counter,
                             [this](const platform::Notification &) { ++m_posts; });
    }

    // An item chosen as a user chooses it: a click on it in the opened pop-up.
    static void chooseIndex(QComboBox &popUp, int index)
    {
        // The window has to be on screen before the pop-up opens, or the simulated click has
        // nothing to land on. A failed ASSERT returns from this helper only; the calling test goes
        // on.
        popUp.window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popUp.window()));
        popUp.showPopup();
        QAbstractItemView *view = popUp.view();
        const QModelIndex item = popUp.model()->index(index, 0);
        // An item outside the visible part of the list has a rectangle outside the viewport, and
        // the click would miss it. Scrolling first makes the rectangle usable.
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        // A closed list shows that the click was taken as a choice.
        EXPECT_FALSE(view->isVisible());
    }

    // Finds the button by its object name, not its title. The panel must exist already, so tests
    // call showPanel() first.
    void clickPanelButton(const char *name)
    {
        ASSERT_NE(m_manager->panel(), nullptr);
        auto *button = m_manager->panel()->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QVariantList storedList() const
    {
        return m_defaults->arrayForKey(QString::fromLatin1(encodingsKey));
    }

    // Members are destroyed in reverse order of declaration. The manager therefore goes before the
    // defaults and the notification center it was given, and the folder goes last.
    QTemporaryDir m_folder;
    platform::NotificationCenter m_center;
    std::unique_ptr<platform::UserDefaults> m_defaults;
    std::unique_ptr<EncodingManager> m_manager;
    QObject m_counter;
    int m_posts = 0;
};

TEST_F(TranscodaEncodings, FactoryListLeavesOutWhatThePlatformCannotConvert)
{
    const QList<platform::StringEncoding> factory = EncodingManager::factoryEncodings();
    ASSERT_GE(factory.size(), 2);
    EXPECT_EQ(factory.at(0), platform::StringEncodings::Unicode);
    EXPECT_EQ(factory.at(1), platform::StringEncodings::UTF8);
    EXPECT_TRUE(factory.contains(shiftJIS()));
    for (platform::StringEncoding encoding : factory)
        EXPECT_TRUE(platform::Encodings::isAvailable(encoding)) << encoding;
    // A set drops duplicates, so equal sizes mean that no encoding is listed twice: a list of 20
    // with one repeat would give a set of 19.
    EXPECT_EQ(std::set<platform::StringEncoding>(factory.begin(), factory.end()).size(),
              size_t(factory.size()));
}

// Run under LC_ALL=C, the list offers the locale's encoding by glibc's name for it.
TEST_F(TranscodaEncodings, FactoryListHoldsTheEncodingOfTheCLocale)
{
    // Copied into a string because the buffer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
    const QList<platform::StringEncoding> factory = EncodingManager::factoryEncodings();
    // Restored before the check, so that the locale is back for later tests whether or not the
    // expectation holds.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_TRUE(
        factory.contains(platform::Encodings::encodingForIanaName(QStringLiteral("US-ASCII"))))
        << namesOf(factory).join(QStringLiteral(", ")).toStdString();
}

TEST_F(TranscodaEncodings, NoSavedListOffersTheFactoryEncodingsSeparatorAndCustomize)
{
    // With -1 in place of an encoding number the pop-up has no saved choice to start on.
    EncodingPopUpButton popUp(-1, m_manager.get());
    QStringList expected = namesOf(EncodingManager::factoryEncodings());
    expected << QStringLiteral("-") << customizeTitle;
    EXPECT_EQ(titlesOf(popUp), expected);
    EXPECT_EQ(popUp.currentIndex(), 0); // the first of the list, what a run would use
}

TEST_F(TranscodaEncodings, TheCustomizeEntryNeverBecomesTheSelectionAndOpensThePanel)
{
    EncodingPopUpButton popUp(platform::numberOf(shiftJIS()), m_manager.get());
    EncodingTextField field(popUp);
    // A text that is no encoding's name, so that anything the pop-up wrote into the field by
    // mistake would be noticed.
    field.setText(QStringLiteral("before"));
    const int shown = popUp.currentIndex();
    chooseIndex(popUp, popUp.customizeItemIndex());
    EXPECT_EQ(popUp.currentIndex(), shown);
    EXPECT_EQ(popUp.currentText(), EncodingManager::englishNameOfEncoding(shiftJIS()));
    EXPECT_EQ(field.text(), QStringLiteral("before"));
    ASSERT_NE(m_manager->panel(), nullptr);
    EXPECT_TRUE(m_manager->panel()->isVisible());
}

TEST_F(TranscodaEncodings, ChoosingAnEncodingWritesItsNameIntoTheFieldAndTheParameter)
{
    TranscodaAction action(m_manager.get());
    int changes = 0;
    // Set before the widget is built, so changes reported while it is being built count as well.
    // That is why the check at the end asks for at least two and not for an exact number.
    action.setParametersChangedHandler([&changes] { ++changes; });
    std::unique_ptr<QWidget> settings(action.settingsWidget());
    auto *popUp = settings->findChild<EncodingPopUpButton *>();
    auto *field = settings->findChild<EncodingTextField *>();
    ASSERT_TRUE(popUp && field);
    // Shown first: the first of the list, already what a run takes.
    EXPECT_EQ(field->text(), popUp->itemText(0));
    EXPECT_EQ(action.parameters().value("encoding").toString(), popUp->itemText(0));
    const QString name = EncodingManager::englishNameOfEncoding(shiftJIS());
    chooseIndex(*popUp, popUp->findText(name));
    EXPECT_EQ(field->text(), name);
    EXPECT_EQ(action.parameters().value("encoding").toString(), name);
    EXPECT_EQ(action.encodingName(), name);
    EXPECT_GE(changes, 2);
}

TEST_F(TranscodaEncodings, ThePopUpStartsOnTheSavedParameter)
{
    TranscodaAction action(m_manager.get());
    const QString name = EncodingManager::englishNameOfEncoding(shiftJIS());
    // Set before the settings widget is made: this covers the value the pop-up starts on, not a
    // change made while it is open.
    action.setParameters({{"encoding", name}});
    std::unique_ptr<QWidget> settings(action.settingsWidget());
    auto *popUp = settings->findChild<EncodingPopUpButton *>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->currentText(), name);
    EXPECT_EQ(popUp->defaultEncoding(), shiftJIS());
}

TEST_F(TranscodaEncodings, ClearAllLeavesTheTrackedEncodingAndEveryBoxOff)
{
    EncodingPopUpButton popUp(platform::numberOf(shiftJIS()), m_manager.get());
    m_manager->showPanel();
    clickPanelButton("clearAll");
    // The enabled list is now empty, but the pop-up still offers the encoding it tracks, which
    // leaves three entries: the name, the separator and Customize.
    EXPECT_EQ(titlesOf(popUp), (QStringList{EncodingManager::englishNameOfEncoding(shiftJIS()), "-",
                                            customizeTitle}));
    EXPECT_EQ(popUp.currentIndex(), 0);
    // The boxes follow the enabled list and not the pop-up's choice, so the box of the tracked
    // encoding is off too.
    for (QCheckBox *box : m_manager->panel()->checkBoxes())
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    // A stored empty list differs from no stored list, which would bring the factory encodings
    // back. Both checks are needed to tell the two apart.
    EXPECT_TRUE(m_defaults->hasUserValue(QString::fromLatin1(encodingsKey)));
    EXPECT_TRUE(storedList().isEmpty());
    // One announcement for the whole clearing, not one for each box that changes.
    EXPECT_EQ(m_posts, 1);
}

TEST_F(TranscodaEncodings, SelectAllStoresShowsAndAnnouncesEveryEncoding)
{
    EncodingPopUpButton popUp(-1, m_manager.get());
    m_manager->showPanel();
    clickPanelButton("selectAll");
    const QList<platform::StringEncoding> all = EncodingManager::allAvailableStringEncodings();
    EXPECT_EQ(storedList().size(), all.size());
    // The two extra entries are the separator and Customize.
    EXPECT_EQ(popUp.count(), all.size() + 2);
    for (QCheckBox *box : m_manager->panel()->checkBoxes())
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    EXPECT_EQ(m_posts, 1);
}

TEST_F(TranscodaEncodings, UncheckingABoxStoresTheListAndRebuildsThePopUps)
{
    EncodingPopUpButton popUp(-1, m_manager.get());
    m_manager->showPanel();
    const QString name = EncodingManager::englishNameOfEncoding(shiftJIS());
    QCheckBox *box = nullptr;
    // If no box carries the name, the pointer stays null and the ASSERT below ends the test.
    for (QCheckBox *each : m_manager->panel()->checkBoxes())
        box = each->text() == name ? each : box;
    ASSERT_NE(box, nullptr);
    // A click toggles the box, so it has to start checked for the click to mean unchecking.
    ASSERT_TRUE(box->isChecked());
    box->click();
    // This pop-up was not opened on the unchecked encoding, so nothing keeps the name in its list,
    // unlike the tracked one after Clear All.
    EXPECT_EQ(popUp.findText(name), -1);
    EXPECT_FALSE(
        storedList().contains(QVariant::fromValue<qulonglong>(platform::numberOf(shiftJIS()))));
    // Nothing was stored before, so the first change has to write out the whole factory list less
    // this one encoding, not just the difference.
    EXPECT_EQ(storedList().size(), EncodingManager::factoryEncodings().size() - 1);
    EXPECT_EQ(m_posts, 1);
}

TEST_F(TranscodaEncodings, RevertRemovesTheKeyAndRebuildsEveryPopUp)
{
    EncodingPopUpButton first(-1, m_manager.get());
    EncodingPopUpButton second(platform::numberOf(shiftJIS()), m_manager.get());
    m_manager->clearAll();
    // Even the pop-up built with -1 keeps one encoding after clearing: one name, the separator and
    // Customize make three.
    ASSERT_EQ(first.count(), 3);
    m_manager->showPanel();
    clickPanelButton("revertToDefault");
    EXPECT_FALSE(m_defaults->hasUserValue(QString::fromLatin1(encodingsKey)));
    QStringList expected = namesOf(EncodingManager::factoryEncodings());
    expected << QStringLiteral("-") << customizeTitle;
    EXPECT_EQ(titlesOf(first), expected);
    // The tracked encoding is part of the factory list again, so the second pop-up must not list
    // it twice.
    EXPECT_EQ(titlesOf(second), expected);
    EXPECT_EQ(second.currentText(), EncodingManager::englishNameOfEncoding(shiftJIS()));
    // Each box carries its encoding's number in the "tag" property, which is turned back into an
    // encoding to look it up in the factory list.
    for (QCheckBox *box : m_manager->panel()->checkBoxes())
        EXPECT_EQ(box->isChecked(),
                  EncodingManager::factoryEncodings().contains(
                      platform::stringEncodingFromNumber(box->property("tag").toUInt())));
    // Stored on disk too: a new host reads the factory list.
    platform::UserDefaults reread(m_folder.filePath("host.plist"));
    EXPECT_FALSE(reread.hasUserValue(QString::fromLatin1(encodingsKey)));
}

TEST_F(TranscodaEncodings, TheListIsKeptInTheHostsDefaultsFile)
{
    m_manager->clearAll();
    platform::UserDefaults reread(m_folder.filePath("host.plist"));
    // A second manager on the freshly read file must find the empty list and not fall back to the
    // factory one. The first defaults object is still alive, so the list must have been written
    // without waiting for its destruction.
    EncodingManager again(reread, m_center);
    EXPECT_TRUE(again.enabledEncodings().isEmpty());
}
