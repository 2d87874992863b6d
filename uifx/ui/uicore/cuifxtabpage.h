#pragma once
// The page of one tab: control panel on the left, tool bar and patient line
// across the top, the workspace below them.

#include <QWidget>

class CPatientInformationWidget;
class QGridLayout;
class QResizeEvent;

namespace kalvora {
class IPlugin;
}

class CUIFXTabPage : public QWidget
{
    Q_OBJECT
public:
    explicit CUIFXTabPage(QWidget* parent = nullptr);

    void setToolBar(QWidget* widget);
    void setControlPanel(QWidget* widget);
    void setWorkspace(QWidget* widget);

    void setPlugin(kalvora::IPlugin* plugin) { m_pPlugin = plugin; }
    kalvora::IPlugin* getPlugin() const { return m_pPlugin; }

    // Shows chart number, name and the age as "%1Y".
    void setPatientInfo(const QString& chartNo, const QString& name, const QString& age);
    CPatientInformationWidget* getPatientInformationWidget() const { return m_pPatientInfo; }

signals:
    void signalResizeTabPage(QResizeEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    kalvora::IPlugin* m_pPlugin = nullptr;
    CPatientInformationWidget* m_pPatientInfo = nullptr;
    QGridLayout* m_pGrlPatientInfo = nullptr;
    QGridLayout* m_pGrlControlPanel = nullptr;
    QGridLayout* m_pGrlMainToolbar = nullptr;
    QGridLayout* m_pGrlMainWorkspace = nullptr;
};
