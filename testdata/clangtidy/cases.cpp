// Shapes the clang-tidy check must report. A line with the mark "finding" in
// its comment must be reported, no other line may be (cmake/clangtidy.sh --cases).
#include <QObject>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace cases {

enum class EKind { eNone, eSome };

// Members without a default that a constructor leaves unset.
struct SPair
{
    int p, q;
    SPair(int a) : p(a) {} // finding: q
};

struct SPoint3
{
    float x, y, z;
    SPoint3(float a) : x(a), y(a) {} // finding: z
};

class RGB
{
public:
    explicit RGB(unsigned char grey) : r(grey), g(grey) {} // finding: b
    int red() const { return r; }

private:
    unsigned char r, g, b;
};

class CSetByConstructor : public QObject
{
    Q_OBJECT
public:
    explicit CSetByConstructor(QObject* parent = nullptr);
    CSetByConstructor(int count, QObject* parent) : QObject(parent), m_count(count), m_bReady {true}
    {
        m_pBuffer = nullptr;
    }

private:
    int m_count;
    bool m_bReady;
    char* m_pBuffer;
    double m_dScale = 1.0;
};

CSetByConstructor::CSetByConstructor(QObject* parent) // finding: m_count, m_bReady, m_pBuffer
    : QObject(parent)
{
}

// No constructor of its own: the implicit one leaves the plain members unset.
struct SResult // finding: bDone, dValue, eKind, axis
{
    bool bDone;
    double dValue;
    EKind eKind;
    std::array<float, 3> axis;
    int nCount = 0;
    QString text;
    int* pNext {};
};

int resultCount()
{
    SResult result;
    return result.nCount;
}

struct SPlain
{
    int n;
    double d;
};

struct SHolder
{
    SHolder() {} // finding: plain
    SPlain plain;
    SPlain set {};
};

class CDelegating
{
public:
    CDelegating() : CDelegating(1) {}
    explicit CDelegating(int n) : m_n(n) {}

private:
    int m_n;
};

int localUse()
{
    SPlain plain; // finding: uninitialised record
    plain.n = 1;
    plain.d = 0;
    SPlain set {};
    return plain.n + set.n;
}

// A value used after it was moved from.
std::size_t afterMove()
{
    std::vector<int> values {1, 2, 3};
    std::vector<int> taken = std::move(values);
    return taken.size() + values.size(); // finding: use after move
}

// Views of temporaries that are gone at the end of the statement.
QString makeText();
int dangling(const QString& text)
{
    QStringView view = makeText(); // finding: dangling
    QLatin1String latin(text.toLatin1()); // finding: dangling
    QStringView kept = text;
    return int(view.size() + latin.size() + kept.size());
}

// A null pointer dereferenced on one path.
int nullOnOnePath(bool b)
{
    int* p = nullptr;
    int n = 0;
    if (b)
        p = &n;
    return *p; // finding: null dereference
}

int divideByZero(int a)
{
    int zero = 0;
    return a / zero; // finding: division by zero
}

} // namespace cases
