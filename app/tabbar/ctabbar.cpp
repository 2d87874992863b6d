/*
 * Builds a row of checkable tab buttons and keeps one selection among them, with grouped tabs
 * hidden behind a shared group button. A click on a tab reaches slotSelectedTab, which passes the
 * button to onTabButtonSelected; that unchecks the others and emits signalSelectedTab. A click on
 * the group button shows the members and emits clicked for the first, which then takes the same
 * path. The current button and the group member used last are kept between selections and decide
 * which member a reopened group returns to.
 */
#include "tabbar/ctabbar.h"

#include "tabbar/ctabbarbutton.h"
#include "translation.h"

#include <QHBoxLayout>
#include <QSpacerItem>

namespace {
const QString kMainTabButton = QStringLiteral("MainTabButton");
const QString kSubTabButton = QStringLiteral("SubTabButton");
constexpr int kSimulationGroup = 1;
} // namespace

CTabBar::CTabBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CTabBar"));
    resize(400, 28);
    m_pLayTab = new QHBoxLayout(this);
    m_pLayTab->setObjectName(QStringLiteral("layTab"));
    m_pLayTab->setSpacing(0);
    m_pLayTab->setContentsMargins(0, 0, 0, 0);
    m_pLayTabButton = new QHBoxLayout();
    m_pLayTabButton->setObjectName(QStringLiteral("layTabButton"));
    m_pLayTabButton->setSpacing(0);
    m_pLayTab->addLayout(m_pLayTabButton);
    m_pLayTab->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

CTabBar::~CTabBar() = default;

bool CTabBar::isGroupedTab(const QString& name)
{
    return name == QLatin1String("VTOSTO") || name == QLatin1String("Superimposition")
           || name == QLatin1String("Profilogram");
}

QString CTabBar::groupTitle(int group)
{
    return group == kSimulationGroup ? QStringLiteral("Simulation") : QString();
}

void CTabBar::addTab(const QString& title, const QString& name)
{
    const int group = isGroupedTab(name) ? kSimulationGroup : 0;
    if (group != 0) {
        bool groupExists = false;
        for (const STabEntry& entry : qAsConst(m_tabs)) {
            if (entry.group == group) {
                groupExists = true;
                break;
            }
        }
        // The group button is made along with the group's first member, so it stands directly
        // before it in the row.
        if (!groupExists) {
            auto* groupButton = new CTabBarButton(groupTitle(group), this);
            groupButton->setObjectName(kMainTabButton);
            groupButton->setGroup(group);
            groupButton->setCheckable(true);
            groupButton->setText(kalvora::translate("messages", "Simulation", L"Simulation"));
            m_groupButtons.append(groupButton);
            m_pLayTabButton->addWidget(groupButton);
            connect(groupButton, &QPushButton::clicked, this, &CTabBar::slotSelectedGroupTab);
        }
    }

    auto* button = new CTabBarButton(title, this);
    button->setGroup(group);
    button->setTabName(name);
    button->setCheckable(true);
    m_pLayTabButton->addWidget(button);
    if (group != 0) {
        button->setObjectName(kSubTabButton);
        button->hide();
    } else {
        button->setObjectName(kMainTabButton);
    }
    connect(button, &QPushButton::clicked, this, &CTabBar::slotSelectedTab);
    m_tabs.append({button, group});
}

void CTabBar::slotSelectedTab()
{
    auto* button = qobject_cast<CTabBarButton*>(sender());
    if (!button)
        return;
    // A checkable button toggles before it emits clicked, so unchecked here means it was checked
    // already.
    if (!button->isChecked()) {
        // The current tab was clicked again.
        button->setChecked(true);
        return;
    }
    onTabButtonSelected(button, false);
}

void CTabBar::slotSelectedGroupTab(bool checked)
{
    Q_UNUSED(checked)
    auto* groupButton = qobject_cast<CTabBarButton*>(sender());
    if (!groupButton)
        return;
    if (!groupButton->isChecked()) {
        // The open group was clicked again.
        groupButton->setChecked(true);
        return;
    }
    const int group = groupButton->group();
    if (group == 0)
        return;
    CTabBarButton* first = nullptr;
    for (const STabEntry& entry : qAsConst(m_tabs)) {
        if (entry.group != group)
            continue;
        entry.button->show();
        if (!first)
            first = entry.button;
    }
    groupButton->setChecked(true);
    if (first) {
        // setChecked emits no clicked, so the signal is emitted by hand. The button must be
        // checked first, or slotSelectedTab would take this for a second click and return.
        first->setChecked(true);
        emit first->clicked(true);
    }
}

void CTabBar::onTabButtonSelected(CTabBarButton* button, bool announceByClick)
{
    if (!button)
        return;
    // A main tab closes the group; a member leaves the group button checked and its siblings
    // shown.
    if (button->group() == 0) {
        for (const STabEntry& entry : qAsConst(m_tabs)) {
            if (entry.group != 0)
                entry.button->hide();
        }
        for (CTabBarButton* groupButton : qAsConst(m_groupButtons))
            groupButton->setChecked(false);
    }
    for (const STabEntry& entry : qAsConst(m_tabs)) {
        if (entry.button->tabName() != button->tabName())
            entry.button->setChecked(false);
    }

    CTabBarButton* taken = button;
    if (button->group() == kSimulationGroup) {
        // Opening the group from a main tab returns to the member used last.
        if (m_pCurrentButton && m_pSubTab && m_pCurrentButton->group() == 0) {
            // Unchecked before the other is checked, because both can be the same button, which
            // must end checked. With VTOSTO added first and Profilogram used last, opening the
            // group passes VTOSTO in and takes Profilogram.
            button->setChecked(false);
            taken = m_pSubTab;
            taken->setChecked(true);
        }
        m_pSubTab = taken;
    }
    // Set before the emit: a clicked signal re-enters this method through slotSelectedTab, and a
    // current button in the group keeps the swap above from running again.
    m_pCurrentButton = button;

    if (announceByClick)
        emit taken->clicked(true);
    else
        emit signalSelectedTab(taken->tabName());
}

void CTabBar::selectTab(const QString& name, bool announceByClick)
{
    CTabBarButton* match = nullptr;
    for (const STabEntry& entry : qAsConst(m_tabs)) {
        if (entry.button->tabName() != name) {
            entry.button->setChecked(false);
            continue;
        }
        // Opening the group makes a member current, so the named one is not swapped for the last
        // used one in onTabButtonSelected. If the group is open already, the click only re-checks
        // its button.
        if (entry.group != 0 && !m_groupButtons.isEmpty())
            m_groupButtons.first()->click();
        entry.button->setChecked(true);
        match = entry.button;
        break;
    }
    // An unknown name leaves match null, and nothing is announced.
    onTabButtonSelected(match, announceByClick);
}

void CTabBar::checkFirstTab()
{
    if (!m_tabs.isEmpty())
        m_tabs.first().button->setChecked(true);
}
