#pragma once

#include "common/ProgramFolder.h"
#include "common/ui/FloatingPanel.h"
#include "import/ImportDocuments.h"

class QComboBox;

namespace kodrix {

inline const QString kTemplatePanelCaption = QStringLiteral("选择查看模板类型");

// The template chooser `ckmblxGroupBox`: the nine template names in `ComboBox4`, "确定" opens
// a viewing copy of the chosen template and hides the panel, "取消" hides it. The choice is
// kept between uses. A missing template keeps the panel open and is reported by failed().
class TemplatePanel final : public FloatingPanel {
    Q_OBJECT
  public:
    TemplatePanel(const ProgramFolder &folder, DocumentOpener &opener, QWidget *parent);

    QComboBox *templateList() const { return list_; }
    // Chooses the template of a content type, as the panel opens on the list's type.
    void startOn(ContentType type);
    void openChosen();

  signals:
    void failed(const QString &message);

  private:
    const ProgramFolder &folder_;
    DocumentOpener &opener_;
    QComboBox *list_;
};

} // namespace kodrix
