#pragma once
// Base of every view controller: the QML file of its view and the enabled,
// selected and hovered state with the status derived from them.

#include "quickparts_global.h"

#include <QObject>
#include <QString>

class QQuickItem;

namespace Layout {

class Tile;

class QUICKPARTS_EXPORT ViewController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString qmlFile READ qmlFile CONSTANT)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum Status { Disabled = 0, Normal = 1, Hover = 2, Selected = 3 };
    Q_ENUM(Status)

    explicit ViewController(const QString& qmlFile, QObject* parent = nullptr);

    // A new controller of the same kind for an off-screen scene.
    virtual ViewController* clone(QObject* parent) const;
    // Called with the root item of a scene made off screen for this controller.
    virtual void setup(QQuickItem* rootItem);

    QString qmlFile() const { return m_qmlFile; }
    bool enabled() const { return m_enabled; }
    bool selected() const { return m_selected; }
    bool hovered() const { return m_hovered; }
    Status status() const;

public slots:
    void setEnabled(bool enabled);

signals:
    void enabledChanged(bool enabled);
    void selectedChanged(bool selected);
    void hoveredChanged(bool hovered);
    void statusChanged();

private:
    friend class Tile;
    void setSelected(bool selected);
    void setHovered(bool hovered);

    QString m_qmlFile;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace Layout
