#pragma once
// Whether the server still holds the record a definition the user edits was
// read from, read again just before the edit is stored; and the record taken
// in when the user keeps another workstation's.

#include <QString>

namespace kalvora {

class CAnalysis;
class CGuideline;
class CLandmark;
class CMeasurement;

enum class EStoredSince {
    eAsRead,    // the server's record is the one read, or there is none to compare
    eOtherCopy, // another workstation stored another one since
    eUnread     // the server's record could not be read
};

enum class EStoredRead {
    eCompare, // compare only
    eTake,    // take the server's record into the definition
    eRebase   // remember the server's record as the one the definition was read from
};

EStoredSince storedSinceRead(CLandmark& landmark, EStoredRead read = EStoredRead::eCompare);
EStoredSince storedSinceRead(CGuideline& guideline, EStoredRead read = EStoredRead::eCompare);
EStoredSince storedSinceRead(CMeasurement& measurement, EStoredRead read = EStoredRead::eCompare);
EStoredSince storedSinceRead(CAnalysis& analysis, EStoredRead read = EStoredRead::eCompare);

} // namespace kalvora
