/*
 * Lays out a tab page as a grid of four empty areas and fills the patient area itself. The control
 * panel takes column 0 over both rows, the tool bar and the patient line share the top row, and
 * the workspace spans columns 1 and 2 below them. The setters hand their widget to the layout of
 * its area, which makes the area its parent; null is ignored.
 */
#include "cuifxtabpage.h"

#include "cpatientinformationwidget.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"

#include <QCoreApplication>
#include <QGridLayout>

namespace {

// Returns the layout for adding content, and the area through the last argument so the caller can
// size and place it.
QGridLayout* makeArea(QWidget* page, const char* widgetName, const char* layoutName, QWidget** area)
{
    *area = new QWidget(page);
    (*area)->setObjectName(QLatin1String(widgetName));
    auto* layout = new QGridLayout(*area);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

CUIFXTabPage::CUIFXTabPage(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CUIFXTabPage"));
    resize(1200, 803);
    // With the fixed 300 pixels of the control panel, this leaves at least 900 for the workspace.
    setMinimumWidth(1200);

    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    QWidget* area = nullptr;
    m_pGrlPatientInfo = makeArea(this, "wdgPatientInfo", "grlPatientInfo", &area);
    area->setFixedHeight(48);
    gridLayout->addWidget(area, 0, 2, 1, 1);

    m_pGrlControlPanel = makeArea(this, "wdgControlPanel", "grlControlPanel", &area);
    area->setFixedWidth(300);
    gridLayout->addWidget(area, 0, 0, 2, 1);

    m_pGrlMainToolbar = makeArea(this, "wdgMainToolbar", "grlMainToolbar", &area);
    area->setFixedHeight(48);
    gridLayout->addWidget(area, 0, 1, 1, 1);

    m_pGrlMainWorkspace = makeArea(this, "wdgMainWorkspace", "grlMainWorkspace", &area);
    gridLayout->addWidget(area, 1, 1, 1, 2);

    setWindowTitle(kalvora::msg("Form"));
    QMetaObject::connectSlotsByName(this);

    m_pPatientInfo = new CPatientInformationWidget(this, true);
    QString family;
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        family = settings->getSharingSettingData()->getEnvironment()->getFont();
    m_pPatientInfo->setFontFamily(family);
    // This has to follow setFontFamily, which puts the three pixel sizes back to the widget's own
    // defaults.
    m_pPatientInfo->setFontSize(16, true);
    m_pGrlPatientInfo->addWidget(m_pPatientInfo);
}

void CUIFXTabPage::setToolBar(QWidget* widget)
{
    if (widget)
        m_pGrlMainToolbar->addWidget(widget);
}

void CUIFXTabPage::setControlPanel(QWidget* widget)
{
    if (widget)
        m_pGrlControlPanel->addWidget(widget);
}

// A second call does not replace the first widget: the layout keeps both and puts the new one in
// another cell.
void CUIFXTabPage::setWorkspace(QWidget* widget)
{
    if (widget)
        m_pGrlMainWorkspace->addWidget(widget);
}

void CUIFXTabPage::setPatientInfo(const QString& chartNo, const QString& name, const QString& age)
{
    // An age of "45" is shown as "45Y". With an empty chart number the widget shows its prompt and
    // drops name and age.
    m_pPatientInfo->setPatientInfo(chartNo, name, QStringLiteral("%1Y").arg(age));
}

void CUIFXTabPage::resizeEvent(QResizeEvent* event)
{
    // The event belongs to the sender and is valid only during this call, so a receiver must not
    // keep the pointer or use a queued connection.
    emit signalResizeTabPage(event);
}
