#pragma once
// What a read of the server gave: the record, the server's own word that it
// holds none (its not-found answer), or nothing that can be read (no answer;
// an empty, malformed or partial body; wrong types).
//
// Only the server's "none" may make a default. The paths that make or write
// one take a CServerNone, and only a read result in that state hands one out
// (ifNone); the state itself comes only from a finished request
// (CApiBase::readState), so no caller can turn an unreadable reply into it.

#include <utility>

namespace kpquellarclient {
class CApiBase;
}

namespace kprestclient {

enum class ERead { eFound, eNone, eUnreadable };

// The server said that it holds none. Made only by a result in that state,
// for the call it runs; it cannot be copied out of that call.
class CServerNone
{
public:
    CServerNone(const CServerNone&) = delete;
    CServerNone& operator=(const CServerNone&) = delete;
    CServerNone(CServerNone&&) = delete;
    CServerNone& operator=(CServerNone&&) = delete;

private:
    // Provided, not defaulted: a defaulted one would let `CServerNone{}`
    // through as an aggregate.
    CServerNone() {}
    friend class CReadState;
};

// The outcome of one finished read: made by the request, nowhere else; a
// default one could not be read.
class CReadState
{
public:
    CReadState() = default;
    ERead state() const { return m_state; }
    bool isFound() const { return m_state == ERead::eFound; }
    bool isNone() const { return m_state == ERead::eNone; }
    bool isUnreadable() const { return m_state == ERead::eUnreadable; }
    // Runs `make` with the server's word that it holds none, only when it
    // said so; true when it ran.
    template <class F>
    bool ifNone(F&& make) const
    {
        if (m_state != ERead::eNone)
            return false;
        std::forward<F>(make)(CServerNone());
        return true;
    }

private:
    explicit CReadState(ERead state)
        : m_state(state)
    {
    }
    friend class kpquellarclient::CApiBase;

    ERead m_state = ERead::eUnreadable;
};

// A read's record with its state; the record is the one read only when found.
template <class T>
class CReadResult
{
public:
    // Could not be read.
    CReadResult() = default;
    CReadResult(const CReadState& state, T value)
        : m_state(state)
    {
        if (state.isFound())
            m_value = std::move(value);
    }
    const CReadState& readState() const { return m_state; }
    ERead state() const { return m_state.state(); }
    bool isFound() const { return m_state.isFound(); }
    bool isNone() const { return m_state.isNone(); }
    bool isUnreadable() const { return m_state.isUnreadable(); }
    const T& value() const { return m_value; }
    template <class F>
    bool ifNone(F&& make) const
    {
        return m_state.ifNone(std::forward<F>(make));
    }

private:
    CReadState m_state;
    T m_value {};
};

} // namespace kprestclient
