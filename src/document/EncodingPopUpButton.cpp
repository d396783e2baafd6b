/*
 * Fills a combo box with encodings first, then a separator and a command row, so an encoding's row
 * number equals its position in encodings(); lookup, enabling and selection all rest on that.
 * Construction, the list-changed notification and direct calls all rebuild through setEncodings(),
 * which picks the default again and so drops the current choice. Between rebuilds indexChanged()
 * records the last real choice in m_shownIndex and puts it back when the command row is picked.
 */
#include "document/EncodingPopUpButton.h"

#include "document/Vx5EncodingsPanel.h"
#include "fileio/Vx5EncodingManager.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

namespace {
constexpr int kCommandTag = -1;

QList<platform::StringEncoding> storedEnabledEncodings()
{
    QList<platform::StringEncoding> list;
    const QVariantList stored =
        platform::UserDefaults::standard().arrayForKey(settingskey::enabledEncodings);
    for (const QVariant &value : stored)
        list.append(platform::stringEncodingFromNumber(quint32(value.toULongLong())));
    return list;
}
} // namespace

EncodingPopUpButton::EncodingPopUpButton(QWidget *parent)
    : EncodingPopUpButton(settingskey::defaultEncodingValue, parent)
{
}

EncodingPopUpButton::EncodingPopUpButton(const QString &defaultEncodingKey, QWidget *parent)
    : QComboBox(parent), m_defaultEncodingKey(defaultEncodingKey)
{
    connect(this, &QComboBox::currentIndexChanged, this, &EncodingPopUpButton::indexChanged);
    platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("EncodingsListChanged"), this,
        [this](const platform::Notification &) { setupMenuItems(); });
    setupMenuItems();
}

void EncodingPopUpButton::setupMenuItems()
{
    setEncodings(storedEnabledEncodings());
}

void EncodingPopUpButton::setEncodings(const QList<platform::StringEncoding> &encodings,
                                       const QList<platform::StringEncoding> &disabled)
{
    const platform::StringEncoding defaultEncoding = platform::stringEncodingFromNumber(
        quint32(platform::UserDefaults::standard().unsignedIntegerForKey(m_defaultEncodingKey)));
    // The flag keeps indexChanged() quiet while rows come and go. The first row added to an empty
    // combo box becomes current: index 0 with count() 1 equals customizeItemIndex(), which would
    // open the encodings panel.
    m_rebuilding = true;
    clear();
    auto *items = qobject_cast<QStandardItemModel *>(model());
    int defaultIndex = 0;
    for (platform::StringEncoding encoding : encodings) {
        if (!platform::Encodings::isAvailable(encoding))
            continue;
        // Taken before addItem(), count() is the row this encoding is about to get. A loop counter
        // would be off after a skipped, unavailable encoding.
        if (encoding == defaultEncoding)
            defaultIndex = count();
        addItem(platform::localizedString(platform::Encodings::name(encoding)),
                QVariant::fromValue(platform::numberOf(encoding)));
        if (items && disabled.contains(encoding))
            items->item(count() - 1)->setEnabled(false);
    }
    // With no encodings there is no separator either, and the command is the only row;
    // encodingItemCount() depends on this.
    if (count() > 0) {
        insertSeparator(count());
        setItemData(count() - 1, kCommandTag);
    }
    addItem(platform::localized("Customize Encodings List..."), kCommandTag);
    m_rebuilding = false;
    // The last item is a command: it never becomes the selection.
    const int selected = defaultIndex + 2 <= count() ? defaultIndex : -1;
    // With three encodings count() is 5, so default rows 0 to 2 pass the test above; with none
    // count() is 1 and selected is -1. m_shownIndex is set by hand below because setCurrentIndex()
    // emits nothing when the row is already current.
    m_shownIndex = -1;
    setCurrentIndex(selected);
    m_shownIndex = selected;
}

int EncodingPopUpButton::encodingItemCount() const
{
    // Leaves out the separator and the command: 7 rows hold 5 encodings, and the lone command row
    // gives 0.
    return count() > 1 ? count() - 2 : 0;
}

void EncodingPopUpButton::indexChanged(int index)
{
    if (m_rebuilding)
        return;
    // The test for a negative index matters on an empty combo box, where customizeItemIndex() is
    // -1 too and clearing the selection would count as picking the command.
    if (index < 0 || index != customizeItemIndex()) {
        m_shownIndex = index;
        return;
    }
    {
        // Blocked so that putting the old choice back neither re-enters this slot nor reaches
        // other listeners as a new choice.
        const QSignalBlocker blocker(this);
        setCurrentIndex(m_shownIndex);
    }
    Vx5EncodingsPanel::showPanel();
}

void EncodingPopUpButton::selectWithNSStringEncoding(platform::StringEncoding encoding)
{
    if (encoding == platform::NoEncoding)
        return;
    int index = indexOfEncoding(encoding);
    // An unavailable encoding is not added, since setEncodings() would skip it anyway. The row is
    // looked up again because the rebuild may have moved everything; if it is still absent, the
    // selection stays as it is.
    if (index < 0 && platform::Encodings::isAvailable(encoding)) {
        Vx5EncodingManager::sharedInstance().addEncodingToList(encoding);
        index = indexOfEncoding(encoding);
    }
    if (index >= 0)
        setCurrentIndex(index);
}

void EncodingPopUpButton::selectWithCFStringEncoding(platform::CFStringEncoding cfEncoding)
{
    selectWithNSStringEncoding(platform::Encodings::stringEncoding(cfEncoding));
}

platform::StringEncoding EncodingPopUpButton::selectedNSStringEncoding() const
{
    const int index = currentIndex();
    // The separator and the command lie at or past encodingItemCount(), so their -1 is not read as
    // an encoding number.
    if (index < 0 || index >= encodingItemCount())
        return platform::NoEncoding;
    return platform::stringEncodingFromNumber(itemData(index).value<quint32>());
}

QList<platform::StringEncoding> EncodingPopUpButton::encodings() const
{
    QList<platform::StringEncoding> list;
    for (int i = 0; i < encodingItemCount(); ++i)
        list.append(platform::stringEncodingFromNumber(itemData(i).value<quint32>()));
    return list;
}

int EncodingPopUpButton::indexOfEncoding(platform::StringEncoding encoding) const
{
    return int(encodings().indexOf(encoding));
}

void EncodingPopUpButton::setEncodingEnabled(platform::StringEncoding encoding, bool enabled)
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    const int index = indexOfEncoding(encoding);
    // Lasts only until the next rebuild through setupMenuItems(), which enables every item again.
    if (items && index >= 0)
        items->item(index)->setEnabled(enabled);
}

bool EncodingPopUpButton::isEncodingEnabled(platform::StringEncoding encoding) const
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    const int index = indexOfEncoding(encoding);
    // An encoding without a row counts as disabled.
    return items && index >= 0 && items->item(index)->isEnabled();
}

HTMLEncodingPopUpButton::HTMLEncodingPopUpButton(QWidget *parent)
    : EncodingPopUpButton(settingskey::saveHtmlEncoding, parent)
{
}
