/*
 * Builds the find panel's widgets and moves option state between them and a plain state struct.
 * The constructor builds the tab first, because the status line, the signal connections and the
 * first title update all use widgets made there. Check boxes, word menu and scope buttons hold the
 * options themselves. optionWord packs them into bits, showOptionWord unpacks a word into them,
 * and both go through the same state struct. Multi-file mode, drawer and default button change
 * together in showMultiFileMode, and closeEvent remembers the drawer so that makeKeyAndOrderFront
 * can ask for it again.
 */
#include "find/Vx5TextFinderPanel.h"

#include "find/FindPanelText.h"
#include "find/Vx5FindOptions.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5MultiReplaceTab.h"
#include "find/Vx5RegExpButton.h"
#include "find/multifile/Vx5MultiFileDrawerView.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/text/TextContainer.h"
#include "views/DrawerDock.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
const int kDrawerWidth = 360;

QToolButton *pullDown(const QString &title, const QString &tip)
{
    auto *button = new QToolButton;
    button->setText(title);
    button->setToolTip(tip);
    button->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership, so the button is also made the menu's parent and deletes
    // it.
    button->setMenu(new QMenu(button));
    // Opening a menu must not take the keyboard focus away from the text field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

Vx5FindTextView *field(const QString &accessibleName)
{
    auto *view = new Vx5FindTextView;
    view->setAccessibleName(accessibleName);
    view->setTextContainerInset(QSizeF(2.0, 2.0));
    view->textContainer()->setLineFragmentPadding(3.0);
    return view;
}
} // namespace

Vx5TextFinderPanel::Vx5TextFinderPanel(QWidget *parent) : QMainWindow(parent, Qt::Tool)
{
    setWindowTitle(tr("Find"));
    setObjectName(QStringLiteral("FindPanel"));
    // The central widget has to exist before the layout below is installed on it.
    setCentralWidget(new QWidget(this));
    m_tabView = new QTabWidget(this);
    m_findReplaceTab = buildFindReplaceTab();
    m_tabView->addTab(m_findReplaceTab, tr("Find && Replace"));
    m_multiReplaceTab = new Vx5MultiReplaceTab;
    m_tabView->addTab(m_multiReplaceTab, tr("Multi-Replace"));
    auto *layout = new QVBoxLayout(centralWidget());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_tabView);
    layout->addWidget(m_statusField); // both tabs report here
    // These connections come after the boxes have got their starting values, so building the tab
    // triggers no updates. The two direct calls below bring titles and word menu in line once.
    connect(m_findBackward, &QCheckBox::toggled, this, &Vx5TextFinderPanel::updateButtonTitles);
    connect(m_scope, &QButtonGroup::idToggled, this, &Vx5TextFinderPanel::updateButtonTitles);
    connect(m_regExpression, &QCheckBox::toggled, this,
            &Vx5TextFinderPanel::updateWordModeEnabling);
    updateButtonTitles();
    updateWordModeEnabling();
    buildMultiFileDrawer();
    // The panel starts at least 520 wide; the height of 0 leaves the size hint's height as it is.
    resize(sizeHint().expandedTo(QSize(520, 0)));
}

Vx5TextFinderPanel::~Vx5TextFinderPanel() = default;

