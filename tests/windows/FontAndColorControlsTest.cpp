// The font, colour and marker pop-ups: the collections and their stored choice, names that
// are never listed, the title entry for an unknown font, the font panel, the colour and
// marker rows with their swatches, "Clear" and "Other Color", and the display-name cache file.
#include "ToolbarFixture.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5SupportFolder.h"
#include "support/RowNames.h"
#include "views/Vx5ColorPanel.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5ColorPopUpButton.h"
#include "windows/Vx5FontCollections.h"
#include "windows/Vx5FontNameCache.h"
#include "windows/Vx5FontPopUpButton.h"
#include "windows/Vx5MarkerPopUpButton.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QMenu>
#include <QTemporaryDir>

using platform::Range;

namespace {

// Checks the toolbar's font, colour and marker pop-ups in a document window, and the file that
// caches font display names. The font tests replace the installed fonts with a small made-up
// source, so the lists are the same on any machine. That source has to be in place, with earlier
// names forgotten and the cache folder removed, before the document opens and its pop-up is
// fetched. Menu entries are then triggered as actions, and the results are read from the pop-up,
// the document, the defaults or a shared panel. The cache's own tests need no window and work in
// temporary folders.
const QString kCollectionKey = QStringLiteral("Vx5FontCollectionType");

// Three collections after an empty one at the head; every font listed under its own name but
// the hidden one.
Vx5FontCollections::Source fakeFonts()
{
    Vx5FontCollections::Source source;
    // "Mono B" stands before "mono a" on purpose, so that a listing in the right order proves it
    // was sorted.
    source.collections = [] {
        return QList<Vx5FontCollection>{
            {QStringLiteral("Empty"), {}},
            {QStringLiteral("Fixed Width"), {QStringLiteral("Mono B"), QStringLiteral("mono a")}},
            {QStringLiteral("Latin"), {QStringLiteral("Serif")}},
            {QStringLiteral("Japanese"), {QStringLiteral("Gothic")}}};
    };
    // "Hidden" belongs to no collection, so only the list of all fonts could ever bring it up.
    source.allFontNames = [] {
        return QStringList{QStringLiteral("Gothic"), QStringLiteral("Hidden"),
                           QStringLiteral("mono a"), QStringLiteral("Mono B"),
                           QStringLiteral("Serif")};
    };
    // The font's own name has no dot and only its display name does, so leaving it out depends on
    // looking the display name up.
    source.displayName = [](const QString &name) -> std::optional<QString> {
        if (name == QLatin1String("Hidden"))
            return QStringLiteral(".Hidden UI");
        return name;
    };
    return source;
}

class FontControls : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        ToolbarFixture::SetUp();
        Vx5FontCollections::setSource(fakeFonts());
        // The remembered names are shared by all pop-ups and outlast a test. They and the cache
        // folder are cleared so that names from an earlier source cannot appear.
        Vx5FontPopUpButton::forgetAllFontNames();
        QDir(Vx5SupportFolder::pathFor(QStringLiteral("FontNames"))).removeRecursively();
        document = openDocument(false, QStringLiteral("some text"));
        fonts = document->windowController()->fontPopupMenu();
    }
    // Separators are skipped, so positions in the result can differ from positions in the menu's
    // actions.
    QStringList collectionTitles() const
    {
        QStringList titles;
        for (QAction *entry : fonts->collectionMenu()->actions()) {
            if (!entry->isSeparator())
                titles.append(entry->text());
        }
        return titles;
    }
    Vx5Document *document = nullptr;
    Vx5FontPopUpButton *fonts = nullptr;
};

// A number as it may be found in the defaults, the collection type the pop-up settles on, and the
// fonts it then lists. The type 9999 stands for all fonts.
struct StoredCase
{
    qint64 stored;
    int collection;
    QStringList listed;
};

class StoredCollection : public FontControls, public ::testing::WithParamInterface<StoredCase>
{
};

