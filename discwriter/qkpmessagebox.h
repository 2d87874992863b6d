#pragma once
// The disc writer's own message box: frameless, drawn like its main window,
// with an icon, a text the box grows to fit (up to 1000 pixels each way) and
// up to two buttons from a fixed set of codes. Keys do nothing while it is open.

#include "titledrag.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QTextEdit;
class QWidget;

// Button codes; any other value stands for an invalid result.
enum EKpButton : int {
    kKpButtonNone = 1, // also the result of the close button
    kKpButtonOk = 2,
    kKpButtonOpen = 4,
    kKpButtonSave = 8,
    kKpButtonCancel = 16,
    kKpButtonClose = 32,
    kKpButtonDiscard = 48,
    kKpButtonApply = 64,
    kKpButtonYes = 256,
    kKpButtonNo = 512,
    kKpButtonAbort = 1024,
    kKpButtonRetry = 2048,
    kKpButtonIgnore = 4096,
};
constexpr int kKpInvalidResult = int(0x80000000u);

// Icon codes.
enum EKpIcon : int { kKpIconNone = 0, kKpIconWarning = 1, kKpIconInformation = 2, kKpIconQuestion = 3, kKpIconAlert = 4 };

class QKpMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit QKpMessageBox(QWidget* parent = nullptr);
    ~QKpMessageBox() override;

    void SetIconType(int icon);
    void SetTitle(const QString& title);
    void SetText(const QString& text);
    void AddButton(int button);
    void CenterButtons();

    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A known button code unchanged, anything else the invalid result.
    static int normalizedResult(int result);

public slots:
    void SlotClickedClose();
    void SlotClickedButton(QAbstractButton* button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void centre();

    QWidget* m_wdgFrame = nullptr;
    QWidget* m_wdgTop = nullptr;
    QLabel* m_lblTitle = nullptr;
    QPushButton* m_btnClose = nullptr;
    QWidget* m_wdgMain = nullptr;
    QLabel* m_lblIcon = nullptr;
    QTextEdit* m_txtMessage = nullptr;
    QWidget* m_wdgBottom = nullptr;
    QHBoxLayout* m_layoutButton = nullptr;
    CTitleDrag m_titleDrag;
    QWidget* m_parentWidget = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    QSpacerItem* m_spacerLeft = nullptr;
    QSpacerItem* m_spacerRight = nullptr;
    bool m_spacersPlaced = false;
};

// Builds a box, runs it modally and returns the code of the button that closed it.
int ShowKpMessage(QWidget* parent, int icon, const QString& title, const QString& text, int firstButton,
                  int secondButton);
int KpWarning(QWidget* parent, const QString& title, const QString& text, int firstButton = kKpButtonOk,
              int secondButton = kKpButtonNone);
int KpInformation(QWidget* parent, const QString& title, const QString& text, int firstButton = kKpButtonOk,
                  int secondButton = kKpButtonNone);
int KpAlert(QWidget* parent, const QString& title, const QString& text, int firstButton = kKpButtonOk,
            int secondButton = kKpButtonNone);
