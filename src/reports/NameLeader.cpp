/*
 * Builds the dotted name lines of the lists, always exactly 80 characters.
 */
#include "reports/NameLeader.h"

namespace ntx {
namespace {

constexpr int kNameLength = 80;  // LOC:MERGENAME

}  // namespace

QString nameWithLeader(const QString& last, const QString& first, bool excluded) {
    QString line = last.trimmed() + QStringLiteral(", ") + first.trimmed();
    if (excluded) line += QStringLiteral("   *");
    // The asterisk adds four characters, so two fewer pairs keep the tail at 100 either way, and
    // even empty names reach the 80-character cut.
    line += QStringLiteral(" .").repeated(excluded ? 48 : 50);
    return line.left(kNameLength);
}

QString nameWithLongLeader(const QString& last, const QString& first) {
    // Sixty-three pairs add 126 characters after ",   ", so every result is cut to exactly 80.
    return (last.trimmed() + QStringLiteral(",   ") + first.trimmed() +
            QStringLiteral(" .").repeated(63))
        .left(kNameLength);
}

}  // namespace ntx
