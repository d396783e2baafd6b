// Every encoding choice of the editor: the user's offered encodings (Cocoa numbers as item
// data), a separator and "Customize Encodings List...", which opens the encodings panel and
// leaves the previous choice shown. The separator and that last item carry -1. The pop-up
// rebuilds itself whenever "EncodingsListChanged" is posted, selecting the default encoding.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QComboBox>
#include <QList>

class EncodingPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit EncodingPopUpButton(QWidget *parent = nullptr);

    // Rebuilds the items from Vx5EnabledEncodings, every one enabled, and selects the default.
    void setupMenuItems();
    // Builds the items from the given encodings; disabled ones are shown greyed out. The
    // default encoding is selected when it is among them, else the first item.
    void setEncodings(const QList<platform::StringEncoding> &encodings,
                      const QList<platform::StringEncoding> &disabled = {});
    // Selects the encoding; one the items lack is first added to the offered list (which
    // rebuilds every encoding pop-up). The invalid encoding changes nothing.
    void selectWithNSStringEncoding(platform::StringEncoding encoding);
    void selectWithCFStringEncoding(platform::CFStringEncoding cfEncoding);
    // The selected item's number; 0xFFFFFFFF when none is selected.
    platform::StringEncoding selectedNSStringEncoding() const;

    // The encodings the items offer, in menu order.
    QList<platform::StringEncoding> encodings() const;
    int indexOfEncoding(platform::StringEncoding encoding) const;
    void setEncodingEnabled(platform::StringEncoding encoding, bool enabled);
    bool isEncodingEnabled(platform::StringEncoding encoding) const;
    // The index of "Customize Encodings List...".
    int customizeItemIndex() const { return count() - 1; }

protected:
    EncodingPopUpButton(const QString &defaultEncodingKey, QWidget *parent);

private:
    void indexChanged(int index);
    int encodingItemCount() const;

    QString m_defaultEncodingKey;
    int m_shownIndex = -1;
    bool m_rebuilding = false;
};

// The encoding choice of HTML export: the same items, preselecting Vx5SaveHTMLEncoding.
class HTMLEncodingPopUpButton : public EncodingPopUpButton
{
    Q_OBJECT
public:
    explicit HTMLEncodingPopUpButton(QWidget *parent = nullptr);
};
