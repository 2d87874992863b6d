/*
 * Builds the log-out screen, lays it over its owner's window and hides the contents of other
 * windows under panes of one colour. showDim() covers first and shows afterwards; from then on the
 * event filter, installed on the owner and on the application, follows the owner's moves and
 * covers windows that open later. A hide that the program itself asks for removes the panes and
 * the application filter again. Closing the screen asks the main event loop to end.
 */
#include "clogoutdimwidget.h"

#include "translation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

namespace Ui {

// Holds plain pointers to the widgets. The dialog owns them through Qt's parent links, so deleting
// this object frees none of them.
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
        // setContentsMargins() takes all four sides at once, so the style's left, right and bottom
        // values are read first and written back; only the top becomes 0.
        int left = 0, right = 0, bottom = 0;
        grdMainDim->getContentsMargins(&left, nullptr, &right, &bottom);
        grdMainDim->setContentsMargins(left, 0, right, bottom);

        // Column 2 is the middle of five. The expanding spacers in rows 1 and 7 share the spare
        // height, and those in columns 0, 1, 3 and 4 of row 6 keep the 180 pixel button centred.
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
        lblProductName->setText(kalvora::msg("Kalvora"));
        lblContent->setText(kalvora::msg("The account has been logged out.\nPlease log in to use the app."));
        btnLogin->setText(kalvora::msg("Login"));
    }
};

} // namespace Ui

namespace {

// An opaque pane of one colour over the whole of a window, above its other
// children, as long as it lives.
class CCoverPane : public QWidget
{
public:
    CCoverPane(QWidget* window, const QColor& colour)
        : QWidget(window)
        , m_colour(colour)
    {
        // The pane is a child of the window it hides, so it moves with it and dies with it. A
        // child added to a window that is already visible stays hidden until show() is called.
        setObjectName(QStringLiteral("wdtLogoutCover"));
        // Tells Qt that paintEvent() fills every pixel, so no background is drawn first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(window->rect());
        window->installEventFilter(this);
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Resizing the window would leave a strip bare, and a newly added child lies above its
        // siblings, so the pane grows or raises itself again.
        if (watched == parent()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                raise();
        }
        // The pane only watches; the window still gets its events.
        return false;
    }

private:
    QColor m_colour {Qt::lightGray};
};

// Windows that show nothing of a patient and lie on top by design: pop-ups,
// tool tips, the server notice and the busy animation.
bool staysUncovered(const QWidget* window)
{
    // Window types share bits with each other, so they are compared as whole values. The two hints
    // below are separate bits and are tested one by one.
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return true;
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
           || window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// What the user is told while logged out (the session's end among it).
bool isMessageBox(const QWidget* window)
{
    // inherits() compares the class name as text, so this line must follow if that class is
    // renamed.
    return window->inherits("CUIFXMessageDialog") || qobject_cast<const QMessageBox*>(window);
}

} // namespace

CLogoutDimWidget::CLogoutDimWidget(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::clogoutdimwidget)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Replaces the two-line text from setupUi(). A later retranslateUi() would bring that text
    // back and also reset the product name.
    ui->lblContent->setText(kalvora::msg("The account has been logged out. Please log in to use the app."));
    connect(ui->btnLogin, &QPushButton::clicked, this, &CLogoutDimWidget::signalRequestLogin);
}

CLogoutDimWidget::~CLogoutDimWidget()
{
    // The panes are children of other windows and would outlast this dialog. When the base
    // destructor hides the dialog, hideEvent() of this class is no longer reached.
    uncoverWindows();
    delete ui;
}

void CLogoutDimWidget::setProductName(const QString& name)
{
    ui->lblProductName->setText(name);
}

void CLogoutDimWidget::showDim()
{
    // Modality has to be set before show() to take effect. Placing comes twice because the frame's
    // size is known only once the window is shown: the first call puts it roughly in place, the
    // second allows for the frame.
    setModal(true);
    coverWindows();
    placeOverOwner();
    show();
    placeOverOwner();
    // Showing does not bring a window to the front (without a window manager
    // it keeps its place in the stacking order): the screen goes above the
    // window it covers.
    raise();
}

