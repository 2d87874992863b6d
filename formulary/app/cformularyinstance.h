#pragma once
// Whether this is the only running analysis editor of this user. An exclusive
// lock on a file decides it, so a crashed editor leaves no claim behind; the
// shared memory segment "Formulary" (512 bytes) is held beside it.

#include <QSharedMemory>
#include <QString>

class CFormularyInstance
{
public:
    CFormularyInstance();
    ~CFormularyInstance();
    CFormularyInstance(const CFormularyInstance&) = delete;
    CFormularyInstance& operator=(const CFormularyInstance&) = delete;

    // True when this process is the first instance; it then holds the claim
    // until it is destroyed or ends.
    bool claim();
    void release();

    static QString lockFilePath();

private:
    QSharedMemory m_segment;
    int m_lockFd = -1;
};
