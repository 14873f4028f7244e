#include "app/ui/HotAreas.h"

#include <QMouseEvent>

#include <cstring>

namespace kodrix {

HotArea::HotArea(const HotAreaEntry &entry, QWidget *parent) : QWidget(parent), entry_(entry) {
    setObjectName(QString::fromLatin1(entry.name));
    setGeometry(entry.rect);
    setToolTip(QString::fromUtf8(entry.hint));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

void HotArea::mousePressEvent(QMouseEvent *event) { event->accept(); }

void HotArea::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

HotAreas::HotAreas(QWidget *window) : QObject(window) {
    for (const HotAreaEntry &entry : hotAreaTable()) {
        auto *area = new HotArea(entry, window);
        const Command command = entry.command;
        connect(area, &HotArea::clicked, this, [this, command] { trigger(command); });
        areas_.push_back(area);
    }
}

HotArea *HotAreas::area(const char *name) const {
    for (HotArea *area : areas_) {
        if (std::strcmp(area->entry().name, name) == 0)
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
    for (const Route &route : kRoutes) {
        if (route.command == command) {
            emit(this->*route.signal)();
            return;
        }
    }
}

} // namespace kodrix
