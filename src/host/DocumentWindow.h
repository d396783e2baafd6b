// The window a document is shown in, as the document sees it: its tab, the window's title and
// edited mark, placement, the toolbar and the drawers. The window controller implements it; a
// document in no window has none and asks nothing of it.
#pragma once

#include "fileio/LineEndings.h"
#include "platform/EncodingNumbers.h"
#include "platform/Range.h"

#include <QSize>
#include <QString>

#include <optional>

class QObject;
class QWidget;
class Vx5BookMark;
class Vx5Document;

class DocumentWindow
{
public:
    // The toolbar controls a document change refreshes.
    enum ToolbarPart {
        ToolbarViewMode = 1,
        ToolbarInvisibles = 2,
        ToolbarDocWidth = 4,
        ToolbarEncodings = 8,
        ToolbarLineEndings = 16,
    };

    // --- the window
    // The object whose lifetime bounds the window's part.
    virtual QObject *windowObject() = 0;
    virtual QWidget *windowWidget() = 0;
    virtual void showWindow() = 0;
    // Whether the document's tab is the window's selected one.
    virtual bool isSelectedDocument(const Vx5Document *document) = 0;
    virtual int numberOfTabs() = 0;
    virtual bool holdsTabOf(const Vx5Document *document) = 0;

    // --- the document's tab
    // Makes the tab item of a document about to be read into the window.
    virtual void prepareTabFor(Vx5Document *document, bool transientDocumentShown) = 0;
    // Shows the read document's editing view in its tab; suppressTabBar keeps a hidden bar hidden.
    virtual void showTabOf(Vx5Document *document, QWidget *editingView, bool suppressTabBar) = 0;
    // A document that could not be read gives its tab back (and an unshown, empty window goes).
    virtual void discardTabOf(Vx5Document *document) = 0;
    virtual void removeTabOf(Vx5Document *document) = 0;
    virtual void selectTabOf(Vx5Document *document) = 0;
    virtual void closeTabOf(Vx5Document *document) = 0;
    virtual void setTabLabel(Vx5Document *document, const QString &label) = 0;
    virtual void setTabToolTip(Vx5Document *document, const QString &toolTip) = 0;
    // The window's title and edited mark follow its selected document.
    virtual void applyTitleOf(Vx5Document *document) = 0;
    virtual void setEditedMarkOf(Vx5Document *document, bool edited) = 0;

    // --- the toolbar
    virtual void refreshToolbar(Vx5Document *document, int toolbarParts) = 0;
    // Whether a control that follows the selection (location, gauge, font, size) is shown.
    virtual bool toolbarFollowsSelection() = 0;
    virtual void refreshToolbarForSelection(Vx5Document *document, platform::Range range) = 0;
    virtual std::optional<LineEnding> toolbarLineEndingsChoice() = 0;
    virtual std::optional<platform::StringEncoding> toolbarEncodingChoice() = 0;
    // The tag of the width menu's selected entry, -1 for none.
    virtual int toolbarDocWidthChoice() = 0;
    virtual QString toolbarCharSizeText() = 0;
    virtual bool showsToolbarFindField() = 0;
    virtual void selectAllToolbarSearchText() = 0;
    virtual void focusToolbarSearchField() = 0;
    virtual void searchUsingToolbarFields(Vx5Document *document) = 0;
    virtual void replaceUsingToolbarFields(Vx5Document *document) = 0;

    // --- the document drawer (tabs: 0 information, 1 bookmarks, 2 properties)
    // -1 while the drawer is closed or not made yet, else the tab it shows.
    virtual int drawerState() = 0;
    // Makes the drawer when needed and shows the tab (the information is brought up to date).
    virtual void selectDrawerTab(int tab) = 0;
    virtual void openDrawer(QSize contentSize) = 0;
    virtual void closeDrawer() = 0;
    // The document the drawer shows, nullptr while there is no drawer.
    virtual Vx5Document *drawerDocument() = 0;
    // The bookmark selected in the drawer's outline, or nullptr.
    virtual Vx5BookMark *selectedBookmark() = 0;
    virtual void reloadBookmarks() = 0;
    // Starts editing the name of a bookmark of the outline.
    virtual void editBookmark(Vx5BookMark *bookmark) = 0;
    virtual void updateDrawerInformation() = 0;
    // --- the file drawer
    virtual void openFileDrawerAt(const QString &folder) = 0;

protected:
    ~DocumentWindow() = default;
};
