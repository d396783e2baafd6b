// The shared colour panel and the colour well as the user meets them: the text view's colour
// commands recolour the selection through the panel; a colour well in a settings window takes
// the panel's colours without touching the text and gives the focus back when the panel closes.
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "views/Vx5ColorPanel.h"
#include "views/Vx5ColorWell.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using platform::Range;

namespace {

// Drives the single shared panel against a freshly opened document. SetUp types "some words" and
// keeps the first text view, so a test selects a range, sends a colour command or clicks a well,
// sets the panel's current colour and reads the result back from the document. The global
// gDontChangeTextColor is true while the background command or a well uses the panel, and the
// view's plain colour change has no effect then. Closing the panel ends that state.
class ColorPanel : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Has to be set before openUntitled, because the tests read colours of single characters
        // and need a document that is not plain text.
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), false);
        document = Vx5Document::openUntitled(false, nullptr);
        ASSERT_TRUE(document && document->splitView());
        ASSERT_TRUE(waitUntilOpened({document}));
        view = document->splitView()->firstTextView();
        view->setFocus();
        view->insertText(QStringLiteral("some words"));
        panel = Vx5ColorPanel::shared();
    }
    void TearDown() override
    {
        // The panel outlives the document, so a target or background mode left in it would carry
        // over into the next test.
        panel->close();
        EditorFixture::TearDown();
    }

    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
    Vx5ColorPanel *panel = nullptr;
};

TEST_F(ColorPanel, IsMadeAtLaunch)
{
    EXPECT_TRUE(gColorPanel);
    EXPECT_EQ(gColorPanel, Vx5ColorPanel::shared());
}

TEST_F(ColorPanel, ForeColorCommandRecoloursTheSelection)
{
    // In "some words" this covers "words", positions 5 to 9. Position 6 is then checked inside the
    // selection and position 1 outside it.
    view->setSelectedRange(Range{5, 5});
    view->orderFrontForeColorPanel(nullptr);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Fore Color"));
    EXPECT_FALSE(panel->backColorFlag());
    panel->setCurrentColor(QColor(0, 128, 0));
    EXPECT_EQ(document->characterColorForRange(Range{6, 1}), QColor(0, 128, 0));
    EXPECT_FALSE(document->characterColorForRange(Range{1, 1}).isValid());
}

TEST_F(ColorPanel, BackColorCommandMarksAndIgnoresThePlainColourChange)
{
    view->setSelectedRange(Range{0, 4});
    view->orderFrontBackColorPanel(nullptr);
    EXPECT_TRUE(panel->backColorFlag());
    EXPECT_TRUE(gDontChangeTextColor);
    panel->setCurrentColor(QColor(255, 255, 0));
    EXPECT_EQ(document->backColorForRange(Range{1, 1}), QColor(255, 255, 0));
    view->changeColor(QColor(255, 0, 0)); // the plain colour change is ignored meanwhile
    // Both colours missed the characters: yellow went to the background, and red was dropped
    // because the flag was still set.
    EXPECT_FALSE(document->characterColorForRange(Range{1, 1}).isValid());
}

TEST_F(ColorPanel, ClosingResetsTitleTargetAndBackgroundMode)
{
    // The background command raises both flags, so the checks after close() see a real reset and
    // not values that were false all along.
    view->orderFrontBackColorPanel(nullptr);
    panel->close();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Color"));
    EXPECT_FALSE(panel->backColorFlag());
    EXPECT_FALSE(gDontChangeTextColor);
    EXPECT_FALSE(panel->hasAction());
    EXPECT_FALSE(panel->target());
}

TEST_F(ColorPanel, AWellTakesThePanelsColoursWithoutRecolouringText)
{
    view->setSelectedRange(Range{0, 4});
    QWidget settings;
    // The layout hands the field and the well to settings as their parent, which deletes them at
    // the end of the test.
    auto *layout = new QVBoxLayout(&settings);
    auto *well = new Vx5ColorWell;
    auto *field = new QWidget;
    field->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(field);
    layout->addWidget(well);
    settings.show();
    // Gives the window a known focus widget before the click, for the check after the panel
    // closes.
    field->setFocus();
    QColor picked;
    QObject::connect(well, &Vx5ColorWell::colorChanged, [&](const QColor &c) { picked = c; });

    QTest::mouseClick(well, Qt::LeftButton);
    EXPECT_TRUE(well->isActive());
    EXPECT_TRUE(gDontChangeTextColor);
    panel->setCurrentColor(QColor(0, 0, 255));
    EXPECT_EQ(picked, QColor(0, 0, 255));
    EXPECT_EQ(well->color(), QColor(0, 0, 255));
    // "some" is still selected in the view, so only the global flag keeps this call from colouring
    // it.
    view->changeColor(QColor(0, 0, 255));
    EXPECT_FALSE(document->characterColorForRange(Range{1, 1}).isValid());

    panel->close();
    EXPECT_FALSE(well->isActive());
    EXPECT_FALSE(gDontChangeTextColor);
    // focusWidget() is the window's own record of its focused child, so it does not depend on
    // which window is active.
    EXPECT_EQ(settings.focusWidget(), field);
    const QImage shot = well->grab().toImage();
    EXPECT_EQ(shot.pixelColor(well->width() / 2, well->height() / 2), QColor(0, 0, 255));
}

} // namespace
