#pragma once
// A question that carries a check box ("Do not show again" and the like).

#include "cuifxdialogbase.h"

#include <memory>

class Ui_CUIMessageDialog;

class CUIMessageDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CUIMessageDialog(QWidget* parent = nullptr);
    ~CUIMessageDialog() override;

    // True only when the dialog is accepted with the box ticked.
    static bool askWithCheckBox(const QString& title, const QString& text, const QString& checkText, int iconType,
                                QWidget* parent = nullptr, bool okVisible = true, bool cancelVisible = true);

    // 1 information, 2 warning, 4 question; any other value leaves the icon
    // as it is. Unlike kalvora::showMessageBox, where 3 is a warning too,
    // 3 shows nothing here: both callers rely on their own table.
    void setIconType(int iconType);

private:
    std::unique_ptr<Ui_CUIMessageDialog> m_ui;
};
