/*
 * Builds the find panel for a text finder and wires the two together. The loader creates one
 * controller per finder, as its child; the constructor then makes the panel, history and menus,
 * connects the buttons, loads the stored lists and fills the fields. Button clicks go to the
 * finder, mostly as commands looked up by name, and the finder calls back through the recorder
 * interface to add history entries. The order of construction matters, since each step uses what
 * the earlier ones made.
 */
#include "find/Vx5FindPanelController.h"

#include "find/Vx5FindHistory.h"
#include "find/Vx5FindNotifications.h"
#include "find/Vx5FindPanelMenus.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5MultiReplaceController.h"
#include "find/Vx5PreferencesLink.h"
#include "find/Vx5RegExpButton.h"
#include "find/Vx5TextFinder.h"
#include "find/Vx5TextFinderPanel.h"
#include "find/multifile/Vx5MultiFileDrawerView.h"
#include "find/multifile/Vx5MultiFileRun.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>

using platform::defaults;

namespace {
// Takes a snapshot of the finder's strings and all four words, so an entry keeps the settings in
// force when it was recorded.
Vx5FindItem itemOfFinder(const Vx5TextFinder &finder, const QString &name)
{
    Vx5FindItem item(name, finder.findString(), finder.replaceString(), finder.findOptions());
    item.setRegExpOptions(unsigned(finder.regExpOptions()));
    item.setRegExpSyntax(unsigned(finder.regExpSyntax()));
    item.setRegEscapeChar(finder.regEscapeChar());
    return item;
}
} // namespace

void Vx5FindPanelController::installPanelLoader()
{
    Vx5TextFinder::setPanelLoader([](Vx5TextFinder *finder) {
        // A finder that already has a controller keeps it, so loading twice does not build a
        // second panel. The new object is not leaked: its constructor makes the finder its parent.
        if (!of(finder))
            new Vx5FindPanelController(finder);
    });
    Vx5FindTextView::setRegExpressionToggle(
        [] { Vx5TextFinder::sharedInstance()->toggleRegExpMode(); });
}

