#pragma once
// Steps the editor's landmark, guideline and measurement workspaces and tabs
// share: the one-column name list, the name clash warning, the discard
// question, the description picture and the description's length limit.

#include "labeltext.h"
#include "canalysisdata.h"
#include "storedsince.h"
#include "merge/recordmerge.h"
#include "transfer/cservercopyguard.h"
#include "unsettleddefinitions.h"

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class CLabelWithButton;
class CUnsettledStrip;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace editorworkspace {

// A narrow button without text: the skin gives it its picture.
QPushButton* arrowButton(const char* name, QWidget* parent);
// Two arrow buttons one above the other, centred in their column.
QVBoxLayout* arrowColumn(QPushButton*& first, const char* firstName, QPushButton*& second, const char* secondName,
                         QWidget* parent);
// A one-line field the user reads but does not edit.
QLineEdit* readOnlyField(const char* name, QWidget* parent);

// The list holds these labels, one a row, without signals on the way.
void fillLabels(QTableWidget* table, const QStringList& labels);
// Makes the row current and selected when it exists; `quietly` keeps the
// table's signals back meanwhile.
void selectRow(QTableWidget* table, int row, bool quietly);
// The row showing the label, -1 for none.
int rowOfLabel(const QTableWidget* table, const QString& label);
// A definition named `name` exists already (found by label or by name) and is
// not the one being modified: the user is told and true is returned.
bool refuseNameClash(const QString& name, const QString& nameByLabel, const QString& labelByName,
                     bool ownLabel, QWidget* parent);
// A save of a definition the user edited.
enum class EStoreOutcome {
    eStored, // stored
    eKept,   // another workstation stored another record since it was read; the
             // user kept that one, which the definition now holds
    eFailed  // nothing stored
};
// Stores the edited `definition` through `store` once the server's record is
// read again: when another workstation stored another one since, the user is
// asked first, and the answer is what is stored.
template <class Definition, class Store>
EStoreOutcome storeAsking(kalvora::CAnalysisData& registry, Definition& definition,
                          kalvora::CServerCopyGuard::EKind kind, QWidget* parent, Store store)
{
    switch (kalvora::storedSinceRead(definition)) {
    case kalvora::EStoredSince::eUnread:
        return EStoreOutcome::eFailed;
    case kalvora::EStoredSince::eOtherCopy:
        if (!kalvora::CServerCopyGuard::askReplace(parent, kind, definition.getLabel()))
            return registry.keepStored(&definition) ? EStoreOutcome::eKept : EStoreOutcome::eFailed;
        break;
    case kalvora::EStoredSince::eAsRead:
        break;
    }
    return store() ? EStoreOutcome::eStored : EStoreOutcome::eFailed;
}

// One field of a definition the editor changes: its words (marked for the
// catalogue with QT_TRANSLATE_NOOP("messages", …)), a text it is compared
// by, and how it is copied from one copy of the definition to another. A
// field of a row of like fields (a value at one age) has words with "%1",
// filled with its `place` ("9", "III A").
template <class Definition> struct SDefinitionField
{
    using FText = std::function<QString(const Definition&)>;
    using FCopy = std::function<void(Definition& to, const Definition& from)>;
    SDefinitionField(const char* words, FText text, FCopy copy, QString place = QString())
        : words(words), text(std::move(text)), copy(std::move(copy)), place(std::move(place))
    {
    }

    const char* words = nullptr;
    FText text;
    FCopy copy;
    QString place;

    QString shownWords() const { return place.isEmpty() ? kalvora::msg(words) : kalvora::msg(words).arg(place); }
};

// Stores the edited `definition` (edited from `loaded`, the definition as
// the editor opened it) once the server's record is read again. When
// another workstation stored another one since, only the fields this editor
// changed go onto that record (`scratch` holds this editor's values
// meanwhile), and where both changed one the user is asked, naming those
// fields; eKept when the server holds every change already, which the
// definition then shows.
template <class Definition, class Store>
EStoreOutcome storeMerging(kalvora::CAnalysisData& registry, Definition& definition, const Definition& loaded,
                           Definition& scratch, const QVector<SDefinitionField<Definition>>& fields,
                           kalvora::CServerCopyGuard::EKind kind, QWidget* parent, Store store)
{
    switch (kalvora::storedSinceRead(definition)) {
    case kalvora::EStoredSince::eUnread:
        return EStoreOutcome::eFailed;
    case kalvora::EStoredSince::eAsRead:
        return store() ? EStoreOutcome::eStored : EStoreOutcome::eFailed;
    case kalvora::EStoredSince::eOtherCopy:
        break;
    }
    for (const SDefinitionField<Definition>& field : fields)
        field.copy(scratch, definition);
    // The definition takes the server's record; this editor's changes go back onto it.
    if (!registry.keepStored(&definition))
        return EStoreOutcome::eFailed;
    const auto choices = [&](kalvora::EMergeWinner whereBoth) {
        QVector<kalvora::SFieldChoice> out;
        for (const SDefinitionField<Definition>& field : fields)
            out << kalvora::chooseField(field.text(loaded), field.text(scratch), field.text(definition), whereBoth);
        return out;
    };
    QVector<kalvora::SFieldChoice> chosen = choices(kalvora::EMergeWinner::eMine);
    QStringList both;
    for (int i = 0; i < fields.size(); ++i)
        if (chosen.at(i).both)
            both << fields.at(i).shownWords();
    if (!both.isEmpty() && !kalvora::CServerCopyGuard::askReplace(parent, kind, definition.getLabel(), both))
        chosen = choices(kalvora::EMergeWinner::eTheirs);
    bool changed = false;
    for (int i = 0; i < fields.size(); ++i) {
        if (!chosen.at(i).takeMine)
            continue;
        fields.at(i).copy(definition, scratch);
        changed = true;
    }
    if (!changed)
        return EStoreOutcome::eKept;
    return store() ? EStoreOutcome::eStored : EStoreOutcome::eFailed;
}

// The kind's creates of the modality whose answer was lost, as the strip's
// rows under the kind's list. A row's "Check again" says what the server
// holds; a create found stored has the kind read again, which the list then
// shows, and the strip follows.
void showUnsettled(CUnsettledStrip* strip, kalvora::CAnalysisData* registry, kalvora::EDefinitionKind kind,
                   const QString& modality, QWidget* parent);
// The same where the list is not the registry's: `stored` reads it again,
// `listed` tells whether it shows a definition of that name.
// A create whose name the list shows (stored before the program ended, or
// another's) is settled by its look-up first, so a create found stored is
// shown once, as the stored record; only one the look-up could not settle
// stays a row of the strip.
void showUnsettled(CUnsettledStrip* strip, kprestclient::CHttpClient* client, kalvora::EDefinitionKind kind,
                   const QString& modality, const std::function<void()>& stored,
                   const std::function<bool(const QString& name)>& listed, QWidget* parent);

// The user's words for the kind's definition labelled `label`, as
// "The race \"Polar\"".
QString definitionWords(kalvora::EDefinitionKind kind, const QString& label);

// Tells what became of an add of the kind's definition labelled `label`:
// after a lost answer, what the check found; refused, `failed` (marked for
// the catalogue). Nothing for one the server stored with its answer.
void tellAdd(bool stored, kalvora::EDefinitionKind kind, const QString& label, const char* failed, QWidget* parent);

// The user's yes to dropping the changes being edited.
bool confirmDiscard(QWidget* parent);
// Lets the user pick a picture for the description; one that cannot be read
// calls showDefault instead.
// True when a picture was chosen and shown, false when the chosen file is no
// picture (the default is shown), nothing when the user cancelled.
std::optional<bool> pickDescriptionImage(CLabelWithButton* label, const std::function<void()>& showDefault,
                                         QWidget* parent);

// Keeps the description at 512 characters; the receiver's slot is off meanwhile.
template <class T> void limitDescription(QPlainTextEdit* box, T* receiver, void (T::*slot)())
{
    QObject::disconnect(box, &QPlainTextEdit::textChanged, receiver, slot);
    kalvora::limitPlainTextLength(box, 512, 512);
    QObject::connect(box, &QPlainTextEdit::textChanged, receiver, slot);
}

} // namespace editorworkspace
