// The Encoding pane of the preferences: encoding detection and its question, the Japanese
// character conversions, the default encoding and line endings of new plain text, and which
// encodings detection tries (in detection-table order).
#pragma once

#include "platform/EncodingNumbers.h"
#include "prefs/Vx6PrefPaneView.h"

class EncodingPopUpButton;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

class Vx5Encoding2PrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx5Encoding2PrefView(Vx6PrefController *prefController = nullptr,
                                  QWidget *parent = nullptr);

    // The detection rows the editor has a codec for, in table order (Cocoa numbers).
    static QList<platform::StringEncoding> allAvailableSniffers();

    // Shows the stored values.
    void dispCurrentStates() override;
    void setupSniffersList();
    bool isEnbaledSniffer(platform::StringEncoding encoding) const;

    void changeSniffOrNot();
    void changeAlertOrNot();
    void changeYenToSlash();
    void changeOverlineToTilde();
    void changeFullWidthTidle();
    void changeDefaultEncoding();
    void changeDefaultEndings();
    void changeEnablledSniffers();
    // Removes the pane's eight keys; the offered-encodings list is left alone.
    void reverToDefaultSetting(QObject *sender) override;

    QCheckBox *chkBoxSniffOrNot() const { return m_chkBoxSniffOrNot; }
    QCheckBox *chkBoxAlertOrNot() const { return m_chkBoxAlertOrNot; }
    QCheckBox *chkBoxYenToSlash() const { return m_chkBoxYenToSlash; }
    QCheckBox *chkBoxOverlineToTilde() const { return m_chkBoxOverlineToTilde; }
    QCheckBox *chkBoxFullWidthTidle() const { return m_chkBoxFullWidthTidle; }
    EncodingPopUpButton *popDefaultEncoding() const { return m_popDefaultEncoding; }
    QComboBox *popDefaultEndings() const { return m_popDefaultEndings; }
    QListWidget *snifferMatrix() const { return m_snifferMatrix; }

protected:
    QStringList revertKeys() const override;

private:
    QCheckBox *addCheckBox(const char *name, const char *title,
                           void (Vx5Encoding2PrefView::*action)());

    QCheckBox *m_chkBoxSniffOrNot;
    QCheckBox *m_chkBoxAlertOrNot;
    QCheckBox *m_chkBoxYenToSlash;
    QCheckBox *m_chkBoxOverlineToTilde;
    QCheckBox *m_chkBoxFullWidthTidle;
    EncodingPopUpButton *m_popDefaultEncoding;
    QComboBox *m_popDefaultEndings;
    QListWidget *m_snifferMatrix;
    bool m_showing = false;
};
