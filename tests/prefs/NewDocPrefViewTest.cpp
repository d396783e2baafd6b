// The New Document pane driven as the user drives it: boxes clicked, items chosen, numbers
// typed and confirmed; checked by what the pane then shows and what the settings hold.
#include "support/PlainDocumentFixture.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "pageview/Vx5SharedPrintInfo.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/Alert.h"
#include "platform/ArchivedColor.h"
#include "platform/ArchivedParagraphText.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5NewDocPrefView.h"
#include "prefs/Vx6PrefController.h"
#include "prefs/Vx6PrefsWindow.h"
#include "views/Vx5ColorPanel.h"
#include "views/Vx5ColorWell.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <memory>

using platform::defaults;
using platform::UserDefaults;

namespace {

// Replaces the field's whole text and confirms it with Return, so the pane handles it as a
// finished entry. Tests that need a value still being typed send the keys themselves.
void type(QLineEdit *field, const QString &text)
{
    // With the old text selected, the typing below replaces it; otherwise "640" typed into a field
    // showing "500" would be joined to the old digits.
    field->selectAll();
    // QTest makes its key clicks from ASCII characters, so a single character at or above 0x80,
    // such as あ, sends the whole text through insert() instead.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(field, text);
    else
        field->insert(text); // as an input method commits it
    QTest::keyClick(field, Qt::Key_Return);
}

// Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal is
// sent by hand once the item is set. It goes out even when the item was already the current one.
void choose(QComboBox *popup, int item)
{
    popup->setCurrentIndex(item);
    emit popup->activated(item);
}

// Reads the paper afresh from the settings on each call, so a test sees what the pane has written
// by then. The result is empty when unarchive gives no paper.
std::optional<Vx6RuledPaper> storedPaper()
{
    return Vx6RuledPaper::unarchive(defaults().dataForKey(QStringLiteral("Vx6RuledPaper")));
}

// Counts the wait panels that come on screen.
class WaitPanelSpy : public QObject
{
public:
    int shown = 0;

protected:
    // Sits on the application object, so it sees the events of all main-thread objects. A wait
    // panel is known by its title alone: the title must be set before the dialog is shown and must
    // match this text exactly.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->windowTitle() == QLatin1String("Wait for a while"))
                ++shown;
        }
        // False lets the event go on to its receiver; true would swallow every event in the
        // application.
        return false;
    }
};

} // namespace

// Gives each test a fresh pane over the factory settings, shown as a window of its own outside the
// preferences window. Beeps and wait panels are counted from before the pane is made, so those
// caused by its construction are included.
class NewDocPane : public PlainDocumentFixture
{
protected:
    void SetUp() override
    {
        PlainDocumentFixture::SetUp();
        // Has to come before the pane is made, because the pane shows the settings it finds: the
        // first test expects the rich text radio to be checked and no key to be stored.
        defaults().removeObject(QStringLiteral("Vx5PlainText")); // the factory settings, please
        m_beeps = platform::Alert::beepCount();
        // Read before the pane exists, because making the pane asks for the paper and leaves the
        // flag false. WaitPanelComesOncePerProcess needs the earlier value.
        m_firstPrintQuestion = gShowWaitMessageForPrintInfo;
        // Installed ahead of the pane, so that a panel shown while the pane is being made is
        // counted.
        qApp->installEventFilter(&m_waitPanels);
        m_pane = std::make_unique<Vx5NewDocPrefView>(Vx6PrefController::sharedPrefsController());
        m_pane->resize(760, 620);
        m_pane->show();
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&m_waitPanels);
        // The pane is destroyed while the base fixture's set-up still stands; the base is taken
        // down last.
        m_pane.reset();
        PlainDocumentFixture::TearDown();
    }

    // A missing control is reported by its name, but as a non-fatal failure, since gtest's ASSERT
    // macros work only in functions that return void. The result is then null.
    template <class T> T *control(const char *name) const
    {
        T *found = m_pane->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QLineEdit *field(const char *name) const { return control<QLineEdit>(name); }
    // The id is the button's number in its QButtonGroup. It can equal the stored number, as id 3
    // of radioDocWidth does, but need not: id 0 of radioPlainOrRich stores Vx5PlainText as true.
    QAbstractButton *radio(const char *group, int id) const
    {
        return control<QButtonGroup>(group)->button(id);
    }
    // Counted from the reading taken in SetUp, so tests expect running totals and not the beeps of
    // one step.
    quint64 beeps() const { return platform::Alert::beepCount() - m_beeps; }
    // Tells a value set by the user from a factory value. Reading a key can give the factory value
    // when nothing is stored, so a plain read cannot show that a key was removed.
    bool stored(const char *key) const { return defaults().hasUserValue(QString::fromLatin1(key)); }
    QString shownText(const char *name) const { return field(name)->text(); }

    std::unique_ptr<Vx5NewDocPrefView> m_pane;
    WaitPanelSpy m_waitPanels;
    bool m_firstPrintQuestion = false;

private:
    quint64 m_beeps = 0;
};

