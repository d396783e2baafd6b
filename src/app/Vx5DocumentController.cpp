/*
 * Keeps the application-wide side of the documents: launch preparation, lists of windows and
 * documents, new windows and tabs, tiling, and the decision to quit. Windows own the order, so the
 * lists are derived from Vx6TabbedWindow::orderedWindows on each call and not stored.
 * applicationWillFinishLaunching must run before documents open, since it fills the shared
 * extension lists and registers the factory defaults; applicationDidFinishLaunching follows them.
 * Quitting either ends at once or waits for a review, whose answer returns through
 * replyToApplicationShouldTerminate.
 */
#include "app/Vx5DocumentController.h"

#include "app/Vx5UpdateCheck.h"
#include "document/Vx5Document.h"
#include "document/Vx5FactoryDefaults.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5SupportFolder.h"
#include "prefs/Vx6PrefController.h"
#include "views/Vx5ColorPanel.h"
#include "views/Vx5SplitView.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPointer>
#include <QScreen>

#include <algorithm>

QStringList gHTMLExtensions;
QStringList gPlainTextExtensions;
QStringList gExcludeExtensionsArray;
bool gShowFileDrawerAtRight = false;
unsigned gModifierKeyMask = 0;
unsigned gOsVersion = 0x1070; // every feature gated on a system version is on

namespace {
Vx5DocumentController *gDocController = nullptr;

// What the window system draws around a window's contents: its title bar and borders.
// A window no lower than its toolbar, tab bar and the rest around the text need, with a few
// lines of text: lower, it would not shrink and would cover the title bar of the tile below.
int leastHeightShowingText(Vx5Document *document)
{
    const QWidget *window = document->window();
    const QWidget *text = document->splitView();
    // Zero sets no lower bound, as the caller takes the larger of this and the window's own
    // minimum.
    if (!window || !text || !text->isVisible())
        return 0;
    // All the height that is not text. With a window 700 high, text 600 high, a text minimum of 50
    // and a line height of 16, the result is 100 + max(50, 64) = 164.
    const int around = window->height() - text->height();
    return around + std::max(text->minimumSizeHint().height(), 4 * text->fontMetrics().height());
}

// The windows showing a document: tabs share their window's tile.
int countDocumentWindows()
{
    // Counts the same windows that currentDocumentOfNthWindow numbers, so 1 up to this count are
    // its valid positions.
    int count = 0;
    for (Vx6TabbedWindow *window : Vx6TabbedWindow::orderedWindows())
        count += Vx5Document::currentDocumentForWindow(window) ? 1 : 0;
    return count;
}

// The difference between the outer and inner rectangles on each side. A frame starting at (100,
// 100) with contents at (101, 130) gives a left margin of 1 and a top margin of 30.
QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}
} // namespace

// Created at the first call. The pointer is set after the constructor returns, so nothing the
// constructor runs may call this function: it would start building another controller.
Vx5DocumentController *Vx5DocumentController::sharedDocumentController()
{
    if (!gDocController)
        gDocController = new Vx5DocumentController;
    return gDocController;
}

Vx5DocumentController::Vx5DocumentController()
{
    gUnitConversionFactor[0] = 1.0f;
    gUnitConversionFactor[1] = 28.35f;
    gUnitConversionFactor[2] = 72.0f;
    // A starting value; initCustomRulerUnit replaces it with the measured width of the ruler's
    // base character.
    gUnitConversionFactor[3] = 12.0f;
    m_tabToolTipMsg1 =
        platform::localizedIn(QStringLiteral("tabBar"), "Click here to open a document.");
    // Starting the timer again while it runs begins the 100 ms anew, so starts in quick succession
    // end in one call of openWaitingFiles.
    m_openWaitingTimer.setSingleShot(true);
    m_openWaitingTimer.setInterval(100);
    connect(&m_openWaitingTimer, &QTimer::timeout, this, &Vx5DocumentController::openWaitingFiles);
    m_tabToolTipMsg2 =
        platform::localizedIn(QStringLiteral("tabBar"), "Double click here to create a new tab.");
}

