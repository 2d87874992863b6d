/*
 * Lets a user choose and order an analysis's guidelines through two lists and a detail pane. Its
 * owner passes in a modality with its data and then an analysis, reads the result with
 * getGuidelineNames, and learns of the user's choice through signalSave and signalCancel. The
 * slots, builders and update methods share the widgets in SForm, the two label lists and the
 * current guideline.
 */
#pragma once
// The analysis's guidelines and their order: the left list is the analysis's,
// the right one offers guidelines picked by an analysis filter, the arrows
// move entries between and within them, and a read-only pane shows the
// guideline last clicked. Lists show labels; the workspace saves the names.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;

namespace kalvora {
class CAnalysisData;
class CGuideline;
}

class CEditorWorkTabGuideline : public QWidget
{
    Q_OBJECT
public:
    explicit CEditorWorkTabGuideline(QWidget* parent = nullptr);
    ~CEditorWorkTabGuideline() override;

    void setAnalysisData(const QString& modality, kalvora::CAnalysisData* analysisData);
    void setAnalysis(const QString& name, const QString& label);
    void setEditMode(bool editable);
    QStringList getGuidelineNames() const;

    // The form, for tests.
    struct SForm
    {
        QLabel* lblEditorAnalysisSelected = nullptr;
        QTableWidget* tbwEditorAnalysisGuideline = nullptr;
        QTableWidget* tbwEditorAnalysisGuidelineAll = nullptr;
        QComboBox* cmbEditorAnalysis = nullptr;
        QPushButton* btnEditorListUp = nullptr;
        QPushButton* btnEditorListDown = nullptr;
        QPushButton* btnEditorListContain = nullptr;
        QPushButton* btnEditorListRelieve = nullptr;
        QLineEdit* edtEditorGuidelineName = nullptr;
        QStackedWidget* stwAnalysisGuidLineType = nullptr;
        QLineEdit* edtEditorGuidelineA = nullptr;
        QLineEdit* edtEditorGuidelineB = nullptr;
        QPlainTextEdit* edtEditorGuidelineDescription = nullptr;
        QLineEdit* edtEditorGuidearcA = nullptr;
        QLineEdit* edtEditorGuidearcB = nullptr;
        QLineEdit* edtEditorGuidearcDescription = nullptr;
        QLabel* lblImage = nullptr;
        QPushButton* btnEditorAnalysisMeasureSave = nullptr;
        QPushButton* btnEditorAnalysisMeasureCancel = nullptr;
    };
    // The struct is const here but the widgets behind its pointers are not: a test can click a
    // button or fill a field, yet can't replace a widget. The reference is valid only as long as
    // m_ui is.
    const SForm& form() const { return *m_ui; }

signals:
    void signalSave();
    void signalCancel();

private slots:
    void slotClickedListUp();
    void slotClickedListDown();
    void slotClickedListContain();
    void slotClickedListRelieve();
    // This slot and the list-all slot each come in two forms, so a connect by member pointer has
    // to pick one with QOverload.
    void slotListSelectionChanged();
    void slotListSelectionChanged(QTableWidgetItem* itemGuideline);
    void slotListAllSelectionChanged();
    void slotListAllSelectionChanged(QTableWidgetItem* itemGuideline);
    void slotChangedAnalysisFilter(int nIndex);
    void slotSave();
    void slotCancel();
    void slotDescriptionChanged();

private:
    // A kind's page: its two points and its description field.
    struct STypePage
    {
        const char* page;
        const char* grid;
        struct
        {
            const char* label;
            QString text;
            const char* field;
            // Pointing at a member of SForm lets one builder serve different pages: the
            // specification says which form pointer the new field belongs in.
            QLineEdit* SForm::*edit;
        } points[2];
        const char* descriptionLabel;
        // A function that takes the parent and returns a widget, because the kinds differ here:
        // SForm has a QPlainTextEdit for one description and a QLineEdit for the other.
        std::function<QWidget*(QWidget*)> description;
        int firstLabelWidth;
    };

    void buildForm();
    QWidget* buildListsRow();
    QWidget* buildDetail();
    QWidget* buildTypePage(const STypePage& spec);
    QLayout* buildButtonRow();
    void updateLists();
    void showGuideline(const QString& label);

    SForm* m_ui = nullptr;
    // A raw pointer that starts out null, so code that can run before setAnalysisData has to check
    // it.
    kalvora::CAnalysisData* m_analysisData = nullptr;
    QString m_modality;
    kalvora::CGuideline* m_guideline = nullptr;
    QStringList m_guidelineLabels;
    QStringList m_candidateLabels;
    bool m_editable = false;
};
