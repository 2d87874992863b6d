#pragma once
// Read-only facts about one recordset image: the patient it belongs to, the
// file (type, dimension, resolution, size, modality, position) and the
// acquisition (date, kVp, mA, dose). DICOM files are described from their
// attributes, other files from the picture, the image record and the current
// patient. Construct, exec, destroy.

#include "cuifxdialogbase.h"
#include "data/recordset/crecordsetimage.h"

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace kalvora {

class CFileInformationDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CFileInformationDialog(const CRecordsetImage& image, QWidget* parent = nullptr);
    ~CFileInformationDialog() override;

private slots:
    void slotClickedButtonBox(QAbstractButton* button);

private:
    void buildForm();
    void chooseFile();
    void gatherValues();
    void readDicomValues();
    void readPictureValues(bool is3D);
    void takePatientValues();
    void fillFields();

    CRecordsetImage m_image;
    QString m_strFilePath;
    bool m_bIsDicom = false;
    bool m_bFilled = false;
    QString m_strChartNo;
    QString m_strGender;
    QString m_strName;
    QString m_strAge;
    QString m_strFileType;
    QString m_strDimension;
    QString m_strResolution;
    QString m_strDataSize;
    QString m_strModality;
    QString m_strPosition;
    QString m_strDate;
    QString m_strKVp;
    float m_fDoseAreaProduct = 0.0f;
    QString m_strMA;

    QDialogButtonBox* m_pButtonBox = nullptr;
    QLabel* m_pLblNotice = nullptr;
};

} // namespace kalvora
