// The offered encodings as every encoding pop-up shows them, and the encodings panel that edits
// them: the panel's rows and buttons, the pop-ups' selection rule and their rebuilds.
#include "EncodingListFixture.h"
#include "EncodingPanelDriving.h"

#include "document/EncodingPopUpButton.h"
#include "document/Vx5EncodingsPanel.h"
#include "platform/Encodings.h"
#include "platform/NotificationCenter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace E = platform::StringEncodings;
using encodingdriving::chooseItem;
using encodingdriving::panelRow;

namespace {
// Order counts here, since the tests compare whole lists. Unicode at index 0 is what a rebuild
// falls back to, and index 3, WindowsCP1252, serves as a selection that no case expects to keep.
const QList<platform::StringEncoding> kFactoryList = {
    E::Unicode,     E::UTF8,     E::MacOSRoman, E::WindowsCP1252,
    E::MacJapanese, E::ShiftJIS, E::ISO2022JP,  E::JapaneseEUC};

// Looks the button up by object name among the shared panel's descendants, so the strings passed
// in must equal the names the panel gives its buttons.
QPushButton *panelButton(const char *name)
{
    return Vx5EncodingsPanel::sharedPanel()->findChild<QPushButton *>(QString::fromLatin1(name));
}

// Being a QObject lets the spy register itself as the observer. It counts from its construction
// on, so the revert done in SetUp is not included, and the tests read the count straight after a
// call, which relies on delivery before that call returns.
struct ListSpy : QObject
{
    ListSpy()
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("EncodingsListChanged"), this,
            [this](const platform::Notification &) { ++posts; });
    }
    int posts = 0;
};
} // namespace

class EncodingLists : public EncodingListFixture
{
protected:
    // The panel is one shared instance that outlives the test, so a panel left open would be
    // visible to the next one. The base class then restores the accepting responder.
    void TearDown() override
    {
        Vx5EncodingsPanel::sharedPanel()->hide();
        EncodingListFixture::TearDown();
    }
};

TEST_F(EncodingLists, APopUpShowsTheOfferedListThenTheCommand)
{
    EncodingPopUpButton popUp;
    EXPECT_EQ(popUp.encodings(), kFactoryList);
    // Eight encodings at indices 0 to 7, the separator at 8 and the command at 9 make ten items.
    ASSERT_EQ(popUp.count(), kFactoryList.size() + 2);
    EXPECT_EQ(popUp.itemData(popUp.count() - 2).toInt(), -1); // the separator
    EXPECT_EQ(popUp.itemText(popUp.count() - 1), QStringLiteral("Customize Encodings List..."));
    EXPECT_EQ(popUp.itemData(popUp.count() - 1).toInt(), -1);
    EXPECT_EQ(popUp.selectedNSStringEncoding(), E::UTF8); // the default encoding

    // The pop-up already exists, so the new count shows that it follows the manager's list without
    // being built again.
    manager().clearAll();
    EXPECT_EQ(popUp.count(), 1); // the command alone, no separator
    EXPECT_EQ(popUp.itemText(0), QStringLiteral("Customize Encodings List..."));
    EXPECT_EQ(popUp.selectedNSStringEncoding(), platform::NoEncoding);

    // Selecting an encoding that is not offered adds it, so the empty list becomes a list of one,
    // both in the settings and in the pop-up.
    popUp.selectWithNSStringEncoding(E::ShiftJIS);
    EXPECT_EQ(storedList(), QList<platform::StringEncoding>{E::ShiftJIS});
    EXPECT_EQ(popUp.encodings(), QList<platform::StringEncoding>{E::ShiftJIS});
    EXPECT_EQ(popUp.selectedNSStringEncoding(), E::ShiftJIS);
}

TEST_F(EncodingLists, SelectingAMissingEncodingAddsItOnceForEveryPopUp)
{
    EncodingPopUpButton first;
    HTMLEncodingPopUpButton second;
    ListSpy spy;
    // ISOLatin2 is not among the factory encodings, so this goes through the adding path. One post
    // is expected although two pop-ups are showing the list, and the new entry lands at the end.
    first.selectWithNSStringEncoding(E::ISOLatin2);
    EXPECT_EQ(spy.posts, 1);
    EXPECT_EQ(storedList().last(), E::ISOLatin2);
    EXPECT_EQ(first.selectedNSStringEncoding(), E::ISOLatin2);
    EXPECT_EQ(second.encodings().last(), E::ISOLatin2);

    // Present already: selected, nothing posted. The invalid encoding changes nothing.
    first.selectWithNSStringEncoding(E::ShiftJIS);
    first.selectWithNSStringEncoding(platform::NoEncoding);
    manager().addEncodingToList(platform::NoEncoding);
    EXPECT_EQ(spy.posts, 1);
    EXPECT_EQ(first.selectedNSStringEncoding(), E::ShiftJIS);
    EXPECT_FALSE(storedList().contains(platform::NoEncoding));
}

