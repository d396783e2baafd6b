// The multi-file drawer of the find panel, used as a person uses it: files and folders dropped
// or chosen, extension entries typed, file sets kept and removed, folder rows opened and
// expanded, the run options; and what a run then gets.
#include "FindTestSupport.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "find/StringListArchive.h"
#include "find/Vx5ExtensionsDataSource.h"
#include "find/Vx5ExtensionsTableView.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5TextFinderPanel.h"
#include "find/multifile/Vx5AddFileSetPanel.h"
#include "find/multifile/Vx5FindFileListDataSource.h"
#include "find/multifile/Vx5MultiFileDrawerView.h"
#include "find/multifile/Vx5MultiFileOpenPanel.h"
#include "find/multifile/Vx5MultiFileRun.h"
#include "find/multifile/Vx5MultiFileTableView.h"
#include "find/multifile/Vx5MultiProgressSheet.h"
#include "platform/FinderInfo.h"
#include "platform/KeyState.h"
#include "platform/SafeOpener.h"
#include "platform/UserDefaults.h"
#include "support/DragDriving.h"
#include "support/FileTestHelpers.h"
#include "views/DrawerDock.h"

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <algorithm>

using platform::defaults;

namespace {
QStringList storedList(const QString &key)
{
    return storedStringList(defaults(), key, Vx5ExtensionsDataSource::archiveClassName)
        .value_or(QStringList{QStringLiteral("<none>")});
}

// Reads the display text through the model, top to bottom, so a comparison covers the order of the
// rows as well as their contents.
QStringList shownRows(QAbstractItemView *table, int column)
{
    QStringList rows;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        rows.append(table->model()->index(row, column).data().toString());
    return rows;
}

// Matches the exact menu text, doubled ampersands included, and returns null when nothing matches.
// Callers that trigger the result at once depend on the item being there; the removal test uses
// the null as its proof.
QAction *menuItem(QToolButton *pullDown, const QString &title)
{
    for (QAction *item : pullDown->menu()->actions()) {
        if (item->text() == title)
            return item;
    }
    return nullptr;
}

// Separators come out as "-", which lets an expected list also state where the menu is divided.
QStringList menuTitles(QToolButton *pullDown)
{
    QStringList titles;
    for (QAction *item : pullDown->menu()->actions())
        titles.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return titles;
}

// The names the open panel lists in a folder.
QStringList shownInPanel(QFileDialog *panel, const QString &folder)
{
    // The panel filters through a proxy, so the folder is looked up in the file system model and
    // its index is then mapped to the proxy. Counting rows in the source model would also count
    // the entries the panel hides.
    QAbstractProxyModel *proxy = panel->proxyModel();
    auto *files = qobject_cast<QFileSystemModel *>(proxy->sourceModel());
    const QModelIndex shown = proxy->mapFromSource(files->index(folder));
    QStringList names;
    for (int row = 0; row < proxy->rowCount(shown); ++row)
        names.append(proxy->index(row, 0, shown).data().toString());
    // Sorted so that the comparison does not hang on the order in which the model lists a folder.
    names.sort();
    return names;
}

// The open cell editor of a table.
QLineEdit *openEditor(QAbstractItemView *table)
{
    // A closed editor can stay a hidden child until its deferred deletion has run, so finding a
    // line edit is not enough; the visible one is the editor in use.
    for (QLineEdit *editor : table->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}
} // namespace

// Drives the real panel of finder() with simulated clicks, keys and drops. The same state can then
// be compared in up to three places: what the drawer shows, what the defaults hold, and what a run
// would receive. Helpers use paths relative to the temporary folder where they can, to keep
// expectations short.
class MultiFileDrawer : public FindFixture
{
protected:
    void SetUp() override
    {
        FindFixture::SetUp();
        platform::KeyState::shared(); // watching keys before a test holds Alt down
        // Takes the place of the desktop hand-over: the local path is recorded and success is
        // reported, so no file manager starts during a test. The lambda holds this, so it must be
        // uninstalled before the fixture goes away.
        platform::SafeOpener::setOpener([this](const QUrl &url) {
            handedToDesktop.append(url.toLocalFile());
            return true;
        });
        Vx5FindPanelController::installPanelLoader();
    }

    // Undoes SetUp with the base fixture last. The opener has to be cleared here because it would
    // otherwise outlive the fixture it writes into.
    void TearDown() override
    {
        Vx5TextFinder::setPanelLoader({});
        platform::SafeOpener::setOpener(nullptr);
        FindFixture::TearDown();
    }

