#include "app/Vx5MainMenu.h"

#include "app/Vx5Application.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu_Recent.h"
#include "document/Vx5Document.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "views/Vx5SplitView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {
QString tr(const char *text)
{
    return platform::localizedString(QString(), QString::fromUtf8(text));
}

template <typename Function>
QAction *addItem(QMenu *menu, const char *title, const QKeySequence &shortcut, int tag,
                 Function function)
{
    QAction *action = menu->addAction(tr(title));
    action->setShortcut(shortcut);
    action->setData(tag);
    QObject::connect(action, &QAction::triggered, action, function);
    return action;
}

Vx5DocumentController *controller()
{
    return Vx5DocumentController::sharedDocumentController();
}

void validateMenu(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        if (action->data().isValid())
            action->setEnabled(controller()->validateMenuItemTag(action->data().toInt()));
    }
}
} // namespace

namespace Vx5DocumentMenuValidation {
void validateRevertItem(QAction *item, const Vx5Document *document)
{
    const bool simple = platform::UserDefaults::standard().boolForKey(
        QStringLiteral("Vx5OpenSimpleRever"));
    item->setText(tr(simple ? "Revert" : "Revert..."));
    item->setEnabled(document && !document->revertFileName().isEmpty());
}
} // namespace Vx5DocumentMenuValidation

namespace {
// The check marks of the number and ruler-unit items, read from the editing view's state.
bool isViewItemChecked(int tag, const Vx5Document &document)
{
    const Vx5SplitView *view = document.splitView();
    const bool numbers = view ? view->numberVisible() : document.lineNumberVisible();
    const int numberMode = view ? view->numberMode() : document.lineNumberMode();
    switch (tag) {
    case 130301: return !numbers;
    case 130302: return numbers && document.lineNumberWidth() == 24;
    case 130303: return numbers && document.lineNumberWidth() == 40;
    case 130601: case 130602: case 130603: case 130604:
        return document.rulerUnit() == tag - 130601;
    case 130701: case 130702: return numberMode == tag - 130701;
    default: return false;
    }
}
} // namespace

namespace Vx5DocumentMenuValidation {
void validateViewItems(QMenu *menu, const Vx5Document *document)
{
    for (QAction *item : menu->actions()) {
        if (item->menu())
            validateViewItems(item->menu(), document);
        item->setEnabled(item->menu() || document);
        if (!document)
            continue;
        switch (item->data().toInt()) {
        case 130200:
            item->setText(tr(document->rulerVisible() ? "Hide Ruler" : "Show Ruler"));
            break;
        case 130400:
            item->setText(tr(document->showsControlCharacters() ? "Hide ControlCharacters"
                                                                : "Show ControlCharacters"));
            break;
        case 131005:
            item->setText(tr(document->showsInvisibles() & 0xFF ? "Hide Them" : "Show Them"));
            break;
        case 140600:
            item->setText(tr(document->isEditable() ? "Prevent Editing" : "Allow Editing"));
            break;
        case 140700:
            item->setText(tr(document->hyphenationFactor() > 0 ? "Disallow Hyphenation"
                                                               : "Allow Hyphenation"));
            break;
        default:
            break;
        }
        if (item->isCheckable())
            item->setChecked(isViewItemChecked(item->data().toInt(), *document));
    }
}
} // namespace Vx5DocumentMenuValidation

namespace {
// Runs a command on the document of the window's selected tab.
template <typename Command>
auto onDocument(QPointer<Vx6WindowController> wc, Command command)
{
    return [wc, command] {
        if (Vx5Document *document = wc ? wc->currentDocument() : nullptr)
            command(document);
    };
}

void installViewMenu(QMenuBar *bar, QPointer<Vx6WindowController> wc)
{
    QMenu *view = bar->addMenu(tr("&View"));
    addItem(view, "Zoom In", QKeySequence::ZoomIn, 130910,
            onDocument(wc, [](Vx5Document *d) { d->dispScaleUp(); }));
    addItem(view, "Zoom Out", QKeySequence::ZoomOut, 130920,
            onDocument(wc, [](Vx5Document *d) { d->dispScaleDown(); }));
    view->addSeparator();
    addItem(view, "Show Ruler", QKeySequence(), 130200,
            onDocument(wc, [](Vx5Document *d) { d->rulerButtonClicked(); }));
    addItem(view, "Show ControlCharacters", QKeySequence(), 130400,
            onDocument(wc, [](Vx5Document *d) { d->toggleShowsControlCharacters(); }));
    QMenu *invisibles = view->addMenu(tr("Invisible Characters"));
    addItem(invisibles, "Show Them", QKeySequence(), 131005,
            onDocument(wc, [](Vx5Document *d) { d->toggleInvisibles(); }));
    QMenu *units = view->addMenu(tr("Ruler Unit"));
    const char *unitTitles[] = {"Points", "Centimeters", "Inches", "Characters"};
    for (int unit = 0; unit < 4; ++unit) {
        addItem(units, unitTitles[unit], QKeySequence(), 130601 + unit,
                onDocument(wc, [unit](Vx5Document *d) { d->rulerToUnit(unit); }))
            ->setCheckable(true);
    }
    QMenu *numbers = view->addMenu(tr("Line Numbers"));
    addItem(numbers, "Hide", QKeySequence(), 130301,
            onDocument(wc, [](Vx5Document *d) { d->hideLineNumbers(); }))->setCheckable(true);
    addItem(numbers, "Narrow", QKeySequence(), 130302,
            onDocument(wc, [](Vx5Document *d) { d->showNumbersInNarrow(); }))->setCheckable(true);
    addItem(numbers, "Wide", QKeySequence(), 130303,
            onDocument(wc, [](Vx5Document *d) { d->showNumbersInWide(); }))->setCheckable(true);
    numbers->addSeparator();
    addItem(numbers, "Line", QKeySequence(), 130701,
            onDocument(wc, [](Vx5Document *d) { d->setLineNumberMode(0); }))->setCheckable(true);
    addItem(numbers, "Paragraph", QKeySequence(), 130702,
            onDocument(wc, [](Vx5Document *d) { d->setLineNumberMode(1); }))->setCheckable(true);
    view->addSeparator();
    addItem(view, "Prevent Editing", QKeySequence(), 140600,
            onDocument(wc, [](Vx5Document *d) { d->toggleEditable(); }));
    addItem(view, "Allow Hyphenation", QKeySequence(), 140700,
            onDocument(wc, [](Vx5Document *d) { d->toggleHyphenation(); }));
    QObject::connect(view, &QMenu::aboutToShow, view, [view, wc] {
        Vx5DocumentMenuValidation::validateViewItems(view, wc ? wc->currentDocument() : nullptr);
    });
}
} // namespace

