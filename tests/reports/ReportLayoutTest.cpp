// Pagination of the report engine: bands that do not fit, header and footer values as they
// were when printed, growing notes, bands taller than a page, label grids.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "reports/engine/ListPage.h"
#include "reports/engine/ReportFonts.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportOutput.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

// A page with a 20 mm detail area; bands of 5 mm with a line of text and a notes box at y 5.
ReportDesign smallDesign() {
    ReportDesign d;
    ReportBand header;
    header.at = {0, 0, 100, 10};
    header.controls.push_back(slotText(0, {0, 0, 50, 5}));
    d.header = header;
    ReportBand footer = header;
    footer.at = {0, 40, 100, 10};
    d.footer = footer;
    d.detail.at = {0, 0, 100, 5};
    d.detail.controls = {slotText(0, {0, 0, 50, 5}), memoBox(1, {0, 5, 60, 0})};
    d.detail.at.height = 5;
    d.detailTop = 10;
    d.detailHeight = 20;
    return d;
}

TEST(ReportLayout, BandsThatDoNotFitStartTheNextPageAndHeadersAndFootersKeepTheirValues) {
    ReportLayout layout(smallDesign());
    int current = 0;  // what the report's step last set
    layout.setHeaderValues([&] { return BandValues{QString::number(current)}; });
    layout.setFooterValues([&] { return BandValues{QString::number(current)}; });
    for (current = 1; current <= 9; ++current)
        layout.addDetail({QString::number(current), QString()});
    --current;
    layout.finish();

    ASSERT_EQ(layout.pageCount(), 3);
    const int perPage[] = {4, 4, 1};
    for (int page = 0; page < 3; ++page) {
        const auto pieces = layout.piecesOf(page);
        ASSERT_EQ(static_cast<int>(pieces.size()), perPage[page]);
        for (std::size_t i = 0; i < pieces.size(); ++i)
            EXPECT_FLOAT_EQ(pieces[i].y, 5.0F * static_cast<float>(i));
    }
    // A header takes the values of the step that opened its page; a footer those of the
    // step whose band did not fit any more, or of the last step.
    EXPECT_EQ(layout.headerValuesOf(1), BandValues{QStringLiteral("5")});
    EXPECT_EQ(layout.footerValuesOf(0), BandValues{QStringLiteral("5")});
    EXPECT_EQ(layout.footerValuesOf(2), BandValues{QStringLiteral("9")});
    EXPECT_EQ(layout.bandValues(8), (BandValues{QStringLiteral("9"), QString()}));
}

TEST(ReportLayout, NotesGrowTheirBandLineByLine) {
    const ReportLayout layout(smallDesign());
    const double pitch = lineHeightInches(reportFont()) * 25.4;
    EXPECT_DOUBLE_EQ(layout.bandHeight({QStringLiteral("x"), QString()}), 5);
    EXPECT_NEAR(layout.bandHeight({QStringLiteral("x"), QStringLiteral("one\ntwo\nthree")}),
                5 + 3 * pitch, 1e-9);
    // Words wrap within the box's width.
    const QString words = QStringLiteral("word ").repeated(200);
    const auto lines = wrapText(words, reportFont(), 60 / 25.4);
    EXPECT_GT(lines.size(), 10);
    for (const QString& l : lines) EXPECT_LE(textWidthInches(l, reportFont()) * 25.4, 60.01);
    EXPECT_EQ(lines.join(QLatin1Char(' ')).split(QLatin1Char(' ')).size(), 200);
}