Vx5DocumentController::~Vx5DocumentController()
{
    // Forgets the shared pointer, so that a later call of sharedDocumentController makes a new
    // object and does not return a deleted one.
    if (gDocController == this)
        gDocController = nullptr;
}

QString Vx5DocumentController::supportFolderPath() const
{
    return Vx5SupportFolder::path();
}

void Vx5DocumentController::applicationWillFinishLaunching()
{
    gHTMLExtensions = {"html", "shtml", "htm", "shtm"};
    gPlainTextExtensions = {"txt", "c",  "h",  "m",   "plist", "css",   "js",  "tex",
                            "cgi", "pl", "pm", "php", "php3",  "phtml", "inc", "log"};
    noteLaunchStep(QStringLiteral("extensions"));
    Vx5ColorPanel::createShared();
    gModifierKeyMask = 0x1E0000;
    noteLaunchStep(QStringLiteral("modifierKeyMask"));
    noteLaunchStep(QStringLiteral("characterSets")); // isInJapaneseSet / isInEnglishSet
    Vx5SupportFolder::create();
    noteLaunchStep(QStringLiteral("createApplicationSupportDirectory"));
    initTemplates();
    noteLaunchStep(QStringLiteral("initTemplates"));
    // Precedes the ruler unit and the drawer setting below, which read the defaults and would
    // otherwise find no factory values for keys the user has not set.
    initDefaults();
    noteLaunchStep(QStringLiteral("initDefaults"));
    initRecentMenu();
    noteLaunchStep(QStringLiteral("initRecentMenu"));
    initCustomRulerUnit();
    noteLaunchStep(QStringLiteral("initCustumRulerUnit"));
    initExcludeFilesArray();
    noteLaunchStep(QStringLiteral("initExcludeFilesArray"));
    gShowFileDrawerAtRight =
        platform::UserDefaults::standard().boolForKey(settingskey::showFileDrawerAtRight);
    noteLaunchStep(QStringLiteral("showFileDrawerAtRight"));
    Vx6PrefController::installPreferencesLink();
    installFindFieldCompletion();
    Vx5UpdateCheck::doCheckUpdates();
    noteLaunchStep(QStringLiteral("doCheckUpdates"));
}

void Vx5DocumentController::applicationDidFinishLaunching()
{
    noteLaunchStep(QStringLiteral("didFinishLaunching"));
    checkBackups();
    noteLaunchStep(QStringLiteral("checkBackups"));
    openLastOpenedFile();
    noteLaunchStep(QStringLiteral("openLastOpenedFile"));
}

void Vx5DocumentController::initDefaults()
{
    Vx5FactoryDefaults::registerFactoryDefaults(platform::UserDefaults::standard());
}

void Vx5DocumentController::initCustomRulerUnit()
{
    const auto &defaults = platform::UserDefaults::standard();
    QFont font(defaults.stringForKey(settingskey::rulerBaseFontName));
    const double size = defaults.doubleForKey(settingskey::rulerBaseFontSize);
    // A size of zero or less is refused by Qt, so the font then keeps its default size.
    if (size > 0)
        font.setPointSizeF(size);
    QString sample = defaults.stringForKey(settingskey::rulerBaseChar);
    if (sample.isEmpty())
        sample = QStringLiteral("M");
    // The advance of the first copy of the string written twice, as in layout.
    const QFontMetricsF metrics(font);
    // Halving the width of the doubled string gives one advance including the spacing to its
    // neighbour: if \"MM\" measures 24, the unit becomes 12.
    const double width = metrics.horizontalAdvance(sample + sample) / 2.0;
    // Without a positive width the value from the constructor stays, so the factor cannot become
    // zero.
    if (width > 0)
        gUnitConversionFactor[3] = float(width);
}

