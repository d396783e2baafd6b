/*
 * Joins a storage, a layout manager, a container and a view into one small text system, then
 * replaces its whole text on request.
 */
#include "document/Vx5RevertPreview.h"

#include "platform/text/AttributedString.h"
#include "platform/text/TextViewBase.h"

#include <QVBoxLayout>

Vx5RevertPreview::Vx5RevertPreview(QWidget *parent)
    : QWidget(parent), m_view(new platform::TextViewBase(this))
{
    m_view->setObjectName(QStringLiteral("preView"));
    m_layout.setTextContainer(&m_container);
    m_storage.addLayoutManager(&m_layout);
    m_view->setLayoutManager(&m_layout);
    m_view->setEditable(false);
    m_view->setAllowsUndo(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// Deleted by hand because the view is a child widget: left to the QWidget destructor, it would go
// only after the members, the layout manager among them.
Vx5RevertPreview::~Vx5RevertPreview()
{
    delete m_view; // before the layout manager it shows
    m_view = nullptr;
}

void Vx5RevertPreview::setText(const platform::AttributedString &text)
{
    m_storage.beginEditing();
    m_storage.replaceCharacters(platform::Range{0, m_storage.length()}, text);
    m_storage.endEditing();
    m_view->setSelectedRange(platform::Range{0, 0});
}
