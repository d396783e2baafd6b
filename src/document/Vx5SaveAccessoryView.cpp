#include "document/Vx5SaveAccessoryView.h"

#include "document/EncodingPopUpButton.h"
#include "document/SavePanelRequest.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

using platform::localized;

Vx5SaveAccessoryView::Vx5SaveAccessoryView(const SavePanelRequest &request, QWidget *parent)
    : QWidget(parent), m_popupEncoding(new EncodingPopUpButton(this)),
      m_popupLineEndings(new QComboBox(this)),
      m_chkboxAttachResourceFork(new QCheckBox(localized("Attach Resource Fork"), this))
{
    setObjectName(QStringLiteral("saveAccessoryView"));
    m_popupEncoding->setObjectName(QStringLiteral("popupEncoding"));
    m_popupLineEndings->setObjectName(QStringLiteral("popupLineEndings"));
    fillEncodings(request);
    // Items in the order of the line-ending codes 1, 2, 3.
    m_popupLineEndings->addItems({localized("CR (Classic Mac OS)"), localized("CR+LF (Windows)"),
                                  localized("LF (Unix, macOS)")});
    if (request.lineEndings >= 1 && request.lineEndings <= 3)
        m_popupLineEndings->setCurrentIndex(int(request.lineEndings) - 1);
    m_chkboxAttachResourceFork->setChecked(request.attachResource);

    auto *layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(localized("Encoding:"), m_popupEncoding);
    layout->addRow(localized("Line Endings:"), m_popupLineEndings);
    layout->addRow(QString(), m_chkboxAttachResourceFork);
}

void Vx5SaveAccessoryView::fillEncodings(const SavePanelRequest &request)
{
    m_popupEncoding->setEncodings(request.encodings, request.disabledEncodings);
    if (m_popupEncoding->findData(QVariant::fromValue(request.encoding)) >= 0)
        m_popupEncoding->selectWithNSStringEncoding(request.encoding);
}

quint32 Vx5SaveAccessoryView::encoding() const
{
    return m_popupEncoding->selectedNSStringEncoding();
}

quint32 Vx5SaveAccessoryView::lineEndings() const
{
    return quint32(m_popupLineEndings->currentIndex() + 1);
}

bool Vx5SaveAccessoryView::attachResourceFork() const
{
    return m_chkboxAttachResourceFork->isChecked();
}
