/*
 * Opens the help file only when help is first asked for and keeps it open afterwards, reporting
 * each failed open through the message service with a message chosen by the kind of problem. The
 * viewer window is built from the open file, so each public call gets the file from file() before
 * it touches window().
 */
#include "platform/qt/services/ChmHelpService.h"

#include <QCoreApplication>

#include "platform/help/HelpReader.h"
#include "platform/qt/HelpViewer.h"

namespace ntx {

ChmHelpService::ChmHelpService(MessageService& messages, Shell& shell, std::filesystem::path folder,
                               std::filesystem::path reader)
    : messages_(messages), shell_(shell), folder_(std::move(folder)), reader_(std::move(reader)) {
    // With no reader path given, one is worked out from the folder the application runs from.
    if (reader_.empty()) {
        reader_ = helpReaderOf(
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()));
    }
}

ChmHelpService::~ChmHelpService() = default;

const ChmFile* ChmHelpService::file() {
    // A failed open leaves file_ empty, so every later request tries again and shows its message
    // again.
    if (file_) return file_.get();
    ChmFile::Opened opened = readHelpFileApart(reader_, folder_ / kHelpFileName);
    if (opened.file) {
        file_ = std::move(opened.file);
        return file_.get();
    }
    const std::string where = "The help file \"" + std::string(kHelpFileName) +
                              "\" in the folder|" + folder_.string() + "|";
    std::string text;
    switch (opened.problem) {
        case ChmFile::Problem::Missing:
            text = "The help file \"" + std::string(kHelpFileName) +
                   "\" was not found in the folder|" + folder_.string() +
                   "||Help can be shown again once the file is put back there.";
            break;
        case ChmFile::Problem::Unreadable:
            text = where + "cannot be read (" + opened.detail + ").";
            break;
        case ChmFile::Problem::Damaged:
        // A result with no file but no stated problem is reported as a damaged file.
        case ChmFile::Problem::None:
            text = where + "is damaged and cannot be shown (" + opened.detail +
                   ").||Replace it with a good copy of the file.";
            break;
    }
    messages_.show({"Help file...", text, MessageIcon::Exclamation});
    return nullptr;
}

HelpViewer& ChmHelpService::window() {
    // This dereferences file_, so it may only be called after file() has returned a file.
    if (!viewer_) viewer_ = std::make_unique<HelpViewer>(*file_, shell_);
    return *viewer_;
}

void ChmHelpService::showContents() {
    if (file() == nullptr) return;
    window().showContents();
}

void ChmHelpService::showTopic(const std::string& topic) {
    const ChmFile* help = file();
    if (help == nullptr) return;
    if (const auto page = help->topicPage(topic)) {
        window().showPage(*page);
    } else {
        // A topic with no page opens the contents instead.
        window().showContents();
    }
}

void ChmHelpService::lookUpKeyword(const std::string& keyword, const std::string& notFoundTitle,
                                   const std::string& notFoundText) {
    const ChmFile* help = file();
    if (help == nullptr) return;
    if (const auto page = help->keywordPage(keyword)) {
        window().showKeyword(keyword, *page);
    } else {
        // An unknown keyword shows the caller's message and does not open the viewer.
        messages_.show({notFoundTitle, notFoundText, MessageIcon::Information});
    }
}

}  // namespace ntx