namespace Vx5MainMenu {

void installInWindow(Vx6TabbedWindow *window, Vx6WindowController *windowController)
{
    QMenuBar *bar = window->menuBar();
    QPointer<Vx6WindowController> wc = windowController;
    QPointer<Vx6TabbedWindow> win = window;

    QMenu *file = bar->addMenu(tr("&File"));
    addItem(file, "New", QKeySequence::New, 100100, [] { controller()->createNewWindow(); });
    addItem(file, "New Tab", QKeySequence(QStringLiteral("Ctrl+T")), 100150,
            [] { controller()->createNewTab(); });
    addItem(file, "Open...", QKeySequence::Open, 100200, [] { controller()->open(nullptr); });
    Vx5MainMenu::installRecentItems(file);
    file->addSeparator();
    addItem(file, "Close", QKeySequence::Close, 100300, [win] {
        if (win)
            win->performClose();
    });
    addItem(file, "Close Window", QKeySequence(QStringLiteral("Ctrl+Shift+W")), 100310, [win] {
        if (win)
            win->performCloseAllTab();
    });
    addItem(file, "Close All", QKeySequence(QStringLiteral("Ctrl+Alt+W")), 100320,
            [] { controller()->closeAll(); });
    addItem(file, "Save", QKeySequence::Save, 100400, [wc] {
        if (Vx5Document *document = wc ? wc->currentDocument() : nullptr)
            document->saveDocument();
    });
    addItem(file, "Save As...", QKeySequence::SaveAs, 100410, [wc] {
        if (Vx5Document *document = wc ? wc->currentDocument() : nullptr)
            document->saveDocumentAs();
    });
    addItem(file, "Save To...", QKeySequence(), 100415, [wc] {
        if (Vx5Document *document = wc ? wc->currentDocument() : nullptr)
            document->saveDocumentTo();
    });
    addItem(file, "Save All", QKeySequence(QStringLiteral("Ctrl+Alt+S")), 100420,
            [] { controller()->saveAll(); });
    QAction *revert = addItem(file, "Revert...", QKeySequence(), 110900, [wc] {
        if (Vx5Document *document = wc ? wc->currentDocument() : nullptr)
            document->revertDocumentToSaved();
    });
    QObject::connect(file, &QMenu::aboutToShow, revert, [wc, revert] {
        Vx5DocumentMenuValidation::validateRevertItem(revert, wc ? wc->currentDocument() : nullptr);
    });
    file->addSeparator();
    addItem(file, "Quit Vellox X", QKeySequence::Quit, 100900, [] {
        if (auto *app = qobject_cast<Vx5Application *>(QCoreApplication::instance()))
            app->terminate();
    });

    installViewMenu(bar, wc);

    QMenu *windows = bar->addMenu(tr("&Window"));
    addItem(windows, "Select Previous Tab", QKeySequence(QStringLiteral("Ctrl+PgUp")), 150100,
            [wc] {
                if (wc)
                    wc->selectLeftTabView();
            });
    addItem(windows, "Select Next Tab", QKeySequence(QStringLiteral("Ctrl+PgDown")), 150200,
            [wc] {
                if (wc)
                    wc->selectRightTabView();
            });
    addItem(windows, "Move Tab to New Window", QKeySequence(), 150250, [wc] {
        if (wc)
            wc->moveTabToNewWindow();
    });
    addItem(windows, "Merge All Windows", QKeySequence(), 150260, [wc] {
        if (wc)
            wc->mergeAllWindows();
    });
    windows->addSeparator();
    addItem(windows, "Tile Two Windows Horizontally", QKeySequence(), 150300,
            [] { controller()->tileDocWindow(2, false); });
    addItem(windows, "Tile Two Windows Vertically", QKeySequence(), 150400,
            [] { controller()->tileDocWindow(2, true); });
    addItem(windows, "Tile All Windows Horizontally", QKeySequence(), 150500,
            [] { controller()->tileDocWindow(0, false); });
    addItem(windows, "Tile All Windows Vertically", QKeySequence(), 150600,
            [] { controller()->tileDocWindow(0, true); });
    addItem(windows, "Bring Next Window to Front", QKeySequence(), 150700,
            [] { controller()->nextWindowToFront(); });
    QObject::connect(windows, &QMenu::aboutToShow, windows, [windows] { validateMenu(windows); });
}

QAction *actionWithTag(QMenuBar *menuBar, int tag)
{
    for (QAction *menuAction : menuBar->actions()) {
        if (!menuAction->menu())
            continue;
        for (QAction *action : menuAction->menu()->actions()) {
            if (action->data().isValid() && action->data().toInt() == tag)
                return action;
        }
    }
    return nullptr;
}

} // namespace Vx5MainMenu