QWidget *Vx5TextFinderPanel::buildFindReplaceTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    m_findTextField = field(tr("Find"));
    m_replaceTextField = field(tr("Replace"));
    // The two fields name each other as next, which makes a closed ring of two.
    m_findTextField->setNextFindTextView(m_replaceTextField);
    m_replaceTextField->setNextFindTextView(m_findTextField);
    m_popFindHistory = pullDown(tr("History"), tr("Recent find strings"));
    m_popFindPatterns = pullDown(tr("Patterns"), tr("Saved find patterns"));
    m_popReplaceHistory = pullDown(tr("History"), tr("Recent replacements"));
    m_popReplacePatterns = pullDown(tr("Patterns"), tr("Saved replace patterns"));
    const struct Row
    {
        const char *label;
        QToolButton *history;
        QToolButton *patterns;
        Vx5FindTextView *field;
    } rows[] = {
        {"Find:", m_popFindHistory, m_popFindPatterns, m_findTextField},
        {"Replace:", m_popReplaceHistory, m_popReplacePatterns, m_replaceTextField},
    };
    // The row index is also the grid row: 0 for find, 1 for replace. Options and buttons follow in
    // rows 2 and 3, so a third field row would have to move them.
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(tr(rows[i].label));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto *menus = new QVBoxLayout;
        menus->addWidget(rows[i].history);
        menus->addWidget(rows[i].patterns);
        menus->addStretch();
        grid->addWidget(label, i, 0);
        grid->addWidget(rows[i].field, i, 1);
        grid->addLayout(menus, i, 2);
    }
    grid->addWidget(buildOptions(), 2, 1, 1, 2);
    grid->addWidget(buildButtons(), 3, 0, 1, 3);
    // The label is created here but not added to this grid; the constructor places it below the
    // tab view, so this method must run before that.
    m_statusField = new QLabel;
    m_statusField->setObjectName(QStringLiteral("statusField"));
    // Extra width goes to the fields in column 1; labels and menus keep their natural width.
    grid->setColumnStretch(1, 1);
    return tab;
}

QWidget *Vx5TextFinderPanel::buildOptions()
{
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    m_ignoreCase = new QCheckBox(tr("Ignore Case"));
    m_wrapRound = new QCheckBox(tr("Wrap Around"));
    m_findBackward = new QCheckBox(tr("Find Backward"));
    m_regExpression = new Vx5RegExpButton(tr("Regular Expression"));
    m_regExpHelp = new QToolButton;
    m_regExpHelp->setText(QStringLiteral("?"));
    m_regExpHelp->setToolTip(tr("Regular Expression Help"));
    m_findOptionPopup = new QComboBox;
    // The item order is the meaning of wordItem: 0 sets no bit, 1 sets WordStart, 2 sets
    // WholeWord. Reordering the items would change what optionWord reports.
    m_findOptionPopup->addItems({tr("Any Match"), tr("Starts Word"), tr("Whole Word")});
    m_wholeDocument = new QRadioButton(tr("Entire Document"));
    m_selection = new QRadioButton(tr("Selection"));
    // A button group is no widget and enters no layout, so it gets the box as parent to be deleted
    // with it.
    m_scope = new QButtonGroup(box);
    m_scope->addButton(m_wholeDocument, wholeDocumentScopeTag);
    m_scope->addButton(m_selection, 0);
    // One button of the exclusive group is checked from the start, so checkedId gives a real scope
    // and not -1.
    m_selection->setChecked(true);
    m_moreOptions = new QPushButton(tr("More Options..."));
    m_multiFileChkBox = new QCheckBox(tr("Multi-File"));
    m_multiFileChkBox->setObjectName(QStringLiteral("multiFileChkBox"));
    m_multiFileChkBox->setToolTip(tr("Find All and Replace All work on the files of the drawer."));
    auto *regExp = new QHBoxLayout;
    regExp->addWidget(m_regExpression);
    regExp->addWidget(m_regExpHelp);
    regExp->addStretch();
    grid->addWidget(m_ignoreCase, 0, 0);
    grid->addWidget(m_wrapRound, 0, 1);
    grid->addWidget(m_findBackward, 0, 2);
    grid->addLayout(regExp, 1, 0);
    grid->addWidget(m_findOptionPopup, 1, 1);
    grid->addWidget(m_moreOptions, 1, 2);
    grid->addWidget(new QLabel(tr("Find All and Replace All in:")), 2, 0);
    grid->addWidget(m_wholeDocument, 2, 1);
    grid->addWidget(m_selection, 2, 2);
    grid->addWidget(m_multiFileChkBox, 3, 0);
    return box;
}

QWidget *Vx5TextFinderPanel::buildButtons()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The buttons made without text get it from setTitles, since their wording depends on the
    // options.
    m_replaceAll = new QPushButton;
    m_replace = new QPushButton(tr("Replace"));
    m_replaceAndFind = new QPushButton(tr("Replace && Find"));
    m_findAll = new QPushButton;
    m_findNext = new QPushButton;
    // In a main window the default mark does not make Return press the button. keyPressEvent reads
    // the mark and does the click.
    m_findNext->setDefault(true);
    for (QPushButton *button : {m_replaceAll, m_replace, m_replaceAndFind, m_findAll, m_findNext})
        layout->addWidget(button);
    return row;
}