// Only reads the controls. A click or a choice added here could store a key and break the last
// check, that the stored settings are empty.
TEST_F(NewDocPane, FactorySettingsShowAsTheFactoryDocument)
{
    EXPECT_TRUE(radio("radioWrapToPage", 0)->isChecked());
    EXPECT_EQ(shownText("fieldWinWidth"), "500");
    EXPECT_EQ(shownText("fieldWinHeight"), "400");
    for (const char *box :
         {"chkBoxToolBar", "chkBoxRuler", "chkBoxLineNumber", "chkBoxShowLF", "chkBoxShowTAB",
          "chkBoxShowSPACE", "chkBoxShowKANJISPACE", "chkBoxShowNonbreakingSPACE",
          "chkBoxShowLineBreak", "chkBoxShowPageBreak", "chkBoxShowVerticalTab"})
        EXPECT_FALSE(control<QCheckBox>(box)->isChecked()) << box;
    EXPECT_EQ(control<QComboBox>("popLineNumberWidth")->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>("popLineNumberWidth")->currentText(), "24");
    EXPECT_EQ(control<QComboBox>("popLineNumberUnit")->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>("popRulerUnit")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>("popViewScale")->currentIndex(), 4);
    EXPECT_EQ(control<QComboBox>("popViewScale")->currentText(), "100%");
    EXPECT_TRUE(radio("radioPlainOrRich", 1)->isChecked()); // rich text
    EXPECT_TRUE(radio("radioHoriOrVert", 0)->isChecked());
    EXPECT_TRUE(radio("radioDocWidth", 0)->isChecked()); // fixed width
    EXPECT_EQ(shownText("fieldDocWidth"), "465");
    EXPECT_EQ(shownText("fieldTabWidth"), "28");
    EXPECT_EQ(control<QComboBox>("popNewDocName")->currentIndex(), 0);
    EXPECT_EQ(control<QTextEdit>("headerTextView")->toPlainText(), "%name");
    EXPECT_EQ(control<QTextEdit>("footerTextView")->toPlainText(), "- %page / %total -");
    EXPECT_TRUE(defaults().persistentDomain().isEmpty())
        << defaults().persistentDomain().keys().join(",").toStdString(); // showing writes
                                                                         // nothing
}

TEST_F(NewDocPane, InvisiblesStoreTheirMaskAndNoneRemovesTheKey)
{
    control<QCheckBox>("chkBoxShowTAB")->click();
    control<QCheckBox>("chkBoxShowSPACE")->click();
    // The boxes share one key as bits: TAB is 2 and SPACE is 4, which makes 6. With both cleared
    // the mask is 0, and the key is removed rather than stored as 0.
    EXPECT_EQ(defaults().integerForKey("Vx5ShowInvisibles"), 6);
    EXPECT_TRUE(stored("Vx5ShowInvisibles"));
    control<QCheckBox>("chkBoxShowTAB")->click();
    control<QCheckBox>("chkBoxShowSPACE")->click();
    EXPECT_FALSE(stored("Vx5ShowInvisibles"));
}

