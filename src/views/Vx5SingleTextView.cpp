/*
 * Builds one editing pane and keeps its line width, scale, orientation and number strip in step.
 * The constructor makes the number column, the layout manager and the text view in that order,
 * because the last step reads the column's width and hands on the layout manager. Line width takes
 * one path: widthSettings gathers mode, width and scale, DocumentWidthGeometry turns them into a
 * LineGeometry, and applyLineGeometry puts that into the container. Selection changes and
 * horizontal scrolling go up to the split view, which mirrors them to the other panes. myFinalize
 * takes the pane off the shared storage before it is destroyed.
 */
#include "views/Vx5SingleTextView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "views/EditingViewDocument.h"
#include "views/ScalePopUpButton.h"
#include "views/Vx5LayoutManager.h"
#include "views/Vx5LineTables.h"
#include "views/Vx5NumberScrollView.h"
#include "views/Vx5NumberView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextScrollView.h"
#include "views/Vx5TextView.h"

#include <QGridLayout>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using platform::Range;

// The scroller and number calls ask the text view and the strip for their state, so they have to
// follow all three builds.
Vx5SingleTextView::Vx5SingleTextView(Vx5SplitView *splitView, bool withHorizontalScroller)
    : QWidget(splitView), m_splitView(splitView), m_horizontalScroller(withHorizontalScroller)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    buildNumberColumn();
    buildLayoutManager();
    buildTextView();
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_numberColumn, 0, 0);
    layout->addWidget(m_textView, 0, 1);
    setHasHorizontalScroller(withHorizontalScroller);
    setNumberVisible(m_textView->numberVisible()); // collapsed at once in vertical layout
    m_numberMenu->setEnabled(false);               // the document enables it once it has opened
}

// Members are destroyed before QObject children, so leaving these two to their parent would free
// the container while the layout manager still points to it.
Vx5SingleTextView::~Vx5SingleTextView()
{
    myFinalize();
    // The view uses the layout manager, which uses the container: delete in that order.
    delete m_textView;
    delete m_layoutManager;
}

void Vx5SingleTextView::buildNumberColumn()
{
    EditingViewDocument *doc = m_splitView->document();
    m_numberColumn = new QWidget(this);
    // The fallback of 40 without a document is repeated in setNumberVisible, so the two have to
    // change together.
    m_numberColumn->setFixedWidth(doc ? doc->lineNumberWidth() : 40);
    auto *column = new QVBoxLayout(m_numberColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_numberStrip = new Vx5NumberScrollView(m_numberColumn);
    column->addWidget(m_numberStrip, 1);
    m_numberMenu = new QToolButton(m_numberColumn);
    m_numberMenu->setFixedSize(15, 15);
    m_numberMenu->setAutoRaise(true);
    m_numberMenu->setPopupMode(QToolButton::InstantPopup);
    m_numberMenu->setFocusPolicy(Qt::NoFocus);
    QFont label = m_numberMenu->font();
    label.setPointSizeF(10);
    m_numberMenu->setFont(label);
    auto *menu = new QMenu(m_numberMenu);
    const QString titles[] = {tr("Paragraph"), tr("Line")};
    // Each action keeps its own copy of the item number. The split view's numberMenuSelected turns
    // 1 (Paragraph) into line number mode 1 and 2 (Line) into mode 0.
    for (int item = 1; item <= 2; ++item) {
        menu->addAction(titles[item - 1], this, [this, item] {
            if (m_splitView)
                m_splitView->numberMenuSelected(item);
        });
    }
    m_numberMenu->setMenu(menu);
    column->addWidget(m_numberMenu, 0, Qt::AlignLeft);
}

void Vx5SingleTextView::buildLayoutManager()
{
    EditingViewDocument *doc = m_splitView->document();
    m_textContainer = std::make_unique<platform::TextContainer>();
    auto *layoutManager = new Vx5LayoutManager(this);
    m_layoutManager = layoutManager;
    m_layoutManager->setTextContainer(m_textContainer.get());
    layoutManager->setPrintInvisibles(
        platform::UserDefaults::standard().boolForKey(settingskey::printInvisibles));
    if (doc) {
        m_layoutManager->setAllowsNonContiguousLayout(doc->allowsNonContiguousLayout());
        m_layoutManager->setShowsControlCharacters(doc->showsControlCharacters());
        layoutManager->setHyphenationFactor(doc->hyphenationFactor());
        layoutManager->setInvisibles(doc->showsInvisibles());
        layoutManager->setInvisibleColor(doc->markColor());
        // Rich text gets no font here. When a pane is split off, splitPane copies the source
        // pane's font to it afterwards in either case.
        if (!doc->isRichText())
            m_layoutManager->setFont(doc->plainTextFont());
        m_layoutManager->setDefaultParagraphStyle(doc->defaultParagraphStyle());
    }
    // The manager joins the storage last, with its container and options in place, so no text is
    // laid out without them. myFinalize undoes this.
    if (platform::TextStorage *storage = m_splitView->textStorage())
        storage->addLayoutManager(m_layoutManager);
}

void Vx5SingleTextView::buildTextView()
{
    EditingViewDocument *doc = m_splitView->document();
    m_textView = new Vx5TextView(this);
    // This precedes the geometry below, because widthSettings takes the view's scale as soon as
    // there is a view.
    m_textView->setScaleFactor(doc ? doc->scaleFactor() : 1.0);
    m_textScrollView = new Vx5TextScrollView(m_textView, m_splitView, this);
    m_textView->setupWithTextStorage(m_splitView->textStorage(), m_layoutManager, m_textScrollView,
                                     m_splitView);
    const bool vertical = doc && doc->verticalLayoutFlag();
    m_textView->setLayoutOrientation(vertical);
    // The pane has not been laid out yet, so the split view's size stands in for the viewport's. A
    // split view 800 wide with a number column of 40 gives a clip of 760; in vertical layout the
    // height counts and the column takes nothing off it. The floor of 1 covers a split view
    // narrower than the column.
    const double clip =
        std::max(1.0, vertical ? double(m_splitView->height())
                               : double(m_splitView->width()) - m_numberColumn->width());
    applyLineGeometry(views::DocumentWidthGeometry::forNewPane(widthSettings(), clip));
    // Changes that the split view caused by mirroring are reported too; didSelectionChanged drops
    // those that do not come from the focused view.
    connect(m_textView, &platform::TextViewBase::selectionChanged, this, [this] {
        if (m_splitView)
            m_splitView->didSelectionChanged(this);
    });
    m_numberStrip->numberView()->initConnectionWithTextView(m_textView, m_numberMenu);
    m_numberStrip->setTextView(m_textView);
    m_textView->setNumberView(m_numberStrip->numberView());
    connect(m_textView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_splitView)
            m_splitView->sycHorizontalOriginWith(this);
    });
}