// Turns the controls into option bits. With Ignore Case checked and the word menu at item 2, the
// result is IgnoreCase | WholeWord. The word menu counts even while it is disabled, so a word bit
// can stand beside RegularExpression.
unsigned Vx5TextFinderPanel::optionWord() const
{
    const Vx5FindControlsState state = controlsState();
    unsigned word = 0;
    const std::pair<bool, unsigned> bits[] = {
        {state.ignoreCase, IgnoreCase},
        {state.wrapAround, WrapAround},
        {state.backward, Backward},
        {state.regularExpression, RegularExpression},
        {state.wordItem == 1, WordStart},
        {state.wordItem == 2, WholeWord},
        {state.scopeTag == wholeDocumentScopeTag, WholeDocument}};
    for (const auto &[on, bit] : bits) {
        if (on)
            word |= bit;
    }
    return word;
}

// Unpacks the word into the controls, leaving the multi-file box alone. Boxes that already have
// the right value emit no signal, so titles and word menu are updated by explicit calls at the
// end.
void Vx5TextFinderPanel::showOptionWord(unsigned word)
{
    Vx5FindControlsState state;
    state.ignoreCase = word & IgnoreCase;
    state.wrapAround = word & WrapAround;
    state.backward = word & Backward;
    state.regularExpression = word & RegularExpression;
    // WordStart wins if both word bits are set; reading the controls back then gives WordStart
    // alone.
    state.wordItem = word & WordStart ? 1 : word & WholeWord ? 2 : 0;
    state.scopeTag = word & WholeDocument ? wholeDocumentScopeTag : 0;
    setControlsState(state);
    updateButtonTitles();
    updateWordModeEnabling();
}

void Vx5TextFinderPanel::updateButtonTitles()
{
    // The multi-file box is not part of the option word, so it is passed beside it.
    setTitles(findTitlesForOptionWord(optionWord(), isMultiFileOn()));
}

void Vx5TextFinderPanel::updateWordModeEnabling()
{
    // Disabling keeps the chosen item, which is there again when the regular expression box is
    // cleared.
    setWordPopUpEnabled(!m_regExpression->isChecked());
}

Vx5FindControlsState Vx5TextFinderPanel::controlsState() const
{
    Vx5FindControlsState state;
    state.ignoreCase = m_ignoreCase->isChecked();
    state.wrapAround = m_wrapRound->isChecked();
    state.backward = m_findBackward->isChecked();
    state.regularExpression = m_regExpression->isChecked();
    state.wordItem = m_findOptionPopup->currentIndex();
    state.scopeTag = m_scope->checkedId();
    return state;
}

// Setting the boxes can fire the constructor's connections one by one, so titles may be computed
// from a half-applied state in between. Each later change that matters to them triggers another
// update.
void Vx5TextFinderPanel::setControlsState(const Vx5FindControlsState &state)
{
    m_ignoreCase->setChecked(state.ignoreCase);
    m_wrapRound->setChecked(state.wrapAround);
    m_findBackward->setChecked(state.backward);
    m_regExpression->setState(state.regularExpression); // every field takes the tint
    // An index outside the menu is pulled to its nearest end: 5 becomes 2 and -1 becomes 0. For
    // the scope below, a tag other than the whole-document one means the selection.
    m_findOptionPopup->setCurrentIndex(std::clamp(state.wordItem, 0, 2));
    (state.scopeTag == wholeDocumentScopeTag ? m_wholeDocument : m_selection)->setChecked(true);
}

void Vx5TextFinderPanel::setWordPopUpEnabled(bool enabled)
{
    m_findOptionPopup->setEnabled(enabled);
}

void Vx5TextFinderPanel::setTitles(const Vx5FindTitles &titles)
{
    m_findNext->setText(titles.findNext);
    m_findAll->setText(titles.findAll);
    m_replaceAll->setText(titles.replaceAll);
}

