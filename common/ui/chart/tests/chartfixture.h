#pragma once
// A chart manager of test pages with a view, the hub's settings, and seams
// that answer the save question and the capture dialog without a dialog.

#include "cchartmanager.h"
#include "cchartpage.h"
#include "cchartview.h"
#include "cpatientchartinfo.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <memory>

namespace charttest {

class CTestChartManager : public CChartManager
{
public:
    int pagesToMake = 1;
    kalvora::CPatientChartInfo info;

    CTestChartManager()
    {
        kalvora::SChartPaperSetting paper;
        paper.paperSize = QStringLiteral("A4");
        paper.marginLeft = paper.marginRight = paper.marginTop = paper.marginBottom = 10;
        info.setPaperSetting(paper);
        setChartInfo(&info);
    }
    void createChart(int) override
    {
        for (int i = 0; i < pagesToMake; ++i)
            appendPage(createPage());
    }
    CChartPage* createPage() override { return new CChartPage(this, view()); }
};

// A manager with its view and pages; the settings live in the hub meanwhile.
struct SChartSetup
{
    kalvora::CSettingData settings {nullptr};
    std::unique_ptr<CTestChartManager> manager;
    std::unique_ptr<CChartView> view;

    explicit SChartSetup(int pages = 1)
    {
        kalvora::CCommonstore::getInstance().setSettingData(&settings);
        manager.reset(new CTestChartManager);
        view.reset(new CChartView);
        manager->setView(view.get());
        manager->pagesToMake = pages;
        manager->newChart(kalvora::eAnalysisChart, QString());
    }
    ~SChartSetup()
    {
        manager.reset();
        view.reset();
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
    }
    CChartPage* page() const { return manager->getCurrentPage(); }
};

} // namespace charttest
