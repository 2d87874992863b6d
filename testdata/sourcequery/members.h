// Shapes of declarations the member-defaults check must tell apart. A line
// ending in the mark below must be reported, every other line must not
// (cmake/sourcequery.py --cases).
// "clang-tidy's" marks a member of a class that is not trivial: clang-tidy
// reports it where the class is made, this check leaves it alone.
#pragma once

#include <QObject>
#include <QString>
#include <QtGui/qrgb.h>

#include <Eigen/Core>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>
#include <array>
#include <atomic>
#include <functional>

namespace cases {

enum class EKind { eNone, eSome };
using Spacing = double;
typedef unsigned char Byte;

struct SResult
{
    bool bDone; // clang-tidy's: members have defaults
    double dValue, dOther; // clang-tidy's: members have defaults
    float fFirst = 0.0f, fSecond; // clang-tidy's: members have defaults
    int nCount = 0;
    EKind eKind; // clang-tidy's: members have defaults
    Spacing spacing; // clang-tidy's: members have defaults
    Byte flags[4]; // clang-tidy's: members have defaults
    std::array<float, 3> axis; // clang-tidy's: members have defaults
    std::atomic<bool> stop; // clang-tidy's: members have defaults
    const char* name; // clang-tidy's: members have defaults
    QString text;
    int* pNext {};
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::Orientation orientation; // clang-tidy's: members have defaults
    std::function<void(int)> callback;
    QObject* pOwner = nullptr, *pOther = nullptr;
    static int s_count;
    void run(int times);
    int value() const { return nCount; }
    enum { eFirst = 1 };
    struct SInner
    {
        float x; // clang-tidy's: members have defaults
        float y {0.0f};
    } inner;
};

// Trivial: `new SPlain` leaves every one of these as the memory held it.
struct SPlain
{
    bool bDone; // undefined
    double dValue, dOther; // undefined
    EKind eKind; // undefined
    Spacing spacing; // undefined
    Byte flags[4]; // undefined
    std::array<float, 3> axis; // undefined
    std::atomic<bool> stop; // undefined
    const char* name; // undefined
    Qt::Orientation orientation; // undefined
    static int s_count;
    void run(int times);
    enum { eFirst = 1 };
};

struct SOfPlain
{
    SPlain plain;
    int* pNext; // undefined
};

struct SWithText
{
    int nCount; // clang-tidy's: QString is not trivial
    QString text;
};

class CSetByConstructor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit CSetByConstructor(QObject* parent = nullptr);
    CSetByConstructor(int count, QObject* parent) : QObject(parent), m_count(count), m_bReady {true}
    {
        m_pBuffer = nullptr;
    }
    CSetByConstructor(const CSetByConstructor&) = delete;
    int count() const { return m_count; }

signals:
    void countChanged();

private:
    int m_count;
    bool m_bReady;
    char* m_pBuffer;
    double m_dScale; // clang-tidy's: a constructor leaves it unset
};

inline CSetByConstructor::CSetByConstructor(QObject* parent)
    : QObject(parent)
    , m_count(0)
    , m_bReady(false)
    , m_pBuffer(nullptr)
{
}

class CDefaulted
{
public:
    CDefaulted() = default;
    CDefaulted(const CDefaulted& other) = default;

private:
    int m_n; // undefined
};

class CDelegating
{
public:
    CDelegating() : CDelegating(1) {}
    explicit CDelegating(int n) : m_n(n) {}

private:
    int m_n;
};

class COutOfLine
{
public:
    COutOfLine();
    explicit COutOfLine(int n);

private:
    int m_n;
    float m_f; // clang-tidy's: a constructor leaves it unset
    long m_l[2];
};

inline COutOfLine::COutOfLine() : m_n(0), m_f(1.0f)
{
    m_l[0] = m_l[1] = 0;
}

inline COutOfLine::COutOfLine(int n) : m_n(n)
{
    std::fill(std::begin(m_l), std::end(m_l), 0L);
    memset(&m_l, 0, sizeof m_l);
}

class RGB
{
public:
    RGB() = default;
    unsigned char r; // clang-tidy's: g and b have defaults
    unsigned char g {}, b {};
};

struct SPixel
{
    RGB colour;
    RGB* pNext; // clang-tidy's: RGB is not trivial
    QRgb rgb; // clang-tidy's: RGB is not trivial
};

// Eigen's fixed-size matrices leave their numbers unset; its sized-at-run-time ones do not.
struct SFitted
{
    Eigen::Vector3d centre; // undefined
    Eigen::Matrix<float, 2, 2> rotation; // undefined
};

struct SSampled
{
    Eigen::VectorXd samples;
    int nCount; // clang-tidy's: VectorXd is not trivial
};

// A library container sets itself up, and so makes its class not trivial.
struct SListed
{
    std::vector<int> values;
    int nCount; // clang-tidy's: std::vector is not trivial
};

struct SOfLists
{
    std::vector<SPlain> plains;
    std::vector<double> values;
};

struct SCounted : QObject
{
    int nCount; // clang-tidy's: QObject is not trivial
};

class HSV
{
public:
    explicit HSV(int grey) : h(0), s(0), v(grey) {}
    int h, s, v;
};

template <class T> struct STyped
{
    T value;
    T* pValue; // undefined
};

inline void localShapes()
{
    struct SLocal
    {
        unsigned short port; // undefined
    };
    struct stat* info = nullptr;
    (void)info;
}

} // namespace cases
