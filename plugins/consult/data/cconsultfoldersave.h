#pragma once
// A folder added as a consult category is saved in steps: the category's
// create, then a content for each of its files. It is one outbox item, kept
// before the first step with the category's fields, the create's identity,
// whether the server knew the name before and the files, and taken once the
// files went; left behind by a program that ended between the steps, the
// outbox finishes it: the category found (settled, or listed under its name
// when the name was free before) or created, once, then each file not yet
// stored, once.

#include "consultds/sconsultcategory.h"
#include "transfer/coutbox.h"

#include <QStringList>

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
    static void take(const QString& attemptId);
    // The save ended with a step in doubt: kept, the outbox finishes it.
    static void release(const QString& attemptId);
    static bool holds(const QString& attemptId);
    // The outbox's sender of the kind: 0 once the category and every file are stored.
    static int send(const kalvora::COutbox::SItem& item);

private:
    CConsultFolderSave() = delete;
};