TEST_F(NewDocPane, PopUpsStoreTheirValuesAndTheFactoryItemRemovesThem)
{
    // The value is a QVariant so that whole numbers and the scale 0.5 fit in one table; the loop
    // compares them all as doubles.
    const struct
    {
        const char *popup;
        int item;
        const char *key;
        QVariant value;
        int factoryItem;
    } rows[] = {
        {"popLineNumberWidth", 0, "Vx5LineNumberWidth", 40, 1},
        {"popLineNumberUnit", 0, "Vx5LineNumberUnit", 0, 1},
        {"popViewScale", 8, "Vx5ScaleOfView", 0.5, 4},
        {"popWordWrapping", 2, "Vx5WordwrappingMode", 2, 0},
        {"popNewDocName", 3, "Vx5NewDocumentNameType", 3, 0},
    };
    for (const auto &row : rows) {
        choose(control<QComboBox>(row.popup), row.item);
        // Checked besides the value, because popLineNumberUnit stores 0, and a 0 read back would
        // not by itself prove that the key exists.
        EXPECT_TRUE(stored(row.key)) << row.popup;
        EXPECT_DOUBLE_EQ(defaults().doubleForKey(row.key), row.value.toDouble()) << row.popup;
        choose(control<QComboBox>(row.popup), row.factoryItem);
        EXPECT_FALSE(stored(row.key)) << row.popup;
    }
    // The ruler unit has no factory value: points are stored as 0.
    choose(control<QComboBox>("popRulerUnit"), 2);
    EXPECT_EQ(defaults().integerForKey("Vx5RulerUnit"), 2);
    choose(control<QComboBox>("popRulerUnit"), 0);
    EXPECT_EQ(defaults().integerForKey("Vx5RulerUnit"), 0);
    EXPECT_EQ(control<QComboBox>("popWidthUnit")->currentIndex(), 0);
}

// The factory rule: a value that differs from the factory one is stored, and going back to the
// factory one removes the key. A window width of 640 is stored, while typing 500 leaves no key
// behind.
TEST_F(NewDocPane, SwitchesAndRadiosStoreByTheFactoryRule)
{
    control<QCheckBox>("chkBoxRuler")->click();
    EXPECT_TRUE(defaults().boolForKey("Vx5ShowRuler"));
    radio("radioWrapToPage", 1)->click();
    EXPECT_EQ(defaults().integerForKey("Vx5WindowType"), 1);
    radio("radioPlainOrRich", 0)->click();
    EXPECT_TRUE(defaults().boolForKey("Vx5PlainText"));
    radio("radioDocWidth", 3)->click();
    EXPECT_EQ(defaults().integerForKey("Vx5DocWidthType"), 3);
    radio("radioDocWidth", 0)->click();
    EXPECT_FALSE(stored("Vx5DocWidthType"));
    type(field("fieldWinWidth"), "640");
    EXPECT_DOUBLE_EQ(defaults().doubleForKey("Vx5WindowWidth"), 640);
    type(field("fieldWinWidth"), "500");
    EXPECT_FALSE(stored("Vx5WindowWidth"));
}

TEST_F(NewDocPane, WidthInCharactersUnderJapaneseRulesKeepsOneCharacterMore)
{
    // The wrapping mode and the unit are chosen before the number is typed, because the number is
    // converted under both of them.
    choose(control<QComboBox>("popWordWrapping"), 1);
    choose(control<QComboBox>("popWidthUnit"), 3);
    type(field("fieldDocWidth"), "40");
    const double character = gUnitConversionFactor[3];
    // Typing 40 stores the width of 41 characters, cut to whole points. With a character of 10.5
    // points, 41 * 10.5 = 430.5 would be stored as 430 and shown as 430 / 10.5 - 1 = 39.952, so
    // the field comes back near 40 and not always at it.
    EXPECT_EQ(defaults().integerForKey("Vx5DocWidth"), qint64(std::trunc(41 * character)));
    EXPECT_EQ(shownText("fieldDocWidth").toDouble(), std::trunc(41 * character) / character - 1);
    EXPECT_NEAR(shownText("fieldDocWidth").toDouble(), 40, 0.05);
    EXPECT_FALSE(stored("Vx5RulerUnit")); // the unit pop-up stores nothing
    // Zero is refused: one beep, and the width stored before stays.
    type(field("fieldDocWidth"), "0");
    EXPECT_EQ(beeps(), 1u);
    EXPECT_EQ(defaults().integerForKey("Vx5DocWidth"), qint64(std::trunc(41 * character)));
}

