/*
 * Drives a Fontscout window with simulated mouse and key events, and reads back the sample's
 * formats. One window, created on first use, is shared by the helpers until closeFontscout
 * destroys it. Those that click, type or fill the clipboard then let the queued events run, so a
 * test can check the outcome at once. A test that needs the window unstarted has to ask for it
 * that way before calling any other helper.
 */
#include "FontscoutFixture.h"

#include "fontscout/FontsList.h"
#include "fontscout/FontscoutScript.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

void FontscoutDriver::closeFontscout()
{
    // The window goes before the clipboard is cleared, so it never sees that change.
    m_window.reset();
    QApplication::clipboard()->clear();
}

// The argument counts only in the call that creates the window; later calls return it as it is. A
// failed start is reported with the script's error, but the window is still returned.
FontscoutWindow &FontscoutDriver::window(bool started)
{
    if (!m_window) {
        m_window = std::make_unique<FontscoutWindow>();
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        if (started) {
            EXPECT_TRUE(m_window->start()) << m_window->script()->lastError().toStdString();
        }
    }
    return *m_window;
}

void FontscoutDriver::click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    eventloopwaits::queuedEventsHandled();
}

// False when no row has exactly this name, or when the click did not make that row the current
// one.
bool FontscoutDriver::chooseFont(const QString &family)
{
    QListWidget *list = window().fontList();
    const QList<QListWidgetItem *> items = list->findItems(family, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    // The rectangle below is in viewport coordinates, so a row outside the visible part could not
    // be hit without scrolling first.
    list->scrollToItem(items.first());
    const QRect row = list->visualItemRect(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    eventloopwaits::queuedEventsHandled();
    return list->currentItem() == items.first();
}

void FontscoutDriver::chooseSize(double points)
{
    QDoubleSpinBox *field = window().sizeField();
    field->setFocus();
    // Selecting the old number makes the typed one replace it; Return then commits the value.
    field->selectAll();
    QTest::keyClicks(field, QString::number(points));
    QTest::keyClick(field, Qt::Key_Return);
    eventloopwaits::queuedEventsHandled();
}

void FontscoutDriver::chooseColor(const QColor &color)
{
    click(window().colorButton());
    QColorDialog *panel = window().colorPanel();
    ASSERT_TRUE(panel);
    // The colour button must stay disabled while the panel is open and come back once it is
    // accepted.
    EXPECT_FALSE(window().colorButton()->isEnabled());
    panel->setCurrentColor(color);
    panel->accept();
    eventloopwaits::queuedEventsHandled();
    EXPECT_TRUE(window().colorButton()->isEnabled());
}

void FontscoutDriver::placeSampleCaretAtEnd()
{
    window().sample()->moveCursor(QTextCursor::End);
}

void FontscoutDriver::typeIntoSample(const QString &text)
{
    QTextEdit *sample = window().sample();
    sample->setFocus();
    QTest::keyClicks(sample, text);
    eventloopwaits::queuedEventsHandled();
}

QTextCharFormat FontscoutDriver::sampleFormatAt(int index)
{
    QTextCursor cursor(window().sample()->document());
    // A cursor reports the format of the character before it, so the character at index 0 is read
    // from position 1.
    cursor.setPosition(index + 1);
    return cursor.charFormat();
}

void FontscoutDriver::putOnClipboard(QMimeData *data)
{
    // The clipboard takes ownership, so the caller must neither delete nor reuse the data.
    QApplication::clipboard()->setMimeData(data);
    eventloopwaits::queuedEventsHandled();
}

// Gives at most two families, fewer or none on a machine with few fonts, so callers have to check
// before indexing.
QStringList FontscoutDriver::twoOtherFamilies(const QString &besides)
{
    QStringList chosen;
    for (const QString &family : FontsList().sortedAvailableFonts()) {
        if (family.compare(besides, Qt::CaseInsensitive) != 0 && chosen.size() < 2)
            chosen << family;
    }
    return chosen;
}
