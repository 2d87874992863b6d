#pragma once
// The editor's control-panel items: the analysis type, the four categories,
// import and export, and exit. They only turn choices into signals.

#include "cuifxcontrolpanelitem.h"

#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QPushButton;

// The item's frame: a 240-wide widget named after its class with the grid
// "gridLayout" holding "wdgControlPanelitem" and its grid "gridLayout_2".
class CControlitemEditorBase : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    CControlitemEditorBase(const char* className, int height, QWidget* parent);

protected:
    QGridLayout* itemGrid() const { return m_pGrid; }
    // A control of the frame, 26 high, in its own row.
    void addControl(QWidget* control, int row);

private:
    QGridLayout* m_pGrid = nullptr;
};

class CControlitemEditorAnalysisType : public CControlitemEditorBase
{
    Q_OBJECT
public:
    explicit CControlitemEditorAnalysisType(QWidget* parent = nullptr);

    // Appends one entry per type; entries already there stay.
    void setAnalysisTypes(const QStringList& types);
    // The entry of that text, case-sensitive; none selected when there is none.
    void selectAnalysisType(const QString& type);
    QComboBox* comboBox() const { return m_pCombo; }

signals:
    void signalChangeAnalysisType(const QString& type);

public slots:
    void slotChangedAnalysisType(int index);

private:
    QComboBox* m_pCombo = nullptr;
    QStringList m_types;
};

class CControlitemEditorCategory : public CControlitemEditorBase
{
    Q_OBJECT
public:
    explicit CControlitemEditorCategory(QWidget* parent = nullptr);

    // Checks "Analysis" without a signal.
    void setAnalysisChecked();
    QPushButton* button(int id) const;

signals:
    void signalAnalysis();
    void signalLandmark();
    void signalGuideline();
    void signalMeasurement();

public slots:
    void slotGroupButtonClicked(QAbstractButton* button);

private:
    QButtonGroup* m_pGroup = nullptr;
};

class CControlitemEditorFunction : public CControlitemEditorBase
{
    Q_OBJECT
public:
    explicit CControlitemEditorFunction(QWidget* parent = nullptr);

    void setButtonsEnabled(bool enabled);
    QPushButton* importButton() const { return m_pImport; }
    QPushButton* exportButton() const { return m_pExport; }

signals:
    void signalImport();
    void signalExport();

public slots:
    void slotImportClicked();
    void slotExportClicked();

private:
    QPushButton* m_pImport = nullptr;
    QPushButton* m_pExport = nullptr;
};

class CControlitemEditorExit : public CControlitemEditorBase
{
    Q_OBJECT
public:
    explicit CControlitemEditorExit(QWidget* parent = nullptr);
    QPushButton* exitButton() const { return m_pExit; }

signals:
    void signalExit();

public slots:
    void slotControlEditorExitClicked();

private:
    QPushButton* m_pExit = nullptr;
};
