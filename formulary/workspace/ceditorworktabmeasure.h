/*
 * Supports two kinds of editing in one widget: regrouping the measurements, flagged by m_editable,
 * and changing the selected analysis's own norm values, flagged by m_specificEdit. The widgets sit
 * in SForm behind m_ui. Race, age type and gender as selected there, together with m_measurement
 * and m_analysisName, form the key under which norm values are looked up and stored. Both lists
 * and all those selectors are locked while norm values are edited, so the key at saving is the key
 * that was shown. Both kinds of editing share the Save and Cancel buttons, so ending one must not
 * switch them off for the other.
 */
#pragma once
// How the selected analysis's measurements are arranged in named groups: a
// tree of the groups with their measurements, a table of the measurements
// not yet grouped (chosen by an analysis filter), moves between and within
// them, group add, rename and delete, and the details of the measurement
// last clicked. The workspace saves the edited groups and their order.

#include "smeasurementsgroup.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

// Pointers are enough for these types here. SEditedMeasurementsGroup is held by value in a QVector
// and needs its full header.
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace kalvora {
class CAnalysisData;
class CMeasurement;
struct SFormulaParam;
}

class CEditorWorkTabMeasure : public QWidget
{
    Q_OBJECT
public:
    explicit CEditorWorkTabMeasure(QWidget* parent = nullptr);
    ~CEditorWorkTabMeasure() override;

    void setAnalysisData(const QString& modality, kalvora::CAnalysisData* analysisData);
    void setAnalysis(const QString& name, const QString& label);
    void setEditMode(bool editable);
    QVector<kalvora::SEditedMeasurementsGroup> getEditedMeasurementGroups() const;
    QStringList getGroupNames() const;
    void updateLists();
    void updateSpecificEditButton();

