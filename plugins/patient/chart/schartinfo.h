#pragma once
// One entry of the chart editor's chart list; travels in QVariants.

#include <QDateTime>
#include <QImage>
#include <QMetaType>
#include <QString>

struct SChartInfo
{
    QString name; // file name on the server; empty for a chart not saved yet
    int kind = 0; // 0 treatment, 1 history
    QDateTime created = QDateTime::currentDateTime();
    QDateTime updated = QDateTime::currentDateTime();
    QImage thumbnail;
    int page = 0;
};

Q_DECLARE_METATYPE(SChartInfo)
