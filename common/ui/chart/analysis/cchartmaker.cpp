/*
 * Holds the manager as a plain pointer and never deletes it.
 */
#include "cchartmaker.h"

#include "cchartmanager.h"

CChartMaker::CChartMaker(CChartManager* manager)
    : m_pChartManager(manager)
{
}

CChartMaker::~CChartMaker() = default;
