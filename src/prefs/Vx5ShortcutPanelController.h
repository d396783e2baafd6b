// The small sheet that gives a browser row its Browse-menu shortcut: a key with Shift, Alt and
// Meta (Ctrl always). OK refuses a stroke another menu item already has; an empty or non-ASCII
// key clears the shortcut. The answer goes to the row the sheet was opened for.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QLabel;
class QMenuBar;

class Vx5ShortcutPanelController : public QDialog
{
    Q_OBJECT
public:
    using DidChange = std::function<void(const QString &key, quint32 modifierMask)>;

    Vx5ShortcutPanelController(QWidget *parentWindow, const QString &title,
                               const QString &shortcutKey, quint32 modifier, DidChange caller);

    QLineEdit *keyField() const { return m_keyField; }
    QCheckBox *shiftCheckbox() const { return m_shiftCheckbox; }
    QCheckBox *optionCheckbox() const { return m_optionCheckbox; }
    QCheckBox *controlCheckbox() const { return m_controlCheckbox; }

    void okClicked();
    void cancelClicked();

    // The title of the menu item (outside the one titled title) that has key and mask.
    static std::optional<QString> itemWithShortcut(const QString &key, quint32 mask,
                                                   const QString &title);
    // The menu bar of a document window, searched for duplicates.
    static QMenuBar *mainMenuBar();

private:
    QString m_title;
    DidChange m_caller;
    QLabel *m_titileField;
    QLineEdit *m_keyField;
    QCheckBox *m_shiftCheckbox;
    QCheckBox *m_optionCheckbox;
    QCheckBox *m_controlCheckbox;
};
