#pragma once
// One person's page of the birthday book, with the photograph and the notes: called on the
// caller's logical thread for the person in its record buffer (the birthday list's print button,
// the notes viewer's). Everyone born on that person's date of birth gets a page of their own,
// each with their own photograph; the selected person's is the shown photo path the caller
// set. Each person takes exactly one page: notes longer than their box are cut at its end,
// marked with "...". The shown photo path is cleared when the run ends, printed or not.

#include "reports/engine/Report.h"

namespace ntx {

class PrintA_SINGLEBirthdayBookWithNotes : public Report {
  public:
    PrintA_SINGLEBirthdayBookWithNotes();

    [[nodiscard]] const ReportSettings& settings() const override { return settings_; }
    [[nodiscard]] ReportDesign design() const override;
    void begin(const ReportStart& start) override;
    [[nodiscard]] BandValues step(const ViewRow& row) override;
    [[nodiscard]] BandValues headerValues() const override;
    void finished(Globals& shared) override;

  private:
    ReportSettings settings_;
    ReportStart start_;
    std::string shownPhoto_;  // the path the caller set, taken when the run begins
};

// The photograph's printed size in whole millimetres: the frame's width, or its height where
// the picture is taller than the frame's proportions allow; nothing for a picture without size.
[[nodiscard]] QSize photoSize(QSize picture, QSize frame);

}  // namespace ntx
