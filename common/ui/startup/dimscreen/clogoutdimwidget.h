#pragma once
// The modal screen over the main window while nobody is logged in. It lies
// over the whole main window wherever that is and follows its moves; every
// other window of the program (dialogs, editors, presentation) gets a cover of
// its own, and so does a window that opens meanwhile, message boxes aside.
// Nothing of a patient shows until the next log-in. Its one button asks the
// owner for a new log-in; closing it ends the program.

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace Ui {
class clogoutdimwidget;
}

class CLogoutDimWidget : public QDialog
{
    Q_OBJECT
public:
    explicit CLogoutDimWidget(QWidget* parent);
    ~CLogoutDimWidget() override;

    void setProductName(const QString& name);
    // Modal, without a local event loop.
    void showDim();
    // Only a log-in (accept) or closing takes the screen away: Escape does not.
    void reject() override;

signals:
    void signalRequestLogin();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Over the owner's window, its frame included.
    void placeOverOwner();
    void coverWindows();
    void coverWindow(QWidget* window);
    void uncoverWindows();

    Ui::clogoutdimwidget* ui = nullptr;
    QPointer<QWidget> m_pOwnerWindow;
    QList<QPointer<QWidget>> m_covers;
    QColor m_coverColour {Qt::lightGray};
    bool m_bCovering = false;
};
