#pragma once
// Fields the recordset dialogs share: the Hellman stages of the dental age,
// the dental age a form gives, the race choice and the checks of a new
// created date and type.

#include "data/recordset/crecordset.h"

#include <QDate>
#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace kalvora {
namespace recordsetfields {

// With the Hellman setting: label and combo enabled, the eight stages "IIA" 4
// to "VA" 18, the patient's age choosing the current one. Otherwise both disabled.
void fillDentalAge(QLabel* label, QComboBox* combo);
// The Hellman stage chosen (9 when none), or the patient's whole years at `created`.
int dentalAge(const QComboBox* combo, const QDate& created);
// The patient's age in whole years at a date.
int ageAt(const QDate& birth, const QDate& date);
// "None" (item data "None") and the server's races, labels shown, names as data.
void fillRaces(QComboBox* combo, const char* component);
// What a check is for: a new recordset settles an unsettled create of its
// own day (the same record), so only those of other days count for it; an
// existing recordset moved counts every unsettled create as a recordset.
enum class ECheckFor { eNewRecordset, eMovedRecordset };
// True when a recordset of the patient was created on the date, or one whose
// create may have been stored (see ECheckFor).
bool hasRecordsetOnDate(const QDate& date, ECheckFor checkFor);
// How many of the patient's recordsets have the stage, counted that way;
// `date` is the day of the recordset checked.
int recordsetsOfStage(const QString& stage, const QDate& date, ECheckFor checkFor);
// The description kept at 512 characters.
constexpr int kMaxDescription = 512;
constexpr int kMaxRecordsetsOfStage = 100;

} // namespace recordsetfields
} // namespace kalvora
