/*
 * Keeps two records beside the combo box: the encoding last chosen and the index last shown.
 * Construction, setEncoding and the list notice all go through the manager's setupPopUp, which
 * hands the items back to rebuild, while a user's choice arrives through indexChanged.
 * m_rebuilding tells the two apart, so an index change made by the code is not taken for a choice.
 */
#include "actions/transcoda/EncodingPopUpButton.h"

#include "actions/transcoda/EncodingManager.h"
#include "platform/NotificationCenter.h"

#include <QScopedValueRollback>

namespace transcoda {

EncodingPopUpButton::EncodingPopUpButton(qint64 encoding, EncodingManager *manager, QWidget *parent)
    : QComboBox(parent), m_manager(manager ? *manager : EncodingManager::sharedInstance())
{
    setObjectName(QStringLiteral("encodingPopUp"));
    connect(this, &QComboBox::currentIndexChanged, this, &EncodingPopUpButton::indexChanged);
    m_manager.notificationCenter().addObserver(
        QString::fromLatin1(encodingsListChangedNotice), this,
        [this](const platform::Notification &) { encodingsListChanged(); });
    // With an empty list the number stays -1, and the tracked encoding keeps its initial ASCII.
    if (encoding == noEncodingTag) {
        const QList<platform::StringEncoding> encodings = m_manager.enabledEncodings();
        encoding =
            encodings.isEmpty() ? noEncodingTag : qint64(platform::numberOf(encodings.first()));
    }
    setEncoding(encoding, false);
}

EncodingPopUpButton::~EncodingPopUpButton()
{
    // The observer's lambda holds this, so it has to go before the object does.
    m_manager.notificationCenter().removeObserver(this);
}

void EncodingPopUpButton::setEncoding(qint64 encoding, bool defaultEntry)
{
    // -1 leaves the tracked encoding as it was and is passed on as "nothing to select".
    if (encoding != noEncodingTag)
        m_defaultEncoding = platform::stringEncodingFromNumber(quint32(encoding));
    m_hasDefaultEntry = defaultEntry;
    m_manager.setupPopUp(*this,
                         encoding == noEncodingTag ? noEncodingTag
                                                   : qint64(platform::numberOf(m_defaultEncoding)),
                         m_hasDefaultEntry);
}

void EncodingPopUpButton::rebuild(const QList<platform::StringEncoding> &encodings,
                                  bool withDefaultEntry, platform::StringEncoding selected)
{
    // Clearing the box and adding the first item both move the current index; the flag mutes
    // indexChanged until this method returns.
    const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
    clear();
    if (withDefaultEntry)
        addItem(QStringLiteral("Automatic"), noEncodingTag);
    for (platform::StringEncoding encoding : encodings)
        addItem(EncodingManager::englishNameOfEncoding(encoding),
                QVariant::fromValue(platform::numberOf(encoding)));
    if (count() > 0) {
        insertSeparator(count());
        setItemData(count() - 1, noEncodingTag);
    }
    addItem(QStringLiteral("Customize Encodings List..."), noEncodingTag);
    const int index = findData(QVariant::fromValue(platform::numberOf(selected)));
    // Three encodings without "Automatic" give indexes 0-2, the separator at 3 and the customize
    // item at 4. A number that is not found falls back to 0; when the customize item stands alone,
    // index 0 would be that item, so nothing is selected.
    setCurrentIndex(index >= 0 ? index : (count() > 1 ? 0 : -1));
    m_shownIndex = currentIndex();
}

qint64 EncodingPopUpButton::tagAt(int index) const
{
    const QVariant data = itemData(index);
    // Encodings are stored as unsigned and noEncodingTag as a signed int. Reading each by its own
    // type keeps a number above 2147483647 positive and -1 negative.
    return data.typeId() == QMetaType::UInt ? qint64(data.toUInt()) : qint64(data.toInt());
}

void EncodingPopUpButton::indexChanged(int index)
{
    if (m_rebuilding || index < 0)
        return;
    if (index == customizeItemIndex()) {
        // The last item is never the selection: the previous choice stays shown.
        {
            // Setting the index back re-enters indexChanged, which the flag turns into a no-op.
            const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
            setCurrentIndex(m_shownIndex);
        }
        m_manager.showPanel();
        return;
    }
    m_shownIndex = index;
    const qint64 tag = tagAt(index);
    if (tag == noEncodingTag || tag == 0)
        return;
    m_defaultEncoding = platform::stringEncodingFromNumber(quint32(tag));
    emit selectedEncodingChanged();
}

void EncodingPopUpButton::encodingsListChanged()
{
    m_manager.setupPopUp(*this, qint64(platform::numberOf(m_defaultEncoding)), m_hasDefaultEntry);
}

} // namespace transcoda
