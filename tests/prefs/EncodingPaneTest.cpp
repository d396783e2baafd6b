// The Encoding pane of the preferences window: its controls show the stored settings, each
// change is stored by the factory rule, the detection checklist keeps the table's order, and
// Revert clears the pane.
#include "PrefsFixture.h"

#include "app/Vx5DocumentController.h"
#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "fileio/Vx5EncodingManager.h"
#include "platform/Encodings.h"
#include "platform/ModalDialog.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5Encoding2PrefView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace E = platform::StringEncodings;

namespace {
// Rows come in display order, which lets a test compare order as well as content. The encoding is
// taken from the number in the item's user data, so the visible titles do not matter.
QList<platform::StringEncoding> rowsOf(const QListWidget *list, bool checkedOnly)
{
    QList<platform::StringEncoding> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (!checkedOnly || list->item(i)->checkState() == Qt::Checked)
            rows.append(platform::stringEncodingFromNumber(
                list->item(i)->data(Qt::UserRole).value<quint32>()));
    }
    return rows;
}

// Builds the form in which the defaults keep encodings, a list of unsigned numbers. storedList
// makes the way back.
QVariantList numbers(std::initializer_list<platform::StringEncoding> list)
{
    QVariantList values;
    for (platform::StringEncoding encoding : list)
        values.append(QVariant::fromValue<qulonglong>(platform::numberOf(encoding)));
    return values;
}

// A check box reacts only over its indicator and text. In a widget stretched by the layout the
// centre can lie outside both, so the click goes 6 pixels from the left edge, at half height.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
}
} // namespace

class EncodingPane : public PrefsFixture
{
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        // The encoding manager is shared between tests, and the revert test below changes its
        // list, so each test starts from the default one.
        Vx5EncodingManager::sharedInstance().revertToDefaultEncodings();
    }
    // The pane as the user reaches it: Preferences..., then its button in the overview.
    Vx5Encoding2PrefView *openPane()
    {
        if (!openPreferences())
            return nullptr;
        openPaneFromOverview(QStringLiteral("Encoding"));
        return qobject_cast<Vx5Encoding2PrefView *>(activeView());
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
    // Without an argument this reads the list of offered encodings, which belongs to the encoding
    // manager and not to the pane's own keys.
    static QList<platform::StringEncoding>
    storedList(const QString &key = QStringLiteral("Vx5EnabledEncodings"))
    {
        QList<platform::StringEncoding> list;
        for (const QVariant &value : defaults().arrayForKey(key))
            list.append(platform::stringEncodingFromNumber(quint32(value.toULongLong())));
        return list;
    }
};

TEST_F(EncodingPane, TheSnifferChecklistKeepsTheDetectionTableOrder)
{
    // Only these three are to be checked, whatever their order here. The expected list is made by
    // filtering the table, so the stored order cannot slip into the expectation.
    defaults().setArray(QStringLiteral("Vx5EnabledSniffers"),
                        numbers({E::JapaneseEUC, E::UTF8, E::ShiftJIS}));
    Vx5Encoding2PrefView *opened = openPane();
    ASSERT_TRUE(opened);
    Vx5Encoding2PrefView &pane = *opened;
    const QList<platform::StringEncoding> table = Vx5Encoding2PrefView::allAvailableSniffers();
    // The checklist shows every encoding of the table, checked or not. This equality also allows a
    // table index to be used as a row number further down.
    EXPECT_EQ(rowsOf(pane.snifferMatrix(), false), table);
    QList<platform::StringEncoding> expected;
    for (platform::StringEncoding encoding : table) {
        if (encoding == E::JapaneseEUC || encoding == E::UTF8 || encoding == E::ShiftJIS)
            expected.append(encoding);
    }
    EXPECT_EQ(rowsOf(pane.snifferMatrix(), true), expected);

    // A change stores the table's order.
    QListWidgetItem *row = pane.snifferMatrix()->item(int(table.indexOf(E::MacJapanese)));
    // Changing the check state by code raises the list's change signal just as a click does, so
    // the pane stores the new selection here.
    row->setCheckState(Qt::Checked);
    expected.clear();
    for (platform::StringEncoding encoding : table) {
        if (encoding == E::JapaneseEUC || encoding == E::UTF8 || encoding == E::ShiftJIS ||
            encoding == E::MacJapanese)
            expected.append(encoding);
    }
    EXPECT_EQ(storedList(QStringLiteral("Vx5EnabledSniffers")), expected);
}

