#include "document/Vx5SaveAccessoryView.h"

#include "document/SavePanelRequest.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QStandardItemModel>

using platform::localized;

Vx5SaveAccessoryView::Vx5SaveAccessoryView(const SavePanelRequest &request, QWidget *parent)
    : QWidget(parent), m_popupEncoding(new QComboBox(this)),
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
    auto *model = qobject_cast<QStandardItemModel *>(m_popupEncoding->model());
    for (quint32 encoding : request.encodings) {
        m_popupEncoding->addItem(platform::localizedString(platform::Encodings::name(encoding)),
                                 QVariant::fromValue(encoding));
        if (model && request.disabledEncodings.contains(encoding))
            model->item(m_popupEncoding->count() - 1)->setEnabled(false);
    }
    const int selected = m_popupEncoding->findData(QVariant::fromValue(request.encoding));
    if (selected >= 0)
        m_popupEncoding->setCurrentIndex(selected);
}

quint32 Vx5SaveAccessoryView::encoding() const
{
    return m_popupEncoding->currentData().value<quint32>();
}

quint32 Vx5SaveAccessoryView::lineEndings() const
{
    return quint32(m_popupLineEndings->currentIndex() + 1);
}

bool Vx5SaveAccessoryView::attachResourceFork() const
{
    return m_chkboxAttachResourceFork->isChecked();
}