TEST(ReportLayout, ABandTallerThanThePageIsSplitAtLinesAcrossPages) {
    ReportLayout layout(smallDesign());
    QStringList manyLines;
    for (int i = 0; i < 40; ++i) manyLines << QStringLiteral("line %1").arg(i);
    layout.addDetail({QStringLiteral("first"), QString()});
    layout.addDetail({QStringLiteral("tall"), manyLines.join(QLatin1Char('\n'))});
    layout.addDetail({QStringLiteral("after"), QString()});
    layout.finish();

    const double height = layout.bandHeight({QString(), manyLines.join(QLatin1Char('\n'))});
    const double pitch = lineHeightInches(reportFont()) * 25.4;
    double drawn = 0;
    int piecesOfTall = 0;
    for (int page = 0; page < layout.pageCount(); ++page) {
        for (const auto& piece : layout.piecesOf(page)) {
            if (piece.band != 1) continue;
            ++piecesOfTall;
            EXPECT_LE(piece.y + piece.height, 20.0F + 1e-4F);
            // Every cut but the last falls between two lines of the notes.
            if (drawn + piece.height < height - 1e-4) {
                const double cut = drawn + piece.height - 5;
                EXPECT_NEAR(cut / pitch, std::round(cut / pitch), 1e-3);
            }
            drawn += piece.height;
        }
    }
    EXPECT_NEAR(drawn, height, 1e-3);
    EXPECT_GT(piecesOfTall, 2);
    EXPECT_EQ(layout.piecesOf(layout.pageCount() - 1).back().band, 2U);
}

TEST(ReportLayout, LabelsFillTheGridRowByRow) {
    ReportDesign d;
    d.unitsPerInch = 1000;
    d.labels = LabelGrid{3, 10, 188, 500, 2750, 1000};
    d.detail.at = {0, 0, 2750, 1000};
    ReportLayout layout(d);
    for (int i = 0; i < 31; ++i) layout.addDetail({QString::number(i)});
    layout.finish();
    ASSERT_EQ(layout.pageCount(), 2);
    const auto first = layout.piecesOf(0);
    ASSERT_EQ(first.size(), 30U);
    EXPECT_EQ(first[4].y, 4.0F);  // the fifth label: second row, second column
    const auto second = layout.piecesOf(1);
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(second[0].y, 0.0F);
    EXPECT_EQ(layout.bandValues(second[0].band), BandValues{QStringLiteral("30")});
}

TEST(ReportLayout, ValuesComeBackAsGivenUpToTheLongestKept) {
    ReportLayout layout(smallDesign());
    const BandValues values{QString(), QStringLiteral("Åberg, Élodie"),
                            QString(70000, QLatin1Char('x'))};
    layout.addDetail(values);
    layout.finish();
    const BandValues back = layout.bandValues(0);
    ASSERT_EQ(back.size(), 3U);
    EXPECT_EQ(back[0], QString());
    EXPECT_EQ(back[1], values[1]);
    EXPECT_EQ(back[2].size(), 0xFFFF);
}

// A PDF that is stopped half-way leaves the earlier file of that name as it was and nothing
// else behind; one that is finished takes its place whole.
TEST(ReportOutput, AStoppedPdfLeavesTheEarlierFileAndAFinishedOneReplacesIt) {
    test::TempFolder folder;
    const QString path = QString::fromStdString((folder.path() / "report.pdf").string());
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ReportLayout layout(smallDesign());
    for (int i = 0; i < 12; ++i) layout.addDetail({QString::number(i), QString()});
    layout.finish();
    for (const bool keep : {false, true}) {
        const auto output = pdfOutput(layout, path, QStringLiteral("Test"));
        ASSERT_TRUE(output->begin());
        EXPECT_EQ(output->pageTotal(), 3);
        EXPECT_TRUE(output->paintNext());
        if (keep) {
            while (output->paintNext()) {
            }
        }
        EXPECT_TRUE(output->end(keep));
        EXPECT_EQ(QDir(QString::fromStdString(folder.path().string())).entryList(QDir::Files),
                  QStringList{QStringLiteral("report.pdf")});
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll().startsWith("%PDF"), keep);
    }
}

TEST(ReportLayout, NoBandsNoPages) {
    ReportLayout layout(smallDesign());
    layout.finish();
    EXPECT_EQ(layout.pageCount(), 0);
}

}  // namespace
}  // namespace ntx
