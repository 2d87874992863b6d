/*
 * Fills chart labels with patient, clinic, doctor, date and page data and makes the text fit its
 * box. The first label built after a reload request fetches the doctors and the clinic
 * information, blocking, into caches that the labels share. setLabelType turns a type into text
 * through contentText and hands it to setText, which keeps the formatting and may shrink the text.
 * A shortened text is remembered along with its whole form, so labelText can still give the whole
 * one.
 */
#include "cchartitemlabel.h"

#include "boundedpicture.h"
#include "cchartitemimagebox.h"
#include "cchartpage.h"
#include "cpatientchartinfo.h"

#include "appfolders.h"
#include "hub/ccommonstore.h"
#include "x9ds/cgetattendingdoctorsforchartno.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "practice/cpracticeshelper.h"
#include "settings/csettingdata.h"
#include "chttpclient.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "datetimetext.h"
#include "logsink.h"
#include "spatientdisplayinfo.h"
#include "toothnumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include "cdurablefile.h"
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// One set for all labels, so a page full of them asks the server once. reload starts true, which
// makes the first label load it.
struct SLabelCaches
{
    kpquellarclient::zezedor::SPracticeInfo practice;
    QStringList doctors;
    bool reload = true;
};

SLabelCaches& caches()
{
    static SLabelCaches data;
    return data;
}

// Null when there is no setting data; callers test for it and then act as if the privacy policy
// and universal tooth codes were off.
const kalvora::CSharingSettingData* sharing()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData() : nullptr;
}

kalvora::CPatientInfo currentPatient()
{
    kalvora::CPatientData* data = kalvora::CCommonstore::getInstance().getPatientData();
    return data ? data->getPatientInfo() : kalvora::CPatientInfo();
}

QString formatDate(const QDate& date)
{
    return kalvora::dateToString(date, kalvora::getDateFormat());
}

// The clinic's information as the server last gave it, kept on this
// computer: a chart made while the server cannot be asked carries it too.
// Larger than any clinic's text and logo it is not read.
constexpr qint64 kKeptPracticeBound = 16 * 1024 * 1024;

QString keptPracticePath()
{
    return kalvora::getAppSettingsFolder() + QStringLiteral("/ClinicInformation.json");
}

// Only a complete write is committed. A failure is logged and otherwise ignored, because the
// caller already has the information in memory.
void keepPractice(const kpquellarclient::zezedor::SPracticeInfo& practice)
{
    const QString path = keptPracticePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    kalvora::CDurableFile file(path);
    const QByteArray bytes = QJsonDocument(practice.toJson()).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Cannot keep the clinic information in %1: %2").arg(path, file.errorString()));
}

// Leaves *practice untouched unless it returns true. A file that does not exist is the normal
// first-run case and is not logged; one that is too large, unreadable or not a JSON object is.
bool keptPractice(kpquellarclient::zezedor::SPracticeInfo* practice)
{
    QFile file(keptPracticePath());
    if (!file.exists())
        return false;
    if (file.size() > kKeptPracticeBound || !file.open(QIODevice::ReadOnly)) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Cannot read the kept clinic information %1").arg(file.fileName()));
        return false;
    }
    // The read is bounded too, so a file that grows after the size check still cannot exceed the
    // limit.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kKeptPracticeBound));
    if (!document.isObject()) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("The kept clinic information %1 is not readable").arg(file.fileName()));
        return false;
    }
    *practice = kpquellarclient::zezedor::SPracticeInfo::fromJson(document.object());
    return true;
}

} // namespace

// Only raises the flag: the fetch happens when the next label is constructed, and labels that
// already exist keep their text until their type is set again.
void CChartItemLabel::requestReload()
{
    caches().reload = true;
}

CChartItemLabel::CChartItemLabel(QGraphicsItem* parent)
    : CChartItemTextBox(parent)
{
    setType(eTypeLabel);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    m_borderOpacity = 0;
    // This can block on the server, so constructing a label may take as long as the two requests
    // do.
    if (caches().reload)
        loadCaches();
}

// Empties the caches before anything else, so one patient's doctors never show for another.
// Without a chart number it returns with reload still set, and the next label tries again.
void CChartItemLabel::loadCaches()
{
    SLabelCaches& data = caches();
    data.doctors.clear();
    data.practice = kpquellarclient::zezedor::SPracticeInfo();
    const QString chartNo = currentPatient().getChartNo();
    if (chartNo.isEmpty())
        return;
    data.doctors = fetchAttendingDoctors(chartNo);
    const auto read = kalvora::CPracticesHelper::readPractices(kalvora::CCommonstore::getInstance().getHttpClient());
    kpquellarclient::zezedor::SPracticeInfo practice = read.value();
    // There are three outcomes. Found information is used and kept on disk; a definite none leaves
    // the clinic fields empty; any other result falls back to the kept copy.
    if (read.isFound()) {
        data.practice = practice;
        keepPractice(practice);
    } else if (!read.isNone() && keptPractice(&practice)) {
        Logsink::GetInstance().Log("Patient", Logsink::Info,
                                   QStringLiteral("The server gave no clinic information: the one kept on this computer is used"));
        data.practice = practice;
    }
    // Cleared even when a request failed, so that an unreachable server is not waited for again by
    // every new label. Another try needs requestReload.
    data.reload = false;
}