TEST_F(NewDocPane, TabUnitShowsTheWidthInCentimetresAndStoresNothing)
{
    choose(control<QComboBox>("popTabUnit"), 1);
    // The factory 28 points are 28 / 28.35 = 0.988 centimetres, shown as 0.99. Reading that
    // rounded text back would give 28.07 points, so a mere change of unit must not store anything.
    EXPECT_EQ(shownText("fieldTabWidth"), "0.99");
    EXPECT_TRUE(defaults().persistentDomain().isEmpty());
    type(field("fieldTabWidth"), "1");
    EXPECT_NEAR(defaults().doubleForKey("Vx5TabWidth"), 28.35, 0.001);
}

TEST_F(NewDocPane, HeaderAndFooterStoreAsArchivedTextsAndTheFactoryTextRemovesThem)
{
    auto *header = control<QTextEdit>("headerTextView");
    // The typing has to follow the factory text: "%name", then " - ", then the inserted "%page"
    // make the header checked below.
    header->moveCursor(QTextCursor::End);
    QTest::keyClicks(header, QStringLiteral(" - "));
    choose(control<QComboBox>("headerInsertVariable"), 1); // %page
    // isVisible() is true only when all the parents are shown too, so the header's tab page must
    // be in front before the alignment bar is checked.
    m_pane->findChild<QTabWidget *>()->setCurrentIndex(2);
    control<QToolButton>("headerRulerButton")->click();
    auto *bar = control<QWidget>("headerAlignmentBar");
    EXPECT_TRUE(bar->isVisible());
    const QList<QToolButton *> alignments = bar->findChildren<QToolButton *>();
    // The buttons are picked by their place in the list, so adding or moving one changes which
    // alignment index 4 stands for.
    ASSERT_EQ(alignments.size(), 5);
    alignments[4]->click(); // justify
    // Nothing is stored until the texts are set.
    EXPECT_FALSE(stored("Vx5HeaderString"));
    control<QPushButton>("changeHeaderAndFooter")->click();
    const auto text =
        platform::ArchivedParagraphText::unarchive(defaults().dataForKey("Vx5HeaderString"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "%name - %page");
    EXPECT_EQ(text->alignment, platform::TextAlignment::Justified);
    // The same click sets both texts, but the footer still holds its factory text and so gets no
    // key.
    EXPECT_FALSE(stored("Vx5FooterString"));

    QTest::keyClicks(header, QStringLiteral("unsaved"));
    // Reset goes back to the stored header, not to the factory one: "unsaved" is dropped and
    // "%page" stays.
    control<QPushButton>("resetHeaderAndFooter")->click();
    EXPECT_EQ(header->toPlainText(), "%name - %page");

    header->setPlainText(QStringLiteral("%name"));
    control<QPushButton>("changeHeaderAndFooter")->click();
    EXPECT_FALSE(stored("Vx5HeaderString"));
}

TEST_F(NewDocPane, ColoursAndPropertiesAreAlwaysTheUsers)
{
    Vx5ColorWell *well = control<Vx5ColorWell>("numberColorWell");
    QTest::mouseClick(well, Qt::LeftButton);
    Vx5ColorPanel::shared()->setCurrentColor(QColor(200, 10, 10));
    Vx5ColorPanel::shared()->close();
    EXPECT_EQ(platform::ArchivedColor::unarchive(defaults().dataForKey("Vx5LineNumberColor")),
              QColor(200, 10, 10));
    // The colour the well showed, picked again, is stored too.
    QTest::mouseClick(control<Vx5ColorWell>("markColorWell"), Qt::LeftButton);
    const QColor shown = control<Vx5ColorWell>("markColorWell")->color();
    // A slightly lighter colour goes in first, so that picking the shown colour is a change for
    // the panel and not a repeat.
    Vx5ColorPanel::shared()->setCurrentColor(shown.lighter(101));
    Vx5ColorPanel::shared()->setCurrentColor(shown);
    Vx5ColorPanel::shared()->close();
    EXPECT_TRUE(stored("Vx5InvisiblesColor"));

    type(field("propertyAuthor"), "Ada");
    type(field("propertyCopyright"), "(c) 2026");
    EXPECT_EQ(defaults().stringForKey("Vx5PropertyAuthor"), "Ada");
    EXPECT_EQ(defaults().stringForKey("Vx5PropertyCopyright"), "(c) 2026");
    EXPECT_FALSE(stored("Vx5PropertyCompany"));
    control<QPushButton>("revertProperties")->click();
    EXPECT_EQ(shownText("propertyAuthor"), "");
    EXPECT_FALSE(stored("Vx5PropertyAuthor"));
    EXPECT_TRUE(alertTitles().isEmpty()); // the properties' revert tells nothing
}

// Both font buttons use one panel, and the pointer taken after the first click serves for the
// second. A font chosen in it goes to the button pressed last: 16 points to the plain font, then
// 20 to the ruled paper's base font, with the 16 left as it was.
TEST_F(NewDocPane, FontPanelChoiceGoesToTheButtonUsedLast)
{
    control<QPushButton>("plainFontButton")->click();
    QFontDialog *panel = m_pane->fontPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(16);
    panel->setCurrentFont(font);
    EXPECT_EQ(defaults().stringForKey("Vx5PlainFontName"), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(defaults().doubleForKey("Vx5PlainFontSize"), 16);
    EXPECT_TRUE(shownText("fieldPlainSize").endsWith(" - 16.0"));
    EXPECT_FALSE(stored("Vx5RichFontName"));

    control<QCheckBox>("chkboxUseRuledParper")->click();
    control<QPushButton>("baseFontButton")->click();
    font.setPointSizeF(20);
    panel->setCurrentFont(font);
    const auto paper = storedPaper();
    ASSERT_TRUE(paper);
    EXPECT_DOUBLE_EQ(paper->baseFontSize(), 20);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey("Vx5PlainFontSize"), 16);
}

// The pane is itself a window on screen here, yet it is not taken as the front window. With no
// document opened by the test, the click beeps and stores nothing.
TEST_F(NewDocPane, CopyWindowSizeTakesTheFrontWindowAndBeepsWithoutOne)
{
    control<QPushButton>("copyWindowSize")->click();
    EXPECT_EQ(beeps(), 1u);
    EXPECT_TRUE(defaults().persistentDomain().isEmpty());

    Vx5Document *document = open(makeFile("front.txt"));
    ASSERT_TRUE(document);
    QWidget *window = document->window();
    window->resize(620, 455);
    control<QPushButton>("copyWindowSize")->click();
    EXPECT_EQ(beeps(), 1u);
    // The frame geometry includes the window manager's borders and title bar, so the stored size
    // can be larger than the 620 by 455 given to resize().
    EXPECT_DOUBLE_EQ(defaults().doubleForKey("Vx5WindowWidth"), window->frameGeometry().width());
    EXPECT_DOUBLE_EQ(defaults().doubleForKey("Vx5WindowHeight"), window->frameGeometry().height());
    EXPECT_EQ(shownText("fieldWinWidth"), QString::number(window->frameGeometry().width()));
}

TEST_F(NewDocPane, RevertsAlertOnlyWhenTheUserAsks)
{
    control<QCheckBox>("chkBoxToolBar")->click();
    control<QCheckBox>("chkBoxShowControlCode")->click();
    // Called with no sender, the revert works without an alert. The format revert further down
    // goes through its button and shows one.
    m_pane->reverToDefaultViewSetting(nullptr);
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_FALSE(stored("Vx5ShowToolBar"));
    EXPECT_TRUE(stored("Vx5ShowControlCode")); // in no revert list
    EXPECT_FALSE(control<QCheckBox>("chkBoxToolBar")->isChecked());

    radio("radioPlainOrRich", 0)->click();
    control<QPushButton>("revertFormatSetting")->click();
    EXPECT_EQ(alertTitles().size(), 1);
    EXPECT_FALSE(stored("Vx5PlainText"));
    EXPECT_TRUE(radio("radioPlainOrRich", 1)->isChecked());
}

TEST_F(NewDocPane, MarginsShowInTheChosenUnitAndStoreInPoints)
{
    // The factory margins are 90 points at top and bottom and 72 at the sides: 90 / 28.35 = 3.17
    // and 72 / 28.35 = 2.54 centimetres. In inches, at 72 points each, the same margins read 1.25
    // and 1.
    EXPECT_EQ(shownText("upMargin"), "3.17");
    EXPECT_EQ(shownText("downMargin"), "3.17");
    EXPECT_EQ(shownText("leftMargin"), "2.54");
    EXPECT_EQ(shownText("rightMargin"), "2.54");
    EXPECT_EQ(control<QLabel>("areaUnit")->text(), "cm");
    const QSizeF paper = Vx5SharedPrintInfo::shared().paperSize();
    // The area is the paper less both side margins, 72 + 72 = 144 points; after the left margin
    // becomes 2 inches it is 144 + 72 = 216. The tolerance leaves room for the field's rounding.
    EXPECT_NEAR(shownText("fieldAreaWidth").toDouble(), (paper.width() - 144) / 28.35, 0.01);

    auto *unitButton = control<QToolButton>("popMarginUnit");
    const QList<QAction *> units = unitButton->menu()->actions();
    ASSERT_EQ(units.size(), 3);
    units[2]->trigger();
    EXPECT_EQ(m_pane->marginUnitIndex(), 2);
    EXPECT_EQ(shownText("upMargin"), "1.25");
    EXPECT_EQ(shownText("leftMargin"), "1");
    EXPECT_EQ(control<QLabel>("areaUnit")->text(), "inches");
    EXPECT_TRUE(units[2]->isChecked());
    EXPECT_FALSE(units[1]->isChecked());
    EXPECT_TRUE(defaults().persistentDomain().isEmpty());

    type(field("leftMargin"), "2");
    EXPECT_DOUBLE_EQ(defaults().doubleForKey("Vx5LeftMargin"), 144);
    EXPECT_NEAR(shownText("fieldAreaWidth").toDouble(), (paper.width() - 216) / 72, 0.01);
    type(field("leftMargin"), "100"); // wider than the paper
    EXPECT_EQ(beeps(), 1u);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey("Vx5LeftMargin"), 144);
    // After a refused entry the field shows the stored margin again, 144 / 72 = 2 inches, and not
    // the text that was typed.
    EXPECT_EQ(shownText("leftMargin"), "2");
}

