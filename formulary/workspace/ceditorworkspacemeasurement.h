#pragma once
// The measurement definitions of one modality: a list with an analysis
// filter, the definition of the measurement shown (a formula with up to four
// parameters: landmarks, measurements, the patient's age or a typed value),
// and add, copy-add, modify and delete driven by the main window's top bar;
// beside it the measurement's standard data (the filtered analysis's, else
// the default ones) by race, dental-age scheme and gender, edited with the
// measurement, and the race setting.

#include "cformula.h"
#include "cstandarddata.h"

#include "ceditorworkspacebase.h"

#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleValidator;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace kalvora {
class CAnalysisData;
class CMeasurement;
struct SFormulaParam;
}

class CEditorWorkspaceMeasurement : public CEditorWorkspaceBase
{
    Q_OBJECT
public:
    CEditorWorkspaceMeasurement(int editMode, kalvora::CAnalysisData* analysisData, QWidget* parent = nullptr);
    ~CEditorWorkspaceMeasurement() override;

    // How one standard value is shown: -999999 empty, otherwise two decimals.
    static void setValueText(QLineEdit* edit, float value);

    void setAnalysisType(const QString& modality) override;
    void setEditMode(bool on) override;
    void addItem() override;
    bool copyAddItem() override;
    bool modifyItem() override;
    void deleteItem() override;

    struct SForm
    {
        QComboBox* cmbEditorAnalysisType = nullptr;
        QTableWidget* tbwEditorMeasureList = nullptr;
        QLineEdit* edtEditorMeasureName = nullptr;
        QComboBox* cmbEditorMeasureType = nullptr;
        QVector<QComboBox*> parameters; // A to D
        QLineEdit* edtEditorMeasureAnalysis = nullptr;
        QPlainTextEdit* edtEditorMeasureDescription = nullptr;
        QWidget* wdgEditorMeasureImage = nullptr;
        QPushButton* btnEditorMeasureSave = nullptr;
        QPushButton* btnEditorMeasureCancel = nullptr;
        // Standard data.
        QComboBox* cmbEditorRace = nullptr;
        QPushButton* btnEditorMeasureRaceSetting = nullptr;
        QRadioButton* rdoEditorMale = nullptr;
        QRadioButton* rdoEditorFemale = nullptr;
        QRadioButton* rdoEditorHellmanAge = nullptr;
        QRadioButton* rdoEditorChrolonologic = nullptr;
        QStackedWidget* stwEditorStandardData = nullptr;
        QVector<QLineEdit*> chronologicMeans; // ages 9 to 18
        QVector<QLineEdit*> chronologicSDs;
        QVector<QLineEdit*> hellmanMeans; // stages II A to V A
        QVector<QLineEdit*> hellmanSDs;
        QCheckBox* chkApplyAllMean = nullptr;
        QCheckBox* chkApplyAllSD = nullptr;
    };
    const SForm& form() const { return *m_ui; }

private slots:
    void slotChangedAnalysis(int index);
    void slotChangedMeasureType(int index);
    void slotSave();
    void slotCancel();
    void slotMeasurementUpdated();
    void slotChangedComboBoxIndex(int index);
    void slotClickedRaceSetting();
    void slotUpdateStandardData();
    void slotUpdateStandardData(int index);
    void slotChangedMeanAll();
    void slotChangedSDAll();
    void slotChangedMeanChronologicUpdate(const QString& textValue);
    void slotChangedMeanHellmanUpdate(const QString& textValue);
    void slotChangedSDChronologicUpdate(const QString& textValue);
    void slotChangedSDHellmanUpdate(const QString& textValue);
    void slotReturnPressed();
    void slotSetFocusSave();

private:
    void buildForm();
    void refreshList();
    void showItem(const QString& label) override;
    bool isNameTaken(const QString& text) const override;
    void fillParameterLists(const QString& formulaName);
    void updateParameterFields();
    void selectParameter(const kalvora::SFormulaParam& parameter, QComboBox* list);
    bool readParameter(QComboBox* list, const QString& kind, QVector<kalvora::SFormulaParam>* params) const;
    // Standard data.
    QWidget* buildStandardDataArea();
    void connectStandardDataArea();
    void showStandardData();
    QString standardDataAnalysis(const QString& race, int type, int gender) const;
    void showStandardValues(const QVector<float>& means, const QVector<float>& sds, bool hellman);
    void fileShownValuesInto(kalvora::CMeasurement* target) const;
    bool isUnchanged(const QString& name, const QString& formulaName, const QVector<kalvora::SFormulaParam>& params,
                     const QImage& picture) const;
    void fileShownValues();
    void fillRaceList();
    void applyStandardDataDefaults();
    void installStandardValueValidator();
    void takeStandardDataBackup();
    void putStandardDataBackup();
    QVector<QLineEdit*> valueFields() const;

    SForm* m_ui = nullptr;
    kalvora::CMeasurement* m_pMeasurement = nullptr;
    QVector<kalvora::CFormula> m_vecFormulas;
    QString m_strLastAnalysisType;
    QString m_strAnalysisFilter;
    int m_nEditAction = 0;
    QDoubleValidator* m_pInputValueValidator = nullptr;
    QString m_strRace;
    int m_nAgeType = 1;
    int m_nGender = 0;
    // The analysis of the entry shown for that key; empty for the default entry.
    QString m_strStandardAnalysis;
    // The standard data of the measurement an add or modify began on.
    bool m_bStandardDataBackup = false;
    QString m_strBackupName;
    QVector<kalvora::CStandardData> m_vecStandardDataBackup;
    // The definition as it was when a modify began, to put back when the
    // server refuses the change.
    struct SDefinitionBackup
    {
        QString label;
        QString description;
        QImage image;
        QString formulaName;
        QVector<kalvora::SFormulaParam> params;
    } m_definitionBackup;
};
