#pragma once
// Base of the chart makers: the manager whose current page receives every item.

#include <QObject>
#include <QString>

class CChartManager;

class CChartMaker : public QObject
{
    Q_OBJECT
public:
    explicit CChartMaker(CChartManager* manager);
    ~CChartMaker() override;

protected:
    CChartManager* m_pChartManager = nullptr;
    QString m_fontFamily;
};