TEST_F(EncodingPane, TurningDetectionOffDisablesTheChecklistAndKeepsIt)
{
    defaults().setArray(QStringLiteral("Vx5EnabledSniffers"), numbers({E::UTF8}));
    Vx5Encoding2PrefView *opened = openPane();
    ASSERT_TRUE(opened);
    Vx5Encoding2PrefView &pane = *opened;
    EXPECT_TRUE(pane.snifferMatrix()->isEnabled());
    click(pane.chkBoxSniffOrNot());
    EXPECT_FALSE(pane.snifferMatrix()->isEnabled());
    // Compares the stored object itself, because boolForKey would also give false for a key that
    // has no value at all.
    EXPECT_EQ(defaults().object(QStringLiteral("Vx5SniffEncoding")), QVariant(false));
    // Switching detection off only disables the checklist; the selection in it stays stored for
    // when detection comes back.
    EXPECT_EQ(storedList(QStringLiteral("Vx5EnabledSniffers")),
              QList<platform::StringEncoding>{E::UTF8});
    click(pane.chkBoxSniffOrNot());
    EXPECT_TRUE(pane.snifferMatrix()->isEnabled());
    // Detection is on at the factory, so the second click removes the key instead of storing true.
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx5SniffEncoding")));
}

TEST_F(EncodingPane, EachControlStoresByTheFactoryRule)
{
    Vx5Encoding2PrefView *opened = openPane();
    ASSERT_TRUE(opened);
    Vx5Encoding2PrefView &pane = *opened;
    // Pairs each key with its box so that one loop can check the same rule for all four; the trace
    // names the key when one of them fails.
    struct Case
    {
        const char *key;
        QCheckBox *box;
    };
    const Case boxes[] = {
        {"Vx5AlertNonDefaultEncoding", pane.chkBoxAlertOrNot()},
        {"Vx5ConvertYenToBackSlash", pane.chkBoxYenToSlash()},
        {"Vx5ConvertOverlineToTilde", pane.chkBoxOverlineToTilde()},
        {"Vx5_ConvertFullWidthTidle", pane.chkBoxFullWidthTidle()},
    };
    for (const Case &c : boxes) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        // Read before the first click, while the key has no user value, so this is the factory
        // setting. The test thus holds for boxes that start on and for boxes that start off.
        const bool factory = defaults().boolForKey(key);
        EXPECT_EQ(c.box->isChecked(), factory);
        click(c.box);
        EXPECT_TRUE(defaults().hasUserValue(key));
        EXPECT_EQ(defaults().boolForKey(key), !factory);
        click(c.box); // back to the factory value: the key goes
        EXPECT_FALSE(defaults().hasUserValue(key));
    }

    QComboBox *endings = pane.popDefaultEndings();
    EXPECT_EQ(endings->currentIndex(), 2); // LF
    // setCurrentIndex does not emit activated, the signal Qt sends for a choice by the user, so
    // the test emits it by hand. The encoding pop-up below needs the same.
    endings->setCurrentIndex(1);
    emit endings->activated(1);
    // The stored number is not the index: choosing index 1 stores 2.
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Vx5DefaultLineEndings")), 2);

    EncodingPopUpButton *encodings = pane.popDefaultEncoding();
    EXPECT_EQ(encodings->selectedNSStringEncoding(), E::UTF8);
    encodings->setCurrentIndex(encodings->indexOfEncoding(E::ShiftJIS));
    emit encodings->activated(encodings->currentIndex());
    EXPECT_EQ(defaults().unsignedIntegerForKey(QStringLiteral("Vx5DefaultEncodingValue")),
              platform::numberOf(E::ShiftJIS));
    encodings->setCurrentIndex(encodings->indexOfEncoding(E::UTF8));
    emit encodings->activated(encodings->currentIndex());
    // UTF-8 is the factory encoding, so choosing it again removes the key.
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx5DefaultEncodingValue")));
}