void CLogoutDimWidget::reject() {}

void CLogoutDimWidget::placeOverOwner()
{
    if (!m_pOwnerWindow)
        return;
    // Before the main window first shows (a log-in that failed at start-up): its screen.
    QRect area = m_pOwnerWindow->frameGeometry();
    if (!m_pOwnerWindow->isVisible()) {
        QScreen* screen = m_pOwnerWindow->screen() ? m_pOwnerWindow->screen() : QGuiApplication::primaryScreen();
        if (screen)
            area = screen->availableGeometry();
    }
    // The own frame, where a window manager adds one, lies outside the area.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // Example: an area of 1000 x 800 at (0, 0) with a frame of 2 left, 30 top, 2 right and 2
    // bottom gives a client area of 996 x 768 at (2, 30), so the frame's outer edge fills the
    // area.
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    setGeometry(isVisible() ? area - margins : area);
}

void CLogoutDimWidget::coverWindows()
{
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // showDim() may run repeatedly, so the filter moves only when the owner has changed. The
    // QPointer reads as null if the former owner is gone.
    if (owner != m_pOwnerWindow) {
        if (m_pOwnerWindow)
            m_pOwnerWindow->removeEventFilter(this);
        m_pOwnerWindow = owner;
        if (owner)
            owner->installEventFilter(this);
    }
    // The screen's own colour as the skin paints it, where it has nothing of its own.
    ensurePolished();
    // Renders one pixel of the still hidden dialog. It lies inside the layout margins, clear of
    // labels and button; polishing first makes the style sheet count.
    const QColor colour = grab(QRect(1, 1, 1, 1)).toImage().pixelColor(0, 0);
    m_coverColour = colour.isValid() ? colour : palette().color(QPalette::Window);
    // Hidden windows are left out here and covered by eventFilter() when they show. A message box
    // that is already open gets no exemption at this point.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            coverWindow(window);
    if (!m_bCovering) {
        m_bCovering = true;
        qApp->installEventFilter(this);
    }
}

void CLogoutDimWidget::coverWindow(QWidget* window)
{
    if (window == this || !window->isWindow() || staysUncovered(window))
        return;
    // A window that is hidden and shown again keeps its one pane. Entries whose window has been
    // deleted read as null and are skipped.
    for (const QPointer<QWidget>& cover : qAsConst(m_covers))
        if (cover && cover->parentWidget() == window)
            return;
    m_covers << new CCoverPane(window, m_coverColour); // the window owns it; uncoverWindows() removes it
}

void CLogoutDimWidget::uncoverWindows()
{
    if (m_bCovering) {
        qApp->removeEventFilter(this);
        m_bCovering = false;
    }
    // Panes that went with their window are null here, and deleting null does nothing.
    for (const QPointer<QWidget>& cover : qAsConst(m_covers))
        delete cover.data();
    m_covers.clear();
}

bool CLogoutDimWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pOwnerWindow && isVisible()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        placeOverOwner();
    } else if (m_bCovering && event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        // A window that opens while logged out is covered too; a message box
        // is what the user is told now.
        if (window->isWindow() && !isMessageBox(window) && !isAncestorOf(window))
            coverWindow(window);
    }
    return QDialog::eventFilter(watched, event);
}

void CLogoutDimWidget::hideEvent(QHideEvent* event)
{
    // Logged in again (a window system's hide, say of a minimised owner, is not that).
    if (!event->spontaneous())
        uncoverWindows();
    QDialog::hideEvent(event);
}

void CLogoutDimWidget::closeEvent(QCloseEvent* event)
{
    // Only asks the event loop to end; the lines below still run.
    QCoreApplication::exit(0);
    // The base version is named because this class's reject() does nothing. It hides the dialog,
    // which removes the panes through hideEvent().
    QDialog::reject();
    event->accept();
}
