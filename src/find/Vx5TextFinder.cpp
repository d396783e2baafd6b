// The finder's state: option word, regular-expression settings, strings, the find store, the
// status line and the target document.
#include "find/Vx5TextFinder.h"

#include "document/Vx5Document.h"
#include "document/Vx5DocumentPlugins.h"
#include "find/FindPanelText.h"
#include "find/Vx5FindHistoryRecorder.h"
#include "find/Vx5FindPanelControls.h"
#include "find/Vx5RegExpDefaults.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/FindStore.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QColor>
#include <QGuiApplication>

using platform::Regex;

namespace {

const QString kFindOptionsKey = settingskey::findOptions;
const QString kFindConditionsKey = settingskey::findConditions;
const QString kDontShareFindStringKey = settingskey::dontShareFindString;

// One loader for all finders, held in a function-local static so that it exists whenever
// setPanelLoader is first called.
Vx5TextFinder::PanelLoader &panelLoader()
{
    static Vx5TextFinder::PanelLoader loader;
    return loader;
}

} // namespace

Vx5TextFinder *Vx5TextFinder::sharedInstance()
{
    static Vx5TextFinder *shared = new Vx5TextFinder(platform::UserDefaults::standard(), true);
    return shared;
}

Vx5TextFinder::Vx5TextFinder(platform::UserDefaults &defaults, bool observeActivation,
                             QObject *parent)
    : QObject(parent), m_defaults(defaults)
{
    // Turns the initial null string into an empty one. Passing false matters: a write here would
    // replace the stored find string before the next line reads it.
    setFindString(QString(), false);
    loadFindStringFromPasteboard();
    if (observeActivation)
        this->observeActivation();
}

Vx5TextFinder::~Vx5TextFinder() = default;

void Vx5TextFinder::observeActivation()
{
    // Without a GUI application object there is no activation state to follow.
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    connect(application, &QGuiApplication::applicationStateChanged, this,
            [this, wasActive = QGuiApplication::applicationState() ==
                               Qt::ApplicationActive](Qt::ApplicationState state) mutable {
                // Only a flip between active and not active counts: Active, Inactive, Hidden,
                // Active gives one deactivation and one activation.
                const bool active = state == Qt::ApplicationActive;
                if (active == wasActive)
                    return;
                wasActive = active;
                if (active)
                    appDidActivate();
                else
                    appDidDeactivate();
            });
}

// --- panel and histories

void Vx5TextFinder::loadUI()
{
    // m_panel is the only sign that loading is done; a loader that does not set it is run again by
    // the next call.
    if (!m_panel && panelLoader())
        panelLoader()(this);
}

void Vx5TextFinder::setPanelLoader(PanelLoader loader)
{
    panelLoader() = std::move(loader);
}

void Vx5TextFinder::regsterFindHistoryWithReplace(bool withReplace)
{
    if (m_recordHistory && m_historyRecorder)
        m_historyRecorder->regsterFindHistoryWithReplace(withReplace);
}

void Vx5TextFinder::regsterReplaceHistory()
{
    if (m_recordHistory && m_historyRecorder)
        m_historyRecorder->regsterReplaceHistory();
}

// --- option word and regular-expression settings

unsigned Vx5TextFinder::optionWordFromPanel() const
{
    // Needs a loaded panel, as m_panel is used here without a test.
    const Vx5FindControlsState state = m_panel->controlsState();
    unsigned word = 0;
    if (state.ignoreCase)
        word |= FindOption::IgnoreCase;
    if (state.wrapAround)
        word |= FindOption::WrapAround;
    if (state.backward)
        word |= FindOption::Backward;
    if (state.regularExpression)
        word |= FindOption::RegularExpression;
    if (state.wordItem == 1)
        word |= FindOption::WordStart;
    else if (state.wordItem == 2)
        word |= FindOption::WholeWord;
    if (state.scopeTag == kWholeTextScopeTag)
        word |= FindOption::WholeText;
    return word;
}