// Waits for the answer and returns the names in the server's order. An error or a timeout is only
// logged, and the list then stays empty, which the doctor label shows as no text.
QStringList CChartItemLabel::fetchAttendingDoctors(const QString& chartNo)
{
    QStringList names;
    auto* request =
        new kpquellarclient::x9ds::CGetAttendingDoctorsForChartNo(kalvora::CCommonstore::getInstance().getHttpClient());
    request->chartNo = chartNo;
    const kalvora::SServerWait wait = kalvora::CBlockingCall::wait(
        request, kalvora::CWaits::transfer(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (ok) {
                for (const QString& name : qAsConst(request->doctorNameList))
                    names << name;
                return;
            }
            Logsink::GetInstance().Log("Patient", Logsink::Debug,
                                       QStringLiteral("CGetAttendingDoctorsForChartNo : QNetworkReply::NetworkError "
                                                      "(%1), Quellar Response Error Code (%2)")
                                           .arg(networkError)
                                           .arg(errorCode));
        });
    if (wait.timedOut())
        Logsink::GetInstance().Log("Patient", Logsink::Debug,
                                   QStringLiteral("CGetAttendingDoctorsForChartNo : Not responding"));
    return names;
}

// The pointer is only compared with the page's items, never followed, so a box that the page has
// already deleted does no harm here.
CChartItemImageBox* CChartItemLabel::logoBox() const
{
    CChartPage* page = chartPage();
    // The page owns the box; it counts only while it is still there.
    if (!m_logoBox || !page || !page->items().contains(m_logoBox))
        return nullptr;
    return m_logoBox;
}

// Returns the text for the label's type, where empty means nothing to write. logoFontFamily is set
// only for a text logo. The picture logo has a side effect instead: it adds or refills an image
// box on the page.
QString CChartItemLabel::contentText(QString* logoFontFamily)
{
    CChartPage* page = chartPage();
    const bool anonymize = page && page->isAnonymized();
    const bool rendering = page && page->isRendering();
    const kalvora::CSharingSettingData* settings = sharing();
    const bool privacy = settings && settings->getPrivacyPolicy()->isUsePrivacyPolicySetting();
    const SLabelCaches& data = caches();
    const kalvora::CPatientInfo patient = currentPatient();

    switch (m_labelType) {
    case eChartNo:
        return patient.getChartNo();
    case ePatientName:
        // On screen an anonymized name comes from the patient display info; in a rendered document
        // it is masked directly from the real name.
        if (anonymize && !rendering) {
            const kalvora::SPatientDisplayInfo display = kalvora::makePatientDisplayInfo(patient);
            return kalvora::formatPatientName(display.strFirstName, display.strLastName);
        }
        if (anonymize && rendering)
            return kalvora::maskText(kalvora::formatPatientName(patient.getFirstName(), patient.getLastName()), true,
                                     false);
        return kalvora::formatPatientName(patient.getFirstName(), patient.getLastName());
    case eGender:
        if (anonymize && !rendering)
            return kalvora::makePatientDisplayInfo(patient).strGender;
        if (anonymize && rendering)
            return QStringLiteral("*");
        return patient.getGender();
    case eDateOfBirth:
        // Rendering an anonymized page always hides the date. On screen it is hidden only if the
        // privacy policy and its date of birth option are both on, and the dental age below
        // follows the same rule, since it would give the date away.
        if (anonymize
            && (rendering || (privacy && settings->getPrivacyPolicy()->isUseAnonymizeDateOfBirth())))
            return QStringLiteral("********");
        return formatDate(patient.getDateOfBirth());
    case eDentalAge:
        if (anonymize
            && (rendering || (privacy && settings->getPrivacyPolicy()->isUseAnonymizeDateOfBirth())))
            return QStringLiteral("******");
        return page ? page->dentalAgeText() : QString();
    case ePrintedDate:
        return formatDate(QDate::currentDate());
    case eClinicName:
        return data.practice.name;
    case eClinicWebPage:
        return data.practice.web;
    case eClinicPhone:
        return data.practice.phone;
    case eClinicFax:
        return data.practice.fax;
    case eClinicAddress: {
        QString text = data.practice.address;
        // Empty parts add no blank: with no state, an address "1 Main St", country "US" and zip
        // "12345" give "1 Main St US 12345".
        for (const QString& part : {data.practice.state, data.practice.country, data.practice.zipCode}) {
            if (!part.isEmpty())
                text += QLatin1Char(' ') + part;
        }
        return text;
    }
    case eClinicLogo: {
        // The picture is used only if it is preferred, decodes and has a page to go on; otherwise
        // control falls through to the text logo.
        if (data.practice.preferredLogo == 1) {
            const QImage logo = kalvora::decodeBoundedPicture(data.practice.imageLogo, QStringLiteral("the practice logo"), "Patient");
            if (!logo.isNull() && page) {
                // One box per label, refilled on every refresh.
                CChartItemImageBox* box = logoBox();
                if (!box) {
                    box = new CChartItemImageBox(); // the page takes it over
                    page->addItem(box);
                    m_logoBox = box;
                }
                box->setRect(m_rect);
                box->setImage(logo);
                box->setSection(getSection());
                box->setBorderStyle(Qt::NoPen);
                // Empty, so that setLabelType writes no text under the picture.
                return QString();
            }
        }
        *logoFontFamily = data.practice.textLogoFontFamily;
        return data.practice.textLogo;
    }
    case eDoctor: {
        if (data.doctors.isEmpty())
            return QString();
        QString text = data.doctors.first();
        // Shows two doctors at most: "A" and "B" give "A, B", and an empty first name gives just
        // "B".
        if (data.doctors.size() >= 2 && !data.doctors.at(1).isEmpty()) {
            if (!text.isEmpty())
                text += QStringLiteral(", ");
            text += data.doctors.at(1);
        }
        return text;
    }
    case ePageNumber:
        // The index counts from 0, the printed number from 1.
        return page ? QString::number(page->pageIndex() + 1) : QString();
    case ePageCount:
        return page ? QString::number(page->pageCount()) : QString();
    case eCreateDate:
        return page ? formatDate(page->createDate()) : QString();
    case eModifiedDate:
        return page ? formatDate(page->modifiedDate()) : QString();
    default:
        return QString();
    }
}