void Vx5DocumentController::initExcludeFilesArray()
{
    // The single quotes are part of the strings. They keep four-character file types apart from
    // file name extensions in the one list.
    gExcludeExtensionsArray = {"app",    "'APPL'", "'BINA'", "bin",    "sit",    "zip",    "sea",
                               "hqx",    "dmg",    "tar",    "scpt",   "'osas'", "avi",    "mpg",
                               "'MooV'", "wmv",    "'ASF_'", "jpg",    "jpeg",   "'JPEG'", "gif",
                               "'GIFf'", "icns",   "png",    "'PNGf'", "tif",    "tiff",   "'TIFF'",
                               "pdf",    "'PDF '", "xls",    "'XLS8'", "nib",    "pbproj", "'FFIL'",
                               "gz",     "lzh",    "class",  "'clpp'"};
}

// Lists windows from back to front, the reverse of orderedWindows, and leaves out those without a
// window controller. Callers that walk the result backwards therefore meet the front window first.
QList<Vx6TabbedWindow *> Vx5DocumentController::docWindows() const
{
    QList<Vx6TabbedWindow *> windows;
    const QList<Vx6TabbedWindow *> frontToBack = Vx6TabbedWindow::orderedWindows();
    for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it) {
        if ((*it)->windowController())
            windows.append(*it);
    }
    return windows;
}

// Builds a new list at each call, grouped by window with the rearmost first. Callers can close
// documents while walking it, because the list itself does not change.
QList<Vx5Document *> Vx5DocumentController::documents() const
{
    QList<Vx5Document *> list;
    for (Vx6TabbedWindow *window : docWindows())
        list += Vx5Document::documentsForWindow(window);
    return list;
}

Vx5Document *Vx5DocumentController::currentDocument() const
{
    return Vx5Document::currentDocumentForWindow(Vx6TabbedWindow::mainWindow());
}

// Positions start at 1 with the front window. Windows without a document take no number: if the
// second of three windows has none, position 2 is the third window. A position beyond the last
// gives nullptr.
Vx5Document *Vx5DocumentController::currentDocumentOfNthWindow(int n) const
{
    if (n < 1)
        return nullptr;
    int counted = 0;
    for (Vx6TabbedWindow *window : Vx6TabbedWindow::orderedWindows()) {
        Vx5Document *document = Vx5Document::currentDocumentForWindow(window);
        // The count goes up only when there is a document, because the right side of the condition
        // is not evaluated otherwise.
        if (document && ++counted == n)
            return document;
    }
    return nullptr;
}

void Vx5DocumentController::inValidateAllSpendTimeTimer()
{
    const QList<Vx5Document *> docs = documents();
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        (*it)->validateSpentTimeTimer(false);
}

Vx5Document *Vx5DocumentController::createNewWindow()
{
    initPropertiesFromDefaults();
    return Vx5Document::openUntitled(false, newWindowController());
}

Vx5Document *Vx5DocumentController::createNewTab()
{
    Vx6WindowController *controller = activeWindowController();
    initPropertiesFromDefaults();
    Vx5Document *document = Vx5Document::openUntitled(false, controller);
    if (document && controller->tabView()) {
        // Brings the new document's tab forward before giving it the keyboard; this relies on a
        // new tab being added last.
        controller->tabView()->selectLastTabViewItem();
        document->makeFirstResponder();
    }
    return document;
}

void Vx5DocumentController::saveAll()
{
    Vx5Document::saveAllEnumeration(true);
}

void Vx5DocumentController::closeAll()
{
    const QList<Vx5Document *> docs = documents();
    // Unedited documents close first without a question, which leaves the edited ones for the
    // review below.
    for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
        if (!(*it)->isDocumentEdited())
            (*it)->close();
    }
    Vx5Document::reviewChangesAndCloseEnumeration(true);
}