void Vx5TextFinder::getFindConditions()
{
    // Replaces the current word in either case. Without a panel, a word given to changeFindOptions
    // lasts only until this runs, since that method does not write the defaults.
    if (m_panel) {
        m_findOptions = optionWordFromPanel();
        m_defaults.setInteger(kFindOptionsKey, m_findOptions);
    } else {
        m_findOptions = unsigned(m_defaults.integerForKey(kFindOptionsKey));
    }
    // With the mode off, the regular-expression members keep their earlier values.
    if (m_findOptions & FindOption::RegularExpression)
        readRegExpSettings();
}

void Vx5TextFinder::readRegExpSettings()
{
    const Vx5RegExpDefaults stored = Vx5RegExpDefaults::fromUserDefaults(m_defaults);
    m_regExpOptions = Regex::Options(stored.options);
    m_regExpSyntax = stored.syntax;
    m_regEscapeChar = stored.escapeCode;
    if (m_regEscapeChar == 0)
        m_regEscapeChar = '\\';
    // storeFromItem leaves the ignore-case bit out of the stored options, so it is added from the
    // option word, which must be current before this method runs.
    if (m_findOptions & FindOption::IgnoreCase)
        m_regExpOptions |= Regex::IgnoreCase;
    // Only the low 16 bits fit a char16_t: a code of 0x1F600 is passed on as 0xF600, while
    // m_regEscapeChar keeps the whole number.
    setEscapeCharacter(char16_t(m_regEscapeChar & 0xFFFF));
    // Clamped before the cast to int, so that a large 64-bit value cannot wrap round to another
    // syntax: 4294967297 becomes SyntaxCount, not 1. m_regExpSyntax keeps the stored value.
    setSyntax(int(std::clamp<qint64>(m_regExpSyntax, -1, Regex::SyntaxCount)));
}

void Vx5TextFinder::changeFindOptions(unsigned word)
{
    m_findOptions = word;
    if (!m_panel)
        return;
    // Starting from the panel's present state hands back unchanged any field the word does not
    // cover.
    Vx5FindControlsState state = m_panel->controlsState();
    state.ignoreCase = word & FindOption::IgnoreCase;
    state.wrapAround = word & FindOption::WrapAround;
    state.backward = word & FindOption::Backward;
    state.regularExpression = word & FindOption::RegularExpression;
    // A word with both word bits set shows as WordStart, and reading the panel back then gives
    // that bit alone.
    state.wordItem = word & FindOption::WordStart ? 1 : word & FindOption::WholeWord ? 2 : 0;
    const bool multiFile = m_panel->isMultiFileOn();
    // Multi-file mode shows the whole-text scope whatever the word says. m_findOptions keeps the
    // word as given, but the next getFindConditions reads the WholeText bit back from the panel.
    const bool wholeText = multiFile || (word & FindOption::WholeText);
    state.scopeTag = wholeText ? kWholeTextScopeTag : 0;
    m_panel->setControlsState(state);
    m_panel->setTitles(findTitlesForOptionWord(word, multiFile));
    m_panel->setWordPopUpEnabled(!state.regularExpression);
}

unsigned Vx5TextFinder::findConditions() const
{
    return unsigned(m_defaults.integerForKey(kFindConditionsKey));
}

void Vx5TextFinder::setEscapeCharacter(char16_t character)
{
    m_escapeCharacter = QString(effectiveEscapeCharacter(character));
}

void Vx5TextFinder::setSyntax(int syntax)
{
    m_syntax = effectiveSyntax(syntax);
}

Regex Vx5TextFinder::compiledFindString(Regex::Options extraOptions) const
{
    // The fallback keeps at(0) from being called on an empty string.
    return Regex(m_findString, m_regExpOptions | extraOptions, Regex::Syntax(m_syntax),
                 m_escapeCharacter.isEmpty() ? QChar(u'\\') : m_escapeCharacter.at(0));
}

Regex::Options Vx5TextFinder::searchTimeRegExpOptionsWithSearchRange(platform::Range range,
                                                                     QStringView text) const
{
    return Regex::optionsForRange(text, range, m_regExpOptions);
}

