// The editing text view's text-checking switches: read from the user defaults at set-up and
// whenever the preferences change; a switch the user flips from a menu is stored in its key
// and announced, so every open view follows.
#include "views/Vx5TextView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "views/EditingViewDocument.h"

using TextChecking = platform::TextViewBase::TextChecking;

namespace {

const QString preferencesDidChange = QStringLiteral("Vx6PreferencesDidChangeNotification");
// The user's own text replacements: an array of dictionaries with "replace" and "with".
const QString textReplacementsKey = settingskey::textReplacementItems;

struct SwitchKey
{
    TextChecking which;
    const char *key;
};

// Reading walks this whole table, while storing looks up a single row by its switch. A switch
// without a row here is neither read from the defaults nor written to them, so a new switch needs
// its row before it can persist.
constexpr SwitchKey switchKeys[] = {
    {TextChecking::ContinuousSpelling, settingskey::continuousSpellChecking},
    {TextChecking::SmartInsertDelete, settingskey::smartTextEditing},
    {TextChecking::Grammar, settingskey::grammarChecking},
    {TextChecking::QuoteSubstitution, settingskey::smartQuotesEditing},
    {TextChecking::LinkDetection, settingskey::smartLinkEditing},
    {TextChecking::SpellingCorrection, settingskey::autoSpellingCorrection},
    {TextChecking::TextReplacement, settingskey::autoTextReplacement},
    {TextChecking::DataDetection, settingskey::autoDataDetection},
    {TextChecking::DashSubstitution, settingskey::smartDashes},
};

// Searches the table in order and returns a null string when no row matches.
// storeTextCheckingSwitch takes that as "nothing to store".
QString keyFor(TextChecking which)
{
    for (const SwitchKey &entry : switchKeys) {
        if (entry.which == which)
            return QString::fromLatin1(entry.key);
    }
    return QString();
}

} // namespace

void Vx5TextView::setUpTextChecking()
{
    // The defaults are read before the toggle signal is connected, so on the first call nothing
    // set here can come back through storeTextCheckingSwitch as if the user had flipped it.
    readTextCheckingDefaults();
    platform::NotificationCenter::defaultCenter().addObserver(
        preferencesDidChange, this, [this](const platform::Notification &) { didPrefChanged(); });
    // With UniqueConnection a repeated set-up adds no second connection. Qt supports that for
    // member functions but not for lambdas, so the slot has to stay a method.
    connect(this, &platform::TextViewBase::textCheckingToggled, this,
            &Vx5TextView::storeTextCheckingSwitch, Qt::UniqueConnection);
}

void Vx5TextView::didPrefChanged()
{
    // Once m_finalized is set, a preferences notification changes nothing in this view. The view
    // may also have no document, hence the null check below.
    if (!m_finalized) {
        readTextCheckingDefaults();
        readMarginForDocumentEnd();
        if (EditingViewDocument *doc = document())
            doc->setSmartSeparateJpAndEng(platform::UserDefaults::standard().boolForKey(
                settingskey::separateJpAndEngWithSpace));
    }
}

void Vx5TextView::readTextCheckingDefaults()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    for (const SwitchKey &entry : switchKeys)
        setTextCheckingOn(entry.which, defaults.boolForKey(QString::fromLatin1(entry.key)));
    const QVariant items = defaults.object(textReplacementsKey);
    // An absent key differs from a stored empty array: the first gives the standard replacements,
    // the second an empty table, so a user who deleted every replacement does not get the standard
    // ones back.
    if (!items.isValid()) {
        setTextReplacements(platform::substitutions::standardReplacements());
        return;
    }
    QVector<platform::substitutions::TextReplacement> table;
    for (const QVariant &item : items.toList()) {
        // An item that is not a dictionary becomes an empty map, so its "replace" text is empty
        // and it is dropped. A missing "with" is kept as an empty string: {"replace": "abc"} gives
        // the pair "abc" and "".
        const QVariantMap entry = item.toMap();
        const QString replace = entry.value(QStringLiteral("replace")).toString();
        if (!replace.isEmpty())
            table.append({replace, entry.value(QStringLiteral("with")).toString()});
    }
    setTextReplacements(table);
}

void Vx5TextView::storeTextCheckingSwitch(TextChecking which, bool on)
{
    const QString key = keyFor(which);
    if (key.isEmpty())
        return;
    // The value must be stored before the post, because didPrefChanged reads the switches again
    // from the defaults. Nothing is announced when setBool returns false.
    if (platform::UserDefaults::standard().setBool(key, on))
        platform::NotificationCenter::defaultCenter().post(preferencesDidChange, this);
}
