#pragma once
// The consult saves of several steps, each one outbox item (kind
// eConsultCategory) kept before its first step and taken once its last is
// done; left behind by a program that ended between the steps, the outbox
// finishes it:
// - a folder added as a consult category: the category's create, then a
//   content for each of its files. Kept with the category's fields, the
//   create's identity, whether the server knew the name before and the
//   files; finished with the category found (settled, or listed under its
//   name when the name was free before) or created, once, then each file
//   not yet stored, once;
// - files added to a stored category: a content for each, each noted as
//   stored (the folder's save with its category known from the start);
// - a deletion of a content (its row, its file, its thumbnail on the
//   server and here) or of a category (each of its contents so, then its
//   row): each step noted as done; a removal of what is gone already (the
//   server's own "none") counts as done. A step the server refuses for
//   good (a category that holds contents added on another workstation)
//   ends the deletion: what was done stays done, the user is told.

#include "consultds/sconsultcategory.h"
#include "transfer/coutbox.h"

#include <QHash>
#include <QStringList>
#include <QVector>

using consultds::SConsultContent;

class CConsultFolderSave
{
public:
    struct SSave
    {
        SConsultCategory category; // name, parent and type of the new category
        QString attemptId;         // the create's identity (CCreateBase::setAttemptId)
        QStringList files;
    };
    // Kept and held: the outbox leaves a held save to the save under way.
    // Asks the server whether the name is taken (a finish then knows a
    // category of that name listed later is this one).
    static bool keep(const SSave& save);
    // The category is stored as `categoryId`; then each file as it is.
    static void noteCategory(const QString& attemptId, int categoryId);
    static void noteFile(const QString& attemptId, const QString& file);
    // Each of `files` stored as a content of `categoryId` and, with a save
    // (`attemptId` not empty), noted in it: the names of those not stored.
    // `doubts` gets those whose answer was lost and whose check could not
    // tell whether they are stored, with the create's outcome.
    static QStringList storeFiles(const QString& attemptId, int categoryId, const QStringList& files,
                                  QHash<QString, int>* doubts = nullptr);
    // Files added to the stored category `category` (its id and name): kept
    // before the first, stored as storeFiles() does, the save taken after;
    // the names of those not stored, with `doubts` as there.
    static QStringList addFiles(const SConsultCategory& category, const QStringList& files,
                                QHash<QString, int>* doubts = nullptr);
    static void take(const QString& attemptId);
    // The save ended with a step in doubt: kept, the outbox finishes it.
    static void release(const QString& attemptId);
    static bool holds(const QString& attemptId);

    // What became of a deletion.
    enum class ERemoval {
        eRemoved,    // every step done
        eNotRemoved, // its first step refused (nothing done), or a step refused and nothing kept
        eKept,       // begun; the steps left are kept, the outbox finishes them
        eRefused,    // a later step refused by the server for good: what was done stays, nothing is kept
    };
    // A content with its file and thumbnail. With eRefused, *refusal gets
    // what the user is told (the words the outbox tells after a restart).
    static ERemoval removeContent(const SConsultContent& content, QString* refusal = nullptr);
    // A category with each of its contents (as listed here), then itself.
    static ERemoval removeCategory(const SConsultCategory& category, const QVector<SConsultContent>& contents,
                                   QString* refusal = nullptr);

    // The outbox's sender of the kind: 0 once every step is done.
    static int send(const kalvora::COutbox::SItem& item);

private:
    CConsultFolderSave() = delete;
};
