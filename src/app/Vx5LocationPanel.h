// The location panel: the user types a URL (or picks one of the recent remote URLs) and opens
// it. The panel stays up while the text is fetched and closes once the document is open.
#pragma once

#include <QDialog>

class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

class Vx5LocationPanel : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5LocationPanel(QWidget *parent = nullptr);

    // Fills the field when it is empty, rebuilds the history and brings the panel forward.
    void orderFront(const QList<QUrl> &recentRemoteUrls);

    void locationPanelOpenClicked();
    void locationPanelCancelClicked();
    void locationPanelClearClicked();
    void locationPanelHistoryClicked(QAction *item);

    QLineEdit *openURLField() const { return m_openURLField; }
    QToolButton *openURLHistoryButton() const { return m_openURLHistoryButton; }
    QPushButton *openButton() const { return m_openButton; }

private:
    QLineEdit *m_openURLField;
    QToolButton *m_openURLHistoryButton;
    QMenu *m_historyMenu;
    QPushButton *m_openButton;
    QPushButton *m_cancelButton;
    QPushButton *m_clearButton;
};