void Vx5DocumentController::nextWindowToFront()
{
    const QList<Vx6TabbedWindow *> frontToBack = Vx6TabbedWindow::orderedWindows();
    // Raises the rearmost window that shows a document, so repeated use goes round all of them: A
    // B C becomes C A B, then B C A.
    for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it) {
        if (Vx5Document::currentDocumentForWindow(*it)) {
            (*it)->makeKeyAndOrderFront();
            return;
        }
    }
}

bool Vx5DocumentController::validateMenuItemTag(int tag) const
{
    switch (tag) {
    case menutag::window::tileTwoWindowsHorizontally:
    case menutag::window::tileTwoWindowsVertically:
    case menutag::window::tileAllWindowsHorizontally:
    case menutag::window::tileAllWindowsVertically:
    case menutag::window::bringNextWindowToFront:
        return countDocuments() > 1;
    case menutag::edit::findAndSelect:
        return countDocuments() > 0;
    default:
        return true;
    }
}

// The grid is laid out in frames (title bar and borders included) over the screen's available
// area, so that each window with its title bar lies inside its cell.
void Vx5DocumentController::tileDocWindow(int count, bool vertical)
{
    // A count of 0 tiles all windows that show a document; another count sets the number of
    // columns, or of rows when vertical is false, to begin with.
    const int windowCount = countDocumentWindows();
    if (windowCount < 2)
        return;
    Vx5Document *first = currentDocumentOfNthWindow(1);
    Vx6TabbedWindow *firstWindow = first ? first->window() : nullptr;
    if (!firstWindow)
        return;
    // The smallest frame the front window can take: the largest of its size hint, its set minimum
    // and the height its text needs, with the title bar and borders added because cells are
    // measured in frames. It stands for all the windows in the grid.
    const QSize minimum = firstWindow->minimumSizeHint()
                              .expandedTo(firstWindow->minimumSize())
                              .expandedTo(QSize(0, leastHeightShowingText(first)))
                              .grownBy(frameMargins(firstWindow));
    double minW = minimum.width(), minH = minimum.height();
    const QScreen *screen = firstWindow->screen();
    const QRectF area = QRectF(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768))
                            .adjusted(3, 2, -3, -2);
    const double W = area.width(), H = area.height();

    int columns = 1, rows = 1;
    if (vertical) {
        // As the rows below, mirrored: windows narrower than they can be would cover one
        // another's title bars and run off the screen's side.
        const int placed = count == 0 ? windowCount : std::min(count, windowCount);
        columns = count == 0 ? windowCount : count;
        // Adds rows until the columns are wide enough, rounding up so that each window gets a
        // cell. Four windows on a width of 1200 with a minimum of 500 start at 300 each; two rows
        // give (4 + 2 - 1) / 2 = 2 columns of 600.
        while (W / columns < minW && columns > 1) {
            ++rows;
            columns = (placed + rows - 1) / rows;
            // When the rows become too low as well, no grid fits. Zero ends the loop, and it also
            // makes the cell width below the plain share of the screen.
            if (H / rows < minH)
                minW = 0;
        }
    } else {
        rows = count == 0 ? windowCount : count;
        // The same search with rows and columns exchanged. Five windows on a height of 900 with a
        // minimum of 250 start at 180 each; two columns give (5 + 2 - 1) / 2 = 3 rows of 300.
        while (H / rows < minH && rows > 1) {
            ++columns;
            rows = (windowCount + columns - 1) / columns;
            if (W / columns < minW)
                minH = 0;
        }
    }
    const double cellHeight = H / rows;
    // Never below the minimum still in force, so a frame can be wider than its column when the row
    // layout runs out of width.
    const double cellWidthLimit = std::max(minW, W / columns);
    // Taken before any window moves: asking a document for its frame may ask the printer for
    // its paper, and the wait panel that shows meanwhile can change which window is in front.
    QList<QPointer<Vx5Document>> frontToBack;
    // Guarded pointers, because a document may be closed while frames are being asked for; its
    // entry then turns null and its cell stays empty.
    for (int nth = 1; nth <= windowCount; ++nth)
        frontToBack.append(currentDocumentOfNthWindow(nth));
    int cell = 0;
    for (int row = 0; row < rows; ++row) { // top row first
        for (int column = 0; column < columns; ++column) {
            // The grid can have more cells than there are windows: three windows in two rows of
            // two leave the last cell free. With fewer cells, the windows further back stay where
            // they are.
            if (++cell > windowCount)
                return;
            Vx5Document *document = frontToBack.at(cell - 1).data();
            Vx6TabbedWindow *window = document ? document->window() : nullptr;
            if (!window)
                continue;
            // Each position is worked out from the area's edge and not from the previous cell, so
            // rounding does not add up: a width of 1000 in three columns gives offsets 0, 333 and
            // 666.
            const double x = area.x() + column * W / columns;
            const double y = area.y() + row * cellHeight; // screen coordinates grow downwards
            const QRect frame{int(x), int(y), int(cellWidthLimit), int(cellHeight)};
            // setGeometry places the contents without the frame, so the margins come off first;
            // each window's own are used, as they may differ.
            const QRect contents = frame.marginsRemoved(frameMargins(window));
            // Only the width of the document's standard frame counts. In contents 640 wide, a
            // standard width of 500 gives 500, one of 900 gives 640, and zero or less gives the
            // full 640.
            const int standardWidth = document->windowWillUseStandardFrame(contents).width();
            const int width =
                standardWidth > 0 ? std::min(standardWidth, contents.width()) : contents.width();
            window->setGeometry(QRect(contents.topLeft(), QSize(width, contents.height())));
        }
    }
}

