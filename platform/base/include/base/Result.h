// The layer's one error type: a value, or the failure that prevented it, as
// an errno code, a text for the user or both. Failures travel as values up to
// the API surface, which turns them into the classic return code; TRY returns
// early with the failure of a step:
//
//   Result<DosLocation> locate(std::string_view path)
//   {
//       auto drive = TRY(driveOf(path));
//       ...
//   }
#pragma once

#include <cassert>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform::base {

struct Error {
    explicit Error(int errnoCode)
        : code(errnoCode)
    {
    }
    explicit Error(std::string what, int errnoCode = 0)
        : code(errnoCode)
        , text(std::move(what))
    {
    }

    // What failed, in words: the text, else the system's words for the code.
    std::string describe() const { return text.empty() ? std::strerror(code) : text; }

    int code;         // an errno value, 0 when the text alone says what failed
    std::string text; // what failed, in words; empty when the code says it
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
        assert(this->error().code != 0 || !this->error().text.empty());
    }

    explicit operator bool() const { return m_state.index() == 0; }
    const T& value() const& { return std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    const Error& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, Error> m_state;
};

// Success without a value.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
    {
        assert(m_error->code != 0 || !m_error->text.empty());
    }

    explicit operator bool() const { return !m_error; }
    void value() const {}
    const Error& error() const { return *m_error; }

private:
    std::optional<Error> m_error;
};

} // namespace platform::base

// The value of a Result, or a return of its error from the calling function
// (which returns some Result itself).
#define TRY(expression)                                         \
    ({                                                          \
        auto _tryResult = (expression);                         \
        if (!_tryResult)                                        \
            return ::platform::base::Error(_tryResult.error()); \
        std::move(_tryResult).value();                          \
    })
