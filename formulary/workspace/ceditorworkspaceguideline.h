#pragma once
// The guideline definitions of one modality: a list with an analysis filter,
// the details of the guideline shown (a line through two landmarks with its
// extensions, or an arc around a landmark with a measurement as radius), and
// add, copy-add, modify and delete driven by the main window's top bar.

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class CLabelWithButton;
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

class CEditorWorkspaceGuideline : public QWidget
{
    Q_OBJECT
public:
    CEditorWorkspaceGuideline(int editMode, kalvora::CAnalysisData* analysisData, QWidget* parent = nullptr);
    ~CEditorWorkspaceGuideline() override;

    void setAnalysisType(const QString& modality);
    void setEditMode(bool on);
    void addItem();
    bool copyAddItem();
    bool modifyItem();
    void deleteItem();
    bool isEditing() const { return m_bEditing; }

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

signals:
    void signalFinishEdit();

private slots:
    void slotListSelectionChanged();
    void slotChangedAnalysisFilter(int index);
    void slotChangedGuidelineType(int index);
    void slotChangedGuidelineStart(int index);
    void slotChangedGuidelineEnd(int index);
    void slotSave();
    void slotCancel();
    void slotOpenImage();
    void slotGuidelineUpdated();
    void slotDescriptionChanged();

private:
    void buildForm();
    void refreshList();
    void showItem(const QString& label);
    void selectRow(int row);
    void selectLabel(const QString& label);
    void warn(const char* text);
    void showDefaultImage();

    SForm* m_ui = nullptr;
    kalvora::CAnalysisData* m_pAnalysisData = nullptr;
    QString m_strAnalysisType;
    kalvora::CGuideline* m_pGuideline = nullptr;
    CLabelWithButton* m_pImageLabel = nullptr;
    bool m_bModify = false;
    int m_nEditMode = 0;
    QValidator* m_pAngleValidator = nullptr;
    QValidator* m_pLengthValidator = nullptr;
    QString m_strLastAnalysisType;
    QString m_strAnalysisFilter;
    bool m_bEditing = false;
    // The description picture: chosen in this edit, else the one kept.
    bool m_bImageChosen = false;
    QImage m_keptImage;
    // The shown guideline as it was when editing began, to put back when
    // the server refuses the change.
    std::unique_ptr<kalvora::CGuideline> m_pBackup;
};