// Answers a request to quit. With nothing to review, or when the user chooses to discard the
// changes, the documents close here and the caller may quit at once; a cancel leaves them all
// open; otherwise the answer comes later from the review.
Vx5DocumentController::TerminateReply Vx5DocumentController::applicationShouldTerminate()
{
    // The start-up documents list is written whatever the answer.
    saveLastDocumentsConfiguration();
    const QList<Vx5Document *> docs = documents();
    const int edited = countEditedDocuments(docs);
    if (countDocumentsToReviewBeforeQuitting(docs) == 0) {
        closeAllDocumentsWithoutSaving();
        return TerminateNow;
    }
    // A single edited document goes straight to its own review without this general question.
    // Answer 2 cancels the quit, 1 discards all changes, and any other starts the review.
    if (edited > 1) {
        const int answer = askToReviewEditedDocuments(edited, nullptr);
        if (answer == 2)
            return TerminateCancel;
        if (answer == 1) {
            closeAllDocumentsWithoutSaving();
            return TerminateNow;
        }
    }
    // Set before the review starts, so that an answer given during the call itself is accepted and
    // not dropped as unasked for.
    m_terminationPending = true;
    Vx5Document::reviewChangesAndQuitEnumeration(true);
    return TerminateLater; // the review answers through replyToApplicationShouldTerminate
}

void Vx5DocumentController::replyToApplicationShouldTerminate(bool shouldTerminate)
{
    if (!m_terminationPending)
        return; // no quit is waiting for this answer
    // Cleared for either answer: a second reply then does nothing, and after a cancel the next
    // request to quit starts afresh.
    m_terminationPending = false;
    if (!shouldTerminate)
        return;
    closeAllDocumentsWithoutSaving();
    // Sent after the documents have closed; Vx5Application::launch connects this signal to the
    // application's quit.
    emit terminateNow();
}

void Vx5DocumentController::closeAllDocumentsWithoutSaving()
{
    // Works on a copy of the list, since closing documents changes the windows it was made from.
    // Walking it backwards closes those of the front window first.
    const QList<Vx5Document *> docs = documents();
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        (*it)->close();
}
