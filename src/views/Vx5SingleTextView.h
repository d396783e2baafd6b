// One pane of the window view: a number strip column (with the number-mode pop-up in its
// bottom corner) beside the editing text view, over its own layout manager and text container.
#pragma once

#include "views/DocumentWidthGeometry.h"
#include "views/Vx5NumberScrollView.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class EditingViewDocument;
class QToolButton;
class Vx5SplitView;
class Vx5TextScrollView;
class Vx5LayoutManager;
class Vx5NumberView;
class Vx5TextView;

namespace platform {
class LayoutManager;
class TextContainer;
class TextStorage;
} // namespace platform

class Vx5SingleTextView : public QWidget
{
    Q_OBJECT
public:
    // Builds the pane over the split view's storage and document.
    Vx5SingleTextView(Vx5SplitView *splitView, bool withHorizontalScroller);
    ~Vx5SingleTextView() override;

    Vx5SplitView *splitView() const { return m_splitView; }
    Vx5TextView *textView() const { return m_textView; }
    Vx5TextScrollView *textScrollView() const { return m_textScrollView; }
    Vx5LayoutManager *layoutManager() const { return m_layoutManager; }
    platform::TextContainer *textContainer() const { return m_textContainer.get(); }
    Vx5NumberScrollView *numberScrollView() const { return m_numberStrip; }
    Vx5NumberView *numberView() const;
    QToolButton *numberMenu() const { return m_numberMenu; }

    bool hasHorizontalScroller() const { return m_horizontalScroller; }
    void setHasHorizontalScroller(bool on);

    void changeDocumentWidth(float width, int mode);
    void changeScale(float scale);
    void selectScaleMenuItemOfScale(float scale);
    void setLayoutOrientation(bool vertical);
    views::LineGeometry lineGeometry() const { return m_lineGeometry; }

    int numberMode() const { return m_numberMode; }
    void setNumberMode(int mode);
    // Opens the strip to the document's number width, or collapses it to its 4-point edge;
    // the text beside it moves by the difference.
    void setNumberVisible(bool visible);
    bool hasFocusMark() const { return m_focusMark; }
    void setFocusMark(bool on);
    void setBackColor(const QColor &color);

    void myFinalize();

public slots:
    void doSplit();
    void doColapse();

private:
    void buildNumberColumn();
    void buildLayoutManager();
    void buildTextView();
    void applyLineGeometry(const views::LineGeometry &geometry);
    views::WidthSettings widthSettings() const;
    double clipExtentAlongLines() const;

    QPointer<Vx5SplitView> m_splitView;
    Vx5LayoutManager *m_layoutManager = nullptr;
    std::unique_ptr<platform::TextContainer> m_textContainer;
    Vx5TextView *m_textView = nullptr;
    Vx5TextScrollView *m_textScrollView = nullptr;
    QWidget *m_numberColumn = nullptr;
    Vx5NumberScrollView *m_numberStrip = nullptr;
    QToolButton *m_numberMenu = nullptr;
    views::LineGeometry m_lineGeometry;
    int m_numberMode = 0;
    bool m_horizontalScroller = false;
    bool m_focusMark = false;
    bool m_finalized = false;
};
