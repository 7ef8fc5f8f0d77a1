#include "platform/settings/ListLayout.h"

#include "platform/format/Text.h"
#include "platform/settings/SectionChanges.h"
#include "platform/settings/SettingsSection.h"

namespace ntx {

std::string ListLayoutKeys::savedKey() const {
    return "SRCF" + std::string(control);
}

std::string ListLayoutKeys::designedKey() const {
    return "SRCFOriginal" + std::string(control);
}

std::string openListLayout(SettingsStore& settings, const ListLayoutKeys& list,
                           std::string_view designed) {
    const SettingsSection section(settings, list.section);
    // A missing key reads as blank, which never matches a usable designed format.
    if (section.text(list.designedKey()) == designed && !isBlank(designed) &&
        designed.find('@') != std::string_view::npos) {
        const std::string saved = section.text(list.savedKey());
        return !isBlank(saved) ? saved : std::string(designed);
    }
    // The list opens with the designed format whether or not the reset could be saved.
    (void)SectionChanges(list.section)
        .text(list.designedKey(), designed)
        .text(list.savedKey(), designed)
        .apply(settings);
    return std::string(designed);
}

Status saveListLayout(SettingsStore& settings, const ListLayoutKeys& list,
                      std::string_view current) {
    return SectionChanges(list.section).text(list.savedKey(), current).apply(settings);
}

}  // namespace ntx
