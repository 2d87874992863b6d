/*
 * Declares a widget tied to a settings object that it receives as a raw pointer, with public calls
 * to load and to enable the page and private slots that take the edits. The nine numbered colour
 * slots share one method that takes a zero-based line number. Besides the pointer, the page holds
 * two lists of CLine objects by value, so it has line data of its own next to the settings object.
 */
#pragma once
// The "Simulation" page of the settings dialog: the VTO/STO hidden line and
// fill, the nine superimposition line colours with their common thickness,
// and the profilogram's average and patient lines. Every change goes at once
// into the dialog's working copy.

#include "settings/csharingsettingdata.h"

#include <QList>
#include <QWidget>

class CColorButton;
class QComboBox;

namespace kalvora {
class CSettingData;
}

class CSettingPageSimulation : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingPageSimulation(kalvora::CSettingData* settingData, QWidget* parent = nullptr);
    ~CSettingPageSimulation() override;

    void loadSettings();
    void setPageEnabled(bool enabled);
    // The names the dialog frame calls on every page.
    void loadSetting() { loadSettings(); }
    // Forwards to setPageEnabled, so a change made there reaches callers of both names.
    void setEditable(bool editable) { setPageEnabled(editable); }

private slots:
    void slotClickedVTOSTOLineColor();
    void slotClickedVTOSTOFillColor();
    void slotChangedVTOSTOLineThick(int index);
    void slotChangedSuperimpositionLineThick(int index);
    // Slot names count from 1 and line numbers from 0: slot _1 passes 0 and slot _9 passes 8.
    void slotClickedSuperimpositionColor_1() { superimpositionColor(0); }
    void slotClickedSuperimpositionColor_2() { superimpositionColor(1); }
    void slotClickedSuperimpositionColor_3() { superimpositionColor(2); }
    void slotClickedSuperimpositionColor_4() { superimpositionColor(3); }
    void slotClickedSuperimpositionColor_5() { superimpositionColor(4); }
    void slotClickedSuperimpositionColor_6() { superimpositionColor(5); }
    void slotClickedSuperimpositionColor_7() { superimpositionColor(6); }
    void slotClickedSuperimpositionColor_8() { superimpositionColor(7); }
    void slotClickedSuperimpositionColor_9() { superimpositionColor(8); }
    void slotChangedProfilogramLineThick(int index);
    void slotClickedProfilogramAverageColor();
    void slotClickedProfilogramPatientColor();

private:
    using CLine = kalvora::CSharingSettingData::CLine;
    void buildForm();
    void connectSignals();
    void superimpositionColor(int line);
    // Static, so it works with no more than the combo box and value passed in.
    static void selectThickness(QComboBox* combo, float value);
    kalvora::CSharingSettingData::CSimulation* simulation() const;

    kalvora::CSettingData* m_pSettingData = nullptr;
    QList<CLine> m_superimpositionLines;
    QList<CLine> m_profilogramLines;

    // The widget pointers start as null and must not be used before they are assigned.
    CColorButton* m_pBtnVTOSTOLineColor = nullptr;
    QComboBox* m_pCmbVTOSTOLineThick = nullptr;
    CColorButton* m_pBtnVTOSTOFillColor = nullptr;
    QComboBox* m_pCmbSuperimpositionLineThick = nullptr;
    QList<CColorButton*> m_superimpositionButtons;
    CColorButton* m_pBtnProfilogramAverageColor = nullptr;
    CColorButton* m_pBtnProfilogramPatientColor = nullptr;
    QComboBox* m_pCmbProfilogramLineThick = nullptr;
};