    Vx5TextFinderPanel *panel() { return Vx5FindPanelController::findPanel(&finder()); }

    // The panel shown with the multi-file box clicked on.
    Vx5MultiFileDrawerView *openDrawer()
    {
        Vx5TextFinderPanel *shown = panel();
        shown->makeKeyAndOrderFront();
        // Clicked only when off, so a second call leaves the drawer open instead of toggling it
        // shut. The point lies 8 pixels from the left at half height, over the check mark, because
        // the middle of a wide check box can miss the part that reacts to clicks.
        if (!shown->multiFileChkBox()->isChecked())
            QTest::mouseClick(shown->multiFileChkBox(), Qt::LeftButton, {},
                              QPoint(8, shown->multiFileChkBox()->height() / 2));
        return shown->muitiFileView();
    }

    // A file (folders on the way made) in the test's folder, by a relative path.
    QString put(const QString &relative, const QByteArray &contents = "x\n")
    {
        const QString path = temporaryFolder() + QLatin1Char('/') + relative;
        // mkpath makes all missing parents and also succeeds when the folder exists, so several
        // files can be put into one folder.
        QDir().mkpath(QFileInfo(path).path());
        filetest::writeBytes(path, contents);
        return path;
    }
    // An existing folder keeps its contents, so this also serves to get the path of a folder that
    // put() has already filled.
    QString folder(const QString &relative)
    {
        const QString path = temporaryFolder() + QLatin1Char('/') + relative;
        QDir().mkpath(path);
        return path;
    }

    // Without a row the point is 4 pixels above the bottom of the viewport, below the rows of a
    // short list, and the files go to the end. With a row it is 2 pixels below that row's top
    // edge, so they go in before it. Returns whether the drop was accepted.
    bool drop(Vx5MultiFileDrawerView *drawer, const QStringList &paths, int atRow = -1)
    {
        Vx5MultiFileTableView *table = drawer->fileTable();
        const QPoint point =
            atRow < 0
                ? QPoint(20, table->viewport()->height() - 4)
                : table->visualRect(table->model()->index(atRow, 1)).topLeft() + QPoint(20, 2);
        // The temporary that filesData returns lives until the end of this full expression, which
        // keeps the mime data valid for the whole drop. Keeping only the raw pointer in a variable
        // would leave it dangling.
        return dragdriving::dropFromOutside(table->viewport(), dragdriving::filesData(paths).get(),
                                            point);
    }

    // The names (relative to the test folder) of the files a find run would work on, sorted.
    QStringList runFiles(Vx5MultiFileDrawerView *drawer, bool excludeBackups = false)
    {
        // The option is set for this one gathering and then put back to false, not to its earlier
        // value, so the next query starts with backup files included.
        drawer->setExcludeBackupFile(excludeBackups);
        const QStringList files = drawer->filesToSearchArray().files;
        drawer->setExcludeBackupFile(false);
        QStringList names;
        // Both sides are made canonical because the temporary folder may itself be reached through
        // a link, and the cut by length works only when the prefixes agree. With the root
        // "/tmp/t/", 7 characters long, "/tmp/t/tree/a.txt" becomes "tree/a.txt".
        const QString root = QFileInfo(temporaryFolder()).canonicalFilePath() + QLatin1Char('/');
        for (const QString &file : files)
            names.append(QFileInfo(file).canonicalFilePath().mid(root.size()));
        std::sort(names.begin(), names.end());
        return names;
    }

    // Types into the open editor of the table and presses Return.
    void typeIntoEditor(QAbstractItemView *table, const QString &text)
    {
        QLineEdit *editor = openEditor(table);
        // A failed assertion leaves only this helper; the calling test goes on with the entry
        // unchanged.
        ASSERT_TRUE(editor);
        // The old text is cleared by its own key press, so an empty text really commits an empty
        // editor: keyClicks sends nothing for an empty string.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's item delegates commit after Return through a queued call, so pending events have to
        // run before the caller looks at the model or the defaults.
        settle();
    }
    // Works on column 0 and opens the editor itself. After a click on an Add button an editor is
    // already open, and typeIntoEditor is enough.
    void editRow(QAbstractItemView *table, int row, const QString &text)
    {
        const QModelIndex index = table->model()->index(row, 0);
        table->setCurrentIndex(index);
        table->edit(index);
        typeIntoEditor(table, text);
    }

