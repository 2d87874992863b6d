#pragma once
// Modal progress window of long operations: a text, a bar and, when the
// operation may be cancelled, a Cancel button (the dialog is then rejected).

#include "cuifxdialogbase.h"

#include <memory>

class Ui_CUIProgressDialog;

class CUIProgressDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CUIProgressDialog(const QString& text, int minimum, int maximum, bool cancelable, QWidget* parent = nullptr);
    explicit CUIProgressDialog(QWidget* parent = nullptr);
    ~CUIProgressDialog() override;

    // Without cancelling: no button, no close button, 28 pixels lower.
    void setCancelable(bool cancelable);
    // Whether Escape rejects; the Cancel button stays as it is.
    void setEscapeCancels(bool cancels) { m_bCancelable = cancels; }
    void setText(const QString& text);
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setValue(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui_CUIProgressDialog> m_ui;
    bool m_bCancelable = true;
};
