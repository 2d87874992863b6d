/*
 * Lists the template files that fit the analysis type and announces the full file name of the
 * current one. The server is asked once, in the constructor; setAnalysisType only filters the
 * stored names again. A refill is announced at most once, by selecting the first row at its end.
 */
#include "ccontrolitemcharttemplate.h"

#include "hub/ccommonstore.h"
#include "itemform.h"
#include "transfer/cfiletransferhelper.h"

#include <QFileInfo>
#include <QListWidget>

namespace {

bool offeredFor(int type, const QString& fileName)
{
    // Matched by the start of the stored name, ignoring case; a type without a prefix of its own,
    // such as 2, is offered every file.
    switch (type) {
    case 3:
        return fileName.startsWith(QLatin1String("Model"), Qt::CaseInsensitive);
    case 0:
        return fileName.startsWith(QLatin1String("Lateral"), Qt::CaseInsensitive);
    case 1:
        return fileName.startsWith(QLatin1String("PA"), Qt::CaseInsensitive);
    default:
        return true;
    }
}

// "charts/Lateral_Basic.v2.xml" shows as "Lateral Basic".
QString shownName(const QString& fileName)
{
    return QFileInfo(fileName).fileName().section(QLatin1Char('.'), 0, 0).replace(QLatin1Char('_'), QLatin1Char(' '));
}

} // namespace

CControlitemChartTemplate::CControlitemChartTemplate(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemChartTemplate"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 208);
    setMinimumHeight(200);
    m_pLstTemplate = new QListWidget;
    m_pLstTemplate->setObjectName(QStringLiteral("lstControlAnalysisTemplate"));
    grid->addWidget(m_pLstTemplate, 0, 0);
    connect(m_pLstTemplate, &QListWidget::currentItemChanged, this, &CControlitemChartTemplate::slotCurrentItemChanged);

    m_templateFileNames.clear();
    QVector<QString> names;
    // If the request fails, the list stays empty and nothing is announced.
    if (kalvora::CFileTransferHelper::getSystemFileList(kalvora::CCommonstore::getInstance().getHttpClient(),
                                                         kChartTemplateFileKind, &names) == 0)
        m_templateFileNames = QStringList(names.begin(), names.end());
    // A signal sent from here finds no outside receiver yet; setAnalysisType, called after
    // connecting, selects and announces the first row again.
    fillTemplateList();
}

CControlitemChartTemplate::~CControlitemChartTemplate() = default;

void CControlitemChartTemplate::setAnalysisType(int nType)
{
    m_nAnalysisType = nType;
    fillTemplateList();
}

void CControlitemChartTemplate::fillTemplateList()
{
    const bool wasBlocked = blockSignals(true);
    m_pLstTemplate->clear();
    for (const QString& fileName : qAsConst(m_templateFileNames)) {
        if (!offeredFor(m_nAnalysisType, fileName))
            continue;
        auto* item = new QListWidgetItem(shownName(fileName), m_pLstTemplate); // the list owns it
        // The shown name has lost folder, suffix and underscores, so the real file name travels
        // with the item.
        item->setData(Qt::UserRole, fileName);
    }
    // Clearing the current item first makes setCurrentRow(0) a real change, so the slot runs again
    // once the block is lifted.
    m_pLstTemplate->setCurrentItem(nullptr);
    blockSignals(wasBlocked);
    m_pLstTemplate->setCurrentRow(0);
}

void CControlitemChartTemplate::slotCurrentItemChanged(QListWidgetItem* current, QListWidgetItem*)
{
    if (current)
        emit signalChartTemplateChanged(current->data(Qt::UserRole).toString());
}
