/*
 * Prints messages to standard error and answers every question with the answer given at
 * construction; the dialog-based services it hands out do nothing.
 */
#include "shell/ConsoleServices.h"

#include <cstdio>

namespace ntx {

ConsoleServices::ConsoleServices(bool answerYes) : messages_(answerYes) {}

UiServices ConsoleServices::services() {
    return {messages_, dates_, files_, clipboard_, shell_, help_, printer_, clock_};
}

MessageService& ConsoleServices::messages() {
    return messages_;
}

// "Caption: text", each "|" of the text a new line.
int ConsoleServices::Messages::show(const MessageRequest& request) {
    // A question prints nothing and returns 1 when answerYes was set, else 2.
    if (request.icon == MessageIcon::Question) return yes_ ? 1 : 2;
    std::string text = request.text;
    for (char& c : text) {
        if (c == '|') c = '\n';
    }
    if (request.caption.empty()) {
        std::fprintf(stderr, "%s\n", text.c_str());
    } else {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), text.c_str());
    }
    // Any other message returns the request's default button, as if the user accepted it.
    return request.defaultButton;
}

}  // namespace ntx