// The flag lasts for the whole process, so the count depends on whether an earlier test has made a
// pane. Comparing with the flag read in SetUp lets this test pass both alone and in a full run.
TEST_F(NewDocPane, WaitPanelComesOncePerProcess)
{
    // The pane asked for the paper when it was made: the panel came if no one had asked before.
    EXPECT_EQ(m_waitPanels.shown, m_firstPrintQuestion ? 1 : 0);
    EXPECT_FALSE(gShowWaitMessageForPrintInfo);
    const int shown = m_waitPanels.shown;
    // Neither a second pane nor a change of unit in either pane may bring the panel back.
    Vx5NewDocPrefView second(nullptr);
    second.unitSelected(0);
    m_pane->unitSelected(2);
    EXPECT_EQ(m_waitPanels.shown, shown);
}

TEST_F(NewDocPane, RuledPaperFitsThePageAndKeepsTheFittedCounts)
{
    auto *group = control<QWidget>("groupRuledParper");
    EXPECT_FALSE(group->isEnabled());
    control<QCheckBox>("chkboxUseRuledParper")->click();
    EXPECT_TRUE(group->isEnabled());
    ASSERT_TRUE(storedPaper());
    EXPECT_TRUE(storedPaper()->drawRuledPaper());
    QLineEdit *rows = field("fieldNumRows");
    QLineEdit *columns = field("fieldNumColumns");
    // Fitting to the page is on at first, so the counts come from the page and cannot be typed.
    EXPECT_TRUE(rows->isReadOnly());
    const QString fittedRows = rows->text();
    const QString fittedColumns = columns->text();
    EXPECT_GT(fittedRows.toInt(), 0);
    EXPECT_EQ(shownText("charactersInPage").toLongLong(),
              qint64(fittedRows.toInt()) * fittedColumns.toInt());

    // Turning the fit off unlocks the fields and stores the fitted counts as the fixed ones, so
    // the layout does not jump at that moment.
    control<QCheckBox>("chkboxFitToPage")->click();
    EXPECT_FALSE(rows->isReadOnly());
    EXPECT_EQ(rows->text(), fittedRows);
    EXPECT_EQ(storedPaper()->numOfRows(), fittedRows.toInt());
    EXPECT_EQ(storedPaper()->numOfColumns(), fittedColumns.toInt());

    // Fifty rows over the fitted count do not fit and are refused, while 12 is taken. Starting
    // from the fitted count keeps the check free of any particular paper size.
    type(rows, QString::number(fittedRows.toInt() + 50));
    EXPECT_EQ(beeps(), 1u);
    EXPECT_EQ(storedPaper()->numOfRows(), fittedRows.toInt());
    EXPECT_EQ(rows->text(), fittedRows);
    type(rows, "12");
    EXPECT_EQ(storedPaper()->numOfRows(), 12);
    EXPECT_EQ(beeps(), 1u);
}

