// The analysis editor's changes through the registry: the definition goes to
// the server first; the registry and its label maps change only on success.
#include "canalysisdata.h"

#include "storedsince.h"

namespace kalvora {

namespace {

// Keeps the two maps each other's inverse when a label changes. If name N goes from label A to
// label B, the entry for A is dropped, B leads to N and N leads to B.
void relabel(QMap<QString, QString>& nameByLabel, QMap<QString, QString>& labelByName, const QString& name,
             const QString& label)
{
    // The old label is found through labelByName, so this has to run before the insert below
    // overwrites it; otherwise the old label would go on leading to this name.
    nameByLabel.remove(labelByName.value(name));
    nameByLabel.insert(label, name);
    labelByName.insert(name, label);
}

// Removes by the label passed in and does not look up the one labelByName holds, so the caller has
// to pass the label the name is registered under.
void unlabel(QMap<QString, QString>& nameByLabel, QMap<QString, QString>& labelByName, const QString& name,
             const QString& label)
{
    nameByLabel.remove(label);
    labelByName.remove(name);
}

// Swaps pointers only: the object an entry pointed to before is not deleted, and a list without
// that name stays as it is.
template <typename Definition>
void replaceInList(QList<Definition*>& list, Definition* definition)
{
    for (auto& entry : list) {
        if (entry && entry->getName() == definition->getName())
            entry = definition;
    }
}

template <typename Definition>
void takeFromList(QList<Definition*>& list, const QString& name)
{
    // Runs backwards so that removeAt() does not shift entries still to be visited. Every entry of
    // the name goes, and the objects themselves are not deleted.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i) && list.at(i)->getName() == name)
            list.removeAt(i);
    }
}

// The registry's own copy, made with its client and assigned from `source`.
template <typename Definition>
Definition* copyOf(kprestclient::CHttpClient* client, const Definition& source)
{
    auto* copy = new Definition(client);
    *copy = source;
    return copy;
}

// The registry's copy of a definition just stored, with the server's record
// of it as the one it was read from.
template <typename Definition>
Definition* storedCopyOf(kprestclient::CHttpClient* client, const Definition& source)
{
    Definition* copy = copyOf(client, source);
    // The rebase is done on the copy, so the caller's object, which is const here, is left alone.
    storedSinceRead(*copy, EStoredRead::eRebase);
    return copy;
}

// The server's record into `definition`, and its label into the label maps.
template <typename Definition>
bool takeStored(Definition* definition, QMap<QString, QString>& nameByLabel, QMap<QString, QString>& labelByName)
{
    // A null definition or any answer but eAsRead ends here, before the label maps are touched.
    if (!definition || storedSinceRead(*definition, EStoredRead::eTake) != EStoredSince::eAsRead)
        return false;
    // Comes after the read above, so getLabel() gives the label the server holds, not the one the
    // object had before.
    relabel(nameByLabel, labelByName, definition->getName(), definition->getLabel());
    return true;
}

} // namespace

