// The revert sheet's preview: a read-only view of our text system showing a text with its
// attributes.
#pragma once

#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QWidget>

namespace platform {
class AttributedString;
class TextViewBase;
} // namespace platform

class Vx5RevertPreview : public QWidget
{
    Q_OBJECT
public:
    explicit Vx5RevertPreview(QWidget *parent = nullptr);
    ~Vx5RevertPreview() override;

    void setText(const platform::AttributedString &text);
    const platform::AttributedString &text() const { return m_storage.attributedString(); }
    platform::TextViewBase *textView() const { return m_view; }

private:
    platform::TextStorage m_storage;
    platform::TextContainer m_container;
    platform::LayoutManager m_layout;
    platform::TextViewBase *m_view;
};
