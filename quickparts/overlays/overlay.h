#pragma once
// The data object at the root of every annotation overlay: its name (the key
// the view library addresses it by), layer, enabled and visible flags, and
// one look per interaction status. Geometry belongs to the kinds.

#include "quickparts_global.h"

#include <QColor>
#include <QObject>

#include <array>

namespace Overlays {

class QUICKPARTS_EXPORT Overlay : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int z READ z WRITE setZ NOTIFY zChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
public:
    // Also indexes the four entries of each style vector of the view records.
    enum Status { Disabled = 0, Normal = 1, Hover = 2, Selected = 3 };

    struct StatusStyle
    {
        QColor lineColor = Qt::red;
        QColor fillColor = Qt::gray;
        float lineWidth = 2.0f;
        Qt::PenStyle lineType = Qt::SolidLine;
        float alpha = 1.0f;
        float fontSize = 10.0f;
    };
    using Styles = std::array<StatusStyle, 4>;

    explicit Overlay(QObject* parent = nullptr);
    ~Overlay() override;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The identity the stored document keeps for it; one made here gets a fresh one.
    QString id() const { return m_id; }
    void setId(const QString& id) { m_id = id; }
    int z() const { return m_z; }
    bool enabled() const { return m_enabled; }
    bool visible() const { return m_visible; }

    const Styles& style() const { return m_style; }
    // Copies all four entries; always emits styleChanged.
    void setStyle(const Styles& style);

    QColor lineColor(Status status) const { return m_style[size_t(status)].lineColor; }
    QColor fillColor(Status status) const { return m_style[size_t(status)].fillColor; }
    float lineWidth(Status status) const { return m_style[size_t(status)].lineWidth; }
    Qt::PenStyle lineType(Status status) const { return m_style[size_t(status)].lineType; }
    float alpha(Status status) const { return m_style[size_t(status)].alpha; }
    float fontSize(Status status) const { return m_style[size_t(status)].fontSize; }

    // The table every new overlay starts with.
    static const Styles& defaultStyles();

signals:
    void zChanged(int z);
    void styleChanged();
    void enabledChanged(bool enabled);
    void visibleChanged(bool visible);

public slots:
    void setZ(int z);
    void setEnabled(bool enabled);
    void setVisible(bool visible);

private:
    Styles m_style;
    int m_z = 0;
    bool m_enabled = true;
    bool m_visible = true;
    QString m_name;
    QString m_id;
};

} // namespace Overlays
