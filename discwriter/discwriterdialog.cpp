/*
 * Shows a frameless dialog that burns given folders and files to a disc through an IDiscwriter
 * engine. The constructor builds the form, then Initialize adds up the data, lists the devices and
 * picks the first one with a blank or rewritable disc that has to pass a space check. A click on
 * Burn hands the engine a job whose texts the dialog owns, and an EventHandler reports progress
 * and the end back to the slots. While m_burning is set the dialog refuses to close, because the
 * engine still uses the job and the handler.
 */
#include "discwriterdialog.h"
#include "showntext.h"

#include "discwritertext.h"
#include "eventhandler.h"
#include "logsink.h"
#include "qkpmessagebox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

#include <libintl.h>

namespace {

const char* const kLogComponent = "DiskBurner";

void logDebug(const QString& message)
{
    Logsink::GetInstance().Log(kLogComponent, Logsink::Debug, message);
}

// Looks a message up in the "messages" domain, the one the constructor binds. The second argument
// is the wide text used as the fallback.
QString text(const char* messageId, const char16_t* fallback)
{
    return gettextWide("messages", messageId, fallback);
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// At most 32 characters, none of / : * ? " < > |.
const QRegularExpression& labelPattern()
{
    // A function static, so the expression is built once, on first use. The validator and
    // SetVolumeLabel share it.
    static const QRegularExpression pattern(QStringLiteral("([A-Z]|[a-z]|[0-9]|[^\\/:*?\"<>|]){0,32}"));
    return pattern;
}

// The selectors match object names set in buildForm. Renaming a widget there without changing it
// here drops its look.
const char* const kStyleSheet = R"(
#_wdgFrame { border-image: url(:/images/FrmDlgT.png) 41 15 72 9; border-width: 41px 15px 72px 9px; }
#_wdgMain, #_wdgBar { border-image: url(:/images/FrmDlgInner.png) 8 8 8 8; border-width: 8px; }
#_txtTitle { font-family: Tahoma; font-size: 15px; font-weight: bold; color: #8c8c8c; }
QLabel { font-family: Tahoma; font-size: 14px; color: #666666; }
#_txtVolumeLabel, #_txtDataSize { border: 1px solid #bfbfbf; background: white; }
#line { border: none; background: #d4d4d4; }
#_cmbDevice, #_btnBurn { border-image: url(:/images/BtnNormal.png) 8 8 8 8; border-width: 8px; }
#_cmbDevice:hover, #_btnBurn:hover { border-image: url(:/images/BtnOver.png) 8 8 8 8; }
#_btnBurn:pressed { border-image: url(:/images/BtnPressed.png) 8 8 8 8; color: white; }
#_cmbDevice:focus, #_btnBurn:focus { border-image: url(:/images/BtnSelected.png) 8 8 8 8; }
#_cmbDevice:disabled, #_btnBurn:disabled { border-image: url(:/images/BtnDisable.png) 8 8 8 8; color: #a0a0a0; }
#_btnClose { min-width: 44px; max-width: 44px; min-height: 23px; max-height: 23px; border: none;
    image: url(:/images/BtnDlgCloseNormal.png); }
#_btnClose:hover { image: url(:/images/BtnDlgCloseOver.png); }
#_btnClose:pressed { image: url(:/images/BtnDlgClosePressed.png); }
#_btnClose:focus { image: url(:/images/BtnDlgCloseSelected.png); }
#_btnClose:disabled { image: url(:/images/BtnDlgCloseDisable.png); }
)";

} // namespace

// The job the engine reads and the texts it points to, kept together.
struct DiscwriterDialog::SJobTexts
{
    // The pointer lists below refer into these strings, so neither vector may change once the
    // pointers are taken.
    std::vector<std::u16string> folders;
    std::vector<std::u16string> files;
    // Passed to the engine as plain arrays; they own nothing and are valid only as long as this
    // object lives.
    std::vector<const char16_t*> folderPointers;
    std::vector<const char16_t*> filePointers;
    std::u16string deviceId;
    std::u16string volumeLabel;
    // Holds pointers to the members above, so it must not outlive them or be copied out of this
    // object.
    SBurnJob job {};
};