TEST_F(EncodingLists, ARebuildSelectsTheDefaultOrElseTheFirstItem)
{
    struct Case
    {
        const char *name;
        platform::StringEncoding defaultEncoding;
        platform::StringEncoding htmlEncoding;
        platform::StringEncoding shown;
        platform::StringEncoding htmlShown;
    };
    // In the second row neither encoding is in the factory list, so both pop-ups must land on
    // index 0, which is Unicode. The first row uses different defaults for the two pop-ups, which
    // proves that each reads its own setting.
    const Case cases[] = {
        {"both in the list", E::ShiftJIS, E::JapaneseEUC, E::ShiftJIS, E::JapaneseEUC},
        {"neither in the list", E::ISOLatin2, E::WindowsCP1251, E::Unicode, E::Unicode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        defaults().setUnsignedInteger(QStringLiteral("Vx5DefaultEncodingValue"),
                                      platform::numberOf(c.defaultEncoding));
        defaults().setUnsignedInteger(QStringLiteral("Vx5SaveHTMLEncoding"),
                                      platform::numberOf(c.htmlEncoding));
        EncodingPopUpButton popUp;
        HTMLEncodingPopUpButton htmlPopUp;
        // WindowsCP1252 at index 3 is not expected in either row, so the checks pass only if the
        // rebuild really moves the selection.
        popUp.setCurrentIndex(3);
        htmlPopUp.setCurrentIndex(3);
        manager().revertToDefaultEncodings();
        EXPECT_EQ(popUp.selectedNSStringEncoding(), c.shown);
        EXPECT_EQ(htmlPopUp.selectedNSStringEncoding(), c.htmlShown);
    }
}

TEST_F(EncodingLists, TheCommandItemOpensThePanelAndKeepsTheChoiceShown)
{
    EncodingPopUpButton popUp;
    popUp.show();
    popUp.selectWithNSStringEncoding(E::ShiftJIS);
    // The command sits in the same list as the encodings, so a click on it could leave it as the
    // current item. The checks below require the pop-up to show ShiftJIS again, by encoding and by
    // visible text.
    chooseItem(&popUp, popUp.customizeItemIndex());

    EXPECT_TRUE(Vx5EncodingsPanel::sharedPanel()->isVisible());
    EXPECT_EQ(popUp.selectedNSStringEncoding(), E::ShiftJIS);
    EXPECT_EQ(popUp.currentText(), popUp.itemText(popUp.indexOfEncoding(E::ShiftJIS)));
}

TEST_F(EncodingLists, ThePanelChecksTheOfferedListAndStoresItsChanges)
{
    Vx5EncodingsPanel::showPanel();
    QListWidget *list = Vx5EncodingsPanel::sharedPanel()->checklist();
    // The panel has one row for each available encoding, offered or not; the check mark alone
    // tells which are offered.
    ASSERT_EQ(list->count(), Vx5EncodingManager::allAvailableStringEncodings().size());
    int checked = 0;
    for (int i = 0; i < list->count(); ++i)
        checked += list->item(i)->checkState() == Qt::Checked;
    EXPECT_EQ(checked, kFactoryList.size());

    // Built before any button is pressed, so each later check of its list also tests a rebuild.
    EncodingPopUpButton popUp;
    QTest::mouseClick(panelButton("selectAll"), Qt::LeftButton);
    const QList<platform::StringEncoding> all = Vx5EncodingManager::allAvailableStringEncodings();
    EXPECT_EQ(storedList(), all);
    EXPECT_EQ(popUp.encodings(), all);

    // Unchecking a row stores the rest in the panel's (sorted) order, not the factory order.
    panelRow(E::MacOSRoman)->setCheckState(Qt::Unchecked);
    QList<platform::StringEncoding> rest = all;
    rest.removeOne(E::MacOSRoman);
    EXPECT_EQ(storedList(), rest);
    EXPECT_EQ(popUp.encodings(), rest);

    // Clearing stores an empty list as the user's own value. That differs from having no value,
    // where the registered factory list would show through.
    QTest::mouseClick(panelButton("clearAll"), Qt::LeftButton);
    EXPECT_TRUE(storedList().isEmpty());
    EXPECT_TRUE(defaults().hasUserValue(QStringLiteral("Vx5EnabledEncodings")));
    EXPECT_EQ(panelRow(E::UTF8)->checkState(), Qt::Unchecked);

    // Reverting removes the user's value instead of storing a copy of the factory list, so the
    // registered defaults apply again.
    QTest::mouseClick(panelButton("revertToDefaultEncodings"), Qt::LeftButton);
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx5EnabledEncodings")));
    EXPECT_EQ(popUp.encodings(), kFactoryList);
    EXPECT_EQ(panelRow(E::UTF8)->checkState(), Qt::Checked);
}

TEST_F(EncodingLists, ThePanelWorksWhileAModalDialogRuns)
{
    QDialog dialog;
    // The dialog is the parent and owns the pop-up, which is therefore not deleted here.
    auto *popUp = new EncodingPopUpButton(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(popUp);
    bool panelUsable = false;
    // The responder runs inside the modal run and keeps references to this test's locals. It
    // records the result in panelUsable, which is checked after the dialog has closed.
    platform::ModalDialog::setResponder([&](QDialog *running) {
        chooseItem(popUp, popUp->customizeItemIndex());
        Vx5EncodingsPanel *panel = Vx5EncodingsPanel::sharedPanel();
        // A child of the running dialog is not blocked by it.
        panelUsable = panel->isVisible() && panel->parentWidget() == running;
        panelRow(E::ISOLatin2)->setCheckState(Qt::Checked);
        running->accept();
    });
    platform::ModalDialog::run(&dialog);

    EXPECT_TRUE(panelUsable);
    EXPECT_TRUE(popUp->encodings().contains(E::ISOLatin2));
    // The dialog lives on the stack and deletes its children when it goes. The shared panel must
    // be detached from it by then, or it would be destroyed too, and it stays open for the user.
    EXPECT_EQ(Vx5EncodingsPanel::sharedPanel()->parentWidget(), nullptr);
    EXPECT_TRUE(Vx5EncodingsPanel::sharedPanel()->isVisible());
}
