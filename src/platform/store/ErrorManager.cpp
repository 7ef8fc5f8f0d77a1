/*
 * Builds the user-facing caption, text and icon for each standard error and keeps one thread's
 * error state. record() and show() both go through setLastError(), so the last error code and text
 * reflect every failure passed in, shown or not. While collecting is on, failures are queued in
 * collected_ rather than displayed. lastKeptByRecord_ links the two calls: when the store records
 * and keeps a failure and the caller then shows that same failure, it is queued only once. Outside
 * collecting, show() composes the message and passes it to the MessageService, if one is set.
 */
#include "platform/store/ErrorManager.h"

namespace ntx {
namespace {

struct MessageTemplate {
    ErrorCode code;
    const char* caption;
    const char* text;
    MessageIcon icon;
};

// One entry per standard code. The %-placeholders in each text are filled by compose(). A code
// with no entry yields an empty request.
constexpr MessageTemplate kMessages[] = {
    {ErrorCode::FileCreationError, "File Creation Error", "Error: (%ErrorText) creating %File.",
     MessageIcon::Exclamation},
    {ErrorCode::AccessDenied, "Access Denied",
     "Could not get write access to %File so trying read-only.", MessageIcon::Exclamation},
    {ErrorCode::FileAccessError, "File Access Error",
     "File %File could not be opened.  Error: %ErrorText.", MessageIcon::Exclamation},
    {ErrorCode::RecordInsertError, "Record Insert Error",
     "An error was experienced during the creation of a record.|File: %File|Error: %ErrorText.",
     MessageIcon::Exclamation},
    {ErrorCode::RecordUpdateError, "Record Update Error",
     "An error was experienced changing a record.|File: %File|Error: %ErrorText.",
     MessageIcon::Exclamation},
    {ErrorCode::RecordDeleteError, "Record Delete Error",
     "An error was experienced deleting a record.|File: %File|Error: %ErrorText.",
     MessageIcon::Exclamation},
    {ErrorCode::RecordReadError, "Record Retrieval Error",
     "An error was experienced reading a record.|File: %File|Error: %ErrorText.",
     MessageIcon::Exclamation},
    {ErrorCode::RangeError, "Range Error", "The value of %Field must be in range %Message.",
     MessageIcon::Exclamation},
    {ErrorCode::NoRecords, "No Records", "There are no records available to process.",
     MessageIcon::Information},
    {ErrorCode::FilterError, "Filter Error", "The records of %File could not be selected.|%Message",
     MessageIcon::Exclamation},
};

// The search resumes after the inserted text, so a replacement that itself contains `what` is not
// expanded again. For example, replacing "%File" with "a%File" in "%File" gives "a%File" and
// stops.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (auto pos = text.find(what); pos != std::string::npos;
         pos = text.find(what, pos + with.size())) {
        text.replace(pos, what.size(), with);
    }
}

}  // namespace

void ErrorManager::unregisterProcedure() {
    if (!procedures_.empty()) procedures_.pop_back();
}

std::string ErrorManager::procedure() const {
    return procedures_.empty() ? std::string() : procedures_.back();
}

MessageRequest ErrorManager::compose(ErrorCode code, const ErrorDetails& details) {
    MessageRequest request;
    // No break: if a code appeared twice, the last entry would win.
    for (const auto& m : kMessages) {
        if (m.code != code) continue;
        request.caption = m.caption;
        request.text = m.text;
        request.icon = m.icon;
    }
    // Placeholders missing from a template are left alone; a detail that is empty turns its
    // placeholder into nothing.
    replaceAll(request.text, "%File", details.file);
    replaceAll(request.text, "%ErrorText", details.errorText);
    replaceAll(request.text, "%Field", details.field);
    replaceAll(request.text, "%Message", details.message);
    return request;
}

ErrorDetails ErrorManager::detailsOf(const Failure& failure) {
    const ErrorDetails& d = failure.details;
    // A failure with no details of its own still fills %ErrorText: its plain text is used as the
    // error text.
    if (d.file.empty() && d.errorText.empty() && d.field.empty() && d.message.empty())
        return {{}, failure.text, {}, {}};
    return d;
}

void ErrorManager::setLastError(const Failure& failure) {
    const ErrorDetails details = detailsOf(failure);
    lastError_ = failure.code;
    // Falls back to the message detail, for example for range errors, which carry no error text.
    lastErrorText_ = details.errorText.empty() ? details.message : details.errorText;
}

void ErrorManager::record(const Failure& failure) {
    setLastError(failure);
    // Set only when this record was queued, so a show() of the same failure that follows can skip
    // the duplicate.
    lastKeptByRecord_ = collecting_;
    if (collecting_) collected_.push_back({failure.code, detailsOf(failure)});
}

void ErrorManager::show(const Failure& failure) {
    if (failure.code == ErrorCode::None) return;
    setLastError(failure);
    // Read and cleared before the NoRecords early return, so a suppressed notice still ends the
    // record/show pairing.
    const bool keptAlready = lastKeptByRecord_;
    lastKeptByRecord_ = false;
    if (failure.code == ErrorCode::NoRecords && !noRecordsNotice_) return;
    const ErrorRecord shown{failure.code, detailsOf(failure)};
    if (collecting_) {
        // The failure is queued again unless record() has just kept exactly this code and these
        // details.
        if (!keptAlready || collected_.empty() || !(collected_.back() == shown))
            collected_.push_back(shown);
    } else if (messages_ != nullptr) {
        messages_->show(compose(shown.code, shown.details));
    }
}

void ErrorManager::clearError() {
    lastError_ = ErrorCode::None;
    lastErrorText_.clear();
}

}  // namespace ntx
