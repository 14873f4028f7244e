/*
 * Turns each table entry into a ClickArea on the given window and relays its clicks as one signal
 * per command. Each area's click carries the entry's command, captured when the area is built,
 * into trigger. trigger looks the command up in a fixed route list and emits the matching signal.
 * The areas are kept in table order, and area() finds them by the object names taken from the
 * table.
 */
#include "app/ui/HotAreas.h"

namespace kodrix {

HotAreas::HotAreas(QWidget *window) : QObject(window) {
    for (const HotAreaEntry &entry : hotAreaTable()) {
        auto *area = new ClickArea(entry.rect, QString::fromUtf8(entry.hint), window);
        area->setObjectName(QString::fromLatin1(entry.name));
        // With no system background the area stays see-through, so the button the skin paints
        // beneath it shows.
        area->setAttribute(Qt::WA_NoSystemBackground);
        // The command is captured by value, so each area's lambda keeps its own entry's command.
        const Command command = entry.command;
        connect(area, &ClickArea::clicked, this, [this, command] { trigger(command); });
        areas_.push_back(area);
    }
}

// Linear search by object name. If names repeat, the first area in table order wins; an unknown
// name gives null.
ClickArea *HotAreas::area(const char *name) const {
    const QString objectName = QString::fromLatin1(name);
    for (ClickArea *area : areas_) {
        if (area->objectName() == objectName)
            return area;
    }
    return nullptr;
}

void HotAreas::trigger(Command command) {
    using Signal = void (HotAreas::*)();
    struct Route {
        Command command;
        Signal signal;
    };
    // GenerateBehind and Generate both map to generateRequested, so the two generate areas have
    // the same effect.
    static constexpr Route kRoutes[] = {
        {Command::Close, &HotAreas::closeRequested},
        {Command::Minimise, &HotAreas::minimiseRequested},
        {Command::About, &HotAreas::aboutRequested},
        {Command::Manual, &HotAreas::manualRequested},
        {Command::Settings, &HotAreas::settingsRequested},
        {Command::Update, &HotAreas::updateRequested},
        {Command::Import, &HotAreas::importRequested},
        {Command::GenerateBehind, &HotAreas::generateRequested},
        {Command::Generate, &HotAreas::generateRequested},
        {Command::Clear, &HotAreas::clearRequested},
        {Command::DeleteRecord, &HotAreas::deleteRecordRequested},
        {Command::QueryRecords, &HotAreas::queryRecordsRequested},
        {Command::Templates, &HotAreas::templatesRequested},
        {Command::PreviewCodes, &HotAreas::previewCodesRequested},
        {Command::AddStyle, &HotAreas::addStyleRequested},
        {Command::ModifyStyle, &HotAreas::modifyStyleRequested},
        {Command::DeleteStyle, &HotAreas::deleteStyleRequested},
        {Command::QueryStyles, &HotAreas::queryStylesRequested},
        {Command::RenameStyle, &HotAreas::renameStyleRequested},
        {Command::PreviewStyle, &HotAreas::previewStyleRequested},
    };
    // A command with no route emits nothing. The emit calls the signal through the member pointer
    // on this object.
    for (const Route &route : kRoutes) {
        if (route.command == command) {
            emit(this->*route.signal)();
            return;
        }
    }
}

} // namespace kodrix
