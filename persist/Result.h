#pragma once
#include <optional>
#include <string>
#include <utility>

namespace gw::persist {

/// Why a save file could not be had. Callers treat Missing as "no file yet" and Malformed as
/// "keep the file aside and go on as if it were missing"; Unreadable is an I/O failure whose
/// file may be fine and must be left where it is.
enum class Failure { None, Missing, Unreadable, Malformed };

/// A value or the reason it is missing. Errors are one line of text naming what is wrong and,
/// for decoding, the byte offset where it was found.
template <class T>
class Result {
public:
    static Result Ok(T value) { return Result(std::move(value)); }
    static Result Fail(Failure failure, std::string error) { return Result(failure, std::move(error)); }

    explicit operator bool() const { return failure_ == Failure::None; }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    Failure failure() const { return failure_; }
    const std::string& error() const { return error_; }

    /// The same failure for another value type, to pass an error up; only for a failure.
    template <class U>
    Result<U> Forward() const { return Result<U>::Fail(failure_, error_); }

private:
    explicit Result(T value) : value_(std::move(value)) {}
    Result(Failure failure, std::string error) : failure_(failure), error_(std::move(error)) {}

    std::optional<T> value_;
    Failure failure_ = Failure::None;
    std::string error_;
};

} // namespace gw::persist
