#pragma once
// Asks for the name of a custom layout when one is added or renamed: suggests
// a free name and refuses empty, duplicate, reserved, unsafe and over-long ones.

#include "cuifxdialogbase.h"

#include <QVector>

class QLineEdit;

namespace kalvora {

class CLCLayoutItem;

class CLayoutNameDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    enum EMode { eAdd = 0, eRename = 1 };

    CLayoutNameDialog(int nMode, QWidget* parent = nullptr);

    // Called before the dialog runs: the designer's entries and, when
    // renaming, the entry's name (a suggestion when adding).
    void setLayoutNames(const QVector<CLCLayoutItem*>& layouts, const QString& name);
    // The typed text, or the suggestion when nothing was typed (not trimmed).
    QString getLayoutName() const;

    QLineEdit* lineEdit() const { return m_pEdit; }

public slots:
    void slotAccept();

private:
    bool isDuplicate(const QString& name) const;

    int m_nMode;
    QVector<QString> m_names;
    QString m_strOldName;
    QLineEdit* m_pEdit = nullptr;
};

} // namespace kalvora
