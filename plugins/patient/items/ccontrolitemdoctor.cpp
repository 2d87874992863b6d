/*
 * Shows a combo box that filters by doctor and refills it with the names a server request brings.
 * Each entry carries its kind as item data, which the lookups and getDoctorSelection read to tell
 * a named doctor from the two fixed entries. A pick by the user goes through slotDoctorChanged,
 * which emits the signal and disables the item for half a second. Selections made by code stay
 * silent, except a default applied during a refill that asked for it.
 */
#include "ccontrolitemdoctor.h"

#include "account/caccountinfo.h"
#include "chttpclient.h"
#include "hub/ccommonstore.h"
#include "itemform.h"
#include "logsink.h"
#include "patienthelpers.h"
#include "translation.h"
#include "x9ds/cgetdoctors.h"

#include <QComboBox>
#include <QStyledItemDelegate>
#include <QTimer>

CControlitemDoctor::CControlitemDoctor(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemDoctor"),
                                       QStringLiteral("wdgControlPanelItem"), 282, 42);
    m_pCmbDoctor = new QComboBox;
    m_pCmbDoctor->setObjectName(QStringLiteral("cmbControlDoctor"));
    m_pCmbDoctor->setFixedHeight(26);
    grid->addWidget(m_pCmbDoctor, 0, 0);
    // Gives the box its two fixed entries at once, so it is usable before the server answers.
    fillDoctorList(QStringList());
    m_pCmbDoctor->setItemDelegate(new QStyledItemDelegate(m_pCmbDoctor));
    // QComboBox emits activated for user interaction only, so setCurrentIndex calls do not reach
    // the slot this way.
    connect(m_pCmbDoctor, QOverload<int>::of(&QComboBox::activated), this, &CControlitemDoctor::slotDoctorChanged);
    requestDoctorList();
}

CControlitemDoctor::~CControlitemDoctor() = default;

void CControlitemDoctor::requestDoctorList()
{
    auto* request = new kpquellarclient::x9ds::CGetDoctors(kalvora::CCommonstore::getInstance().getHttpClient());
    // deleteLater waits for the event loop, so the handler connected next can still read the
    // request.
    connect(request, &kpquellarclient::CApiBase::signalFinished, request, &QObject::deleteLater);
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, [this, request](bool bNoError) {
        if (bNoError) {
            fillDoctorList(request->doctorNameList);
            return;
        }
        Logsink::GetInstance().Log(
            "Main", Logsink::Debug,
            QStringLiteral("CGetDoctors : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                .arg(request->getNetworkError())
                .arg(request->getErrorCode()));
        // A failed request drops the names too: a doctor chosen before falls back to the first
        // entry.
        fillDoctorList(QStringList());
    });
    if (request->send() != 0)
        delete request;
}

void CControlitemDoctor::fillDoctorList(const QStringList& names)
{
    // Read before clear() wipes it. With "B" chosen and names A, B, C arriving, "B" is found at
    // index 2 and stays chosen; with A and C only, findText gives -1 and index 0 remains.
    const QString previous = m_pCmbDoctor->currentText();
    {
        const QSignalBlocker blocker(m_pCmbDoctor);
        m_pCmbDoctor->clear();
        m_pCmbDoctor->addItem(kalvora::msg("All"), int(kalvora::eDoctorAccountAll));
        for (const QString& name : names)
            m_pCmbDoctor->addItem(name, int(kalvora::eDoctorAccountName));
        m_pCmbDoctor->addItem(kalvora::msg("None"), int(kalvora::eDoctorAccountNone));
        if (!previous.isEmpty()) {
            const int at = m_pCmbDoctor->findText(previous, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (at >= 0)
                m_pCmbDoctor->setCurrentIndex(at);
        }
    }
    // Runs after the blocker's scope has ended, as the temporary connection needs the box's
    // signals. The flag is cleared first, so one request for the default serves one fill.
    if (m_bSelectDefaultOnFill) {
        m_bSelectDefaultOnFill = false;
        // The default choice reaches the UI core exactly when it changes the entry.
        const QMetaObject::Connection connection =
            connect(m_pCmbDoctor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    &CControlitemDoctor::slotDoctorChanged);
        selectDefaultDoctor();
        disconnect(connection);
    }
}

// Leaves both arguments untouched when no entry is current, so callers should initialise them.
void CControlitemDoctor::getDoctorSelection(QString& name, int& kind) const
{
    const int index = m_pCmbDoctor->currentIndex();
    if (index < 0)
        return;
    kind = m_pCmbDoctor->itemData(index).toInt();
    name = kind == kalvora::eDoctorAccountName ? m_pCmbDoctor->itemText(index) : QString();
}

// Compares kind as well as text, so a doctor whose name equals a fixed label is still found. An
// unlisted name or an unknown kind selects all doctors.
void CControlitemDoctor::selectDoctor(const QString& name, int kind)
{
    if (kind == kalvora::eDoctorAccountName) {
        for (int i = 0; i < m_pCmbDoctor->count(); ++i) {
            if (m_pCmbDoctor->itemData(i).toInt() == kalvora::eDoctorAccountName && m_pCmbDoctor->itemText(i) == name) {
                const QSignalBlocker blocker(m_pCmbDoctor);
                m_pCmbDoctor->setCurrentIndex(i);
                return;
            }
        }
        selectAllDoctors();
        return;
    }
    if (kind == kalvora::eDoctorAccountNone)
        selectNoDoctor();
    else
        selectAllDoctors();
}

// Does not block signals itself; that is left to the caller.
void CControlitemDoctor::selectKind(int kind)
{
    const int at = m_pCmbDoctor->findData(kind);
    if (at >= 0)
        m_pCmbDoctor->setCurrentIndex(at);
}

void CControlitemDoctor::selectAllDoctors()
{
    const QSignalBlocker blocker(m_pCmbDoctor);
    selectKind(kalvora::eDoctorAccountAll);
}

void CControlitemDoctor::selectNoDoctor()
{
    const QSignalBlocker blocker(m_pCmbDoctor);
    selectKind(kalvora::eDoctorAccountNone);
}

// For grade "D" the entry's text must equal the user ID.
void CControlitemDoctor::selectDefaultDoctor()
{
    // Not blocked: fillDoctorList listens while the default is applied.
    kalvora::CAccountInfo* account = kalvora::CCommonstore::getInstance().getAccountInfo();
    if (account && account->getUserGrade() == QLatin1String("D")) {
        for (int i = 0; i < m_pCmbDoctor->count(); ++i) {
            if (m_pCmbDoctor->itemData(i).toInt() == kalvora::eDoctorAccountName
                && m_pCmbDoctor->itemText(i) == account->getUserID()) {
                m_pCmbDoctor->setCurrentIndex(i);
                return;
            }
        }
    }
    selectKind(kalvora::eDoctorAccountAll);
}

void CControlitemDoctor::slotDoctorChanged(int nIndex)
{
    const QString text = m_pCmbDoctor->itemText(nIndex);
    setEnabled(false);
    // A list arriving after this choice must not replace it with the default.
    m_bSelectDefaultOnFill = false;
    emit signalDoctorChanged(text);
    QTimer::singleShot(500, this, &CControlitemDoctor::slotUnFreeze);
}

void CControlitemDoctor::slotUnFreeze()
{
    setEnabled(true);
}
