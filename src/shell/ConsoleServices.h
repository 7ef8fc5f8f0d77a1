#pragma once
// The user-interface services of a run without a window (the command line): messages go to
// standard error, the year-and-age question takes the answer given on the command line,
// and whatever needs a desktop (dialogs, clipboard, help, printer) answers "cancelled".

#include "platform/services/UiServices.h"

namespace ntx {

class ConsoleServices {
  public:
    // `answerYes`: the answer to every question a run asks.
    explicit ConsoleServices(bool answerYes = false);
    ConsoleServices(const ConsoleServices&) = delete;
    ConsoleServices& operator=(const ConsoleServices&) = delete;

    [[nodiscard]] UiServices services();
    [[nodiscard]] MessageService& messages();

  private:
    class Messages : public MessageService {
      public:
        explicit Messages(bool yes) : yes_(yes) {}
        int show(const MessageRequest& request) override;

      private:
        bool yes_;
    };
    class NoDates : public DatePicker {
      public:
        std::optional<Date> pickDate(const std::string&, Date) override { return std::nullopt; }
    };
    class NoFiles : public FileDialog {
      public:
        std::optional<std::string> openFile(const std::string&, const std::string&,
                                            const std::string&) override {
            return std::nullopt;
        }
        std::optional<std::string> saveFile(const std::string&, const std::string&,
                                            const std::string&) override {
            return std::nullopt;
        }
    };
    class NoClipboard : public Clipboard {
      public:
        void setText(const std::string&) override {}
        [[nodiscard]] std::string text() const override { return {}; }
    };
    class NoShell : public Shell {
      public:
        bool open(const std::string&) override { return false; }
    };
    class NoHelp : public HelpService {
      public:
        void showContents() override {}
        void showTopic(const std::string&) override {}
        void lookUpKeyword(const std::string&, const std::string&, const std::string&) override {}
    };
    class NoPrinter : public PrinterSetup {
      public:
        void showPrinterSetup() override {}
        bool confirmPrint(QPrinter&, int) override { return false; }
    };

    Messages messages_;
    NoDates dates_;
    NoFiles files_;
    NoClipboard clipboard_;
    NoShell shell_;
    NoHelp help_;
    NoPrinter printer_;
    SystemClock clock_;
};

}  // namespace ntx