void CChartItemLabel::setLabelType(int type)
{
    m_labelType = type;
    QString logoFontFamily;
    const QString content = contentText(&logoFontFamily);
    // No content leaves the current text as it is rather than clearing it.
    if (content.isEmpty())
        return;
    setText(content);
    // Comes after setText, which merges the former character format back and would otherwise undo
    // the logo's font.
    if (!logoFontFamily.isEmpty())
        setFontFamily(logoFontFamily);
}

// For a tooth list the given codes are kept in m_rawText and only the shown text is converted.
// Blank parts and parts with an underscore are dropped, so "11 _ 21" shows as "11 21" when the
// tooth code is not universal.
void CChartItemLabel::setText(const QString& given)
{
    QString text = given;
    if (isToothList()) {
        m_rawText = given;
        const kalvora::CSharingSettingData* settings = sharing();
        const bool universal = settings && settings->getEnvironment()->getToothCode() == kalvora::eToothCodeUniversal;
        QStringList parts;
        for (const QString& part : given.split(QLatin1Char(' '))) {
            if (part.isEmpty() || part.contains(QLatin1Char('_')))
                continue;
            parts << (universal ? kalvora::toothNumberText(part.toInt(), 1) : part);
        }
        text = parts.join(QLatin1Char(' '));
    }
    document()->setDocumentMargin(0);
    if (textCursor().isNull()) {
        setPlainText(text);
    } else {
        // setPlainText drops the formatting, so it is read before and merged back after.
        const QTextCursor before = formatCursor();
        const QTextCharFormat charFormat = before.charFormat();
        const QTextBlockFormat blockFormat = before.blockFormat();
        setPlainText(text);
        QTextCursor after = formatCursor();
        if (charFormat.isCharFormat())
            after.mergeCharFormat(charFormat);
        if (blockFormat.isBlockFormat())
            after.mergeBlockFormat(blockFormat);
        handBackCursor(after);
    }
    if (isToothList() || m_fitToBox)
        fitTextToBox();
    notifyModified();
}

// Gives the text that was meant, not the one shown. The whole text stands in only while the shown
// text still equals the shortened one; once other text is set, the remembered pair no longer
// matches and is ignored.
QString CChartItemLabel::labelText() const
{
    if (isToothCodeLabel())
        return m_rawText;
    const QString shown = toPlainText();
    return !m_shortText.isEmpty() && shown == m_shortText ? m_wholeText : shown;
}