    // Local paths given to the opener, in call order. GoogleTest builds a new fixture for each
    // test, so the list starts empty.
    QStringList handedToDesktop;
};

TEST_F(MultiFileDrawer, TheLaunchExclusionsShowSortedAndAreStoredOnlyOnceEdited)
{
    Vx5MultiFileDrawerView *drawer = openDrawer();
    EXPECT_TRUE(panel()->multiFileDrawer()->isVisible());
    QStringList expected = gExcludeExtensionsArray;
    // Pins the length of the launch list; the 40 rows expected at the end are these 39 and the one
    // added.
    ASSERT_EQ(expected.size(), 39);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The expected order ignores case and follows the locale's collation. The stable sort keeps
    // entries that compare equal in their launch order.
    std::stable_sort(expected.begin(), expected.end(), collator);
    Vx5ExtensionsTableView *exclude = drawer->excludeExtensionsTable();
    EXPECT_EQ(shownRows(exclude, 0), expected);
    // Showing the sorted list must not write it: without a user value the launch list is still the
    // one in force.
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx5MultiFileExcludeExtensions")));

    // A new row: "????", selected and being edited, after the selected row; not stored yet.
    exclude->setCurrentIndex(exclude->model()->index(2, 0));
    QTest::mouseClick(drawer->findChild<QPushButton *>("excludeExtensionsTableAdd"),
                      Qt::LeftButton);
    EXPECT_EQ(exclude->model()->index(3, 0).data().toString(), QStringLiteral("????"));
    EXPECT_EQ(exclude->currentIndex().row(), 3);
    EXPECT_TRUE(openEditor(exclude));
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx5MultiFileExcludeExtensions")));

    // A blank first or nothing at all is refused; the row keeps its entry.
    typeIntoEditor(exclude, QStringLiteral(" txt"));
    // The first refusal used the editor opened by the Add click. Return ended that one, so the row
    // is opened again for the empty entry.
    editRow(exclude, 3, QString());
    EXPECT_EQ(exclude->model()->index(3, 0).data().toString(), QStringLiteral("????"));
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx5MultiFileExcludeExtensions")));

    // An edit stores the whole list as shown, unsorted again.
    editRow(exclude, 3, QStringLiteral("zzz"));
    EXPECT_EQ(exclude->model()->index(3, 0).data().toString(), QStringLiteral("zzz"));
    // "zzz" stays in row 3, between its old neighbours. Comparing the stored list with the shown
    // rows proves that their order is written as it stands.
    EXPECT_EQ(storedList(QStringLiteral("Vx5MultiFileExcludeExtensions")), shownRows(exclude, 0));
    EXPECT_EQ(shownRows(exclude, 0).size(), 40);
}

TEST_F(MultiFileDrawer, AnUneditedNewRowIsStoredOnlyWithTheNextDeletion)
{
    Vx5MultiFileDrawerView *drawer = openDrawer();
    Vx5ExtensionsTableView *take = drawer->targetExtensionsTable();
    QTest::mouseClick(drawer->findChild<QPushButton *>("targetExtensionsTableAdd"), Qt::LeftButton);
    editRow(take, 0, QStringLiteral("txt"));
    QTest::mouseClick(drawer->findChild<QPushButton *>("targetExtensionsTableAdd"), Qt::LeftButton);
    EXPECT_EQ(storedList(QStringLiteral("Vx5MultiFileTargetExtensions")), QStringList{"txt"});
    EXPECT_EQ(shownRows(take, 0), (QStringList{"txt", "????"}));

    take->clearSelection();
    QTest::mouseClick(drawer->findChild<QPushButton *>("targetExtensionsTableAdd"), Qt::LeftButton);
    take->setCurrentIndex(take->model()->index(0, 0));
    QTest::keyClick(take, Qt::Key_Delete);
    EXPECT_EQ(storedList(QStringLiteral("Vx5MultiFileTargetExtensions")),
              (QStringList{"????", "????"}));
}

TEST_F(MultiFileDrawer, ADroppedFolderGivesTheRunItsFilesButNotPackagesOrFinderFiles)
{
    const QString tree = folder(QStringLiteral("tree"));
    // One file for each rule: a plain text file, a backup name with "~" before the suffix, a
    // Finder file, a file inside a package, and a file inside an mbox folder, which is walked like
    // any other.
    for (const char *file : {"tree/a.txt", "tree/a~.txt", "tree/.DS_Store", "tree/Pics.app/in.txt",
                             "tree/Mail.mbox/messages.txt"})
        put(QString::fromLatin1(file));
    Vx5MultiFileDrawerView *drawer = openDrawer();
    ASSERT_TRUE(drop(drawer, {tree}));
    // The drawer keeps the canonical path of what was dropped, so the expectation has to be
    // resolved as well; the path as built differs wherever the temporary folder lies behind a
    // link.
    EXPECT_EQ(drawer->targetFileNamesArray(), QStringList{QFileInfo(tree).canonicalFilePath()});
    EXPECT_EQ(storedList(QStringLiteral("Vx5MultiFileSearchTargets")),
              drawer->targetFileNamesArray());
    // A row shows the name, a dash between double blanks, and the parent folder: "/tmp/t/tree"
    // reads "tree  -  /tmp/t".
    EXPECT_EQ(shownRows(drawer->fileTable(), Vx5FindFileListDataSource::NameColumn),
              QStringList{QStringLiteral("tree  -  ") +
                          QFileInfo(QFileInfo(tree).canonicalFilePath()).path()});

    // The names are sorted by character code: "M" comes before "a", and "a.txt" before "a~.txt"
    // because "." is lower than "~".
    EXPECT_EQ(runFiles(drawer),
              (QStringList{"tree/Mail.mbox/messages.txt", "tree/a.txt", "tree/a~.txt"}));
    // A replace run keeping backups leaves backup files out.
    EXPECT_EQ(runFiles(drawer, true), (QStringList{"tree/Mail.mbox/messages.txt", "tree/a.txt"}));

    // The run takes what the drawer shows.
    const MultiFileRunRequest request = Vx5MultiFileRun::currentRequest();
    // The request is built without being handed the drawer, so these comparisons show that both
    // work from the same state. The empty target list sets no limit on extensions.
    EXPECT_EQ(request.targetPaths, drawer->targetFileNamesArray());
    EXPECT_EQ(request.excludeExtensions, drawer->excludeExtensionsArray());
    EXPECT_TRUE(request.targetExtensions.isEmpty());
}

TEST_F(MultiFileDrawer, AFileNamedDirectlyIsTakenThoughExcludedButNotInsideAListedFolder)
{
    const QString picture = put(QStringLiteral("pics/photo.jpg"));
    Vx5MultiFileDrawerView *drawer = openDrawer();
    // Dropped, an excluded file is refused; listed by a file set, it is taken as it is.
    EXPECT_FALSE(drop(drawer, {picture}));
    EXPECT_TRUE(drawer->targetFileNamesArray().isEmpty());
    // Setting the list directly goes past the check made on a drop, so the excluded picture gets
    // in.
    drawer->fileListDataSource()->setTargetFileNamesArray({picture});
    EXPECT_EQ(runFiles(drawer), QStringList{"pics/photo.jpg"});

    // This replaces the list, so the picture is no longer named itself. It is now met while
    // walking "pics", where the exclusions apply, and nothing is left.
    drawer->fileListDataSource()->setTargetFileNamesArray({folder(QStringLiteral("pics"))});
    EXPECT_TRUE(runFiles(drawer).isEmpty());
}

TEST_F(MultiFileDrawer, AQuotedTypeEntryTakesFilesByTheirFinderType)
{
    const QString photo = put(QStringLiteral("typed/photo"));
    put(QStringLiteral("typed/b.txt"));
    // The photo has no suffix, so only its type code can match an entry; "b.txt" is there to show
    // that a target entry also shuts other files out.
    platform::FinderInfo info;
    info.setType(platform::fourCharCode("JPEG"));
    // write() returns an error only on failure, so an empty result means the type was stored.
    ASSERT_FALSE(platform::FinderInfo::write(photo, info));
    Vx5MultiFileDrawerView *drawer = openDrawer();
    ASSERT_TRUE(drop(drawer, {folder(QStringLiteral("typed"))}));

    QTest::mouseClick(drawer->findChild<QPushButton *>("targetExtensionsTableAdd"), Qt::LeftButton);
    // The Add click has left the new row in its editor, so the text is typed straight into it.
    typeIntoEditor(drawer->targetExtensionsTable(), QStringLiteral("'JPEG'"));
    // The launch list leaves 'JPEG' out as well.
    EXPECT_TRUE(runFiles(drawer).isEmpty());

    Vx5ExtensionsTableView *exclude = drawer->excludeExtensionsTable();
    exclude->selectAll();
    QTest::mouseClick(drawer->findChild<QPushButton *>("excludeExtensionsTableDelete"),
                      Qt::LeftButton);
    EXPECT_TRUE(storedList(QStringLiteral("Vx5MultiFileExcludeExtensions")).isEmpty());
    EXPECT_EQ(runFiles(drawer), QStringList{"typed/photo"});
}

TEST_F(MultiFileDrawer, DroppedFilesLandInReverseOrderAtTheDropRowOnlyOnce)
{
    const QString first = put(QStringLiteral("first.txt"));
    const QString last = put(QStringLiteral("last.txt"));
    const QStringList dropped = {put(QStringLiteral("a.txt")), put(QStringLiteral("b.txt")),
                                 put(QStringLiteral("c.txt"))};
    Vx5MultiFileDrawerView *drawer = openDrawer();
    ASSERT_TRUE(drop(drawer, {first}));
    ASSERT_TRUE(drop(drawer, {last}));
    // Of the five paths "first.txt" is already listed and "z.zip" is excluded. The other three
    // each go in at row 1 and push the earlier ones down: a, then b a, then c b a, between
    // "first.txt" and "last.txt".
    ASSERT_TRUE(drop(drawer, dropped + QStringList{first, put(QStringLiteral("z.zip"))}, 1));
    QStringList names;
    for (const QString &path : drawer->targetFileNamesArray())
        names.append(QFileInfo(path).fileName());
    EXPECT_EQ(names, (QStringList{"first.txt", "c.txt", "b.txt", "a.txt", "last.txt"}));
    EXPECT_EQ(storedList(QStringLiteral("Vx5MultiFileSearchTargets")),
              drawer->targetFileNamesArray());
    // Nothing new to take: the drop is refused.
    EXPECT_FALSE(drop(drawer, {first}));

    // Delete removes the selected rows; Clear All the rest.
    drawer->fileTable()->selectRow(1);
    // Row 1 is "c.txt", so four of the five entries remain.
    QTest::keyClick(drawer->fileTable(), Qt::Key_Delete);
    EXPECT_EQ(drawer->targetFileNamesArray().size(), 4);
    QTest::mouseClick(drawer->clearAllButton(), Qt::LeftButton);
    EXPECT_TRUE(drawer->targetFileNamesArray().isEmpty());
    EXPECT_TRUE(storedList(QStringLiteral("Vx5MultiFileSearchTargets")).isEmpty());
}

TEST_F(MultiFileDrawer, TheOpenPanelAddsChosenFilesAndFoldersAndHidesWhatWouldNotBeTaken)
{
    const QString listed = put(QStringLiteral("pick/listed.txt"));
    const QString chosen = put(QStringLiteral("pick/new.txt"));
    const QString archive = put(QStringLiteral("pick/packed.zip"));
    const QString sub = folder(QStringLiteral("pick/sub"));
    Vx5MultiFileDrawerView *drawer = openDrawer();
    // Listed before the panel opens, so that the panel has a listed file to hide.
    ASSERT_TRUE(drop(drawer, {listed}));

    QTest::mouseClick(drawer->fileAddButton(), Qt::LeftButton);
    Vx5MultiFileOpenPanel *openPanel = drawer->openPanel();
    ASSERT_TRUE(openPanel);
    // The helpers need Qt's own dialog: a native one offers neither the proxy model nor the child
    // widgets looked up below.
    EXPECT_TRUE(openPanel->testOption(QFileDialog::DontUseNativeDialog));
    const QString pick = QFileInfo(chosen).path();
    openPanel->setDirectory(pick);
    // Listed and excluded files are not shown; searchable folders are.
    EXPECT_TRUE(eventually([&] {
        // QFileSystemModel reads folders in the background, so the listing is polled until it is
        // complete. On failure the message shows the names then listed.
        return shownInPanel(openPanel, pick) == QStringList{"new.txt", "sub"};
    })) << shownInPanel(openPanel, pick).join(", ").toStdString();
    // The archive is still on disk, so its absence from the panel comes from the filter.
    EXPECT_TRUE(QFileInfo::exists(archive));

    auto *field = openPanel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(field);
    // Qt's dialog takes several names when each is quoted. "fileNameEdit" and "buttonBox" are
    // object names inside that dialog.
    field->setText(QStringLiteral("\"new.txt\" \"sub\""));
    auto *buttons = openPanel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    settle();
    QStringList names;
    for (const QString &path : drawer->targetFileNamesArray())
        names.append(QFileInfo(path).fileName());
    // Chosen items are added at the end in the order they were named, whereas dropped files land
    // reversed.
    EXPECT_EQ(names, (QStringList{"listed.txt", "new.txt", "sub"}));
    EXPECT_EQ(storedList(QStringLiteral("Vx5MultiFileSearchTargets")).size(), 3);
}

TEST_F(MultiFileDrawer, FileSetsAreNamedChosenAndRemovedWithAlt)
{
    const QString one = put(QStringLiteral("one.txt"));
    const QString two = put(QStringLiteral("two.txt"));
    Vx5MultiFileDrawerView *drawer = openDrawer();
    ASSERT_TRUE(drop(drawer, {one, two}));
    // Read back from the drawer because a drop reverses its files; a list built from one and two
    // would have the wrong order.
    const QStringList kept = drawer->targetFileNamesArray();

    menuItem(drawer->popFileSetsButton(), QStringLiteral("Add File Set..."))->trigger();
    Vx5AddFileSetPanel *sheet = drawer->addFileSetPanel();
    ASSERT_TRUE(eventually([sheet] { return sheet->isVisible(); }));
    EXPECT_TRUE(sheet->isModal());
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Work & Play"));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    // A single "&" in a menu text marks a shortcut letter, so the title doubles it. The name
    // stored as the key keeps the single one.
    EXPECT_EQ(menuTitles(drawer->popFileSetsButton()).last(), QStringLiteral("Work && Play"));
    const QVariantMap stored =
        defaults().dictionaryForKey(QStringLiteral("Vx5MultiFileSearchFileSet"));
    EXPECT_EQ(stored.value(QStringLiteral("Work & Play")).toStringList(), kept);

    // An empty name beeps and keeps nothing.
    menuItem(drawer->popFileSetsButton(), QStringLiteral("Add File Set..."))->trigger();
    ASSERT_TRUE(eventually([sheet] { return sheet->isVisible(); }));
    sounds.clear();
    // Nothing is typed this time. The sheet has been used before, so this also requires that the
    // name field comes up without the earlier name.
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(sounds, QStringList{QStringLiteral("beep")});
    EXPECT_EQ(defaults().dictionaryForKey(QStringLiteral("Vx5MultiFileSearchFileSet")).size(), 1);

    // Chosen, the set becomes the list.
    QTest::mouseClick(drawer->clearAllButton(), Qt::LeftButton);
    // The list was emptied just before, so finding the kept paths again proves that they came from
    // the set.
    menuItem(drawer->popFileSetsButton(), QStringLiteral("Work && Play"))->trigger();
    EXPECT_EQ(drawer->targetFileNamesArray(), kept);
    EXPECT_EQ(storedList(QStringLiteral("Vx5MultiFileSearchTargets")), kept);

    // Chosen with Alt held, it is removed and the list stays.
    QTest::mouseClick(drawer->clearAllButton(), Qt::LeftButton);
    // trigger() carries no modifiers, so Alt has to be seen as held through real key events sent
    // to the panel. It is released right after the choice so that later steps run without it.
    QTest::keyPress(panel(), Qt::Key_Alt);
    menuItem(drawer->popFileSetsButton(), QStringLiteral("Work && Play"))->trigger();
    QTest::keyRelease(panel(), Qt::Key_Alt);
    EXPECT_TRUE(drawer->targetFileNamesArray().isEmpty());
    EXPECT_FALSE(menuItem(drawer->popFileSetsButton(), QStringLiteral("Work && Play")));
    EXPECT_TRUE(defaults().dictionaryForKey(QStringLiteral("Vx5MultiFileSearchFileSet")).isEmpty());
}

TEST_F(MultiFileDrawer, StoredSetsAreListedByNameWhenThePanelLoads)
{
    // Stored before the drawer opens, because the menu is filled when the panel loads.
    defaults().setDictionary(QStringLiteral("Vx5MultiFileSearchFileSet"),
                             {{QStringLiteral("beta"), QVariantList{QStringLiteral("/b")}},
                              {QStringLiteral("Alpha"), QVariantList{QStringLiteral("/a")}}});
    Vx5MultiFileDrawerView *drawer = openDrawer();
    EXPECT_EQ(menuTitles(drawer->popFileSetsButton()),
              (QStringList{"Add File Set...", "-", "Alpha", "beta"}));
}

TEST_F(MultiFileDrawer, DoubleClickingOpensRowsAndCtrlDoubleClickExpandsAFolder)
{
    const QString file = put(QStringLiteral("open/note.txt"), "hello\n");
    const QString tree = folder(QStringLiteral("deep"));
    put(QStringLiteral("deep/x.txt"));
    put(QStringLiteral("deep/inner/y.txt"));
    put(QStringLiteral("deep/skip.zip"));
    Vx5MultiFileDrawerView *drawer = openDrawer();
    ASSERT_TRUE(drop(drawer, {file}));
    // A drop without a row goes to the end, so the note is row 0 and the folder row 1; the
    // double-clicks below count on that.
    ASSERT_TRUE(drop(drawer, {tree}));
    const QStringList storedBefore = storedList(QStringLiteral("Vx5MultiFileSearchTargets"));
    Vx5MultiFileTableView *table = drawer->fileTable();
    // The position is worked out at each call, so it stays right after rows have been added or
    // removed.
    const auto rowCentre = [table](int row) {
        return table->visualRect(table->model()->index(row, 1)).center();
    };

    // A plain double-click: the folder goes to the file manager, the file opens as a document.
    table->clearSelection();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(handedToDesktop, QStringList{QFileInfo(tree).canonicalFilePath()});
    table->clearSelection();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rowCentre(0));
    settle();
    // Looked up by the canonical path, the form in which the drawer lists the file.
    Vx5Document *opened = Vx5Document::documentForPath(QFileInfo(file).canonicalFilePath());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(waitUntilOpened({opened}));