// The registry appends its own copy, so the object passed in stays with the caller. A failed post
// returns before the list, the label maps or m_storedChanges change; the other add methods keep
// the same order.
bool CAnalysisData::addAnalysis(CAnalysis* analysis)
{
    if (!analysis || analysis->postAnalysis() != 0)
        return false;
    m_analyses[analysis->getModality()].append(storedCopyOf(getHttpClient(), *analysis));
    m_analysisNameByLabel.insert(analysis->getLabel(), analysis->getName());
    m_analysisLabelByName.insert(analysis->getName(), analysis->getLabel());
    // Counts up once for each successful add, modify or remove, and stays put when one fails.
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::addLandmark(CLandmark* landmark)
{
    if (!landmark || landmark->postDataToServer() != 0)
        return false;
    // Appended even when the name is held already; look-ups find the first.
    m_landmarks[landmark->getModality()].append(storedCopyOf(getHttpClient(), *landmark));
    m_landmarkNameByLabel.insert(landmark->getLabel(), landmark->getName());
    m_landmarkLabelByName.insert(landmark->getName(), landmark->getLabel());
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::addGuideline(CGuideline* guideline)
{
    if (!guideline || guideline->postDataToServer() != 0)
        return false;
    // Taken by reference so that the insert below lands in the registry; operator[] creates the
    // map for a modality that has none yet.
    QMap<QString, CGuideline*>& byName = m_guidelines[guideline->getModality()];
    // The map owns one copy for each name, and insert() would only overwrite the pointer, so the
    // former copy is deleted first. Pointers handed out for it earlier are invalid from here on.
    // The object passed in is read again below, so it must not be the held copy itself. For a new
    // name this deletes a null pointer, which does nothing.
    delete byName.value(guideline->getName(), nullptr);
    byName.insert(guideline->getName(), storedCopyOf(getHttpClient(), *guideline));
    m_guidelineNameByLabel.insert(guideline->getLabel(), guideline->getName());
    m_guidelineLabelByName.insert(guideline->getName(), guideline->getLabel());
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::addMeasurement(CMeasurement* measurement)
{
    if (!measurement || measurement->postDataToServer() != 0)
        return false;
    QMap<QString, CMeasurement*>& byName = m_measurements[measurement->getModality()];
    // As in addGuideline(), the former copy is freed before its pointer is overwritten, so the
    // caller has to pass an object of its own, not the one held here.
    delete byName.value(measurement->getName(), nullptr);
    byName.insert(measurement->getName(), storedCopyOf(getHttpClient(), *measurement));
    m_measurementNameByLabel.insert(measurement->getLabel(), measurement->getName());
    m_measurementLabelByName.insert(measurement->getName(), measurement->getLabel());
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::modifyAnalysis(CAnalysis* analysis, bool bAllChanged)
{
    if (!analysis || analysis->putAnalysis(bAllChanged) != 0)
        return false;
    // The result is not looked at: the change has been accepted by the server at this point, so
    // the method goes on to update the registry either way.
    storedSinceRead(*analysis, EStoredRead::eRebase);
    // Unlike addAnalysis(), this puts the passed object itself into the registry, not a copy, so
    // it has to stay alive as long as the list holds it.
    replaceInList(m_analyses[analysis->getModality()], analysis);
    relabel(m_analysisNameByLabel, m_analysisLabelByName, analysis->getName(), analysis->getLabel());
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::modifyLandmark(CLandmark* landmark)
{
    if (!landmark || landmark->putDataToServer() != 0)
        return false;
    storedSinceRead(*landmark, EStoredRead::eRebase);
    replaceInList(m_landmarks[landmark->getModality()], landmark);
    relabel(m_landmarkNameByLabel, m_landmarkLabelByName, landmark->getName(), landmark->getLabel());
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::modifyGuideline(CGuideline* guideline)
{
    if (!guideline || guideline->putDataToServer() != 0)
        return false;
    storedSinceRead(*guideline, EStoredRead::eRebase);
    // The map takes the pointer as it is. If another object was held under this name, its pointer
    // is replaced without a delete.
    m_guidelines[guideline->getModality()].insert(guideline->getName(), guideline);
    relabel(m_guidelineNameByLabel, m_guidelineLabelByName, guideline->getName(), guideline->getLabel());
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::modifyMeasurement(CMeasurement* measurement)
{
    if (!measurement || measurement->putDataToServer() != 0)
        return false;
    storedSinceRead(*measurement, EStoredRead::eRebase);
    m_measurements[measurement->getModality()].insert(measurement->getName(), measurement);
    relabel(m_measurementNameByLabel, m_measurementLabelByName, measurement->getName(), measurement->getLabel());
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::removeAnalysis(CAnalysis* analysis)
{
    if (!analysis || analysis->deleteAnalysis() != 0)
        return false;
    // Only the pointer leaves the list, so the object can still be asked for its name and label in
    // the next line, and freeing it is not done here.
    takeFromList(m_analyses[analysis->getModality()], analysis->getName());
    unlabel(m_analysisNameByLabel, m_analysisLabelByName, analysis->getName(), analysis->getLabel());
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::removeLandmark(CLandmark* landmark)
{
    if (!landmark || landmark->deleteDataFromServer() != 0)
        return false;
    // Takes out all entries of the name, which matters because addLandmark() may have appended the
    // same name more than once.
    takeFromList(m_landmarks[landmark->getModality()], landmark->getName());
    unlabel(m_landmarkNameByLabel, m_landmarkLabelByName, landmark->getName(), landmark->getLabel());
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::removeGuideline(CGuideline* guideline)
{
    if (!guideline || guideline->deleteDataFromServer() != 0)
        return false;
    m_guidelines[guideline->getModality()].remove(guideline->getName());
    unlabel(m_guidelineNameByLabel, m_guidelineLabelByName, guideline->getName(), guideline->getLabel());
    ++m_storedChanges;
    return true;
}

bool CAnalysisData::removeMeasurement(CMeasurement* measurement)
{
    if (!measurement || measurement->deleteDataFromServer() != 0)
        return false;
    m_measurements[measurement->getModality()].remove(measurement->getName());
    unlabel(m_measurementNameByLabel, m_measurementLabelByName, measurement->getName(), measurement->getLabel());
    ++m_storedChanges;
    return true;
}

// Brings a definition up to the server's record without a post or put of its own, so
// m_storedChanges is not raised. False means the label maps were left unchanged.
bool CAnalysisData::keepStored(CAnalysis* analysis)
{
    return takeStored(analysis, m_analysisNameByLabel, m_analysisLabelByName);
}

bool CAnalysisData::keepStored(CLandmark* landmark)
{
    return takeStored(landmark, m_landmarkNameByLabel, m_landmarkLabelByName);
}

bool CAnalysisData::keepStored(CGuideline* guideline)
{
    return takeStored(guideline, m_guidelineNameByLabel, m_guidelineLabelByName);
}

bool CAnalysisData::keepStored(CMeasurement* measurement)
{
    return takeStored(measurement, m_measurementNameByLabel, m_measurementLabelByName);
}

} // namespace kalvora
