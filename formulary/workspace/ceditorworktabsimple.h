/*
 * The constructor builds the form, then setAnalysisData and setAnalysis fill it in that order, and
 * the private slots react to the list and the description.
 */
#pragma once
// The landmarks the selected analysis needs traced by hand, read-only, with
// the details of the one selected in the list.

#include <QString>
#include <QVector>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace kalvora {
class CAnalysisData;
}

class CEditorWorkTabSimple : public QWidget
{
    Q_OBJECT
public:
    explicit CEditorWorkTabSimple(QWidget* parent = nullptr);
    ~CEditorWorkTabSimple() override;

    void setAnalysisData(const QString& modality, kalvora::CAnalysisData* analysisData);
    void setAnalysis(const QString& name);

    // The widgets that code reaches after the form is built; the struct does not own them.
    struct SForm
    {
        QTableWidget* tbwEditorAnalysisLandmark = nullptr;
        QLineEdit* edtEditorLandmarkName = nullptr;
        QLineEdit* edtEditorLandmarkShortName = nullptr;
        QComboBox* cmbEditorLandmarkType = nullptr;
        QPlainTextEdit* edtEditorLandmarkDescription = nullptr;
        QLabel* lblImage = nullptr;
    };
    // The struct is const, but the widgets behind its pointers can still be changed by the caller.
    const SForm& form() const { return *m_ui; }

private slots:
    void slotListSelectionChanged();
    void slotDescriptionChanged();

private:
    void buildForm();
    void updateList(const QVector<QString>& names);
    void showLandmark(const QString& name);

    SForm* m_ui = nullptr;
    // Borrowed, and null until setAnalysisData is called.
    kalvora::CAnalysisData* m_analysisData = nullptr;
    QString m_modality;
};
