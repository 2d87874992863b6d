#pragma once
// Attribute sets of the layout canvas: the box attributes of the tile selected last.

#include "chartattributes.h"

#include <QObject>

namespace kalvora {

class CLCManager : public QObject
{
    Q_OBJECT
public:
    explicit CLCManager(QObject* parent = nullptr);

    void setBoxAttributes(const SChartBoxAttribute& attributes);
    SChartBoxAttribute boxAttributes() const { return m_boxAttributes; }

signals:
    void signalModeChanged();
    void signalZoomChanged(double dScale);
    void signalTextAttrChanged(SChartTextAttribute sAttr);
    void signalParaAttrChanged(SChartParaAttribute sAttr);
    void signalBoxAttrChanged(SChartBoxAttribute sAttr);

private:
    int m_mode = 1;
    double m_zoom = 0;
    SChartTextAttribute m_textAttributes;
    SChartParaAttribute m_paraAttributes;
    SChartBoxAttribute m_boxAttributes;
};

} // namespace kalvora