    // Plain pointers to the form's widgets, null until the build methods set them. Whatever reads
    // a member must therefore run after the form is built.
    struct SForm
    {
        QPushButton* btnEditorListUp = nullptr;
        QPushButton* btnEditorListDown = nullptr;
        QPushButton* btnEditorListContain = nullptr;
        QPushButton* btnEditorListRelieve = nullptr;
        QLabel* lblEditorAnalysisSelected = nullptr;
        QPushButton* btnEditorAnalysisAddGroup = nullptr;
        QTreeWidget* trwEditorAnalysisMeasure = nullptr;
        QComboBox* cmbEditorAnalysis = nullptr;
        QTableWidget* tbwEditorAnalysisMeasureAll = nullptr;
        QTabWidget* tabWidget = nullptr;
        QLineEdit* edtEditorMeasureName = nullptr;
        QLineEdit* edtEditorMeasureShortName = nullptr;
        QLineEdit* edtEditMeasureA = nullptr;
        QLineEdit* edtEditMeasureB = nullptr;
        QLineEdit* edtEditMeasureC = nullptr;
        QLineEdit* edtEditMeasureD = nullptr;
        QPlainTextEdit* edtEditorMeasureDescription = nullptr;
        QLabel* lblImage = nullptr;
        QPushButton* btnEditorAnalysisMeasureSave = nullptr;
        QPushButton* btnEditorAnalysisMeasureCancel = nullptr;
        QPushButton* btnParameter = nullptr;
        // The Standard Data page.
        QLineEdit* edtEditorMeasureNameData = nullptr;
        QRadioButton* rdoSDTypeDefault = nullptr;
        QRadioButton* rdoSDTypeSpecific = nullptr;
        QComboBox* cmbEditorRace = nullptr;
        QRadioButton* rdoEditorHellmanAge = nullptr;
        QRadioButton* rdoEditorChrolonologic = nullptr;
        QRadioButton* rdoEditorMale = nullptr;
        QRadioButton* rdoEditorFemale = nullptr;
        QStackedWidget* stwEditorStandardData = nullptr;
        // Position k in these lists is position k in a stored mean or SD list. The build appends
        // to them, so it must run once and in heading order.
        QVector<QLineEdit*> chronologicMeans; // ages 9 to 18
        QVector<QLineEdit*> chronologicSDs;
        QVector<QLineEdit*> hellmanMeans; // stages II A to V A
        QVector<QLineEdit*> hellmanSDs;
        QLineEdit* edtEditorModelMean = nullptr;
        QLineEdit* edtEditorModelSD = nullptr;
        QCheckBox* chkApplyAllMean = nullptr;
        QCheckBox* chkApplyAllSD = nullptr;
        QPushButton* btnEditorAnalysisMeasureSpecificEdit = nullptr;
    };
    // The reference is const, but the widgets behind its pointers can still be changed through it.
    // m_ui must be set before the call.
    const SForm& form() const { return *m_ui; }

signals:
    void signalSave();
    void signalCancel();
    // Sent by setSpecificEditMode() with the flag it was given, both on entering and on leaving
    // the mode.
    void signalSetSepcificEdit(bool bMode);

private slots:
    void slotAddGroup();
    void slotClickedListUp();
    void slotClickedListDown();
    void slotClickedListContain();
    void slotClickedListRelieve();
    void slotShowContextMenu(const QPoint& point);
    void slotTreeSelectionChanged();
    void slotTreeSelectionChanged(QTreeWidgetItem* itemTree, int column);
    void slotListSelectionChanged();
    void slotListSelectionChanged(QTableWidgetItem* itemList);
    void slotChangedAnalysisFilter(int nIndex);
    void slotSave();
    void slotCancel();
    void slotRenameGroup();
    void slotDeleteGroup();
    // Two overloads because the radio buttons and the race combo send different arguments. Both
    // end in updateStandardData(), and a connect needs QOverload to choose between them.
    void slotUpdateStandardData();
    void slotUpdateStandardData(int index);
    void slotUpdateStandardDataDefault();
    void slotUpdateStandardDataSpecific();
    void slotSpecificEdit();
    void slotReturnPressed();
    void slotSetFocusSave();
    void slotDescriptionChanged();
    void slotChangedMeanAll();
    void slotChangedSDAll();
    void slotChangedMeanChronologicUpdate(const QString& textValue);
    void slotChangedMeanHellmanUpdate(const QString& textValue);
    void slotChangedSDChronologicUpdate(const QString& textValue);
    void slotChangedSDHellmanUpdate(const QString& textValue);
    void slotChangeParameter(bool checked);

private:
    void buildForm();
    QWidget* buildListsRow();
    QWidget* buildPropertyPage();
    QLayout* buildButtonRow();
    void setupListHeaders();
    void showMeasurement(const QString& label);
    QString formulaParamText(const kalvora::SFormulaParam& param) const;
    void selectTreeItem(const QString& label);
    void selectTableItem(const QString& label);
    int indexOfGroupItem(const QString& name) const;
    int indexOfShownMeasurement(const QString& label) const;
    int shownMeasurementCount() const;
    bool isCephaloLateral() const;
    void warn(const char* text);
    // The Standard Data page.
    QWidget* buildStandardDataPage();
    void connectStandardDataPage();
    void fillRaceCombo();
    void updateStandardData();
    void showStandardValues(const QVector<float>& means, const QVector<float>& sds, int dentalAgeType);
    void clearStandardValues();
    void setSpecificEditMode(bool b);
    // True means nothing is left to save, which includes unchanged values and no measurement
    // shown. False means the store did not end as stored.
    bool saveSpecificStandardData();
    // Both results are overwritten on each call, so their earlier values do not matter.
    void isStandardDataEmpty(int dentalAgeType, bool& meansEmpty, bool& sdsEmpty) const;
    void setValueValidators();
    void copyFirstValue(const QVector<QLineEdit*>& fields, const QString& text);

    SForm* m_ui = nullptr;
    // May be null: the race list then stays empty, and a save changes only the measurement in
    // memory.
    kalvora::CAnalysisData* m_analysisData = nullptr;
    QString m_modality;
    QVector<kalvora::SEditedMeasurementsGroup> m_groups;
    QStringList m_candidateLabels;
    bool m_editable = false;
    // Set only through setSpecificEditMode(), which also switches the widgets that must agree with
    // it.
    bool m_specificEdit = false;
    kalvora::CMeasurement* m_measurement = nullptr;
    QString m_analysisName;
    // While true, choosing the analysis's own data shows the values but leaves the Edit button
    // off.
    bool m_listSelected = false;
};