views::WidthSettings Vx5SingleTextView::widthSettings() const
{
    EditingViewDocument *doc = m_splitView ? m_splitView->document() : nullptr;
    if (!doc)
        return {};
    return {doc->docWidthSyncFlag(), doc->docWidth(),
            m_textView ? m_textView->scaleFactor() : doc->scaleFactor()};
}

double Vx5SingleTextView::clipExtentAlongLines() const
{
    // Lines run down the columns in vertical layout.
    return m_textView->isVerticalLayout() ? m_textView->viewport()->height()
                                          : m_textView->viewport()->width();
}

// The copy in m_lineGeometry is what changeScale starts from next time. The container gets its
// width before the view's geometry model is updated, so the model does not go by the old one.
void Vx5SingleTextView::applyLineGeometry(const views::LineGeometry &geometry)
{
    m_lineGeometry = geometry;
    m_textContainer->setWidthTracksTextView(geometry.tracksView);
    m_textContainer->setWidth(geometry.lineLength);
    m_textView->updateGeometryModel();
}

Vx5NumberView *Vx5SingleTextView::numberView() const
{
    return m_numberStrip->numberView();
}

// The number pop-up is enabled along with the scroller, so this overrides an earlier
// setNumberMenuEnabled.
void Vx5SingleTextView::setHasHorizontalScroller(bool on)
{
    m_horizontalScroller = on;
    // The pop-up does not fit beside a collapsed strip.
    m_numberMenu->setVisible(on && m_textView->numberVisible());
    m_numberMenu->setEnabled(on);
    m_textScrollView->setHasHorizontalScroller(on);
}

void Vx5SingleTextView::changeDocumentWidth(float width, int mode)
{
    const auto geometry = views::DocumentWidthGeometry::forWidthChange(widthSettings(), width, mode,
                                                                       clipExtentAlongLines());
    // No result means that the lines keep their present geometry.
    if (geometry)
        applyLineGeometry(*geometry);
}