// Shrinks the font in half-point steps until the text, measured as one line, fits the box; if it
// still does not, a patient name may go onto two lines and other text is cut with an ellipsis.
// Tooth lists are never cut. Text that already fits is left alone.
void CChartItemLabel::fitTextToBox()
{
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    const QTextCharFormat format = end.charFormat();
    if (textCursor().isNull() || !format.isCharFormat())
        return;
    QFont font = format.font();
    double points = font.pointSizeF();
    const QString text = labelText();
    auto measure = [&](double size, double* width, double* height) {
        font.setPointSizeF(size);
        const QFontMetricsF metrics(font);
        *width = metrics.horizontalAdvance(text);
        *height = metrics.height();
    };
    double width = 0;
    double height = 0;
    measure(points, &width, &height);
    // The line the text had at its own size, which a box grown to a wrapped
    // text is taller than.
    const double line = height;
    const QRectF box = m_rect;
    if (width <= box.width() && height <= box.height())
        return;
    // Kept because the two-line attempt starts again from the original size, not the shrunken one.
    const double ownPoints = points;
    // A tooth list shows every code; any other text stays readable.
    const double smallest = isToothList() ? 4.0 : std::min(points, kSmallestFitPoints);
    // The test looks one step ahead, so the size never drops below the limit: a tooth list at 4.5
    // points may go to 4.0 but one at 4.25 stays. Text that started under the readable limit is
    // not shrunk, as its own size is then the limit.
    while ((width > box.width() || height > box.height()) && points - 0.5 >= smallest) {
        points -= 0.5;
        measure(points, &width, &height);
    }
    // On an analysis chart a patient's name is carried whole, on two lines
    // where one does not hold it; a patient chart's keeps its one line.
    const CChartPage* page = chartPage();
    if (m_labelType == ePatientName && width > box.width() && page && page->chartType() == kalvora::eAnalysisChart
        && fitOnTwoLines(text, format, ownPoints, box))
        return;
    if (!isToothList() && width > box.width()) {
        // A hair short of the box, so that the layout never wraps the ellipsis.
        const QString cut = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width() - 1);
        QTextCursor all(document());
        all.select(QTextCursor::Document);
        all.insertText(cut, format);
        m_wholeText = text;
        m_shortText = cut;
    }
    // Keeps the text's vertical middle where its first line had it. In a box 40 high, a line of 16
    // shrunk to 12 moves the top down by (16 - 12) / 2 = 2; a tooth list is centred in the full 40
    // and moves by 14.
    const double room = isToothList() ? box.height() : std::min(box.height(), line);
    setRect(QRectF(box.left(), box.top() + (room - height) / 2, box.width(), height));
    setFontPointSize(points);
}

// Tries to lay the whole text out on at most two lines, and returns false with the box and
// starting size restored if no size manages it, so that the caller can cut the text instead.
bool CChartItemLabel::fitOnTwoLines(const QString& text, const QTextCharFormat& format, double points,
                                    const QRectF& box)
{
    // An earlier fit may have left the shortened text in the document; the layout must be judged
    // on the whole one.
    if (toPlainText() != text) {
        QTextCursor all(document());
        all.select(QTextCursor::Document);
        all.insertText(text, format);
    }
    // The document now shows the whole text, so no shortened form may be remembered.
    m_wholeText.clear();
    m_shortText.clear();
    const auto lines = [this] {
        int count = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            count += block.layout() ? block.layout()->lineCount() : 0;
        return count;
    };
    // Its own size where two lines of it fit the box's height, else smaller,
    // down to the smallest readable size, with the box grown around its
    // middle to hold the two lines.
    const double smallest = std::min(points, kSmallestFitPoints);
    // Box and size are set afresh each round, because the line count and height depend on both.
    // More than two lines always means a smaller size; too much height does so only while a
    // smaller step remains, and the last size is accepted with a taller box.
    for (double size = points; size >= smallest; size -= 0.5) {
        setRect(box);
        setFontPointSize(size);
        const double height = document()->size().height();
        if (lines() > 2 || (height > box.height() && size - 0.5 >= smallest))
            continue;
        const double shown = std::max(height, box.height());
        // Grows evenly about the middle: a box from 100 to 120 that needs 28 becomes 96 to 124.
        setRect(QRectF(box.left(), box.center().y() - shown / 2, box.width(), shown));
        return true;
    }
    setRect(box);
    setFontPointSize(points);
    return false;
}

// Does nothing for empty text, for text that already has several lines, or for text that fits the
// width.
void CChartItemLabel::fitOneLine()
{
    // A one-line text wider than its box would wrap onto the line below it.
    const QString text = toPlainText();
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || text.contains(QChar::ParagraphSeparator))
        return;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    if (QFontMetricsF(end.charFormat().font()).horizontalAdvance(text) <= getRect().width())
        return;
    // The flag stays on, so each later setText fits its text as well.
    setFitToBox(true);
    fitTextToBox();
}

// Calls QGraphicsItem's handler directly, which bypasses whatever the text box class does on a
// double click.
void CChartItemLabel::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Labels are never edited by the user.
    QGraphicsItem::mouseDoubleClickEvent(event);
}