    // With Ctrl the folder row becomes its files, at the end; stored only with the next change.
    table->clearSelection();
    // The walk goes into "inner" and leaves out "skip.zip", so one folder row gives way to two
    // files: 2 - 1 + 2 = 3 rows.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(1));
    QStringList names;
    for (const QString &path : drawer->targetFileNamesArray())
        names.append(QFileInfo(path).fileName());
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.first(), QStringLiteral("note.txt"));
    // The note has a fixed place at the front, but the order of the expanded files is the file
    // system's, so only those are sorted before comparing.
    names.removeFirst();
    names.sort();
    EXPECT_EQ(names, (QStringList{"x.txt", "y.txt"}));
    EXPECT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(storedList(QStringLiteral("Vx5MultiFileSearchTargets")), storedBefore);
    // The run already uses the expanded list although the defaults still hold the folder, so its
    // targets come from the drawer and not from the store.
    EXPECT_EQ(Vx5MultiFileRun::currentRequest().targetPaths, drawer->targetFileNamesArray());
}

TEST_F(MultiFileDrawer, TheCurrentDocumentsBoxGreysTheFileBox)
{
    Vx5MultiFileDrawerView *drawer = openDrawer();
    QCheckBox *current = drawer->currentDocumentsCheckbox();
    // Kept to compare looks: disabled, the box must be drawn differently, and enabled again it
    // must match this picture exactly.
    const QImage before = drawer->multiFileBox()->grab().toImage();
    QTest::mouseClick(current, Qt::LeftButton, {}, QPoint(8, current->height() / 2));
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Vx5_SearchCurrentDocuments")));
    EXPECT_FALSE(drawer->multiFileBox()->isEnabled());
    // Qt passes the disabled state down from a parent, so disabling the box alone is enough for
    // the controls inside it.
    for (QWidget *inside : std::initializer_list<QWidget *>{
             drawer->fileTable(), drawer->clearAllButton(), drawer->popFileSetsButton(),
             drawer->targetExtensionsTable(), drawer->excludeExtensionsTable()})
        EXPECT_FALSE(inside->isEnabled());
    EXPECT_NE(drawer->multiFileBox()->grab().toImage(), before);
    EXPECT_TRUE(Vx5MultiFileRun::currentRequest().searchCurrentDocuments);

    QTest::mouseClick(current, Qt::LeftButton, {}, QPoint(8, current->height() / 2));
    EXPECT_TRUE(drawer->multiFileBox()->isEnabled());
    // Switching off leaves no user value behind, not a stored false.
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx5_SearchCurrentDocuments")));
    EXPECT_EQ(drawer->multiFileBox()->grab().toImage(), before);
}