TEST_P(StoredCollection, ChoosesWhatTheMenuLists)
{
    fonts->setupMenuItemsWithCollectionType(GetParam().stored);
    EXPECT_EQ(fonts->collectionType(), GetParam().collection);
    EXPECT_EQ(fonts->fontNames(), GetParam().listed);
}

// Numbers count the collections left after the empty one is dropped: 0 is "Fixed Width", 1 "Latin"
// and 2 "Japanese", which holds "Gothic". With three collections, 5 lies past the end and -1
// before the start, so both become 9999 and list all fonts except the hidden one.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredCollection,
    ::testing::Values(StoredCase{0, 0, {"mono a", "Mono B"}}, // sorted without regard to case
                      StoredCase{2, 2, {"Gothic"}},
                      StoredCase{5, 9999, {"Gothic", "mono a", "Mono B", "Serif"}},
                      StoredCase{-1, 9999, {"Gothic", "mono a", "Mono B", "Serif"}}),
    [](const ::testing::TestParamInfo<StoredCase> &info) {
        const qint64 stored = info.param.stored;
        // A test name cannot hold a minus sign, so it is spelled out: -1 gives
        // "storedMinus1_collection9999".
        return (stored < 0 ? "storedMinus" + std::to_string(-stored)
                           : "stored" + std::to_string(stored)) +
               "_collection" + std::to_string(info.param.collection);
    });

TEST_F(FontControls, EmptyLeadingCollectionsAreLeftOut)
{
    fonts->setupMenuItemsWithCollectionType(0);
    EXPECT_EQ(collectionTitles(), (QStringList{"Fixed Width", "Latin", "Japanese", "All Fonts"}));
    // The first entry is the title, which carries the name of the collection in use.
    EXPECT_EQ(fonts->entries().first()->text(), QStringLiteral("Fixed Width"));
}

TEST_F(FontControls, TheFactoryCollectionRemovesTheKey)
{
    auto &defaults = platform::UserDefaults::standard();
    fonts->setupMenuItemsWithCollectionType(0);
    fonts->collectionMenu()->actions().at(1)->trigger(); // Latin
    EXPECT_EQ(defaults.object(kCollectionKey).toInt(), 1);
    // The value 1 alone could be a default; this shows that the choice was really stored.
    EXPECT_TRUE(defaults.hasUserValue(kCollectionKey));
    EXPECT_EQ(fonts->fontNames(), QStringList{"Serif"});
    // Going back to the factory collection deletes the stored value instead of writing 0, so the
    // default applies again.
    fonts->collectionMenu()->actions().at(0)->trigger(); // the factory one
    EXPECT_FALSE(defaults.hasUserValue(kCollectionKey));
    EXPECT_EQ(fonts->fontNames(), (QStringList{"mono a", "Mono B"}));
}

TEST_F(FontControls, AnUnknownFontSelectsTheTitleEntry)
{
    fonts->setupMenuItemsWithCollectionType(0);
    // A known font is selected first, so that falling back to the title at index 0 is a visible
    // change.
    fonts->setSelectionWithFontName(QStringLiteral("Mono B"));
    EXPECT_EQ(fonts->selectedEntry()->text(), QStringLiteral("Mono B"));
    fonts->setSelectionWithFontName(QStringLiteral("No Such Font"));
    EXPECT_EQ(fonts->indexOfSelectedItem(), 0);
    EXPECT_EQ(fonts->text(), QStringLiteral("Fixed Width"));
}

