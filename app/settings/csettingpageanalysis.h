#pragma once
// The "Analysis" page of the settings dialog: how a tracing draws its
// landmarks, guide lines, teeth, soft tissue and outline, the analysis
// result's text colours and font size, and the analysis chart's font size.
// Every change goes at once into the dialog's working copy.

#include <QList>
#include <QWidget>

class CColorButton;
class QComboBox;

namespace kalvora {
class CSettingData;
}

class CSettingPageAnalysis : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingPageAnalysis(kalvora::CSettingData* settingData, QWidget* parent = nullptr);
    ~CSettingPageAnalysis() override;

    void loadSettings();
    void setPageEnabled(bool enabled);
    // The names the dialog frame calls on every page.
    void loadSetting() { loadSettings(); }
    void setEditable(bool editable) { setPageEnabled(editable); }

private:
    void buildForm();
    void connectControls();

    kalvora::CSettingData* m_pSettingData = nullptr;
    QList<QComboBox*> m_combos;     // in the order of the combo table
    QList<CColorButton*> m_colours; // in the order of the colour table
};
