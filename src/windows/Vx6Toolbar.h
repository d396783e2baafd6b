// The toolbar of a document window: shows its items by the shared configuration, sizes the
// image pop-ups by the size mode, and gives the focus back to the text when it is hidden.
#pragma once

#include <QPointer>
#include <QToolBar>

class Vx6WindowController;

class Vx6Toolbar : public QToolBar
{
    Q_OBJECT
public:
    Vx6Toolbar(const QString &identifier, Vx6WindowController *delegate, QWidget *parent = nullptr);

    QString identifier() const { return m_identifier; }
    Vx6WindowController *delegate() const { return m_delegate; }
    int sizeMode() const { return m_sizeMode; }
    void setSizeMode(int mode);
    void adjustSizeOfCostumItems(int mode);
    void setVisible(bool visible) override;
    // The identifiers of the items standing in the toolbar, in order.
    QStringList itemIdentifiers() const;
    QAction *actionForIdentifier(const QString &identifier) const;

private:
    QString m_identifier;
    QPointer<Vx6WindowController> m_delegate;
    int m_sizeMode = 1;
};
