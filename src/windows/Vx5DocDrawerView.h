// What the document drawer shows of the window's current document, in three tabs:
// information ("docInfo"), the bookmark outline ("bookMark") and properties ("properties").
#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class Vx5BookMark;
class Vx5BookMarkOutlineView;
class Vx5DocInfoView;
class Vx5Document;
class Vx6WindowController;

class Vx5DocDrawerView : public QWidget
{
    Q_OBJECT
public:
    Vx5DocDrawerView(Vx6WindowController *windowController, QWidget *parent = nullptr);

    Vx5Document *currentDocument() const;
    Vx5DocInfoView *infoView() const { return m_infoView; }
    Vx5BookMarkOutlineView *bookmarkOutlineView() const { return m_outline; }
    QTabWidget *docTabView() const { return m_tabs; }

    // 0 information, 1 bookmarks, 2 properties.
    void selectTabViewItemAtIndex(int index);
    int selectedTabViewIndex() const;
    // Refreshes the information when its tab is shown.
    void updateDocInfo();
    void reloadBookMark();
    // Selects the node's row alone and starts editing its name.
    void editBookMark(Vx5BookMark *node);
    // The node of the last selected row; nullptr when none.
    Vx5BookMark *selectedBookMark() const;
    void dispCurrentProperties();
    // The window's selected tab changed: everything shows the new current document.
    void currentDocumentChanged();

    QLineEdit *propertyField(int tag) const;
    QPlainTextEdit *commentField() const { return m_comment; }

private:
    QWidget *makePropertiesTab();
    void propertyDidChanged(int tag);
    void tabDidChange(int index);

    QPointer<Vx6WindowController> m_windowController;
    QTabWidget *m_tabs = nullptr;
    Vx5DocInfoView *m_infoView = nullptr;
    Vx5BookMarkOutlineView *m_outline = nullptr;
    QList<QLineEdit *> m_propertyFields; // by tag 1-6
    QPlainTextEdit *m_comment = nullptr; // tag 7
};