TEST_F(MultiFileDrawer, TheRunOptionsAreStoredAsClicked)
{
    // Set before the panel loads, so that the menu comes up with 128 selected.
    defaults().setInteger(QStringLiteral("Vx6SizeOfHugeFile"), 128);
    Vx5MultiFileDrawerView *drawer = openDrawer();
    EXPECT_FALSE(drawer->saveBackupCheckbox()->isEnabled());
    EXPECT_EQ(drawer->hugeFileSizeMenu()->currentData().toInt(), 128);
    const auto click = [](QCheckBox *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    };
    click(drawer->withoutOpenCheckbox());
    EXPECT_TRUE(drawer->saveBackupCheckbox()->isEnabled());
    click(drawer->saveBackupCheckbox());
    click(drawer->excludeHugeChkBox());
    drawer->hugeFileSizeMenu()->setCurrentIndex(drawer->hugeFileSizeMenu()->findData(64));
    // Changing the index in code does not send activated, which Qt keeps for a choice made by the
    // user, so the signal is sent by hand. The entry is found by its data, not by its text.
    emit drawer->hugeFileSizeMenu()->activated(drawer->hugeFileSizeMenu()->currentIndex());
    MultiFileRunRequest request = Vx5MultiFileRun::currentRequest();
    EXPECT_TRUE(request.replaceWithoutOpen);
    EXPECT_TRUE(request.saveBackup);
    EXPECT_TRUE(request.excludeHugeFiles);
    EXPECT_EQ(request.hugeFileLimit, 64);

    click(drawer->withoutOpenCheckbox());
    EXPECT_FALSE(drawer->saveBackupCheckbox()->isEnabled());
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx5ReplaceAllWithoutOpen")));
    // Switching off the first option disables the backup box but keeps its stored choice.
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Vx5ReplaceSaveBackup")));
}

