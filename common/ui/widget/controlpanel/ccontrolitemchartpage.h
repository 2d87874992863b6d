#pragma once
// Page navigation below an analysis chart: previous and next buttons around a
// read-only "page/count" field. The buttons only ask; the chart window shows
// the page and calls setPageInfo.

#include <QWidget>

class QLineEdit;
class QPushButton;

class CControlitemChartPage : public QWidget
{
    Q_OBJECT
public:
    explicit CControlitemChartPage(QWidget* parent = nullptr);
    ~CControlitemChartPage() override;

    void setPageInfo(int nCurrent, int nCount);
    void updatePageText();

signals:
    void signalChangePage(int nPage);

private slots:
    void slotBefore();
    void slotNext();

private:
    void moveTo(int nPage);

    int m_nCurrentPage = 0;
    int m_nPageCount = 1;
    QPushButton* m_pBtnBefore = nullptr;
    QLineEdit* m_pEdtPage = nullptr;
    QPushButton* m_pBtnNext = nullptr;
};
