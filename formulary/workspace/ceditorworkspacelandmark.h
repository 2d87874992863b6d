#pragma once
// The landmark definitions of one modality: a list filtered by kind, the
// details of the landmark shown (soft-tissue outlines with their member
// landmarks, constructed landmarks with a formula and up to eight inputs),
// and add, copy-add, modify and delete driven by the main window's top bar.

#include "ceditorworkspacebase.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>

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

class CEditorWorkspaceLandmark : public CEditorWorkspaceBase
{
    Q_OBJECT
public:
    CEditorWorkspaceLandmark(int editMode, kalvora::CAnalysisData* analysisData, QWidget* parent = nullptr);
    ~CEditorWorkspaceLandmark() override;

    void setAnalysisType(const QString& type) override;
    void setEditMode(bool on) override;
    void addItem() override;
    bool copyAddItem() override;
    bool modifyItem() override;
    void deleteItem() override;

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

private slots:
    void slotChangedLandmarkType(int index);
    void slotChangedLandmarkTypeContent(int index);
    void slotSave();
    void slotCancel();
    void slotClickedSoftListUp();
    void slotClickedSoftListDown();
    void slotClickedSoftListAdd();
    void slotClickedSoftListDelete();
    void slotLandmarkUpdated();
    void slotSelectedSofttissueLandmark(QListWidgetItem* item);

private:
    void buildForm();
    void refreshList();
    void showItem(const QString& label) override;
    bool isNameTaken(const QString& text) const override;
    void refreshSoftTissueLists();
    void fillParameterCombos();
    void fillFormulaTypes();
    void setMemberButtons(bool enabled);

    SForm* m_ui = nullptr;
    kalvora::CLandmark* m_pLandmark = nullptr;
    bool m_bAdd = false;
    QStringList m_lstOutlineLandmarks;
    QStringList m_lstSoftTissueLandmarks;
    // The shown landmark as it was when editing began, to put back when the
    // server refuses the change.
    std::unique_ptr<kalvora::CLandmark> m_pBackup;
};