QString Vx5TextFinderPanel::findFieldString() const
{
    return m_findTextField->string();
}

QString Vx5TextFinderPanel::replaceFieldString() const
{
    return m_replaceTextField->string();
}

void Vx5TextFinderPanel::setFindFieldString(const QString &string)
{
    m_findTextField->setString(string);
    // The selection is reset to the start, so no range from the previous text outlives it.
    m_findTextField->setSelectedRange(platform::Range{0, 0});
}

void Vx5TextFinderPanel::setReplaceFieldString(const QString &string)
{
    m_replaceTextField->setString(string);
    m_replaceTextField->setSelectedRange(platform::Range{0, 0});
}

void Vx5TextFinderPanel::selectAllOfFindField()
{
    // The range is a start and a length, so "abc" gives {0, 3} and an empty field {0, 0}.
    m_findTextField->setSelectedRange(platform::Range{0, m_findTextField->string().size()});
}

void Vx5TextFinderPanel::showStatus(const QString &message)
{
    m_statusField->setText(message);
}

void Vx5TextFinderPanel::buildMultiFileDrawer()
{
    m_multiFileDrawer = new DrawerDock(this, Qt::RightDockWidgetArea);
    m_multiFileDrawer->setObjectName(QStringLiteral("multiFileDrawer"));
    m_muitiFileView = new Vx5MultiFileDrawerView(m_multiFileDrawer);
    m_multiFileDrawer->setWidget(m_muitiFileView);
}

bool Vx5TextFinderPanel::isMultiFileOn() const
{
    return m_multiFileChkBox->isChecked();
}

// Brings box, drawer, scope buttons and default button to one mode. m_multiFileMode holds the mode
// applied last, while the box may already have been switched by the user's click, so only the
// former can tell a real change from a repeated call.
void Vx5TextFinderPanel::showMultiFileMode(bool on)
{
    m_multiFileChkBox->setChecked(on);
    // The scope is saved only on the step from off to on. A second call with on would otherwise
    // overwrite it with whatever is checked by then.
    if (on && !m_multiFileMode)
        m_scopeBeforeMultiFile = m_scope->checkedId();
    if (on) {
        m_multiFileDrawer->openWithContentSize(QSize(kDrawerWidth, 290));
    } else {
        m_multiFileDrawer->closeDrawer();
        // A call with off while the mode was already off leaves the current scope alone, as no
        // saved one belongs to it. The buttons are still disabled here, which does not hinder
        // setChecked.
        if (m_multiFileMode) // the scope the user had before
            (m_scopeBeforeMultiFile == wholeDocumentScopeTag ? m_wholeDocument : m_selection)
                ->setChecked(true);
    }
    // Has to follow both tests above, which compare the new mode with the old one.
    m_multiFileMode = on;
    for (QWidget *oneDocument : std::initializer_list<QWidget *>{
             m_findNext, m_replace, m_replaceAndFind, m_wholeDocument, m_selection})
        oneDocument->setEnabled(!on);
    // Return presses Find All while the run works on files.
    m_findNext->setDefault(!on);
    // Exactly one of the two buttons is left as default, which keyPressEvent relies on.
    m_findAll->setDefault(on);
}

