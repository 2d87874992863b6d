#pragma once
// The landmark definitions of one modality: a list filtered by kind, the
// details of the landmark shown (soft-tissue outlines with their member
// landmarks, constructed landmarks with a formula and up to eight inputs),
// and add, copy-add, modify and delete driven by the main window's top bar.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>

class CLabelWithButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace kalvora {
class CAnalysisData;
class CLandmark;
}

class CEditorWorkspaceLandmark : public QWidget
{
    Q_OBJECT
public:
    CEditorWorkspaceLandmark(int editMode, kalvora::CAnalysisData* analysisData, QWidget* parent = nullptr);
    ~CEditorWorkspaceLandmark() override;

    void setAnalysisType(const QString& type);
    void setEditMode(bool on);
    void addItem();
    bool copyAddItem();
    bool modifyItem();
    void deleteItem();
    bool isEditing() const { return m_bEditing; }

    struct SForm
    {
        QComboBox* cmbEditorLandmarkType = nullptr;
        QTableWidget* tbwEditorLandmarkList = nullptr;
        QLineEdit* edtEditorLandmarkName = nullptr;
        QLineEdit* edtEditorLandmarkShortName = nullptr;
        QComboBox* cmbEditorLandmarkTypeContent = nullptr;
        QStackedWidget* stwEditorLandmarkType = nullptr;
        QListWidget* lstLandmarkSoftTissue = nullptr;
        QComboBox* cmbLandmarkList = nullptr;
        QPushButton* btnLandmarkSoftTissueAdd = nullptr;
        QPushButton* btnLandmarkSoftTissueDelete = nullptr;
        QPushButton* btnLandmarkSoftTissueUp = nullptr;
        QPushButton* btnLandmarkSoftTissueDn = nullptr;
        QVector<QComboBox*> parameters; // A to H
        QLineEdit* edtEditorLandmarkAnalysis = nullptr;
        QPlainTextEdit* edtEditorLandmarkDescription = nullptr;
        QWidget* wdgEditorLandmarkImage = nullptr;
        QPushButton* btnEditorLandmarkSave = nullptr;
        QPushButton* btnEditorLandmarkCancel = nullptr;
    };
    const SForm& form() const { return *m_ui; }

signals:
    void signalFinishEdit();

private slots:
    void slotListSelectionChanged();
    void slotChangedLandmarkType(int index);
    void slotChangedLandmarkTypeContent(int index);
    void slotSave();
    void slotCancel();
    void slotClickedSoftListUp();
    void slotClickedSoftListDown();
    void slotClickedSoftListAdd();
    void slotClickedSoftListDelete();
    void slotOpenImage();
    void slotLandmarkUpdated();
    void slotDescriptionChanged();
    void slotSelectedSofttissueLandmark(QListWidgetItem* item);

private:
    void buildForm();
    void refreshList();
    void showItem(const QString& label);
    void refreshSoftTissueLists();
    void fillParameterCombos();
    void fillFormulaTypes();
    void selectRow(int row);
    void selectLabel(const QString& label);
    void warn(const char* text);
    void showDefaultImage();
    void setMemberButtons(bool enabled);

    SForm* m_ui = nullptr;
    kalvora::CAnalysisData* m_pAnalysisData = nullptr;
    QString m_strAnalysisType;
    kalvora::CLandmark* m_pLandmark = nullptr;
    CLabelWithButton* m_pImageLabel = nullptr;
    bool m_bModify = false;
    bool m_bAdd = false;
    int m_nEditMode = 0;
    QStringList m_lstOutlineLandmarks;
    QStringList m_lstSoftTissueLandmarks;
    bool m_bEditing = false;
    // The description picture: chosen in this edit, else the one kept.
    bool m_bImageChosen = false;
    QImage m_keptImage;
    // The shown landmark as it was when editing began, to put back when the
    // server refuses the change.
    std::unique_ptr<kalvora::CLandmark> m_pBackup;
};
