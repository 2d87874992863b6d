#pragma once
// The formats of the selected chart item that the manager reports to a chart
// editor's tool bars: character format, paragraph format, box frame.

#include <QColor>
#include <QMetaType>
#include <QString>

struct SChartTextAttribute
{
    QString fontFamily;
    double pointSize = 0;
    QColor textColor {QStringLiteral("#000000")};
    QColor backColor {QStringLiteral("#FFFFFF")};
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const SChartTextAttribute& o) const
    {
        return fontFamily == o.fontFamily && pointSize == o.pointSize && textColor == o.textColor
            && backColor == o.backColor && bold == o.bold && italic == o.italic && underline == o.underline
            && strikeOut == o.strikeOut;
    }
    bool operator!=(const SChartTextAttribute& o) const { return !(*this == o); }
};

struct SChartParaAttribute
{
    int alignment = 1;     // Qt alignment flags
    double lineHeight = 0; // block format line height / 100
};

struct SChartBoxAttribute
{
    QColor fillColor {QStringLiteral("#ffffff")};
    double fillOpacity = 0.0;
    int lineStyle = 1; // Qt pen style
    QColor strokeColor {QStringLiteral("#000000")};
    double strokeOpacity = 1.0;
    double strokeThickness = 1.0;

    bool operator==(const SChartBoxAttribute& o) const
    {
        return fillColor == o.fillColor && fillOpacity == o.fillOpacity && lineStyle == o.lineStyle
            && strokeColor == o.strokeColor && strokeOpacity == o.strokeOpacity
            && strokeThickness == o.strokeThickness;
    }
    bool operator!=(const SChartBoxAttribute& o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(SChartTextAttribute)
Q_DECLARE_METATYPE(SChartParaAttribute)
Q_DECLARE_METATYPE(SChartBoxAttribute)