TEST_F(NewDocPane, RuledPaperRefusesABadCharacterAndCapsTheSpacing)
{
    control<QCheckBox>("chkboxUseRuledParper")->click();
    // The base character must be a single one, so "ab" is refused and both the field and the
    // stored paper keep 国.
    type(field("fieldBaseCharacter"), "ab");
    EXPECT_EQ(beeps(), 1u);
    EXPECT_EQ(storedPaper()->baseCharacter(), "国");
    EXPECT_EQ(shownText("fieldBaseCharacter"), "国");
    type(field("fieldBaseCharacter"), "あ");
    EXPECT_EQ(storedPaper()->baseCharacter(), "あ");

    const double minimum = storedPaper()->minimumLineSpacingWithVerticalFlag(false);
    // Too small a spacing is not dropped as the bad character was: it is raised to the minimum,
    // again with a beep, which makes the running total 2.
    type(field("fieldLineSpacing"), "0");
    EXPECT_EQ(beeps(), 2u);
    EXPECT_FLOAT_EQ(storedPaper()->lineSpacing(), float(minimum));
    type(field("fieldLineSpacing"), QString::number(minimum + 10));
    EXPECT_NEAR(storedPaper()->lineSpacing(), minimum + 10, 0.001);
    EXPECT_EQ(beeps(), 2u);

    // A new cell size changes the minimum, and the spacing is set to that new minimum; the 10
    // points added above are lost.
    control<QSlider>("cellSizeSlider")->setValue(24);
    EXPECT_DOUBLE_EQ(storedPaper()->baseFontSize(), 24);
    EXPECT_FLOAT_EQ(storedPaper()->lineSpacing(),
                    float(storedPaper()->minimumLineSpacingWithVerticalFlag(false)));
}

