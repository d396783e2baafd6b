/*
 * Makes folders on disk, opens windows whose drawer is rooted in them, and reads the drawer back
 * through its model. Listing goes on after a root is set, so names are read only once waitListed
 * has returned true; windowWithDrawerOn waits by itself, but a test that changes the root later
 * must wait again. The choosers work the pop-ups and the menu bar.
 */
#include "windows/FileDrawerFixture.h"

#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "support/MenuDriving.h"
#include "windows/FDDataSource.h"
#include "windows/Vx6FileDrawerView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>

void FileDrawerFixture::TearDown()
{
    // This flag is global and outlives the test, so a drawer moved to the right would stay there
    // for the next one.
    gShowFileDrawerAtRight = false;
    EditorFixture::TearDown();
}

QString FileDrawerFixture::makeFolder(const QString &name, const QStringList &entries)
{
    const QString folder = temporaryFolder() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    for (const QString &entry : entries) {
        const QString path = folder + QLatin1Char('/') + entry;
        // Entries are made in order and opening a file makes no folders, so "sub/" must come
        // before "sub/a.txt".
        if (entry.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            continue;
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    }
    return folder;
}

Vx6WindowController *FileDrawerFixture::windowWithDrawerOn(const QString &folder)
{
    Vx6WindowController *controller = newWindowController();
    Vx5Document::openUntitled(false, controller);
    controller->tabbedWindow()->show();
    Vx6FileDrawerView *view = controller->fileDrawerView();
    // A listing already under way for the first root is waited out, so the wait after openDrawer
    // concerns the given folder.
    EXPECT_TRUE(waitListed(view));
    view->setRootDirectory(folder);
    view->openDrawer();
    EXPECT_TRUE(waitListed(view));
    settle();
    return controller;
}

bool FileDrawerFixture::waitListed(Vx6FileDrawerView *view)
{
    // A null view gives false at once; otherwise events are processed until the listing ends or
    // ten seconds pass.
    return view && QTest::qWaitFor([view] { return !view->isListing(); }, 10000);
}

QStringList FileDrawerFixture::shownNames(Vx6FileDrawerView *view)
{
    QStringList names;
    const FDDataSource *model = view->dataSource();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

QStringList FileDrawerFixture::childNames(Vx6FileDrawerView *view, int row)
{
    QStringList names;
    const FDDataSource *model = view->dataSource();
    const QModelIndex parent = model->index(row, 0);
    for (int child = 0; child < model->rowCount(parent); ++child)
        names.append(model->index(child, 0, parent).data().toString());
    return names;
}

void FileDrawerFixture::choose(QComboBox *popUp, const QString &title)
{
    const int index = popUp->findText(title);
    ASSERT_GE(index, 0) << qPrintable(title);
    popUp->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by hand.
    emit popUp->activated(index);
}

void FileDrawerFixture::chooseMenuItem(Vx6WindowController *controller, int tag)
{
    QAction *item = menudriving::shownItem(controller->tabbedWindow()->menuBar(), tag);
    ASSERT_TRUE(item) << tag;
    // The item is performed directly, without a click that Qt would ignore on a disabled item,
    // hence this check. A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(item->isEnabled()) << tag;
    Vx5MainMenu::performItem(item, controller);
}
