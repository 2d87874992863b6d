/*
 * Free functions that build small widgets, fill and search label lists, put questions and warnings
 * to the user, and follow up creates whose answer from the server was lost. definitionWords
 * supplies the subject of the messages in tellAdd and showUnsettled. The showUnsettled that takes
 * a registry wraps it in two callbacks and passes on to the general one, whose rows call it again
 * after a check.
 */
#include "editorworkspacesupport.h"

#include "boundedpicture.h"
#include "ccreatebase.h"
#include "createoutcome.h"
#include "cunsettledstrip.h"
#include "cuifxmessagedialog.h"
#include "logsink.h"
#include "translation.h"
#include "userfolders.h"
#include "widget/clabelwithbutton.h"

#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTableWidget>

namespace editorworkspace {

namespace {

using kalvora::msg;

// The user's words for a definition of the kind.
const char* whatOf(kalvora::EDefinitionKind kind)
{
    // The strings are only marked for translation here; definitionWords translates them.
    switch (kind) {
    case kalvora::EDefinitionKind::eLandmark:
        return QT_TRANSLATE_NOOP("messages", "The landmark \"%1\"");
    case kalvora::EDefinitionKind::eGuideline:
        return QT_TRANSLATE_NOOP("messages", "The guideline \"%1\"");
    case kalvora::EDefinitionKind::eMeasurement:
        return QT_TRANSLATE_NOOP("messages", "The measurement \"%1\"");
    case kalvora::EDefinitionKind::eAnalysis:
        return QT_TRANSLATE_NOOP("messages", "The analysis \"%1\"");
    case kalvora::EDefinitionKind::eRace:
        return QT_TRANSLATE_NOOP("messages", "The race \"%1\"");
    }
    // A new kind needs its own case above, because running into this line is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

// The text is translated with %1 still in it, as the catalogue knows it in that form, and the
// label is put in afterwards.
QString definitionWords(kalvora::EDefinitionKind kind, const QString& label) { return msg(whatOf(kind)).arg(label); }

void tellAdd(bool stored, kalvora::EDefinitionKind kind, const QString& label, const char* failed, QWidget* parent)
{
    using kpquellarclient::CCreateBase;
    // The outcome is not passed in but read from lastCreateOutcome(), so call this right after the
    // create it reports on.
    const int outcome = kalvora::lastCreateOutcome();
    const QString what = definitionWords(kind, label);
    // The second argument is 0 for a stored definition and -1 otherwise. Unstored with one of the
    // four outcomes named below, the user hears what the check found; with another outcome the
    // caller's `failed` text is shown instead.
    if (stored)
        kalvora::tellCreateOutcome(outcome, 0, what, parent);
    else if (outcome == CCreateBase::eUnchecked || outcome == CCreateBase::eFoundUnsure
             || outcome == CCreateBase::eNotFound || outcome == CCreateBase::eFoundEarlier)
        kalvora::tellCreateOutcome(outcome, -1, what, parent);
    else
        kalvora::showMessageBox(msg("WARNING"), msg(failed), 2, parent);
}

void showUnsettled(CUnsettledStrip* strip, kalvora::CAnalysisData* registry, kalvora::EDefinitionKind kind,
                   const QString& modality, QWidget* parent)
{
    // Without a registry there is no client to check with, so old rows are removed and none are
    // added.
    if (!registry) {
        strip->clear();
        return;
    }
    // The callbacks hold the registry as a plain pointer and are kept in the strip's rows, so the
    // registry must live as long as those rows.
    showUnsettled(
        strip, registry->getHttpClient(), kind, modality,
        [registry, kind] { kalvora::reloadDefinitions(*registry, kind); },
        [registry, kind, modality](const QString& name) {
            return kalvora::isDefinitionListed(*registry, kind, modality, name);
        },
        parent);
}

void showUnsettled(CUnsettledStrip* strip, kprestclient::CHttpClient* client, kalvora::EDefinitionKind kind,
                   const QString& modality, const std::function<void()>& stored,
                   const std::function<bool(const QString& name)>& listed, QWidget* parent)
{
    using kpquellarclient::CCreateBase;
    // The strip is rebuilt on each call. The first loop checks creates whose name the list already
    // shows; the second adds a row for each one still unsettled.
    strip->clear();
    for (const kalvora::SUnsettledDefinition& create : kalvora::unsettledDefinitions(kind, modality)) {
        if (!listed(create.body.value(QStringLiteral("name")).toString()))
            continue;
        // The list shows one of its name: settled by the look-up, as a check again would.
        const int outcome = kalvora::checkUnsettledDefinition(client, create);
        Logsink::GetInstance().Log("Formulary", Logsink::Info,
                                   QStringLiteral("Unsettled create of %1 listed, looked up: outcome %2")
                                       .arg(create.label)
                                       .arg(outcome));
        // Not stored, and the name is another's: the user is told, as a check again tells it.
        if (outcome == CCreateBase::eNotFound)
            kalvora::tellCreateOutcome(outcome, -1, definitionWords(kind, create.label), parent);
    }
    // Asked for again rather than reused, because the checks above may have settled some of the
    // creates.
    for (const kalvora::SUnsettledDefinition& create : kalvora::unsettledDefinitions(kind, modality)) {
        const QString what = definitionWords(kind, create.label);
        // The handler copies what it needs, since it runs on a later click when this call's
        // arguments are gone. The strip, client and parent are plain pointers and must still exist
        // then.
        strip->addRow(msg("%1 may have been stored \u2014 being checked.").arg(what),
                      [strip, client, kind, modality, stored, listed, parent, create, what] {
                          const int outcome = kalvora::checkUnsettledDefinition(client, create);
                          kalvora::tellCreateOutcome(outcome, outcome == CCreateBase::eFoundFirst ? 0 : -1, what,
                                                     parent);
                          // The list is read again before the strip is rebuilt, so that `listed`
                          // already sees the new record.
                          if (outcome == CCreateBase::eFoundFirst)
                              stored();
                          showUnsettled(strip, client, kind, modality, stored, listed, parent);
                      });
    }
}

void fillLabels(QTableWidget* table, const QStringList& labels)
{
    // Otherwise handlers could run while the list is half filled. Only the table's own signals are
    // held back; its model still tells the view about the rows. The block ends with the function.
    const QSignalBlocker blocker(table);
    table->setRowCount(0);
    for (const QString& label : labels) {
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(label));
    }
}

void selectRow(QTableWidget* table, int row, bool quietly)
{
    // A row outside the table is ignored, so the -1 of rowOfLabel can be passed straight in.
    if (row < 0 || row >= table->rowCount())
        return;
    // A blocker given a null pointer does nothing, so the signals go out as usual when `quietly`
    // is false.
    const QSignalBlocker blocker(quietly ? table : nullptr);
    table->setCurrentCell(row, 0);
    table->selectRow(row);
}

int rowOfLabel(const QTableWidget* table, const QString& label)
{
    // Compares the exact text, case included, and returns the first match when a label occurs
    // twice. Every row must have an item in column 0, as fillLabels gives it.
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == label)
            return row;
    return -1;
}

bool refuseNameClash(const QString& name, const QString& nameByLabel, const QString& labelByName, bool ownLabel,
                     QWidget* parent)
{
    // `nameByLabel` is the name of a definition whose label equals `name`; `labelByName` is the
    // label of one whose name equals it. Both empty means no clash.
    if ((nameByLabel.isEmpty() && labelByName.isEmpty()) || ownLabel)
        return false;
    // The message shows the existing definition as name(label). For "Sella" with nameByLabel "S"
    // it reads S(Sella); for "N" with only labelByName "Nasion" it reads N(Nasion). A match by
    // label wins when both are found.
    const QString clashName = !nameByLabel.isEmpty() ? nameByLabel : name;
    const QString clashLabel = !nameByLabel.isEmpty() ? name : labelByName;
    kalvora::showMessageBox(msg("WARNING"),
                            msg("A method with the same name already exists. %1(%2)").arg(clashName, clashLabel), 2,
                            parent);
    return true;
}

bool confirmDiscard(QWidget* parent)
{
    // A result other than Accepted counts as no, so the changes are kept.
    return kalvora::showMessageBox(msg("Message"), msg("Are you sure you want to discard the changes?"), 4, parent,
                                   true, true)
           == QDialog::Accepted;
}

std::optional<bool> pickDescriptionImage(CLabelWithButton* label, const std::function<void()>& showDefault,
                                         QWidget* parent)
{
    const QString path =
        QFileDialog::getOpenFileName(parent, msg("Select Image File"), kalvora::getFileDialogStartFolder(QString()),
                                     QStringLiteral("Images (*.png *.tiff *.jpg *.bmp)"));
    // Cancelling leaves the label and its current picture alone.
    if (path.isEmpty())
        return std::nullopt;
    // A photo as it was taken (the orientation its file records applied),
    // decoded by the helper behind the wall.
    QString failure;
    // The lambda refers to the local path and failure, which works because the call returns only
    // with the decoded image.
    const QImage image = kalvora::decodeAwayFromUiThread(
        [&path, &failure]() { return kalvora::decodePictureFileBehindWall(path, 0, &failure); });
    if (image.isNull()) {
        Logsink::GetInstance().Log("Formulary", Logsink::Warning, QStringLiteral("Cannot read %1: %2.").arg(path, failure));
        showDefault();
        return false;
    }
    label->setAlignment(Qt::AlignCenter);
    // Scaled to the label's size at this moment, so the label needs its final size first. In a
    // label of 200 by 200, a 400 by 300 picture becomes 200 by 150 and is centred.
    label->setPixmap(QPixmap::fromImage(image).scaled(label->size(), Qt::KeepAspectRatio));
    return true;
}

QPushButton* arrowButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(32, 26);
    return button;
}

// Overwrites both pointers with new buttons owned by `parent`. The returned layout has no owner
// yet, so the caller must add it to a layout of that same widget.
QVBoxLayout* arrowColumn(QPushButton*& first, const char* firstName, QPushButton*& second, const char* secondName,
                         QWidget* parent)
{
    auto* column = new QVBoxLayout;
    first = arrowButton(firstName, parent);
    second = arrowButton(secondName, parent);
    column->addStretch();
    column->addWidget(first);
    column->addWidget(second);
    column->addStretch();
    return column;
}

QLineEdit* readOnlyField(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    // The limit also applies to text set from code: a string of 300 characters is shown with its
    // first 256.
    edit->setMaxLength(256);
    edit->setFixedHeight(26);
    return edit;
}

} // namespace editorworkspace
