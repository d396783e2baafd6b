// A pop-up button of the toolbar that shows an image, sized by the toolbar's size mode:
// regular modes (0, 1) enlarge a small image to 32 × 32, small mode (2) shrinks a large one
// to 24 × 24. Its entries form a menu; the entry last chosen or selected is its selection.
#pragma once

#include <QSize>
#include <QToolButton>

class QMenu;

class Vx6ToolbarPopupButton : public QToolButton
{
    Q_OBJECT
public:
    explicit Vx6ToolbarPopupButton(QWidget *parent = nullptr);

    static QSize imageSizeForSizeMode(int mode, QSize image, QSize smallSize = {24, 24},
                                      QSize regularSize = {32, 32});
    void setSmallSize(QSize size) { m_smallSize = size; }
    void setRegularSize(QSize size) { m_regularSize = size; }
    virtual void setSizeMode(int mode);

    QMenu *popupMenu() const { return m_menu; }
    // Entries are the menu's own actions, separators included, in order.
    QList<QAction *> entries() const;
    QAction *entryWithTag(int tag) const;
    QAction *selectedEntry() const { return m_selected; }
    int indexOfSelectedItem() const;
    void selectItemAtIndex(int index);
    // Whether the button shows the selected entry's title (a pop-up) or only its image.
    void setShowsSelectionTitle(bool on) { m_showsSelectionTitle = on; }

    static int tagOf(const QAction *entry);
    static void setTag(QAction *entry, int tag);

private:
    void showSelection();

    QMenu *m_menu;
    QAction *m_selected = nullptr;
    QSize m_smallSize{24, 24};
    QSize m_regularSize{32, 32};
    bool m_showsSelectionTitle = false;
};
