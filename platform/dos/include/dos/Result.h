// A value or the errno code of the failure that prevented it, for the
// layer's insides; the C-style API turns it into -1 and errno.
#pragma once

#include <cassert>
#include <optional>
#include <utility>

namespace platform::dos {

struct Error {
    int code;  // an errno value
};

template <typename T>
class Result {
public:
    Result(T value)
        : m_value(std::move(value))
    {
    }
    Result(Error error)
        : m_error(error.code)
    {
        assert(error.code != 0);
    }

    explicit operator bool() const { return m_value.has_value(); }
    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    int error() const { return m_error; }

private:
    std::optional<T> m_value;
    int m_error = 0;
};

} // namespace platform::dos
