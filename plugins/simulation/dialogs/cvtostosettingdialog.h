#pragma once
// The server's soft-tissue ratios, one record at a time by classification and
// landmark; Modify, Save puts the values typed onto the server's record as it
// is then (a value another workstation changed too is the user's choice).

#include "cuifxdialogbase.h"
#include "zezedor/svtostosettinginfo.h"

#include <QMap>
#include <QVector>

class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QDoubleValidator;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStyledItemDelegate;

typedef kpquellarclient::zezedor::SVTOSTOSettingInfo SVTOSTOSetting;
typedef kpquellarclient::zezedor::SSoftTissueMovementInfo SSoftTissueMovement;

struct SSettingRow
{
    QLabel* landmark = nullptr;
    QLineEdit* x = nullptr;
    QLineEdit* y = nullptr;
    QLabel* xLabel = nullptr;
    QLabel* yLabel = nullptr;
};

// The dialog's form, built in code.
class Ui_CVTOSTOSettingDialog
{
public:
    static constexpr int kRowCount = 19;

    QWidget* wdgDialogCenter = nullptr;
    QLabel* lblVTOSettingClassTitle = nullptr;
    QLabel* lblVTOSettingLandmarkTitle = nullptr;
    QComboBox* cmbVTOSettingClassTitle = nullptr;
    QComboBox* cmbVTOSettingLandmarkTitle = nullptr;
    QGroupBox* grbVTOSTOSetting = nullptr;
    QPushButton* btnVTOSettingModify = nullptr;
    QPushButton* btnVTOSettingSave = nullptr;
    QPushButton* btnVTOSettingCancel = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    SSettingRow rows[kRowCount];

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class CVTOSTOSettingDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CVTOSTOSettingDialog(QWidget* parent = nullptr);
    ~CVTOSTOSettingDialog() override;

    const Ui_CVTOSTOSettingDialog* form() const { return m_pUi; }
    QVector<SVTOSTOSetting> settings() const { return m_vecSettings; }
    bool isSaved() const { return m_bSaved; }

private slots:
    void slotClickedModifyBtn();
    void slotClickedSaveBtn();
    void slotClickedCancelBtn();
    void slotClickedButtonBox(QAbstractButton* button);
    void slotComboBoxItemChanged(int index);

private:
    void initDialog();
    void buildRows();
    void connectSignals();
    bool fetchSettings();
    // The server's records; false when they could not be read.
    bool readServerSettings(QVector<SVTOSTOSetting>* out);
    // Stores the values changed from `read` to `typed` onto the server's
    // record as it is now; *stored is what the server then holds.
    bool storeOntoServerCopy(const SVTOSTOSetting& read, const SVTOSTOSetting& typed, SVTOSTOSetting* stored);
    void fillSelectors();
    void showSelectedSetting();
    void showSetting(const SVTOSTOSetting& setting);
    void setEditMode(bool edit);
    bool pushSetting(const SVTOSTOSetting& setting);
    int selectedSetting() const;

    QList<int> m_hiddenRows;
    QVector<SVTOSTOSetting> m_vecSettings;
    QVector<SSettingRow*> m_vecRows;
    QMap<QString, SSettingRow*> m_rowMap;
    Ui_CVTOSTOSettingDialog* m_pUi = nullptr;
    bool m_bSaved = false;
};