TEST_F(MultiFileDrawer, BrokenLinksAreRefusedMissingTargetsStayAndPastingBeeps)
{
    const QString good = put(QStringLiteral("good.txt"));
    const QString gone = put(QStringLiteral("gone.txt"));
    const QString broken = temporaryFolder() + QStringLiteral("/broken.txt");
    // The link's target is never created, so the link exists while the file it names does not.
    ASSERT_TRUE(QFile::link(temporaryFolder() + QStringLiteral("/nowhere.txt"), broken));
    Vx5MultiFileDrawerView *drawer = openDrawer();
    EXPECT_FALSE(drop(drawer, {broken}));
    // With usable files beside it the broken link is left out and the drop still succeeds; alone,
    // it had the drop refused.
    ASSERT_TRUE(drop(drawer, {broken, gone, good}));
    ASSERT_EQ(drawer->targetFileNamesArray().size(), 2);

    // A listed file that went away stays listed; opening its row does nothing.
    ASSERT_TRUE(QFile::remove(gone));
    Vx5MultiFileTableView *table = drawer->fileTable();
    // The drop reversed the two files: "good.txt" is row 0 and "gone.txt" row 1.
    table->selectRow(1);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {},
                       table->visualRect(table->model()->index(1, 1)).center());
    settle();
    EXPECT_EQ(drawer->targetFileNamesArray().size(), 2);
    EXPECT_FALSE(Vx5Document::documentForPath(gone));
    EXPECT_TRUE(handedToDesktop.isEmpty());

    sounds.clear();
    // The table needs the focus to receive the paste shortcut, which it answers with a beep and an
    // unchanged list.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(sounds, QStringList{QStringLiteral("beep")});
    EXPECT_EQ(drawer->targetFileNamesArray().size(), 2);
}

