// The pop-up of the offered encodings: one item per encoding (its English name, the number as
// data), a separator and "Customize Encodings List...", which opens the list panel and never
// becomes the selection. The pop-up tracks the encoding last chosen and shows it again after
// every rebuild, so what it shows is what the action uses.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QComboBox>

namespace transcoda {

class EncodingManager;

class EncodingPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    // Starts on the given encoding; none (-1) means the first item of the list.
    explicit EncodingPopUpButton(qint64 encoding = -1, EncodingManager *manager = nullptr,
                                 QWidget *parent = nullptr);
    ~EncodingPopUpButton() override;

    platform::StringEncoding defaultEncoding() const { return m_defaultEncoding; }
    bool hasDefaultEntry() const { return m_hasDefaultEntry; }
    void setEncoding(qint64 encoding, bool defaultEntry);
    // The selected item's title.
    QString stringValue() const { return currentText(); }
    int customizeItemIndex() const { return count() - 1; }
    // The number of the selected item; -1 for none.
    qint64 selectedTag() const { return tagAt(currentIndex()); }

    // Called by the manager: the items for the encodings, the tracked one selected.
    void rebuild(const QList<platform::StringEncoding> &encodings, bool withDefaultEntry,
                 platform::StringEncoding selected);

signals:
    // A real encoding became the selection (the field takes its name).
    void selectedEncodingChanged();

private:
    void indexChanged(int index);
    void encodingsListChanged();
    qint64 tagAt(int index) const;

    EncodingManager &m_manager;
    platform::StringEncoding m_defaultEncoding = platform::StringEncodings::ASCII;
    bool m_hasDefaultEntry = false;
    int m_shownIndex = -1;
    bool m_rebuilding = false;
};

} // namespace transcoda