Vx5FindPanelController *Vx5FindPanelController::of(Vx5TextFinder *finder)
{
    // The parent-child link is the only record of which controller belongs to a finder. Only
    // direct children are searched, and a null finder gives null.
    return finder
               ? finder->findChild<Vx5FindPanelController *>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

Vx5FindPanelController::Vx5FindPanelController(Vx5TextFinder *finder)
    : QObject(finder), m_finder(finder)
{
    m_panel = std::make_unique<Vx5TextFinderPanel>();
    m_history = new Vx5FindHistory(defaults(), this);
    m_menus = new Vx5FindPanelMenus(m_panel.get(), m_history, defaults(), this);
    // Read through a callback so that the menus get the finder's values at the time of asking, not
    // those at construction.
    m_menus->setRegExpSettingsSource([this] {
        return Vx5StoredRegExpFields{unsigned(m_finder->regExpOptions()),
                                     unsigned(m_finder->regExpSyntax()), m_finder->regEscapeChar()};
    });
    m_menus->setRegExpCheckBoxClicked([this] { m_finder->regExpCheckBoxClicked(true); });
    connectButtons();
    // Must come before loadUI, which copies the finder's find string into the field and fills the
    // menus from the loaded history.
    awakeFromNib();
    loadUI();
    m_multiReplace = new Vx5MultiReplaceController(m_finder, m_panel.get(), m_history, this);
}

Vx5FindPanelController::~Vx5FindPanelController()
{
    // The body runs before the members are destroyed, so the finder lets go of the panel and of
    // this recorder while both still exist.
    m_finder->setPanelControls(nullptr);
    m_finder->setHistoryRecorder(nullptr);
}

void Vx5FindPanelController::awakeFromNib()
{
    for (Vx5FindTextView *field : {m_panel->findTextField(), m_panel->replaceTextField()})
        field->setTextContainerInset(QSizeF(2.0, 2.0));
    m_history->load();
    // With sharing off, the newest history entry supplies the starting find string. The empty
    // check guards first(), which needs at least one entry.
    if (defaults().boolForKey(settingskey::dontShareFindString) &&
        !m_history->findHistory().isEmpty())
        m_finder->setFindString(m_history->findHistory().first().findString(), false);
}

void Vx5FindPanelController::loadUI()
{
    // Recorder and controls are attached before the option word is applied, so that the finder has
    // a panel to show it on.
    m_finder->setHistoryRecorder(this);
    m_finder->setPanelControls(m_panel.get());
    // The saved word; showing it posts the regular-expression state, so every field tints.
    m_finder->changeFindOptions(unsigned(defaults().integerForKey(settingskey::findOptions)));
    // Filled before the fields have names, so nothing is posted.
    Vx5FindTextView *find = m_panel->findTextField();
    Vx5FindTextView *replace = m_panel->replaceTextField();
    find->setStringSilently(m_finder->findString());
    if (!m_finder->replaceString().isEmpty())
        replace->setStringSilently(m_finder->replaceString());
    // From here on edits in the fields are posted and changes posted elsewhere are picked up,
    // which is why the text had to be in place first.
    find->setNotificationString(Vx5FindNotifications::findStringDidChange);
    find->setObserverFor(Vx5FindNotifications::findStringDidChange);
    replace->setNotificationString(Vx5FindNotifications::replaceStringDidChange);
    replace->setObserverFor(Vx5FindNotifications::replaceStringDidChange);
    m_menus->updateAll();
}

void Vx5FindPanelController::connectButtons()
{
    Vx5TextFinderPanel *panel = m_panel.get();
    // Makes a click handler for a named finder command. Only the pointer to the name is kept, so
    // pass string literals, which live as long as the program.
    const auto command = [this](const char *name) {
        return [this, name] {
            if (!performCommand(m_finder, name))
                platform::Alert::beep();
        };
    };
    // These names must match the finder's methods letter for letter, odd spellings included; a
    // mismatch still compiles and shows up only as a beep.
    connect(panel->findNextButton(), &QPushButton::clicked, this, command("findNextButtonClicked"));
    connect(panel->replaceButton(), &QPushButton::clicked, this, command("replace"));
    connect(panel->replaceAndFindButton(), &QPushButton::clicked, this, command("replaceAndFind"));
    connect(panel->findAllButton(), &QPushButton::clicked, this, command("findeAll"));
    connect(panel->replaceAllButton(), &QPushButton::clicked, this, command("replaceAll"));
    // The clicked signal, unlike toggled, is not sent when code calls setChecked, so showing a
    // state on the panel does not call back into the finder.
    connect(panel->findBackwardChkBox(), &QCheckBox::clicked, this,
            [this](bool on) { m_finder->toggleFindBackward(on); });
    connect(panel->regExpressionChkBox(), &QCheckBox::clicked, this,
            [this](bool on) { m_finder->regExpCheckBoxClicked(on); });
    connect(panel->replaceAllScopeMatrix(), &QButtonGroup::idClicked, this,
            [this] { m_finder->scoprMatrixChange(); });
    connect(panel->moreOptionButton(), &QPushButton::clicked, this, [] {
        Vx5PreferencesLink::showPrefPanel();
        Vx5PreferencesLink::selectPrefItemByLabel(QStringLiteral("Find"));
    });
    connect(panel->regExpHelpButton(), &QToolButton::clicked, this,
            &Vx5FindPanelController::regExpHelpButtonClicked);
    connect(panel->multiFileChkBox(), &QCheckBox::clicked, this,
            [this](bool on) { m_finder->multiFileChkBoxClicked(on); });
    connect(panel, &Vx5TextFinderPanel::drawerDidClose, this,
            [this] { m_finder->drawerDidClose(); });
    connect(panel, &Vx5TextFinderPanel::multiFileModeWanted, this,
            [this] { m_finder->setMultiFileMode(true); });
    // Runs take what the drawer shows.
    QPointer<Vx5MultiFileDrawerView> drawer = panel->muitiFileView();
    // The provider is set on the class, not on an object, and may be called after this panel is
    // gone. The QPointer then reads null and the request is built from the user defaults instead.
    Vx5MultiFileRun::setRequestProvider([drawer] {
        return drawer ? drawer->runRequest()
                      : MultiFileRunRequest::fromUserDefaults(platform::UserDefaults::standard());
    });
}

bool Vx5FindPanelController::performCommand(Vx5TextFinder *finder, const char *name,
                                            QAction *sender)
{
    // Finds the method at run time, so it must be a slot or invokable taking one QAction pointer.
    // The direct connection runs it before returning; true means that it was called, not that it
    // found or replaced anything.
    return QMetaObject::invokeMethod(finder, name, Qt::DirectConnection, Q_ARG(QAction *, sender));
}

Vx5TextFinderPanel *Vx5FindPanelController::findPanel(Vx5TextFinder *finder)
{
    // Loading comes first because the controller may not exist until then. The finder must not be
    // null here, and the result is null if loading made no controller.
    finder->loadUI();
    Vx5FindPanelController *controller = of(finder);
    return controller ? controller->panel() : nullptr;
}

void Vx5FindPanelController::orderFrontFindPanel(Vx5TextFinder *finder)
{
    Vx5TextFinderPanel *panel = findPanel(finder);
    if (!panel)
        return;
    // An empty selection at the start of the field, so no text is selected when the panel appears.
    panel->findTextField()->setSelectedRange(platform::Range{0, 0});
    panel->makeKeyAndOrderFront();
}

void Vx5FindPanelController::regExpHelpButtonClicked()
{
    // Built at the first request and then kept, so later clicks show the same window with its
    // scroll position. It has no parent widget; the unique_ptr owns it.
    if (!m_regExpHelp) {
        m_regExpHelp = std::make_unique<QTextBrowser>();
        m_regExpHelp->setWindowFlag(Qt::Tool);
        m_regExpHelp->setWindowTitle(platform::localizedString(
            QStringLiteral("FindPanel"), QStringLiteral("Regular Expression Help")));
        m_regExpHelp->document()->setDocumentMargin(5.0);
        QFile help(QStringLiteral(":/find/regExpHelp.html"));
        // If the resource cannot be opened, the window still appears, but without text.
        if (help.open(QIODevice::ReadOnly))
            m_regExpHelp->setHtml(QString::fromUtf8(help.readAll()));
        m_regExpHelp->resize(480, 520);
    }
    m_regExpHelp->show();
    // Showing a window that is already visible does not bring it forward, hence the raise and the
    // activation.
    m_regExpHelp->raise();
    m_regExpHelp->activateWindow();
}

QWidget *Vx5FindPanelController::regExpHelpWindow() const
{
    // Null until help has been asked for once; the controller keeps ownership.
    return m_regExpHelp.get();
}

void Vx5FindPanelController::regsterFindHistoryWithReplace(bool)
{
    // The name is shortened for the menu, but the item keeps the full find string, by which
    // recordFind spots an older duplicate.
    m_history->recordFind(
        itemOfFinder(*m_finder, Vx5FindHistory::findHistoryName(m_finder->findString())));
}

void Vx5FindPanelController::regsterReplaceHistory()
{
    // Duplicates are judged by name here, and each half of the name is cut to 32 characters, so
    // two long pairs that shorten to the same name count as one entry and the newer replaces the
    // older.
    m_history->recordReplace(
        itemOfFinder(*m_finder, Vx5FindHistory::replaceHistoryName(m_finder->findString(),
                                                                   m_finder->replaceString())));
}
