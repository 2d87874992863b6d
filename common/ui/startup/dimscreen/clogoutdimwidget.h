#pragma once
// The maximised modal screen over the main window while nobody is logged in.
// Its one button asks the owner for a new log-in; closing it ends the program.

#include <QDialog>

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

signals:
    void signalRequestLogin();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::clogoutdimwidget* ui;
};
