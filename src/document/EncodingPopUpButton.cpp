#include "document/EncodingPopUpButton.h"

#include "platform/Encodings.h"
#include "platform/Localization.h"

#include <QStandardItemModel>

EncodingPopUpButton::EncodingPopUpButton(QWidget *parent) : QComboBox(parent) {}

void EncodingPopUpButton::setEncodings(const QList<quint32> &encodings,
                                       const QList<quint32> &disabled)
{
    clear();
    auto *items = qobject_cast<QStandardItemModel *>(model());
    for (quint32 encoding : encodings) {
        addItem(platform::localizedString(platform::Encodings::name(encoding)),
                QVariant::fromValue(encoding));
        if (items && disabled.contains(encoding))
            items->item(count() - 1)->setEnabled(false);
    }
}

void EncodingPopUpButton::selectWithNSStringEncoding(quint32 encoding)
{
    int index = findData(QVariant::fromValue(encoding));
    if (index < 0 && platform::Encodings::isAvailable(encoding)) {
        addItem(platform::localizedString(platform::Encodings::name(encoding)),
                QVariant::fromValue(encoding));
        index = count() - 1;
    }
    if (index >= 0)
        setCurrentIndex(index);
}

quint32 EncodingPopUpButton::selectedNSStringEncoding() const
{
    return currentData().value<quint32>();
}