TEST_F(FontControls, AfterShowFontPanelTheChosenFontStillShows)
{
    fonts->setupMenuItemsWithCollectionType(9999);
    textViewOf(document)->setSelectedRange(Range{0, 4});
    // Two rows come before the fonts, and "mono a" follows "Gothic" in the list of all fonts,
    // which puts it at index 3.
    fonts->popupMenu()->actions().at(2 + 1)->trigger(); // "mono a"
    EXPECT_EQ(fonts->text(), QStringLiteral("mono a"));
    QAction *panel = fonts->popupMenu()->actions().last();
    ASSERT_EQ(panel->text(), QStringLiteral("Show Font Panel"));
    // The panel command is itself an entry of this menu, so triggering it must not replace the
    // font shown as chosen.
    panel->trigger();
    EXPECT_TRUE(Vx5FontPopUpButton::fontPanel()->isVisible());
    EXPECT_FALSE(Vx5FontPopUpButton::fontPanel()->isModal());
    EXPECT_EQ(fonts->text(), QStringLiteral("mono a"));
    // The panel is shared, so it is hidden here and does not stay open into the next test.
    Vx5FontPopUpButton::fontPanel()->hide();
}

TEST_F(FontControls, NamesBeginningWithADotAreNeverListed)
{
    fonts->setupMenuItemsWithCollectionType(9999);
    // fontNames holds the fonts' own names while the entries show display names, so each is
    // checked for its own form: "Hidden" here, a leading dot below.
    EXPECT_FALSE(fonts->fontNames().contains(QStringLiteral("Hidden")));
    for (QAction *entry : fonts->entries())
        EXPECT_FALSE(entry->text().startsWith(QLatin1Char('.')));
}

TEST_F(FontControls, TheDisplayNamesAreKeptInTheSupportFolder)
{
    // Listing all fonts looks up their display names. As SetUp removed the folder, the single file
    // found below was written by this test.
    fonts->setupMenuItemsWithCollectionType(9999);
    const QString folder = Vx5SupportFolder::pathFor(QStringLiteral("FontNames"));
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.plist")});
    ASSERT_EQ(files.size(), 1);
    const auto read = platform::PropertyList::readFile(QDir(folder).filePath(files.first()));
    ASSERT_TRUE(read);
    // The file maps a font's own name to its display name; in the made-up source the two are equal
    // for "Serif".
    EXPECT_EQ(read.value->toMap().value(QStringLiteral("Serif")).toString(),
              QStringLiteral("Serif"));
}

struct LanguageCase
{
    const char *language;
    const char *file;
};

class FontNameFile : public ::testing::TestWithParam<LanguageCase>
{
};

TEST_P(FontNameFile, TheLanguageCannotLeadOutOfTheFolder)
{
    QTemporaryDir support;
    // Only the path is asked for, so neither the folder nor the file has to exist.
    Vx5FontNameCache cache(support.path(), QString::fromUtf8(GetParam().language));
    EXPECT_EQ(cache.filePath(),
              support.filePath(QStringLiteral("FontNames/") + QString::fromUtf8(GetParam().file)));
}

// Slashes and dots in a language turn into underscores: in "../../etc/x" each ".." gives two and
// each slash one, so six stand before "etc". A hyphen is kept, and ".." alone falls back to "en".
INSTANTIATE_TEST_SUITE_P(Languages, FontNameFile,
                         ::testing::Values(LanguageCase{"ja-JP", "ja-JP.plist"},
                                           LanguageCase{"../../etc/x", "______etc_x.plist"},
                                           LanguageCase{"..", "en.plist"},
                                           LanguageCase{"en/US", "en_US.plist"}),
                         [](const ::testing::TestParamInfo<LanguageCase> &info) {
                             return vxtest::testName(info.param.file);
                         });

TEST(FontNameCache, AnUnreadableFileGivesAnEmptyCacheThatIsWrittenLater)
{
    QTemporaryDir support;
    Vx5FontNameCache cache(support.path(), QStringLiteral("en"));
    // Opening a QFile for writing does not create missing folders, so the folder has to be made
    // first.
    QDir().mkpath(support.filePath(QStringLiteral("FontNames")));
    QFile broken(cache.filePath());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a property list");
    // Closing flushes the text to disk, so that the load below meets the broken content and not an
    // empty file.
    broken.close();
    cache.loadLocalFontNames();
    EXPECT_EQ(cache.count(), 0);
    // A file that cannot be read counts as unsaved, so the next save replaces it with a readable
    // property list even though the cache is empty.
    EXPECT_TRUE(cache.needToSaveLocalNames());
    EXPECT_TRUE(cache.saveLocalFontNames());
    EXPECT_TRUE(platform::PropertyList::readFile(cache.filePath()));
}