DiscwriterDialog::DiscwriterDialog(const QStringList& folderList, const QStringList& fileList, IDiscwriter* engine,
                                   const QString& locale, const QString& localePath, QWidget* parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_fileList(fileList)
    , m_folderList(folderList)
    , m_locale(locale)
    , m_localePath(localePath)
{
    initDiscwriterResources();
    setWindowFlags(Qt::FramelessWindowHint);
    // Lets the corners of the border image show through; it takes effect together with the
    // frameless window flag.
    setAttribute(Qt::WA_TranslucentBackground);

    // The locale and the text domain have to be in place before the first call of text() below, or
    // the captions would be looked up without this setup.
    SetLocale(m_locale.toLatin1().constData());
    bindtextdomain("messages", m_localePath.toLatin1().constData());
    bind_textdomain_codeset("messages", "UTF-8");
    textdomain("messages");

    buildForm();
    // Joins slots named on_<object>_<signal> to the children, so it has to follow buildForm, which
    // gives the names. The object names begin with an underscore, hence the double one in
    // on__btnBurn_clicked.
    QMetaObject::connectSlotsByName(this);

    m_txtTitle->setText(text("DISK BURNER", u"DISK BURNER"));
    m_btnBurn->setText(text("Burn", u"Burn"));
    // Stays off until UpdateControls finds a device and a successful space check.
    m_btnBurn->setEnabled(false);
    m_lblDataSize->setText(text("Data Size", u"Data Size"));
    m_lblDevice->setText(text("Device", u"Device"));
    m_lblVolumeLabel->setText(text("Volume Label", u"Volume Label"));
    m_btnClose->setToolTip(kalvora::plainToolTip(text("Close", u"Close")));
    m_btnClose->setEnabled(true);
    setWindowIcon(QIcon(QStringLiteral(":/images/Discwriter.png")));
    // Restricts typing only: QLineEdit does not apply a validator to setText, so SetVolumeLabel
    // does its own check.
    m_txtVolumeLabel->setValidator(new QRegularExpressionValidator(labelPattern(), m_txtVolumeLabel));

    // Pins the size given in buildForm, so a window without a frame cannot be resized.
    setFixedSize(size());
    m_pgbProgress->setRange(0, 100);
    m_pgbProgress->setValue(0);

    // Runs after the captions and the progress range are set, as it fills the controls and may
    // show a warning. UpdateControls then reads the m_ready that it leaves behind.
    Initialize();
    UpdateControls();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres the dialog: on a 1920 x 1080 screen at 0,0 a size of 440 x 448 gives the corner
        // 740,316.
        move(int(area.left() + (area.width() - width()) * 0.5), int(area.top() + (area.height() - height()) * 0.5));
    }
    // Focus goes to the dialog itself, so the label field does not start with the cursor and key
    // presses arrive in keyPressEvent.
    setFocus();
}

// Defined here, where SJobTexts is a complete type, so that the job held by the dialog can be
// destroyed.
DiscwriterDialog::~DiscwriterDialog() = default;