TEST_F(MultiFileDrawer, ReturnInTheFindFieldRunsOverWhatTheDrawerShows)
{
    // One match here and two in "b.txt" give the 3 expected. "skip.zip" also holds the word, so
    // searching it would make 4, and "none.txt" must be logged although nothing is found in it.
    put(QStringLiteral("run/a.txt"), "hello\n");
    put(QStringLiteral("run/b.txt"), "hello hello\n");
    put(QStringLiteral("run/skip.zip"), "hello\n");
    put(QStringLiteral("run/none.txt"), "nothing\n");
    Vx5MultiFileDrawerView *drawer = openDrawer();
    ASSERT_TRUE(drop(drawer, {folder(QStringLiteral("run"))}));
    Vx5TextFinderPanel *shown = panel();
    shown->findTextField()->setString(QStringLiteral("hello"));
    QTest::keyClick(shown->findTextField(), Qt::Key_Return);

    Vx5MultiFileRun *run = Vx5MultiFileRun::of(finder());
    // After the search has ended the run stays busy until its sheet is dismissed. Waiting for both
    // conditions catches that state; not running alone would also be true before the start.
    ASSERT_TRUE(eventually([run] { return run->isBusy() && !run->isRunning(); }));
    EXPECT_EQ(shown->statusField()->text(), QStringLiteral("3 Found."));
    const QString log = run->multiProgressSheet()->logTextView()->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("a.txt")));
    EXPECT_TRUE(log.contains(QStringLiteral("none.txt")));
    EXPECT_FALSE(log.contains(QStringLiteral("skip.zip")));
    QTest::mouseClick(run->multiProgressSheet()->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(run->isBusy());
}