bool Vx5TextFinder::checkFindConditions()
{
    if (!(m_findOptions & FindOption::RegularExpression))
        return true;
    // Compiled only to learn whether it is valid; the result is dropped. The settings used are
    // those the last getFindConditions or script scope left, so they must be in place before the
    // check.
    if (compiledFindString().isValid())
        return true;
    platform::Alert::beep();
    showStatusMessage(findPanelText("Regular Expression Error!"), documentObjectToSearchIn());
    return false;
}

// --- strings

void Vx5TextFinder::setFindString(const QString &string)
{
    setFindString(string, true);
    // Recorded even when the string is unchanged, since the early return in the other overload
    // skips only the panel and the store.
    regsterFindHistoryWithReplace(false);
}

void Vx5TextFinder::setFindString(const QString &string, bool writeToPasteboard)
{
    // Qt treats null and empty strings as equal, so the isNull test is what lets the constructor's
    // first call through to replace the null string.
    if (string == m_findString && !m_findString.isNull())
        return;
    m_findString = string.isNull() ? QStringLiteral("") : string;
    if (m_panel)
        m_panel->setFindFieldString(m_findString);
    // Comes after the assignment because the store is written from m_findString, not from the
    // argument.
    if (writeToPasteboard)
        loadFindStringToPasteboard();
}

void Vx5TextFinder::setReplaceString(const QString &string)
{
    // A field's empty text may come as a null string; it is still a replace string.
    m_replaceString = string.isNull() ? QStringLiteral("") : string;
    if (m_panel)
        m_panel->setReplaceFieldString(string);
}

void Vx5TextFinder::setFind(const QString &findString, const QString &replaceString)
{
    // The two-argument form records no history, so the find string is not entered alone before the
    // pair is.
    setFindString(findString, true);
    setReplaceString(replaceString);
    regsterReplaceHistory();
}

// --- find store

void Vx5TextFinder::loadFindStringFromPasteboard()
{
    // Either condition leaves the stored options unread as well as the string.
    if (m_defaults.boolForKey(kDontShareFindStringKey) || m_busyFlag)
        return;
    const platform::FindStore store(m_defaults);
    const std::optional<QString> string = store.findString();
    // An empty stored string does not wipe the current one. False avoids writing back what was
    // just read; the options below are applied even when there was no string.
    if (string && !string->isEmpty())
        setFindString(*string, false);
    if (const std::optional<QVariantMap> options = store.options())
        applyStoredOptionsToPanel(*options);
}

void Vx5TextFinder::applyStoredOptionsToPanel(const QVariantMap &options)
{
    // Only the panel's controls are changed here; m_findOptions takes them up at the next
    // getFindConditions.
    if (!m_panel)
        return;
    Vx5FindControlsState state = m_panel->controlsState();
    if (options.contains(kSharedCaseInsensitiveKey))
        state.ignoreCase = options.value(kSharedCaseInsensitiveKey).toBool();
    bool isNumber = false;
    // A missing entry also converts to 0, so isNumber is needed to tell it from a real 0 and leave
    // the word choice alone.
    const int match = options.value(kSharedSubstringMatchKey).toInt(&isNumber);
    if (isNumber && match >= 0 && match <= 2)
        state.wordItem = match;
    const QString syntax = options.value(kSharedSyntaxKey).toString();
    // Stays empty for a missing or unknown syntax, and then neither the mode nor the word pop-up
    // is touched.
    std::optional<bool> regExpOn;
    if (syntax == kSharedSyntaxNone)
        regExpOn = false;
    else if (syntax == kSharedSyntaxSimple)
        regExpOn = true;
    if (regExpOn)
        state.regularExpression = *regExpOn;
    m_panel->setControlsState(state);
    if (regExpOn)
        m_panel->setWordPopUpEnabled(!*regExpOn);
}

void Vx5TextFinder::loadFindStringToPasteboard()
{
    // The busy flag holds back only reading; writing goes on during a multi-file operation.
    if (m_defaults.boolForKey(kDontShareFindStringKey))
        return;
    platform::FindStore(m_defaults).write(m_findString, sharedOptionsForOptionWord(m_findOptions));
}