class ColorControls : public ToolbarFixture
{
};

TEST_F(ColorControls, TheRowsCarryTheirColoursAsSwatches)
{
    Vx5Document *document = openDocument(false);
    Vx5ColorPopUpButton *colors = document->windowController()->colorPopupMenu();
    Vx5MarkerPopUpButton *markers = document->windowController()->markerPopupMenu();
    // With separators left out, a row's position equals its tag from 0 to 15, which the loop below
    // relies on.
    QList<QAction *> rows;
    for (QAction *entry : colors->entries()) {
        if (!entry->isSeparator())
            rows.append(entry);
    }
    ASSERT_EQ(rows.size(), 17); // sixteen colours and "Other Color"
    EXPECT_EQ(rows.last()->text(), QStringLiteral("Other Color"));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Vx6ToolbarPopupButton::tagOf(rows.at(i)), i);
        // The swatch is drawn at 20 by 12, so (10, 6) lies in the middle of the fill and (0, 0) on
        // the black frame.
        const QImage swatch = rows.at(i)->icon().pixmap(QSize(20, 12)).toImage();
        EXPECT_EQ(swatch.pixel(10, 6), Vx5ColorPopUpButton::nthColor(i).rgb()) << i;
        EXPECT_EQ(swatch.pixel(0, 0), QColor(Qt::black).rgb()) << i;
    }
    EXPECT_EQ(rows.at(5)->text(), QStringLiteral("Red"));
    // Six marker colours with tags 0 to 5, then "Clear" with tag 6.
    ASSERT_EQ(markers->entries().size(), 7);
    EXPECT_EQ(markers->entries().last()->text(), QStringLiteral("Clear"));
    // Compared at 16 bits a channel, because 49152 falls between two 8-bit steps (49152 / 257 =
    // 191.25).
    EXPECT_EQ(Vx5MarkerPopUpButton::nthColor(0), QColor::fromRgba64(65535, 49152, 49152));
}

TEST_F(ColorControls, ChoosingAColourAndClearingTheMarker)
{
    Vx5Document *document = openDocument(false, QStringLiteral("mark this"));
    auto *wc = document->windowController();
    textViewOf(document)->setSelectedRange(Range{0, 4});
    // Rows are found by tag and not by position, so separators do not matter.
    wc->colorPopupMenu()->entryWithTag(13)->trigger(); // Blue
    EXPECT_EQ(document->characterColorForRange(Range{0, 4}), QColor(0, 0, 255));
    wc->markerPopupMenu()->entryWithTag(5)->trigger(); // Yellow
    EXPECT_EQ(document->backColorForRange(Range{0, 4}), Vx5MarkerPopUpButton::nthColor(5));
    wc->markerPopupMenu()->entryWithTag(6)->trigger(); // Clear: no marker, not white
    // An invalid colour means that the range has no marker at all; a white one would be valid.
    EXPECT_FALSE(document->backColorForRange(Range{0, 4}).isValid());
}

TEST_F(ColorControls, OtherColorOpensTheSharedPanelOnTheFirstTextView)
{
    // The shared panel has to exist before the entry is triggered and before gColorPanel is read.
    Vx5ColorPanel::createShared();
    Vx5Document *document = openDocument(false, QStringLiteral("colour"));
    QAction *other = document->windowController()->colorPopupMenu()->entries().last();
    ASSERT_EQ(other->text(), QStringLiteral("Other Color"));
    other->trigger();
    EXPECT_TRUE(gColorPanel->isVisible());
    // The panel sends its colour to one target, here the document's text view; the lowered flag on
    // the next line tells this use from a back colour.
    EXPECT_EQ(gColorPanel->target(), textViewOf(document));
    EXPECT_FALSE(gColorPanel->backColorFlag());
    gColorPanel->close();
}

} // namespace
