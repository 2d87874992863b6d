#pragma once
// The chart editor's small dialogs: the dental chart that edits a tooth code
// map, and the text of a label. The caller reads the result member after an
// accepted exec.

#include "cuifxdialogbase.h"

#include <QMap>

class CToothCodeWidget;
class QAbstractButton;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;

class CChartToothCode : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CChartToothCode(QWidget* parent = nullptr);

    // Call once before exec.
    void setToothCodes(const QMap<int, bool>& codes);
    CToothCodeWidget* toothCodeWidget() const { return m_pToothCodeWidget; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

    QMap<int, bool> m_mapSelectedCode;

public slots:
    void slotClickedButtonBox(QAbstractButton* button);
    void slotToothCodeChecked(int code, bool checked);

private:
    void setupUi();

    CToothCodeWidget* m_pToothCodeWidget = nullptr;
    QGridLayout* m_pToothCodeLayout = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};

class CChartLabelBox : public CUIFXDialogBase
{
    Q_OBJECT
public:
    enum EMode { eAdd = 0, eEdit = 1 };

    explicit CChartLabelBox(int mode, QWidget* parent = nullptr);

    void setLabelText(const QString& text);
    QPlainTextEdit* editor() const { return m_pEditor; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

    int m_nMode = eAdd;
    QString m_strLabelText;

public slots:
    void slotTextChanged();
    void slotClickedButtonBox(QAbstractButton* button);

private:
    void setupUi();

    QLabel* m_pTitle = nullptr;
    QPlainTextEdit* m_pEditor = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
