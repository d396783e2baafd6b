/*
 * Shows a running page count and turns Escape and the Cancel button into one signal. Both arrive
 * at reject(), which emits cancelClicked() and closes with 1; a caller that ends the sheet through
 * done() emits nothing.
 */
#include "document/Vx5PrePrintSheet.h"

#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::localized;

Vx5PrePrintSheet::Vx5PrePrintSheet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrePrintSheet"));
    setWindowTitle(localized("Preparing to Print"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(localized("Laying out the pages to print..."), this));
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(localized("Pages:"), this));
    m_pageField = new QLabel(QStringLiteral("0"), this);
    m_pageField->setObjectName(QStringLiteral("pageField"));
    count->addWidget(m_pageField, 1);
    layout->addLayout(count);
    m_cancel = new QPushButton(localized("Cancel"), this);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &Vx5PrePrintSheet::reject);
}

void Vx5PrePrintSheet::reject()
{
    emit cancelClicked();
    done(1);
}

void Vx5PrePrintSheet::setDonePage(int pages)
{
    if (pages == m_pageDone)
        return;
    m_pageDone = pages;
    m_pageField->setText(QString::number(pages));
    // Painted right away, since an ordinary update would wait until the event loop is free again.
    m_pageField->repaint();
}
