#pragma once
// What the landmark, measurement and guideline workspaces share: the list of
// one modality's definitions, the description and its picture, the edit state,
// and the top bar's add, copy-add, modify and delete.

#include "unsettleddefinitions.h"

#include <QImage>
#include <QString>
#include <QWidget>

class CLabelWithButton;
class CUnsettledStrip;
class QPlainTextEdit;
class QTableWidget;

namespace kalvora {
class CAnalysisData;
}

class CEditorWorkspaceBase : public QWidget
{
    Q_OBJECT
public:
    ~CEditorWorkspaceBase() override;

    virtual void setAnalysisType(const QString& modality) = 0;
    virtual void setEditMode(bool on) = 0;
    virtual void addItem() = 0;
    virtual bool copyAddItem() = 0;
    virtual bool modifyItem() = 0;
    virtual void deleteItem() = 0;
    bool isEditing() const { return m_bEditing; }

signals:
    void signalFinishEdit();

protected:
    // A list that selects quietly emits no selection change of its own.
    CEditorWorkspaceBase(int editMode, kalvora::CAnalysisData* analysisData, bool quietSelect, QWidget* parent);

    virtual void showItem(const QString& label) = 0;
    // A definition of this kind has the text as its label or its name.
    virtual bool isNameTaken(const QString& text) const = 0;

    // The form's list and description; right after the form is built.
    void setListParts(QTableWidget* list, QPlainTextEdit* description);
    // The strip of the kind's creates whose answer was lost, to go under the list.
    QWidget* makeUnsettledStrip(kalvora::EDefinitionKind kind);
    // The strip shows those of the modality shown; with every fill of the list.
    void showUnsettled();
    // The picture button and the description's bound; after the form is built.
    void connectDescription();
    void warn(const char* text);
    void showDefaultImage();
    void selectRow(int row);
    void selectLabel(const QString& label);
    // The label with " copy" added until no definition has it.
    QString copyName(const QString& label) const;
    // The program's own definitions change only in the migration mode.
    bool mayChange(bool userAdded) const { return userAdded || m_nEditMode == 1; }
    // The state every edit starts and ends with; `current` is the shown definition's picture.
    void setEditState(bool on, const QImage& current);

protected slots:
    void slotListSelectionChanged();
    void slotOpenImage();
    void slotDescriptionChanged();

protected:
    kalvora::CAnalysisData* m_pAnalysisData = nullptr;
    QString m_strAnalysisType;
    CLabelWithButton* m_pImageLabel = nullptr;
    bool m_bModify = false;
    int m_nEditMode = 0;
    bool m_bEditing = false;
    // The description picture: chosen in this edit, else the one kept.
    bool m_bImageChosen = false;
    QImage m_keptImage;

private:
    const bool m_quietSelect;
    QTableWidget* m_pList = nullptr;
    QPlainTextEdit* m_pDescription = nullptr;
    CUnsettledStrip* m_pUnsettled = nullptr;
    kalvora::EDefinitionKind m_unsettledKind = kalvora::EDefinitionKind::eLandmark;
};
