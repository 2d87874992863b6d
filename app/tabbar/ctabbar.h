#pragma once
// The row of tab buttons at the top of the main window, one per plug-in.
// "VTOSTO", "Superimposition" and "Profilogram" share the group button
// "Simulation"; their own buttons show only while the group is open.

#include <QList>
#include <QString>
#include <QWidget>

class CTabBarButton;
class QHBoxLayout;

class CTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit CTabBar(QWidget* parent = nullptr);
    ~CTabBar() override;

    // True for the members of the simulation group (exact names).
    static bool isGroupedTab(const QString& name);
    // Untranslated title of a group: "Simulation" for 1, else empty.
    static QString groupTitle(int group);

    void addTab(const QString& title, const QString& name);
    // Selects the tab of that name; with announceByClick the selection comes
    // back through the button's clicked signal.
    void selectTab(const QString& name, bool announceByClick);
    // Checks the first tab's button without announcing it.
    void checkFirstTab();

signals:
    void signalSelectedTab(const QString& name);

public slots:
    void slotSelectedGroupTab(bool checked);
    void slotSelectedTab();

private:
    struct STabEntry
    {
        CTabBarButton* button = nullptr;
        int group = 0;
    };

    void onTabButtonSelected(CTabBarButton* button, bool announceByClick);

    QHBoxLayout* m_pLayTab = nullptr;
    QHBoxLayout* m_pLayTabButton = nullptr;
    QList<STabEntry> m_tabs;
    QList<CTabBarButton*> m_groupButtons;
    CTabBarButton* m_pCurrentButton = nullptr;
    CTabBarButton* m_pSubTab = nullptr;
};
