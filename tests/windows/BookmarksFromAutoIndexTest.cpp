// The bookmark drawer's Import from Auto Index: every match of the auto index's rows becomes an
// anchored bookmark named by its row, sorted by place, in the list of the selected bookmark;
// "separator" rows give none, and an anchor the user declines ends the import.
#include "coloring/Vx5LanguageSetKeys.h"
#include "document/Vx5BookMark.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "support/MenuDriving.h"
#include "support/PlainDocumentFixture.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5BookMarkDataSource.h"
#include "windows/Vx5BookMarkOutlineView.h"
#include "windows/Vx5DocDrawerView.h"
#include "windows/Vx5InfoDrawer.h"
#include "windows/Vx6WindowController.h"

#include <QMenu>
#include <QToolButton>

using platform::Range;

namespace {

QVariantMap indexRow(const char *search, const char *name)
{
    return {{languageset::autoIndexSearch, QString::fromUtf8(search)},
            {languageset::autoIndexDispName, QString::fromUtf8(name)}};
}

class BookmarksFromAutoIndex : public PlainDocumentFixture
{
protected:
    void SetUp() override
    {
        PlainDocumentFixture::SetUp();
        platform::UserDefaults::standard().setArray(settingskey::generalAutoIndexArray,
                                                    {indexRow("^key (\\w+)", "Key \\1"),
                                                     indexRow("^no$", "separator"),
                                                     indexRow("^#+ (.*)", "\\1")});
        document = openText(QStringLiteral("index.txt"), "# Top\nkey one\nno\nkey two\n");
        ASSERT_TRUE(document);
        ASSERT_TRUE(menudriving::choose(document, menutag::view::bookmarks));
        ASSERT_TRUE(drawerView());
    }
    Vx5DocDrawerView *drawerView() const
    {
        Vx5InfoDrawer *drawer = document->windowController()->drawer();
        return drawer ? drawer->drawerView() : nullptr;
    }
    void chooseImportFromAutoIndex() const
    {
        auto *more = drawerView()->bookmarkOutlineView()->parentWidget()->findChild<QToolButton *>(
            QStringLiteral("bookMarkActions"));
        ASSERT_TRUE(more && more->menu());
        emit more->menu()->aboutToShow();
        QAction *item = more->menu()->findChild<QAction *>(QStringLiteral("importFromSmartIndex"));
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
    }
    // Name and range of each row the outline shows, top row first.
    QStringList shownBookmarks() const
    {
        QStringList shown;
        Vx5BookMarkDataSource *rows = drawerView()->bookmarkOutlineView()->dataSource();
        for (int row = 0; row < rows->rowCount(); ++row) {
            const Vx5BookMark *node = rows->nodeForIndex(rows->index(row, 0));
            shown.append(QStringLiteral("%1@%2+%3")
                             .arg(node->displayName())
                             .arg(node->range().location)
                             .arg(node->range().length));
        }
        return shown;
    }

    Vx5Document *document = nullptr;
};

TEST_F(BookmarksFromAutoIndex, EveryMatchBecomesAnAnchoredBookmarkInTextOrder)
{
    chooseImportFromAutoIndex();
    EXPECT_EQ(shownBookmarks(), (QStringList{"Top@0+5", "Key one@6+7", "Key two@17+7"}));
    for (int i = 0; i < document->rootBookMark()->childCount(); ++i) {
        const Vx5BookMark *node = document->rootBookMark()->childAt(i);
        EXPECT_EQ(document->findRangeOfBookMark(node->identifier()), node->range()) << i;
    }
}

TEST_F(BookmarksFromAutoIndex, ADeclinedAnchorEndsTheImportAndKeepsWhatCameBefore)
{
    // An anchor already on "key two": the user is asked before it is overlapped, and declines.
    viewOf(document)->setSelectedRange(Range{17, 3});
    document->bookMarkSelection();
    answerAlerts({1});
    chooseImportFromAutoIndex();
    EXPECT_EQ(alertTitles(), QStringList{"Another bookmark already exists in the range."});
    const QStringList shown = shownBookmarks();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.first().endsWith("@17+3"));
    EXPECT_EQ(shown.at(1), "Key one@6+7");
}

} // namespace
