#pragma once
// A PDF read back as words with their places, through the stock "pdftotext -bbox", so that
// report tests look at what really is on each page: texts, order and positions in millimetres.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace ntx::test {

struct PdfWord {
    int page = 0;  // 1-based
    QString text;
    double x = 0;  // left edge, mm from the left of the sheet
    double y = 0;  // top edge, mm from the top of the sheet
};

// A line: the words of one page whose tops lie within half a millimetre, left to right.
struct PdfLine {
    int page = 0;
    double x = 0;
    double y = 0;
    QString text;  // the words joined with one blank
};

class PdfWords {
  public:
    explicit PdfWords(const QString& pdf) {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
            throw std::runtime_error("pdftotext failed on " + pdf.toStdString());
        parse(QString::fromUtf8(tool.readAllStandardOutput()));
    }

    [[nodiscard]] const std::vector<PdfWord>& words() const { return words_; }
    [[nodiscard]] const QString& title() const { return title_; }  // the document's Title
    [[nodiscard]] int pages() const { return pages_; }

    [[nodiscard]] std::vector<PdfLine> lines() const {
        std::vector<PdfWord> sorted = words_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const PdfWord& a, const PdfWord& b) {
            if (a.page != b.page) return a.page < b.page;
            if (std::abs(a.y - b.y) > 0.5) return a.y < b.y;
            return a.x < b.x;
        });
        std::vector<PdfLine> result;
        for (const PdfWord& w : sorted) {
            if (!result.empty() && result.back().page == w.page &&
                std::abs(result.back().y - w.y) <= 0.5) {
                result.back().text += QLatin1Char(' ') + w.text;
            } else {
                result.push_back({w.page, w.x, w.y, w.text});
            }
        }
        return result;
    }

    // The lines whose text contains `part`, in page order.
    [[nodiscard]] std::vector<PdfLine> linesWith(const QString& part) const {
        std::vector<PdfLine> found;
        for (const PdfLine& l : lines())
            if (l.text.contains(part)) found.push_back(l);
        return found;
    }

    // The first word that equals `text` (on `page`, or any page when 0).
    [[nodiscard]] const PdfWord* word(const QString& text, int page = 0) const {
        for (const PdfWord& w : words_)
            if (w.text == text && (page == 0 || w.page == page)) return &w;
        return nullptr;
    }

    // Every line's text in order, one page after another.
    [[nodiscard]] QStringList texts() const {
        QStringList all;
        for (const PdfLine& l : lines()) all.append(l.text);
        return all;
    }

  private:
    static QString unescape(QString text) {
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return text;
    }

    void parse(const QString& html) {
        static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
        title_ = unescape(title.match(html).captured(1));
        static const QRegularExpression tag(
            QStringLiteral("<page [^>]*>|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                           "xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">([^<]*)</word>"));
        constexpr double kMmPerPoint = 25.4 / 72.0;
        for (auto it = tag.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(0).startsWith(QLatin1String("<page"))) {
                ++pages_;
                continue;
            }
            words_.push_back({pages_, unescape(m.captured(3)),
                              m.captured(1).toDouble() * kMmPerPoint,
                              m.captured(2).toDouble() * kMmPerPoint});
        }
    }

    std::vector<PdfWord> words_;
    QString title_;
    int pages_ = 0;
};

}  // namespace ntx::test
