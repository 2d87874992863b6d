#pragma once
// The "Tools" page of the settings dialog: the favourite tool group, the
// magnifier, the grid, how measurements, annotations, the pointer and memos
// are drawn, and up to 15 preset memo comments. Every change goes at once
// into the dialog's working copy.

#include "settings/csharingsettingdata.h"

#include <QList>
#include <QWidget>

class CColorButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kalvora {
class CSettingData;
}

class CSettingPageTools : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingPageTools(kalvora::CSettingData* settingData, QWidget* parent = nullptr);
    ~CSettingPageTools() override;

    void loadSetting();
    void setEditable(bool editable);
    // The names the other settings pages use.
    void loadSettings() { loadSetting(); }
    void setPageEnabled(bool enabled) { setEditable(enabled); }

private slots:
    void slotChangedSettingPresetUse(bool use);
    void slotClickedMemoCommentAdd();
    void slotClickedMemoCommentDelete();
    void slotClickedMemoListUp();
    void slotClickedtMemoListDown();
    void slotClickedtMemoList();
    void slotMemoCommentChanged(const QString& text);

private:
    using CTools = kalvora::CSharingSettingData::CTools;
    using CPreset = kalvora::CSharingSettingData::CPreset;
    void buildForm();
    void connectControls();
    CTools* tools() const;
    void refreshPresets();
    void updatePresetControls(bool use);
    void movePreset(int from, int to);

    kalvora::CSettingData* m_pSettingData = nullptr;
    QList<CPreset> m_presets;
    QList<QRadioButton*> m_groupButtons; // None, View, Measurement, Annotation, Capture, Etc
    QList<QComboBox*> m_combos;          // in the order of the combo table
    QList<CColorButton*> m_colours;      // in the order of the colour table
    QRadioButton* m_pRdoUnitShow = nullptr;
    QRadioButton* m_pRdoUnitHide = nullptr;
    QRadioButton* m_pRdoPresetUse = nullptr;
    QRadioButton* m_pRdoPresetNone = nullptr;
    QLineEdit* m_pEdtComment = nullptr;
    QPushButton* m_pBtnAdd = nullptr;
    QPushButton* m_pBtnDelete = nullptr;
    QPushButton* m_pBtnUp = nullptr;
    QPushButton* m_pBtnDown = nullptr;
    QListWidget* m_pLstPreset = nullptr;
};