// The first time the panel shows it sits over the active window, wholly on that window's
// screen; afterwards it stays where the user put it. It is placed once shown, when its
// controls have their final sizes.
void Vx5TextFinderPanel::placeOnScreenOnce()
{
    if (m_placed)
        return;
    // Set before the screen lookup, so a call that finds no screen uses up the one attempt as
    // well.
    m_placed = true;
    QWidget *anchor = QApplication::activeWindow();
    // The panel has already been shown and may itself be the active window; it cannot be its own
    // anchor and is then centred on the primary screen.
    if (anchor == this)
        anchor = nullptr;
    QScreen *screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Room for the window manager's frame, which is not known before the first show.
    const QSize frame(8, 32);
    // Grows to the size hint, then shrinks to what the screen can hold: 1920 by 1080 available
    // allows at most 1912 by 1048.
    resize(size().expandedTo(sizeHint()).boundedTo(available.size() - frame));
    // From here on the rectangle includes the frame allowance, so the clamping below keeps the
    // title bar and borders on the screen too.
    QRect placed(QPoint(), size() + frame);
    if (anchor) { // over the lower half of the window: the text at its top stays in view
        const QRect window = anchor->frameGeometry();
        // A window of 1000 by 800 at the origin has its centre at (499, 399). A panel 528 wide
        // with its frame then goes to x = 499 - 264 = 235 and y = 399.
        placed.moveTopLeft(QPoint(window.center().x() - placed.width() / 2, window.center().y()));
    } else {
        placed.moveCenter(available.center());
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A panel wider than the screen is then aligned with its left edge.
    placed.moveLeft(std::clamp(placed.left(), available.left(),
                               std::max(available.left(), available.right() - placed.width())));
    // If the height does not fit, the top edge wins, so the title bar stays within reach.
    placed.moveTop(std::clamp(placed.top(), available.top(),
                              std::max(available.top(), available.bottom() - placed.height())));
    move(placed.topLeft());
}

void Vx5TextFinderPanel::makeKeyAndOrderFront()
{
    show();
    placeOnScreenOnce();
    raise();
    activate();
    // The panel does not open the drawer itself but asks for the mode by signal. Resetting the
    // remembered state first makes one close lead to at most one request.
    if (m_drawerState == DrawerDock::Open && m_multiFileDrawer->state() == DrawerDock::Closed) {
        m_drawerState = DrawerDock::Closed;
        emit multiFileModeWanted();
    }
    // A window shown for the first time may not take the activation until it is mapped.
    QTimer::singleShot(0, this, [this] {
        // By the time this runs the panel may be hidden again or already active, so both are
        // checked. The timer is bound to the panel and does not fire after its destruction.
        if (isVisible() && !isActiveWindow())
            activate();
    });
}

void Vx5TextFinderPanel::activate()
{
    activateWindow();
    // There is no window handle until the native window has been created.
    if (QWindow *window = windowHandle())
        window->requestActivate(); // activateWindow alone leaves tool windows inactive on some
                                   // platforms
}

// Leaves the remembered drawer state untouched, so a later makeKeyAndOrderFront can still act on
// it.
void Vx5TextFinderPanel::orderFront()
{
    platform::Alert::beep();
    show();
    placeOnScreenOnce();
    raise();
}

// Compares the pages and not their positions, so the results 1 and 2 do not depend on the tab
// order.
int Vx5TextFinderPanel::selectedTabViewIndex() const
{
    if (m_tabView->currentWidget() == m_findReplaceTab)
        return 1;
    if (m_tabView->currentWidget() == m_multiReplaceTab)
        return 2;
    return 0;
}

void Vx5TextFinderPanel::keyPressEvent(QKeyEvent *event)
{
    // Return in a field comes here: the default button runs.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Shift and the keypad flag do not count here, so Shift+Return runs the button too.
    // Combinations with Alt or Control go on to the base class.
    if (enter && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        QPushButton *pressed = m_findAll->isDefault() ? m_findAll : m_findNext;
        // On the other tab, or with the button disabled, the key is still accepted below and has
        // no effect.
        if (m_tabView->currentWidget() == m_findReplaceTab && pressed->isEnabled())
            pressed->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Vx5TextFinderPanel::closeEvent(QCloseEvent *event)
{
    // Has to be read before the drawer is closed, or it would not be remembered as open.
    m_drawerState = m_multiFileDrawer->state();
    if (m_drawerState == DrawerDock::Open) {
        m_multiFileDrawer->closeDrawer();
        emit drawerDidClose();
    }
    QMainWindow::closeEvent(event);
}

// The event arrives both on gaining and on losing activation, hence the check for the active
// window. On the multi-replace tab focus and selections stay as they are.
void Vx5TextFinderPanel::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Becoming the active window on the find tab: the whole find string is selected, ready to
    // be typed over.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() ||
        selectedTabViewIndex() != 1)
        return;
    // Clears the replace field's selection so that only the find field shows one.
    m_replaceTextField->setSelectedRange(platform::Range{0, 0});
    m_findTextField->setFocus(Qt::OtherFocusReason);
    selectAllOfFindField();
}
