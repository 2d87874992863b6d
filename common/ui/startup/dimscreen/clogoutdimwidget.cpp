#include "clogoutdimwidget.h"

#include "translation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace Ui {

class clogoutdimwidget
{
public:
    QGridLayout* gridLayout_3 = nullptr;
    QWidget* wdtMainDim = nullptr;
    QGridLayout* gridLayout = nullptr;
    QGridLayout* grdMainDim = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblContent = nullptr;
    QPushButton* btnLogin = nullptr;

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("clogoutdimwidget"));
        dialog->resize(1024, 709);

        gridLayout_3 = new QGridLayout(dialog);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        gridLayout_3->setHorizontalSpacing(0);
        gridLayout_3->setContentsMargins(0, 0, 0, 0);

        wdtMainDim = new QWidget(dialog);
        wdtMainDim->setObjectName(QStringLiteral("wdtMainDim"));
        wdtMainDim->setMinimumSize(QSize(0, 50));

        gridLayout = new QGridLayout(wdtMainDim);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setVerticalSpacing(8);
        gridLayout->setContentsMargins(19, 12, 19, 16);

        grdMainDim = new QGridLayout();
        grdMainDim->setObjectName(QStringLiteral("grdMainDim"));
        int left = 0, right = 0, bottom = 0;
        grdMainDim->getContentsMargins(&left, nullptr, &right, &bottom);
        grdMainDim->setContentsMargins(left, 0, right, bottom);

        grdMainDim->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 2);
        grdMainDim->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 2);

        lblProductName = new QLabel(wdtMainDim);
        lblProductName->setObjectName(QStringLiteral("lblProductName"));
        QSizePolicy namePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        namePolicy.setHorizontalStretch(0);
        namePolicy.setVerticalStretch(0);
        lblProductName->setSizePolicy(namePolicy);
        lblProductName->setLineWidth(0);
        lblProductName->setAlignment(Qt::AlignCenter);
        grdMainDim->addWidget(lblProductName, 2, 0, 1, 5);

        grdMainDim->addItem(new QSpacerItem(20, 50, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 2);

        lblContent = new QLabel(wdtMainDim);
        lblContent->setObjectName(QStringLiteral("lblContent"));
        lblContent->setAlignment(Qt::AlignCenter);
        grdMainDim->addWidget(lblContent, 4, 1, 1, 3);

        grdMainDim->addItem(new QSpacerItem(20, 45, QSizePolicy::Minimum, QSizePolicy::Fixed), 5, 0);
        grdMainDim->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 6, 0);
        grdMainDim->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 6, 1);

        btnLogin = new QPushButton(wdtMainDim);
        btnLogin->setObjectName(QStringLiteral("btnLogin"));
        btnLogin->setMinimumSize(QSize(180, 26));
        btnLogin->setMaximumSize(QSize(180, 26));
        grdMainDim->addWidget(btnLogin, 6, 2);

        grdMainDim->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 6, 3);
        grdMainDim->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 6, 4);
        grdMainDim->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 2);

        gridLayout->addLayout(grdMainDim, 1, 0);
        gridLayout_3->addWidget(wdtMainDim, 0, 0);

        retranslateUi(dialog);
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog*)
    {
        lblProductName->setText(QCoreApplication::translate("clogoutdimwidget", "Kalvora"));
        lblContent->setText(QCoreApplication::translate(
            "clogoutdimwidget", "The account has been logged out.\nPlease log in to use the app."));
        btnLogin->setText(QCoreApplication::translate("clogoutdimwidget", "Login"));
    }
};

} // namespace Ui

CLogoutDimWidget::CLogoutDimWidget(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::clogoutdimwidget)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setWindowState(Qt::WindowMaximized);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->lblContent->setText(kalvora::translate("messages", "The account has been logged out. Please log in to use the app."));
    connect(ui->btnLogin, &QPushButton::clicked, this, &CLogoutDimWidget::signalRequestLogin);
}

CLogoutDimWidget::~CLogoutDimWidget()
{
    delete ui;
}

void CLogoutDimWidget::setProductName(const QString& name)
{
    ui->lblProductName->setText(name);
}

void CLogoutDimWidget::showDim()
{
    setModal(true);
    show();
    // Showing does not bring a window to the front (without a window manager
    // it keeps its place in the stacking order): the screen goes above the
    // window it covers.
    raise();
}

void CLogoutDimWidget::closeEvent(QCloseEvent* event)
{
    QCoreApplication::exit(0);
    QDialog::closeEvent(event);
}
