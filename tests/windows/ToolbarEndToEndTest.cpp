// The toolbar from start to end as a user meets it over two windows: customised in one and
// seen in the other, following the caret with the location control and the ruler gauge, and
// setting a rich selection's font from the pop-up, then undoing it.
#include "ToolbarFixture.h"

#include "document/Vx5Document.h"
#include "platform/text/LayoutManager.h"
#include "views/Vx5TextStorage.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5FontPopUpButton.h"
#include "windows/Vx5RulerGaugeView.h"
#include "windows/Vx5locationPopUpButton.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6Toolbar.h"
#include "windows/Vx6ToolbarCustomizeDialog.h"
#include "windows/Vx6ToolbarIdentifiers.h"
#include "windows/Vx6WindowController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace ids = Vx6ToolbarIdentifiers;
using platform::Range;

namespace {

constexpr int kCustomizeToolbar = 171020;

class ToolbarEndToEnd : public ToolbarFixture
{
protected:
    static void addThroughDialog(Vx6ToolbarCustomizeDialog *dialog, const QString &identifier)
    {
        QListWidget *palette = dialog->paletteList();
        for (int i = 0; i < palette->count(); ++i) {
            if (palette->item(i)->data(Qt::UserRole + 1).toString() == identifier)
                palette->setCurrentRow(i);
        }
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Add"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
    }
};

TEST_F(ToolbarEndToEnd, CustomiseFollowTheCaretAndSetAFont)
{
    Vx5Document *first = openDocument(false, QStringLiteral("first window\nwith two lines\n"));
    Vx5Document *second = openDocument(false, QStringLiteral("second window\nline two\nthree"));

    // Customise in the first window: location and ruler gauge join the default set.
    chooseMenuItem(first, kCustomizeToolbar);
    Vx6ToolbarCustomizeDialog *dialog = first->windowController()->customizeDialog();
    dialog->currentList()->setCurrentRow(dialog->currentList()->count() - 1);
    addThroughDialog(dialog, ids::Location);
    addThroughDialog(dialog, ids::RulerGauge);
    dialog->close();
    const QStringList shown = toolbarOf(second)->itemIdentifiers();
    EXPECT_TRUE(shown.contains(ids::Location));
    EXPECT_TRUE(shown.contains(ids::RulerGauge));
    EXPECT_EQ(toolbarOf(first)->itemIdentifiers(), shown);

    // Move the caret in the second window: its location and gauge follow.
    runLazyUpdate(first);
    const QString firstShows = first->windowController()->locationField()->field()->text();
    EXPECT_EQ(firstShows, QStringLiteral("29")); // its caret after the typed text
    auto *wc = second->windowController();
    wc->locationField()->button()->setCurrentIndex(2);
    emit wc->locationField()->button()->activated(2);
    second->window()->activateWindow();
    textViewOf(second)->setFocus();
    textViewOf(second)->setSelectedRange(Range{0, 0});
    QTest::keyClick(textViewOf(second), Qt::Key_Down);
    QTest::keyClick(textViewOf(second), Qt::Key_Right);
    runLazyUpdate(second);
    EXPECT_EQ(wc->locationField()->field()->text(), QStringLiteral("2"));
    const QString gaugeAtLineStart = wc->rulerGaugeView()->valueText();
    QTest::keyClick(textViewOf(second), Qt::Key_End);
    runLazyUpdate(second);
    EXPECT_NE(wc->rulerGaugeView()->valueText(), gaugeAtLineStart);
    // The first window's controls did not move.
    EXPECT_EQ(first->windowController()->locationField()->field()->text(), firstShows);

    // A rich selection takes a font from the pop-up; undo brings the old one back.
    textViewOf(second)->setSelectedRange(Range{0, 6});
    Vx5FontPopUpButton *fonts = wc->fontPopupMenu();
    fonts->setupMenuItemsWithCollectionType(9999);
    const QFont before =
        second->textStorage()->attributeAt(platform::FontAttributeName, 0).value<QFont>();
    const int other = fonts->fontNames().indexOf(before.family()) == 0 ? 1 : 0;
    const QString chosen = fonts->fontNames().value(other);
    fonts->entryWithTag(other)->trigger();
    const auto familyAt = [second](qsizetype index) {
        return second->textStorage()->attributeAt(platform::FontAttributeName, index)
            .value<QFont>().family();
    };
    EXPECT_EQ(familyAt(0), chosen);
    EXPECT_EQ(familyAt(7), before.family());
    EXPECT_EQ(fonts->text(), fonts->fontDisplayNameFor(chosen));
    textViewOf(second)->undo();
    EXPECT_EQ(familyAt(0), before.family());
    EXPECT_EQ(textViewOf(second)->selectedRanges(), (QVector<Range>{Range{0, 6}}));
}

} // namespace
