#pragma once
// Where the names of one analysis's measurements are drawn on a traced image:
// the display parameters of its measurement entries, previewed on a reference
// picture and stored with the analysis on Apply.

#include "cuifxdialogbase.h"
#include "displayparameters.h"

#include <QMap>
#include <QString>
#include <QStringList>

class CImageLabel;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStyledItemDelegate;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kalvora {
class CAnalysisData;
struct SMeasurementsGroup;
}

class CParameterSettingDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CParameterSettingDialog(const QString& modality, const QString& analysisName, kalvora::CAnalysisData* analysisData,
                            QWidget* parent = nullptr);
    ~CParameterSettingDialog() override;

    // The form's widgets, for the measurement tab and tests.
    struct SForm
    {
        QWidget* wdgImage = nullptr;
        CImageLabel* lblImage = nullptr;
        QLabel* lblAnalysis = nullptr;
        QTreeWidget* trdMeasurement = nullptr;
        QLabel* lblLanmarkList = nullptr;
        QLabel* lblUseLandmark = nullptr;
        QLabel* lblParameterTitle = nullptr;
        QLabel* lblParameterType = nullptr;
        QComboBox* cmbType = nullptr;
        QLabel* lblParameterLandmarkA = nullptr;
        QComboBox* cmbLandmarkA = nullptr;
        QLabel* lblParameterLandmarkB = nullptr;
        QComboBox* cmbLandmarkB = nullptr;
        QLabel* lblParameterMoveX = nullptr;
        QSpinBox* spbX = nullptr;
        QLabel* lblParameterMoveY = nullptr;
        QSpinBox* spbY = nullptr;
        QCheckBox* chkShowMeasurementName = nullptr;
        QPushButton* btnApply = nullptr;
        QDialogButtonBox* buttonBox = nullptr;
    };
    const SForm& form() const { return *m_pForm; }
    QMap<QString, kalvora::SDisplayParameters> displayParameters() const { return m_displayParameters; }

private slots:
    void slotClickedApply(bool);
    void slotClickedButtonBox(QAbstractButton* pButton);
    void slotChangedLandmarkA(const QString&);
    void slotChangedLandmarkB(const QString&);
    void slotChangedType(int nIndex);
    void slotChangedTreeSelection(QTreeWidgetItem* pItem, int nColumn);
    void slotChangedTreeSelection();
    void slotChangedMoveX(int);
    void slotChangedMoveY(int);

private:
    void buildForm();
    void initForm();
    void loadDisplayParameters();
    void connectSignals();
    void showLandmark(QComboBox* box, const QString& name);
    void refillOther(QComboBox* chosen, QComboBox* other);
    kalvora::SDisplayParameters currentFormParameters() const;
    void updatePreview(const kalvora::SDisplayParameters& record);
    void updatePreviewFromForm() { updatePreview(currentFormParameters()); }

    SForm* m_pForm = nullptr;
    QString m_strModality;
    QString m_strAnalysisName;
    kalvora::CAnalysisData* m_pAnalysisData = nullptr;
    kalvora::CReferencePoints m_referencePoints;
    QStringList m_landmarkNames;
    QMap<QString, kalvora::SDisplayParameters> m_displayParameters;
    QStyledItemDelegate* m_pDelegate = nullptr;
};