// The check box on the ruled paper and the radio on the format tab switch the same setting, and
// each follows the other. The horizontal spacing of 30 must survive a turn to vertical and back by
// either way, although the field shows another number in between.
TEST_F(NewDocPane, VerticalOnThenOffRestoresTheSpacing)
{
    control<QCheckBox>("chkboxUseRuledParper")->click();
    type(field("fieldLineSpacing"), "30");
    const QString before = shownText("fieldLineSpacing");
    control<QCheckBox>("chkboxVertical")->click();
    EXPECT_TRUE(defaults().boolForKey("Vx7_HoriOrVert"));
    EXPECT_TRUE(radio("radioHoriOrVert", 1)->isChecked());
    EXPECT_NE(shownText("fieldLineSpacing"), before);
    control<QCheckBox>("chkboxVertical")->click();
    EXPECT_FALSE(defaults().boolForKey("Vx7_HoriOrVert"));
    EXPECT_EQ(shownText("fieldLineSpacing"), before);
    EXPECT_FLOAT_EQ(storedPaper()->lineSpacing(), 30);

    // The format tab's radio goes the same way.
    radio("radioHoriOrVert", 1)->click();
    EXPECT_TRUE(control<QCheckBox>("chkboxVertical")->isChecked());
    radio("radioHoriOrVert", 0)->click();
    EXPECT_FLOAT_EQ(storedPaper()->lineSpacing(), 30);
}

