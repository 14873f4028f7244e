#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace kodrix {

// What kind of failure an operation met, for callers that act on it; the user reads the
// message.
enum class ErrorKind {
    Failed,      // nothing more specific is known
    Invalid,     // a value, a name or a file's content is not acceptable
    NotFound,    // a file, folder or item that should be there is not
    Unreadable,  // a file is there but cannot be read
    WriteFailed, // the system refused a write: full, read-only, no permission
    Cancelled,   // the user stopped it
    NoProgram,   // the desktop has no program for a file of this kind; the reason is the file
};

// A failure: its kind, the sentence the user reads, and the part of it that a lower layer or
// the system gave as the reason, so that a layer above can put that reason into a sentence of
// its own without taking the message apart.
struct Failure {
    ErrorKind kind = ErrorKind::Failed;
    QString message;
    QString reason; // empty when the message has no separate reason
};

// The outcome of an operation that can fail with a message the user can read.
template <typename T> class Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(QString message) {
        return Result(Failure{ErrorKind::Failed, std::move(message), {}});
    }
    static Result failure(ErrorKind kind, QString message, QString reason = {}) {
        return Result(Failure{kind, std::move(message), std::move(reason)});
    }
    static Result failure(Failure failure) { return Result(std::move(failure)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return *value_; }
    T &value() & { return *value_; }
    T &&value() && { return std::move(*value_); }
    const T &operator*() const { return *value_; }
    const T *operator->() const { return &*value_; }
    T *operator->() { return &*value_; }
    const QString &error() const { return failure_.message; }
    ErrorKind kind() const { return failure_.kind; }
    const QString &reason() const { return failure_.reason; }
    const Failure &failureInfo() const { return failure_; }

  private:
    explicit Result(Failure failure) : failure_(std::move(failure)) {}
    std::optional<T> value_;
    Failure failure_;
};

// Success or a failure, for operations without a value.
class Status {
  public:
    Status() = default;
    static Status failure(QString message) { return failure(ErrorKind::Failed, std::move(message)); }
    static Status failure(ErrorKind kind, QString message, QString reason = {}) {
        return failure(Failure{kind, std::move(message), std::move(reason)});
    }
    static Status failure(Failure failure) {
        Status s;
        s.failure_ = std::move(failure);
        return s;
    }
    bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return failure_ ? failure_->message : empty(); }
    ErrorKind kind() const { return failure_ ? failure_->kind : ErrorKind::Failed; }
    const QString &reason() const { return failure_ ? failure_->reason : empty(); }
    // The failure of a failed status.
    const Failure &failureInfo() const { return *failure_; }

  private:
    static const QString &empty() {
        static const QString none;
        return none;
    }
    std::optional<Failure> failure_;
};

} // namespace kodrix