void Vx5TextFinder::appDidActivate()
{
    loadFindStringFromPasteboard();
}

void Vx5TextFinder::appDidDeactivate()
{
    // Must come first: the store is written with m_findOptions, so the panel's options have to be
    // read before the string is set.
    getFindConditions();
    if (m_panel)
        setFindString(m_panel->findFieldString());
    // setFindString writes nothing when the string is unchanged, so this call is what saves a
    // change of options alone, or the string when there is no panel.
    loadFindStringToPasteboard();
}

// --- status

void Vx5TextFinder::showStatusMessage(const QString &message, Vx5Document *document)
{
    if (m_panel)
        m_panel->showStatus(message);
    showShortMessageInDocument(message, document);
}

void Vx5TextFinder::showShortMessageInDocument(const QString &message, Vx5Document *document)
{
    if (!document)
        return;
    if (message.isEmpty())
        document->displayShortMessage(QString(), QColor(), 0);
    else
        document->displayShortMessage(message, QColor(), 5.0f);
}

// --- target

Vx5Document *Vx5TextFinder::documentObjectToSearchIn() const
{
    // A QPointer, so a script's document that has since been destroyed reads as null and the
    // search falls back to the first window's document.
    if (m_documentForScriptCommand)
        return m_documentForScriptCommand;
    return editorServices().currentDocumentOfNthWindow(1);
}

Vx5TextView *Vx5TextFinder::textObjectToSearchIn() const
{
    Vx5Document *document = documentObjectToSearchIn();
    if (!document || !document->splitView())
        return nullptr;
    return document->splitView()->focusTextView();
}

Vx5Document *Vx5TextFinder::documentForScriptCommand() const
{
    return m_documentForScriptCommand;
}

void Vx5TextFinder::setTargetToFindIn(platform::TextViewBase *view)
{
    m_targetToFindIn = view;
}

Vx5TextView *Vx5TextFinder::targetToFindIn()
{
    m_targetToFindIn = nullptr;
    return textObjectToSearchIn();
}

void Vx5TextFinder::setDocumentForScriptCommand(Vx5Document *document)
{
    m_documentForScriptCommand = document;
}

// --- panel actions that only change state

void Vx5TextFinder::toggleFindBackward(bool backwardOn)
{
    if (!m_panel)
        return;
    // The word is worked out for the titles only and not kept. The Find Next title is then set
    // from the argument, so it does not depend on whether the panel's state already shows the
    // click.
    Vx5FindTitles titles = findTitlesForOptionWord(optionWordFromPanel(), m_panel->isMultiFileOn());
    titles.findNext = findPanelText(backwardOn ? "Find Previous" : "Find Next");
    m_panel->setTitles(titles);
}

void Vx5TextFinder::regExpCheckBoxClicked(bool regExpOn)
{
    if (m_panel)
        m_panel->setWordPopUpEnabled(!regExpOn);
}

void Vx5TextFinder::toggleRegExpMode()
{
    // Loading first lets getFindConditions read the panel instead of the defaults.
    loadUI();
    getFindConditions();
    if (!m_panel)
        return;
    const bool wasOn = m_findOptions & FindOption::RegularExpression;
    Vx5FindControlsState state = m_panel->controlsState();
    state.regularExpression = !wasOn;
    m_panel->setControlsState(state);
    // wasOn is the opposite of the new mode, so the pop-up is enabled exactly when the mode goes
    // off. m_findOptions and the defaults hold the old mode until the next getFindConditions.
    m_panel->setWordPopUpEnabled(wasOn);
}

void Vx5TextFinder::scoprMatrixChange()
{
    // The word goes from the panel to m_findOptions and the defaults, then back to the panel,
    // which renews the titles that depend on the scope.
    getFindConditions();
    changeFindOptions(m_findOptions);
}

bool Vx5TextFinder::validateMenuItem(QAction *)
{
    // The comparison plug-in's window, when key, takes no find commands.
    Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed();
    // One answer for every item, as the action is not looked at; without the plug-in it is true.
    return !(plugins && plugins->comparisonWindowIsKey());
}
