#pragma once

#include <QRect>
#include <QString>

#include <span>

namespace kodrix {

// The commands of the main window, one per hot area.
enum class Command {
    Close,
    Minimise,
    About,
    Manual,
    Settings,
    Update,
    Import,
    GenerateBehind,
    Generate,
    Clear,
    DeleteRecord,
    QueryRecords,
    Templates,
    PreviewCodes,
    AddStyle,
    ModifyStyle,
    DeleteStyle,
    QueryStyles,
    RenameStyle,
    PreviewStyle,
};

// One hot area: a transparent, captionless spot over a button painted on the skin, with a
// hand cursor and its hint as tooltip. `face` is the label the skin paints on its button;
// empty when the area lies under another area's button.
struct HotAreaEntry {
    const char *name;
    QRect rect; // client pixels
    const char *hint;
    Command command;
    const char *face;
};

// Every hot area, in the order they are stacked (later ones lie on top).
std::span<const HotAreaEntry> hotAreaTable();

} // namespace kodrix
