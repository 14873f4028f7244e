#pragma once

#include "app/ui/HotAreaTable.h"

#include <QObject>
#include <QWidget>

namespace kodrix {

// A transparent hot area of the main window; a click on it emits `clicked`.
class HotArea final : public QWidget {
    Q_OBJECT
public:
    HotArea(const HotAreaEntry &entry, QWidget *parent);
    const HotAreaEntry &entry() const { return entry_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const HotAreaEntry &entry_;
};

// The hot areas of the main window and one signal per command. The main window connects the
// commands it carries out; the others are hooks for the windows that carry them out:
// settingsRequested (settings dialog), generateRequested (both generate areas),
// updateRequested (update check), previewCodesRequested and the style signals (print styles).
class HotAreas final : public QObject {
    Q_OBJECT
public:
    explicit HotAreas(QWidget *window);

    HotArea *area(const char *name) const;

signals:
    void closeRequested();
    void minimiseRequested();
    void aboutRequested();
    void manualRequested();
    void settingsRequested();
    void updateRequested();
    void importRequested();
    void generateRequested();
    void clearRequested();
    void deleteRecordRequested();
    void queryRecordsRequested();
    void templatesRequested();
    void previewCodesRequested();
    void addStyleRequested();
    void modifyStyleRequested();
    void deleteStyleRequested();
    void queryStylesRequested();
    void renameStyleRequested();
    void previewStyleRequested();

private:
    void trigger(Command command);

    std::vector<HotArea *> areas_;
};

} // namespace kodrix
