#pragma once
// The kinds of failure the error manager has a standard message for.

namespace ntx {

enum class ErrorCode {
    None,
    FileCreationError,
    AccessDenied,
    FileAccessError,
    RecordInsertError,
    RecordUpdateError,
    RecordDeleteError,
    RecordReadError,
    RangeError,
    NoRecords,
    FilterError,
};

}  // namespace ntx