// Keeps the reading place: the character in the middle of the viewport is looked up at the old
// scale and scrolled into view again at the new one. An empty text has no such character, so the
// range is {0, 0} instead of one character long.
void Vx5SingleTextView::changeScale(float scale)
{
    const QString &text = m_textView->string();
    const QRect visible = m_textView->viewport()->rect();
    const qsizetype middle =
        text.isEmpty() ? 0 : m_textView->characterIndexForViewportPoint(visible.center());
    // This has to come before setScaleFactor: widthSettings still carries the old scale here,
    // beside the new one passed as an argument.
    const views::LineGeometry geometry = views::DocumentWidthGeometry::forScaleChange(
        widthSettings(), m_lineGeometry, scale, clipExtentAlongLines());
    m_textView->setScaleFactor(scale);
    applyLineGeometry(geometry);
    m_textView->scrollRangeToVisible(Range{middle, text.isEmpty() ? 0 : 1});
    if (Vx5LineTables *tables = m_textView->lineTables())
        tables->updateLineInfoArray(0);
    m_textView->viewport()->update();
}

void Vx5SingleTextView::selectScaleMenuItemOfScale(float scale)
{
    if (ScalePopUpButton *menu = m_textScrollView->scaleMenu())
        menu->selectItemWithFactor(scale);
}

void Vx5SingleTextView::setLayoutOrientation(bool vertical)
{
    m_textView->setLayoutOrientation(vertical);
    m_textView->setUsesRuler(m_textView->usesRuler()); // the ruler turns to the other edge
    m_textScrollView->tile();
    // The text view has turned by now, so clipExtentAlongLines measures the viewport's other side,
    // for example 500 instead of 760 in a viewport of 760 by 500. Window mode gets a new geometry
    // for that side; in other modes the line geometry stays.
    if (widthSettings().mode == int(views::DocumentWidthMode::Window)) {
        views::WidthSettings settings = widthSettings();
        applyLineGeometry(*views::DocumentWidthGeometry::forWidthChange(
            {3, settings.documentWidth, settings.scale}, views::noWrapLineLength, 1,
            clipExtentAlongLines()));
    }
    m_textView->viewport()->update();
}

void Vx5SingleTextView::setNumberMode(int mode)
{
    m_numberMode = mode;
    m_numberStrip->numberView()->setNumberMode(mode);
}

void Vx5SingleTextView::setNumberVisible(bool visible)
{
    m_textView->setNumberVisible(visible);
    // The narrow and wide commands change the width before they show the strip.
    EditingViewDocument *doc = m_splitView ? m_splitView->document() : nullptr;
    const int width =
        visible ? (doc ? doc->lineNumberWidth() : 40) : Vx5NumberScrollView::collapsedWidth;
    // setFixedWidth also sets the minimum, so a column that merely happens to have the right width
    // still gets fixed to it.
    if (m_numberColumn->width() != width || m_numberColumn->minimumWidth() != width)
        m_numberColumn->setFixedWidth(width);
    m_numberMenu->setVisible(m_horizontalScroller && visible);
    Vx5LineTables *tables = m_textView->lineTables();
    // An invalid location of 0 counts, as it is the start of the text; a negative one asks for no
    // update.
    if (visible && tables && tables->lineInfoInvalidLocation() >= 0)
        tables->setLineInfoArrayUpdateRequest(true);
    m_numberStrip->resetCursorRects();
    m_numberStrip->update();
}

void Vx5SingleTextView::setFocusMark(bool on)
{
    m_focusMark = on;
    m_numberStrip->setFocusMark(on);
}

void Vx5SingleTextView::setBackColor(const QColor &color)
{
    m_numberStrip->setDrawsNumberBackground();
    if (m_textView)
        m_textView->setBackgroundColor(color);
}

void Vx5SingleTextView::doSplit()
{
    if (m_splitView)
        m_splitView->splitPane(this);
}

void Vx5SingleTextView::doColapse()
{
    if (m_splitView)
        m_splitView->collapsePane(this);
}

// Takes effect once, whether collapsePane, the split view's own myFinalize or the destructor comes
// first. The text view is finalized while the layout manager still has its storage; after the
// removal, edits no longer reach this pane's layout, even if the pane itself lives on for a while.
void Vx5SingleTextView::myFinalize()
{
    if (m_finalized)
        return;
    m_finalized = true;
    if (m_textView)
        m_textView->myFinalize();
    if (m_layoutManager && m_layoutManager->textStorage())
        m_layoutManager->textStorage()->removeLayoutManager(m_layoutManager);
}
