#pragma once

#include "app/ui/HotAreaTable.h"
#include "common/ui/ClickArea.h"

#include <QObject>

#include <vector>

namespace kodrix {

// The hot areas of the main window and one signal per command. The main window connects the
// commands it carries out; the others are hooks for the windows that carry them out:
// settingsRequested (settings dialog), generateRequested (both generate areas),
// updateRequested (update check), previewCodesRequested and the style signals (print styles).
class HotAreas final : public QObject {
    Q_OBJECT
  public:
    explicit HotAreas(QWidget *window);

    // The area of the table entry `name` (its object name), or null.
    ClickArea *area(const char *name) const;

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

    std::vector<ClickArea *> areas_;
};

} // namespace kodrix
