// Preloaded into a child process: allocations of at least
// KALVORA_FAIL_ALLOC_SIZE bytes fail, with std::bad_alloc or, when
// KALVORA_FAIL_ALLOC_MODE is "other", with an exception of another kind.
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

std::size_t limit()
{
    // Read once, at the first allocation that asks. Unset or non-numeric text gives 0, which turns
    // the refusals off.
    static const std::size_t value = [] {
        const char* text = std::getenv("KALVORA_FAIL_ALLOC_SIZE");
        return text ? std::strtoull(text, nullptr, 10) : 0ull;
    }();
    return value;
}

bool otherKind()
{
    static const bool value = [] {
        const char* text = std::getenv("KALVORA_FAIL_ALLOC_MODE");
        // Only the first letter is looked at.
        return text && text[0] == 'o';
    }();
    return value;
}

void* allocate(std::size_t size)
{
    // The limit itself is refused: with 1000, a request for 999 bytes passes and one for 1000
    // fails.
    if (limit() > 0 && size >= limit()) {
        if (otherKind())
            throw std::runtime_error("refused");
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory, so one byte is asked for.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Refuses with null in either mode; an exception leaving a noexcept function would end the
    // process.
    if (limit() > 0 && size >= limit())
        return nullptr;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (limit() > 0 && size >= limit())
        return nullptr;
    return std::malloc(size ? size : 1);
}
// All forms of new above take their memory from malloc, so each delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