TEST_F(NewDocPane, MarginRevertAlsoResetsTheRuledPaper)
{
    control<QCheckBox>("chkboxUseRuledParper")->click();
    type(field("upMargin"), "4");
    ASSERT_TRUE(stored("Vx6RuledPaper"));
    ASSERT_TRUE(stored("Vx5TopMargin"));
    // One button clears the margins and the whole ruled paper, its on switch included, and the
    // user is told once.
    control<QPushButton>("revertMarginSetting")->click();
    EXPECT_FALSE(stored("Vx6RuledPaper"));
    EXPECT_FALSE(stored("Vx5TopMargin"));
    EXPECT_EQ(shownText("upMargin"), "3.17");
    EXPECT_FALSE(control<QCheckBox>("chkboxUseRuledParper")->isChecked());
    EXPECT_EQ(alertTitles().size(), 1);
}

TEST_F(NewDocPane, TabSwitchWritesTheTypedValue)
{
    auto *tabs = m_pane->findChild<QTabWidget *>();
    ASSERT_TRUE(tabs);
    QLineEdit *width = field("fieldWinWidth");
    width->selectAll();
    // No Return is sent, so the 720 is only text in the field until the tab switch makes the pane
    // write it.
    QTest::keyClicks(width, QStringLiteral("720"));
    EXPECT_FALSE(stored("Vx5WindowWidth"));
    tabs->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey("Vx5WindowWidth"), 720);
}

// Works on the pane inside the shared preferences window, not on m_pane. Both exist at once, so
// the field has to be looked up in the controller's pane.
TEST_F(NewDocPane, PreferencesWindowShowsThePaneAndWritesWhatWasTypedOnLeaving)
{
    Vx6PrefController *controller = Vx6PrefController::sharedPrefsController();
    controller->showPrefPanel();
    controller->selectPrefItemByLabel(QStringLiteral("New Document"));
    Vx6PrefsWindow *window = controller->prefsWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "New Document");
    auto *pane = qobject_cast<Vx5NewDocPrefView *>(controller->viewOfPane("New Document"));
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->isVisible());
    auto *author = pane->findChild<QLineEdit *>(QStringLiteral("propertyAuthor"));
    QTest::keyClicks(author, QStringLiteral("Grace"));
    // Moving to the next pane is the only thing that confirms the typed name here; no Return is
    // sent.
    window->selectNextPane();
    EXPECT_EQ(defaults().stringForKey("Vx5PropertyAuthor"), "Grace");
    window->close();
}

TEST_F(NewDocPane, ANewDocumentStartsFromThePanesSettings)
{
    control<QCheckBox>("chkBoxShowTAB")->click();
    choose(control<QComboBox>("popLineNumberWidth"), 0);
    choose(control<QComboBox>("popTabUnit"), 1);
    type(field("fieldTabWidth"), "2");
    // Opened after the pane has written its settings, because those are what the new document
    // starts from.
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(document);
    // 2 is the bit for TAB alone, 40 is item 0 of the width pop-up, and 2 centimetres make 2 *
    // 28.35 = 56.7 points.
    EXPECT_EQ(document->showsInvisibles(), 2);
    EXPECT_EQ(document->lineNumberWidth(), 40);
    EXPECT_NEAR(document->tabWidth(), 2 * 28.35, 0.01);
}