// Only creates and names widgets. The English captions are placeholders that the constructor
// replaces with translated ones; the window title and the MB label keep theirs.
void DiscwriterDialog::buildForm()
{
    setObjectName(QStringLiteral("DiscwriterDialog"));
    resize(440, 448);
    setWindowTitle(QStringLiteral("DISK BURNER"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_wdgFrame = new QWidget(this);
    m_wdgFrame->setObjectName(QStringLiteral("_wdgFrame"));
    // Set on the frame and not on the dialog, so it reaches the frame and its children.
    m_wdgFrame->setStyleSheet(QString::fromLatin1(kStyleSheet));
    m_wdgFrame->setAttribute(Qt::WA_StyledBackground); // plain widgets draw their border image only so
    outer->addWidget(m_wdgFrame);
    auto* frameLayout = new QVBoxLayout(m_wdgFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    m_wdgTop = new QWidget(m_wdgFrame);
    m_wdgTop->setObjectName(QStringLiteral("_wdgTop"));
    // The height of the strip by which the window is dragged; the mouse handlers pass this widget
    // on as the title bar.
    m_wdgTop->setFixedHeight(37);
    auto* topLayout = new QHBoxLayout(m_wdgTop);
    topLayout->setContentsMargins(20, 0, 19, 0);
    m_txtTitle = new QLabel(QStringLiteral("DISK BURNER"), m_wdgTop);
    m_txtTitle->setObjectName(QStringLiteral("_txtTitle"));
    m_txtTitle->setFixedHeight(19);
    topLayout->addWidget(m_txtTitle);
    topLayout->addStretch(1);
    m_btnClose = new QPushButton(m_wdgTop);
    m_btnClose->setObjectName(QStringLiteral("_btnClose"));
    // The buttons and the device list take no keyboard focus, which leaves the volume label as the
    // field that can be reached by keyboard.
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    topLayout->addWidget(m_btnClose);
    frameLayout->addWidget(m_wdgTop);

    auto* mainWidget = new QWidget(m_wdgFrame);
    mainWidget->setObjectName(QStringLiteral("_wdgMain"));
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(mainWidget);
    grid->setContentsMargins(20, 14, 20, 16);
    grid->setSpacing(3);
    m_lblVolumeLabel = new QLabel(QStringLiteral("Volume Label"), mainWidget);
    m_lblVolumeLabel->setObjectName(QStringLiteral("_lblVolumeLabel"));
    m_txtVolumeLabel = new QLineEdit(mainWidget);
    m_txtVolumeLabel->setObjectName(QStringLiteral("_txtVolumeLabel"));
    m_lblDevice = new QLabel(QStringLiteral("Device"), mainWidget);
    m_lblDevice->setObjectName(QStringLiteral("_lblDevice"));
    m_cmbDevice = new QComboBox(mainWidget);
    m_cmbDevice->setObjectName(QStringLiteral("_cmbDevice"));
    m_cmbDevice->setFocusPolicy(Qt::NoFocus);
    m_lblDataSize = new QLabel(QStringLiteral("Data Size"), mainWidget);
    m_lblDataSize->setObjectName(QStringLiteral("_lblDataSize"));
    m_txtDataSize = new QLineEdit(mainWidget);
    m_txtDataSize->setObjectName(QStringLiteral("_txtDataSize"));
    // Display only: Initialize fills it with the computed size.
    m_txtDataSize->setReadOnly(true);
    m_txtDataSize->setFocusPolicy(Qt::NoFocus);
    m_lblMegaByte = new QLabel(QStringLiteral("MB"), mainWidget);
    m_lblMegaByte->setObjectName(QStringLiteral("_lblMegaByte"));
    m_lblMegaByte->setFixedSize(21, 20);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_txtDataSize);
    sizeRow->addStretch(1);
    sizeRow->addWidget(m_lblMegaByte);
    grid->addWidget(m_lblVolumeLabel, 0, 0);
    grid->addWidget(m_txtVolumeLabel, 1, 0);
    grid->addItem(new QSpacerItem(20, 12), 2, 0);
    grid->addWidget(m_lblDevice, 3, 0);
    grid->addWidget(m_cmbDevice, 4, 0);
    grid->addItem(new QSpacerItem(20, 12), 5, 0);
    grid->addWidget(m_lblDataSize, 6, 0);
    grid->addLayout(sizeRow, 7, 0);
    // The stretch factor gives spare height to this part; the title, button and bar parts have
    // fixed heights.
    frameLayout->addWidget(mainWidget, 1);

    auto* line = new QFrame(m_wdgFrame);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    frameLayout->addWidget(line);
    m_btnBurn = new QPushButton(QStringLiteral("Burn"), m_wdgFrame);
    m_btnBurn->setObjectName(QStringLiteral("_btnBurn"));
    m_btnBurn->setFixedSize(164, 35);
    m_btnBurn->setFocusPolicy(Qt::NoFocus);
    frameLayout->addWidget(m_btnBurn, 0, Qt::AlignHCenter);

    auto* bar = new QWidget(m_wdgFrame);
    bar->setObjectName(QStringLiteral("_wdgBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(82);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(20, 0, 20, 0);
    m_pgbProgress = new QProgressBar(bar);
    m_pgbProgress->setObjectName(QStringLiteral("_pgbProgress"));
    barLayout->addWidget(m_pgbProgress);
    frameLayout->addWidget(bar);

    auto* bottom = new QWidget(m_wdgFrame);
    bottom->setObjectName(QStringLiteral("_wdgBottom"));
    bottom->setFixedHeight(1);
    frameLayout->addWidget(bottom);
}

// Sums up the data, lists the devices and sets m_ready or m_failed. Selection signals are switched
// off meanwhile, so filling the list does not raise the slot's warnings.
void DiscwriterDialog::Initialize()
{
    const QString step = QStringLiteral("DiscwriterDialog::Initialize");
    qint64 total = 0;
    // A missing file has size 0 here and adds nothing to the total.
    for (const QString& file : qAsConst(m_fileList))
        total += QFileInfo(file).size();
    for (const QString& folder : qAsConst(m_folderList))
        total += FolderDataSize(folder);
    // Megabytes are decimal: 700000000 bytes are shown as 700. The space check does not use this
    // figure but counts whole blocks.
    m_txtDataSize->setText(QString::number(float(total) / 1000000.0f));

    m_maxWriteSpeed = 0;
    m_cmbDevice->clear();
    // The first addItem and the setCurrentIndex below both change the current index, and the slot
    // must not react to either.
    connectDeviceList(false);
    // Without an engine the count is 0, so the dialog ends up in the "no disk" warning below.
    const int count = m_engine ? m_engine->GetDeviceCount() : 0;
    logDebug(QStringLiteral("%1 : Device count is %2").arg(step).arg(count));
    int chosen = -1;
    int withDisc = 0;
    for (int index = 0; index < count; ++index) {
        QString name = QString::fromUtf16(m_engine->GetDeviceName(index));
        name.replace(QLatin1Char(','), QStringLiteral("    "));
        // The item is added before the checks because resolvedIndex answers -1 as long as the list
        // is empty. List position and engine device index stay equal, which the later calls rely
        // on.
        m_cmbDevice->addItem(name);
        logDebug(QStringLiteral("%1 : Device(%2) volume path is \"%3\".").arg(step, QString::number(index), name));
        // Counted only to choose between the two warnings: a disc that cannot be written, or no
        // disc at all.
        if (CheckExistCD(index))
            ++withDisc;
        // The first suitable device wins; later ones are still listed and counted but no longer
        // tested for this.
        if (chosen < 0 && (IsBlankCD(index) || IsRewritableCD(index)))
            chosen = index;
    }
    if (chosen >= 0) {
        m_cmbDevice->setCurrentIndex(chosen);
        // Without a suitable device this line is not reached and m_ready keeps its former value.
        m_ready = CheckCompactDiskSpace(chosen);
    } else {
        const QString reason = withDisc > 0 ? text("There is no writable disk.", u"There is no writable disk.")
                                            : text("There is no disk.", u"There is no disk.");
        KpWarning(this, text("Warning", u"Warning"),
                  reason + QLatin1Char('\n') + text("Please insert a writable disk.", u"Please insert a writable disk."));
        // Set in both cases that rule out a burn: no writable disc here, or a failed check in
        // CheckCompactDiskSpace.
        m_failed = true;
    }
    connectDeviceList(true);
}

// Switches the slot for device changes on or off. Call it in pairs, off before the list is
// refilled and on afterwards.
void DiscwriterDialog::connectDeviceList(bool connected)
{
    if (connected) {
        // UniqueConnection keeps a repeated call from joining the slot twice, which would show
        // each warning two times.
        connect(m_cmbDevice, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &DiscwriterDialog::on__cmbDevice_currentIndexChanged, Qt::UniqueConnection);
    } else {
        // Every join to the dialog, also the one made by name.
        disconnect(m_cmbDevice, QOverload<int>::of(&QComboBox::currentIndexChanged), this, nullptr);
    }
}

// Turns -1 into the currently selected device and leaves other indexes alone. It returns -1 when
// there is no engine, no device or no selection, so callers must test the result before asking the
// engine.
int DiscwriterDialog::resolvedIndex(int index) const
{
    if (!m_engine || m_cmbDevice->count() == 0)
        return -1;
    return index < 0 ? m_cmbDevice->currentIndex() : index;
}

bool DiscwriterDialog::CheckExistCD(int index)
{
    const int used = resolvedIndex(index);
    // The test of used comes first and short-circuits, so the engine is not asked about device -1,
    // and a null engine is not touched.
    const bool exists = used >= 0 && m_engine->GetMediaType(used) != kMediaUnknown;
    logDebug(QStringLiteral("DiscwriterDialog::CheckExistCD : iIndex is %1. bExistCD is %2.").arg(used).arg(flag(exists)));
    return exists;
}

bool DiscwriterDialog::IsBlankCD(int index)
{
    const int used = resolvedIndex(index);
    // The media state is a set of bits; a disc is blank when this one is set, whatever the others
    // say.
    const bool blank = used >= 0 && (m_engine->GetMediaState(used) & kMediaStateBlank) != 0;
    logDebug(QStringLiteral("DiscwriterDialog::IsBlankCD : iIndex is %1. bIsBlank is %2").arg(used).arg(flag(blank)));
    return blank;
}

bool DiscwriterDialog::IsRewritableCD(int index)
{
    const int used = resolvedIndex(index);
    bool rewritable = false;
    if (used >= 0) {
        const int type = m_engine->GetMediaType(used);
        // Only these four types count. A disc of another type can still be burned when it is
        // blank, since the callers accept either property.
        rewritable = type == kMediaCdRw || type == kMediaDvdPlusRw || type == kMediaDvdDashRw
            || type == kMediaDvdPlusRwDualLayer;
    }
    logDebug(QStringLiteral("DiscwriterDialog::IsRewritableCD : iIndex is %1. bRewriable is %2.").arg(used).arg(flag(rewritable)));
    return rewritable;
}

// Compares the free space with the data rounded up to blocks, tells the user when it does not fit,
// and sets m_failed on every failing path. The index goes to the engine as it is, without
// resolvedIndex, so -1 does not mean the current device here.
bool DiscwriterDialog::CheckCompactDiskSpace(int index)
{
    const QString step = QStringLiteral("DiscwriterDialog::CheckCompactDiskSpace");
    if (m_cmbDevice->count() > 0 && m_engine) {
        std::int64_t writable = 0;
        int blockSize = 0;
        // The block size is a divisor below, so 0 or less has to be refused along with a failed
        // query. Both end in the same message as too little space.
        if (m_engine->GetFreeSpace(index, &writable, &blockSize) && blockSize > 0) {
            quint64 writing = 0;
            for (const QString& folder : qAsConst(m_folderList))
                writing += FolderWritingSize(folder, blockSize);
            // Adds one block even when the size divides evenly, so the estimate leans high: with
            // blocks of 2048 bytes, 5000 bytes count as 6144, 4096 also as 6144, and an empty file
            // as 2048.
            for (const QString& file : qAsConst(m_fileList))
                writing += (quint64(QFileInfo(file).size()) / quint64(blockSize) + 1) * quint64(blockSize);
            logDebug(QStringLiteral("%1 : iDeviceIndex is %2. WritableSize is %3. TotalWritingSize is %4")
                         .arg(step).arg(index).arg(writable).arg(writing));
            // The sign is tested before the cast, as a negative value would become huge in
            // quint64. Free space equal to the need is not enough.
            if (writable > 0 && quint64(writable) > writing)
                return true;
        }
        KpInformation(this, text("Error", u"Error"),
                      text("The data to be exported exceeds the size of the media.",
                           u"The data to be exported exceeds the size of the media."));
    }
    logDebug(QStringLiteral("%1 : iDeviceIndex is %2. Fail to check disk space.").arg(step).arg(index));
    m_failed = true;
    return false;
}

// Estimates the space of a folder tree by recursion. A folder costs one block plus its contents:
// with 2048-byte blocks, a folder holding one 5000-byte file needs 2048 + 6144 = 8192 bytes.
quint64 DiscwriterDialog::FolderWritingSize(const QString& folder, int blockSize)
{
    quint64 size = quint64(blockSize); // the folder itself
    // Leaving out . and .. is essential, as the recursion would otherwise never end.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            size += FolderWritingSize(entry.absoluteFilePath(), blockSize);
        else if (entry.isFile())
            size += (quint64(entry.size()) / quint64(blockSize) + 1) * quint64(blockSize);
    }
    return size;
}

// Sums the plain file sizes of a tree for display, with no rounding and nothing for the folders
// themselves. A folder that does not exist gives 0.
qint64 DiscwriterDialog::FolderDataSize(const QString& folder)
{
    qint64 size = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            size += FolderDataSize(entry.absoluteFilePath());
        else if (entry.isFile())
            size += entry.size();
    }
    return size;
}

// Works out the highest write speed of the chosen device and warns when its disc cannot be
// written. The burn slot also calls it directly to refresh the speed right before a burn.
void DiscwriterDialog::on__cmbDevice_currentIndexChanged(int index)
{
    // Clearing the list reports -1, for instance from closeEvent, and there is no device to query
    // then.
    if (index == -1 || !m_engine) {
        UpdateControls();
        return;
    }
    // Reset first, or the speed of a faster device chosen earlier would survive the qMax below. A
    // device that lists no speeds leaves 0.
    m_maxWriteSpeed = 0;
    const int count = m_engine->GetSpeedCount(index);
    for (int number = 0; number < count; ++number) {
        const int speed = m_engine->GetSpeed(index, number);
        qDebug().noquote() << QStringLiteral("Disk speed (%1/%2) : %3").arg(number + 1).arg(count).arg(speed);
        m_maxWriteSpeed = qMax(m_maxWriteSpeed, speed);
    }
    const int type = m_engine->GetMediaType(index);
    const QString typeName = QString::fromUtf16(m_engine->GetMediaTypeName(type));
    // -1 makes the three checks use the current selection, which is the same device as index when
    // the list itself sent the signal.
    const bool blank = IsBlankCD(-1);
    const bool rewritable = IsRewritableCD(-1);
    const bool exists = CheckExistCD(-1);
    qDebug().noquote() << QStringLiteral("Disk information => %1, %2, %3, %4, Max Speed %5")
                              .arg(typeName, blank ? QStringLiteral("Empty Disc") : QStringLiteral("Not Empty Disc"),
                                   rewritable ? QStringLiteral("Rewritable Disc") : QStringLiteral("Not Rewritable Disc"),
                                   exists ? QStringLiteral("Exist Disc") : QStringLiteral("No Disc"))
                              .arg(m_maxWriteSpeed);
    // A usable disc needs no message; the two warnings below tell an unsuitable disc from an empty
    // drive.
    if (exists && (rewritable || blank)) {
        UpdateControls();
        return;
    }
    const QString second = QLatin1Char('\n') + text("Please insert a writable disk.", u"Please insert a writable disk.");
    if (exists)
        KpWarning(this, text("Warning", u"Warning"), text("The disk is not writable.", u"The disk is not writable.") + second);
    else
        KpWarning(this, text("Warning", u"Warning"),
                  text("There is no disk in the drive.", u"There is no disk in the drive.") + second);
    UpdateControls();
}

// Puts the controls into their idle state, so it must run before a burn locks them and not after.
void DiscwriterDialog::UpdateControls()
{
    m_btnClose->setEnabled(true);
    m_txtVolumeLabel->setEnabled(true);
    m_cmbDevice->setEnabled(m_cmbDevice->count() > 0 || m_cmbDevice->currentIndex() >= 0);
    // Depends on the line before: with no device in the list Burn stays off even if m_ready is
    // set.
    m_btnBurn->setEnabled(m_cmbDevice->isEnabled() && m_ready);
}

void DiscwriterDialog::on__btnClose_clicked()
{
    close();
}

// Checks the disc again, locks the controls, builds the job and starts the engine. The order
// matters in several places, since the engine works with pointers into objects that the dialog
// owns.
void DiscwriterDialog::on__btnBurn_clicked()
{
    if (m_burning || !m_engine)
        return;
    // Refreshes m_maxWriteSpeed, which Initialize leaves at 0, and warns if the disc was removed
    // or swapped. It ends in UpdateControls, so the controls can be locked only after it.
    on__cmbDevice_currentIndexChanged(m_cmbDevice->currentIndex());
    const bool blank = IsBlankCD(-1);
    const bool rewritable = IsRewritableCD(-1);
    // The call above has already shown a warning for a missing or unsuitable disc, so this leaves
    // quietly.
    if (!rewritable && !blank)
        return;
    // A blank rewritable disc gives false and is written directly; only one that already holds
    // data asks for a rewrite.
    const bool rewrite = !blank && rewritable;
    m_btnBurn->setEnabled(false);
    m_btnClose->setEnabled(false);
    m_txtVolumeLabel->setEnabled(false);
    m_cmbDevice->setEnabled(false);

    // The old handler is kept until the engine has the new one, so the engine does not hold a
    // deleted object in between.
    EventHandler* previous = m_eventHandler;
    m_eventHandler = new EventHandler(this); // the dialog owns it
    connect(m_eventHandler, QOverload<int, IMAPI_STATUS*>::of(&EventHandler::IMAPI_STATUSUpdated), this,
            &DiscwriterDialog::OnIMAPI_STATUSUpdated);
    connect(m_eventHandler, &EventHandler::DiskBurningFinished, this, &DiscwriterDialog::OnDiskBurningFinished);
    m_engine->SetEventHandler(m_eventHandler);
    delete previous; // its burn has ended: the engine no longer holds it

    // On the heap, so its address and the pointers inside stay valid when ownership moves to
    // m_burnJob.
    auto job = std::make_unique<SJobTexts>();
    for (const QString& folder : qAsConst(m_folderList))
        job->folders.push_back(folder.toStdU16String());
    for (const QString& file : qAsConst(m_fileList))
        job->files.push_back(file.toStdU16String());
    // Done in a second pass, after the string vectors are full: a growing vector moves its
    // strings, and c_str() pointers taken earlier would dangle.
    for (const std::u16string& folder : job->folders)
        job->folderPointers.push_back(folder.c_str());
    for (const std::u16string& file : job->files)
        job->filePointers.push_back(file.c_str());
    const char16_t* deviceId = m_engine->GetDeviceId(m_cmbDevice->currentIndex());
    // Copied, so the job does not depend on how long the engine keeps its own text; a null id
    // becomes an empty text.
    job->deviceId = deviceId ? std::u16string(deviceId) : std::u16string();
    job->volumeLabel = m_txtVolumeLabel->text().toStdU16String();
    SBurnJob& record = job->job;
    record.folderCount = int(job->folderPointers.size());
    record.folderPaths = job->folderPointers.data();
    record.fileCount = int(job->filePointers.size());
    record.filePaths = job->filePointers.data();
    record.deviceId = job->deviceId.c_str();
    // The highest speed found by the refresh above, or 0 when the device listed none.
    record.writeSpeed = m_maxWriteSpeed;
    record.volumeLabel = job->volumeLabel.c_str();
    record.closeDisc = 1;
    record.eject = 0;
    record.rewrite = rewrite ? 1 : 0;
    // Replaces the job of an earlier burn, which is no longer in use because m_burning was false
    // on entry.
    m_burnJob = std::move(job);
    // Set before the engine starts, since OnDiskBurningFinished ignores an end that arrives while
    // this is false.
    m_burning = true;
    m_engine->Burn(&m_burnJob->job);
}

// Moves the progress bar during the writing phase only; reports of other actions are dropped.
void DiscwriterDialog::OnIMAPI_STATUSUpdated(int currentAction, IMAPI_STATUS* status)
{
    // A block count of 0 has to be dropped too, as it is the divisor below.
    if (currentAction != kActionWritingData || !status || status->blockCount == 0)
        return;
    // In 64 bits: a large disc's block numbers times 100 overflow 32.
    const int percent = int((qint64(status->lastWrittenBlock) - status->startBlock) * 100 / status->blockCount);
    // The bar only moves forward. With start block 1000, last block 51000 and 200000 blocks the
    // value is 50000 * 100 / 200000 = 25; a later report of 24 changes nothing.
    if (percent != 0 && percent > m_pgbProgress->value())
        m_pgbProgress->setValue(qMin(percent, 100));
}

// Ends a burn: state 0 is success, and any other value shows the "not finished" message. Either
// way the dialog closes afterwards.
void DiscwriterDialog::OnDiskBurningFinished(int state)
{
    if (!m_burning)
        return; // one end per burn
    // Cleared before close() below, because closeEvent ignores the request as long as a burn is
    // marked as running.
    m_burning = false;
    if (state == 0) {
        // Fills the bar, which may have stopped short because the percentage is rounded down.
        m_pgbProgress->setValue(100);
        KpInformation(this, text("Information", u"Information"), text("Disk Burning Finished", u"Disk Burning Finished"));
    } else {
        KpInformation(this, text("Information", u"Information"),
                      text("Disk Burning Not Finished", u"Disk Burning Not Finished"));
    }
    close();
}

// Takes a label from the caller if it fits the pattern, and a date and time label if it does not.
// An empty label fits, as the pattern allows zero characters, and is kept.
void DiscwriterDialog::SetVolumeLabel(const QString& label)
{
    // Without the anchors the pattern would match an empty piece of any text, and every label
    // would pass.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(labelPattern().pattern()));
    m_txtVolumeLabel->setText(whole.match(label).hasMatch() ? label : discwriter::dateTimeLabel());
}

void DiscwriterDialog::closeEvent(QCloseEvent* event)
{
    if (m_burning) {
        event->ignore(); // the engine still writes and reports to the handler and the job
        return;
    }
    // The handler and the job go with the dialog, after the program has stopped the engine.
    m_cmbDevice->clear();
    // The clear() above sends index -1 to the slot, which then only updates the controls and does
    // not query the engine.
    QDialog::closeEvent(event);
}

// Replaces QDialog's key handling: Escape goes through close() and so through closeEvent, and
// Enter does not press a default button.
void DiscwriterDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !m_burning)
        close();
    // Accepted for every key, including Escape during a burn, so the key has no effect on a parent
    // window.
    event->accept();
}

// The three mouse handlers stand in for the title bar that a frameless window lacks. This one
// starts with the strip at the top as the drag area.
void DiscwriterDialog::mousePressEvent(QMouseEvent* event)
{
    m_titleDrag.press(m_wdgTop, event);
    event->accept();
}

// Passes the dialog itself, as the whole window is to move and not just the title strip.
void DiscwriterDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_titleDrag.move(this, event);
    event->accept();
}

// Ends the drag, so later mouse moves belong to a new press.
void DiscwriterDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_titleDrag.release();
    event->accept();
}
