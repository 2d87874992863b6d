/*
 * Builds one section of a control panel as a vertical stack: two separator lines, a title row, a
 * main panel, an expand button and a sub panel. The constructor creates the whole stack and hides
 * the optional parts, so later calls only switch visibility or append items. Added widgets go into
 * the main panel, the expand button's checked state drives the sub panel, and a release of the
 * refresh button is passed on as this widget's own signal.
 */
#include "cuifxcontrolpanelitemcontainer.h"

#include "labeltext.h"
#include "translation.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QFrame* makeLine(QWidget* parent, const char* name, int height)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(height);
    return line;
}

// Hands back two results: the layout as return value and its new widget through panel. The widget
// is only parented here, so the caller must still add it to the outer layout to have it placed.
QVBoxLayout* makePanel(QWidget* parent, const char* widgetName, const char* layoutName, QWidget** panel)
{
    *panel = new QWidget(parent);
    (*panel)->setObjectName(QLatin1String(widgetName));
    auto* layout = new QVBoxLayout(*panel);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 6);
    return layout;
}

} // namespace

CUIFXControlPanelitemContainer::CUIFXControlPanelitemContainer(const QString& title, int widthClass, QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CUIFXControlPanelitemContainer"));
    resize(282, 325);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(makeLine(this, "lineGroupTitleBlack", 2));
    verticalLayout->addWidget(makeLine(this, "lineGroupTitleWhite", 1));

    m_pWdgTitle = new QWidget(this);
    m_pWdgTitle->setObjectName(QStringLiteral("wdgTitle"));
    auto* titleRow = new QHBoxLayout(m_pWdgTitle);
    titleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_pLblPanelTitle = new QLabel(m_pWdgTitle);
    m_pLblPanelTitle->setObjectName(QStringLiteral("lblPanelTitle"));
    m_pLblPanelTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pLblPanelTitle->setFixedHeight(26);
    titleRow->addWidget(m_pLblPanelTitle);
    titleRow->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnRefresh = new QPushButton(m_pWdgTitle);
    m_pBtnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    m_pBtnRefresh->setFixedSize(16, 16);
    titleRow->addWidget(m_pBtnRefresh);
    titleRow->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    verticalLayout->addWidget(m_pWdgTitle);

    m_pLayMainPanel = makePanel(this, "wdgMainPanel", "layMainPanel", &m_pWdgMainPanel);
    verticalLayout->addWidget(m_pWdgMainPanel);

    m_pBtnExpandSubitem = new QPushButton(this);
    m_pBtnExpandSubitem->setObjectName(QStringLiteral("btnExpandSubitem"));
    m_pBtnExpandSubitem->setFixedHeight(20);
    verticalLayout->addWidget(m_pBtnExpandSubitem);

    // The returned layout is not kept, but it is installed on the widget and stays reachable
    // through m_pWdgSubPanel->layout().
    makePanel(this, "wdgSubPanel", "laySubPanel", &m_pWdgSubPanel);
    verticalLayout->addWidget(m_pWdgSubPanel);

    setWindowTitle(kalvora::msg("Form"));
    m_pLblPanelTitle->setText(kalvora::msg("Title"));
    m_pBtnExpandSubitem->setText(kalvora::msg("Expand"));

    // This hides the whole row, including the refresh button inside it.
    if (title.isEmpty())
        m_pWdgTitle->hide();
    // Class 0 gives 384 pixels, class 1 gives 246, and any other value, such as 2 or -1, gives
    // 204.
    m_pLblPanelTitle->setMinimumWidth(widthClass == 0 ? 384 : widthClass == 1 ? 246 : 204);
    kalvora::setPlainLabelText(m_pLblPanelTitle, title);
    kalvora::elideLabelText(m_pLblPanelTitle);

    m_pBtnRefresh->hide();
    // Needed for the slot below: a button that is not checkable would report false on each click,
    // and the sub panel would never open.
    m_pBtnExpandSubitem->setCheckable(true);
    m_pBtnExpandSubitem->hide();
    m_pWdgSubPanel->hide();

    // clicked follows a user's click or click(), not setChecked(), so changing the state from code
    // does not move the sub panel.
    connect(m_pBtnExpandSubitem, &QPushButton::clicked, this, &CUIFXControlPanelitemContainer::slotExpandSubitem);
    connect(m_pBtnRefresh, &QPushButton::released, this, &CUIFXControlPanelitemContainer::signalRefreshImageItem);
}

void CUIFXControlPanelitemContainer::addItem(QWidget* item)
{
    // Null is ignored. Otherwise the layout appends the item below earlier ones and makes the main
    // panel its parent, which then deletes it.
    if (item)
        m_pLayMainPanel->addWidget(item);
}

void CUIFXControlPanelitemContainer::setRefreshEnabled(bool bEnabled)
{
    m_pBtnRefresh->setEnabled(bEnabled);
}

void CUIFXControlPanelitemContainer::setRefreshVisible(bool bVisible)
{
    // Takes effect on screen only while the title row is shown; with an empty title,
    // setTitleVisible(true) is needed too.
    m_pBtnRefresh->setVisible(bVisible);
}

void CUIFXControlPanelitemContainer::setTitleVisible(bool bVisible)
{
    m_pWdgTitle->setVisible(bVisible);
}

void CUIFXControlPanelitemContainer::slotExpandSubitem(bool bChecked)
{
    m_pWdgSubPanel->setVisible(bChecked);
}
