#pragma once
// The guideline definitions of one modality: a list with an analysis filter,
// the details of the guideline shown (a line through two landmarks with its
// extensions, or an arc around a landmark with a measurement as radius), and
// add, copy-add, modify and delete driven by the main window's top bar.

#include "ceditorworkspacebase.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QValidator;

namespace kalvora {
class CAnalysisData;
class CGuideline;
}

class CEditorWorkspaceGuideline : public CEditorWorkspaceBase
{
    Q_OBJECT
public:
    CEditorWorkspaceGuideline(int editMode, kalvora::CAnalysisData* analysisData, QWidget* parent = nullptr);
    ~CEditorWorkspaceGuideline() override;

    void setAnalysisType(const QString& modality) override;
    void setEditMode(bool on) override;
    void addItem() override;
    bool copyAddItem() override;
    bool modifyItem() override;
    void deleteItem() override;

    struct SForm
    {
        QComboBox* cmbEditorAnalysisType = nullptr;
        QTableWidget* tbwEditorGuidelineList = nullptr;
        QLineEdit* edtEditorGuidelineName = nullptr;
        QComboBox* cmbEditorGuidelineTypeContent = nullptr;
        QStackedWidget* stwAnalysisGuidelineType = nullptr;
        QComboBox* cmbEditorGuidelineA = nullptr;
        QComboBox* cmbEditorGuidelineB = nullptr;
        QComboBox* cmbEditorGuidelineStart = nullptr;
        QLineEdit* edtEditorStartLine = nullptr;
        QComboBox* cmbEditorGuidelineEnd = nullptr;
        QLineEdit* edtEditorEndLine = nullptr;
        QComboBox* cmbEditorGuidearcA = nullptr;
        QComboBox* cmbEditorGuidearcB = nullptr;
        QLineEdit* edtEditorGuidearcStart = nullptr;
        QLineEdit* edtEditorGuidearcAngle = nullptr;
        QLineEdit* edtEditorGuidelineAnalysis = nullptr;
        QPlainTextEdit* edtEditorGuidelineDescription = nullptr;
        QWidget* wdgEditorGuidelineImage = nullptr;
        QPushButton* btnEditorGuidelineSave = nullptr;
        QPushButton* btnEditorGuidelineCancel = nullptr;
    };
    const SForm& form() const { return *m_ui; }

private slots:
    void slotChangedAnalysisFilter(int index);
    void slotChangedGuidelineType(int index);
    void slotChangedGuidelineStart(int index);
    void slotChangedGuidelineEnd(int index);
    void slotSave();
    void slotCancel();
    void slotGuidelineUpdated();

private:
    void buildForm();
    void refreshList();
    void showItem(const QString& label) override;
    bool isNameTaken(const QString& text) const override;

    SForm* m_ui = nullptr;
    kalvora::CGuideline* m_pGuideline = nullptr;
    QValidator* m_pAngleValidator = nullptr;
    QValidator* m_pLengthValidator = nullptr;
    QString m_strLastAnalysisType;
    QString m_strAnalysisFilter;
    // The shown guideline as it was when editing began, to put back when
    // the server refuses the change.
    std::unique_ptr<kalvora::CGuideline> m_pBackup;
};