TEST_F(EncodingPane, RevertRemovesThePaneKeysAndLeavesTheOfferedList)
{
    // The order matters, since the lines below address the keys by position: keys[3] takes the
    // array and keys[5] the line ending number.
    const QStringList keys = {"Vx5DefaultEncodingValue",    "Vx5SniffEncoding",
                              "Vx5AlertNonDefaultEncoding", "Vx5EnabledSniffers",
                              "Vx5ConvertYenToBackSlash",   "Vx5DefaultLineEndings",
                              "Vx5_ConvertFullWidthTidle",  "Vx5ConvertOverlineToTilde"};
    defaults().setUnsignedInteger(keys[0], platform::numberOf(E::ShiftJIS));
    defaults().setBool(keys[1], false);
    defaults().setBool(keys[2], false);
    defaults().setArray(keys[3], numbers({E::UTF8}));
    defaults().setBool(keys[4], true);
    defaults().setInteger(keys[5], 1);
    defaults().setBool(keys[6], false);
    defaults().setBool(keys[7], true);
    // Leaves exactly two offered encodings, Shift JIS before UTF-8. The list is not among the
    // pane's keys, so Revert must keep both the entries and their order.
    Vx5EncodingManager::sharedInstance().clearAll();
    Vx5EncodingManager::sharedInstance().addEncodingToList(E::ShiftJIS);
    Vx5EncodingManager::sharedInstance().addEncodingToList(E::UTF8);

    Vx5Encoding2PrefView *opened = openPane();
    ASSERT_TRUE(opened);
    Vx5Encoding2PrefView &pane = *opened;
    // Shows that the pane took up the stored values, so the same controls checked after Revert
    // have really changed.
    EXPECT_EQ(pane.popDefaultEncoding()->selectedNSStringEncoding(), E::ShiftJIS);
    EXPECT_FALSE(pane.snifferMatrix()->isEnabled());
    QTest::mouseClick(pane.findChild<QPushButton *>(QStringLiteral("revertToDefaultSettings")),
                      Qt::LeftButton);
    for (const QString &key : keys)
        EXPECT_FALSE(defaults().hasUserValue(key)) << key.toStdString();
    EXPECT_EQ(storedList(), (QList<platform::StringEncoding>{E::ShiftJIS, E::UTF8}));
    // The controls are read from the same open pane: Revert has to refresh them as well as remove
    // the keys. The checklist is enabled again because detection falls back to on.
    EXPECT_EQ(pane.popDefaultEncoding()->selectedNSStringEncoding(), E::UTF8);
    EXPECT_TRUE(pane.snifferMatrix()->isEnabled());
    EXPECT_TRUE(pane.chkBoxAlertOrNot()->isChecked());
    EXPECT_EQ(pane.popDefaultEndings()->currentIndex(), 2);
}

TEST_F(EncodingPane, DontAlertInTheConfirmationShowsInTheGeneralPane)
{
    ASSERT_TRUE(openPreferences());
    openPaneFromOverview(QStringLiteral("General"));
    // The General pane stays open while the alert is switched off elsewhere, so its box has to
    // follow the setting without being reopened.
    auto *alertBox = control<QCheckBox>(QStringLiteral("chkBoxEncodingAlert"));
    ASSERT_TRUE(alertBox);
    EXPECT_TRUE(alertBox->isChecked());
    // Set before the file is opened, because the confirmation runs inside applicationOpenFiles and
    // is answered there.
    platform::ModalDialog::setResponder([](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("dontAlertButton"))->click();
    });
    const QString japanese = QString::fromUtf8("日本語のテキストです。\n");
    // Shift JIS differs from the factory default of UTF-8, which is what brings up the
    // confirmation about a non-default encoding.
    const QString path = makeFile(QStringLiteral("sjis.txt"),
                                  platform::Encodings::encode(japanese, E::ShiftJIS).bytes);
    Vx5DocumentController::sharedDocumentController()->applicationOpenFiles({path});
    // Later dialogs need not have a "dontAlertButton", so the first responder is replaced by one
    // that simply accepts.
    platform::ModalDialog::setResponder([](QDialog *dialog) { dialog->accept(); });

    // Choosing not to be alerted again must still open the file; it is not a way of cancelling.
    ASSERT_TRUE(Vx5Document::documentForPath(path));
    EXPECT_FALSE(alertBox->isChecked());
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Vx5AlertNonDefaultEncoding")));
}
