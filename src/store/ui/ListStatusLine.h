#pragma once

#include "store/ContentType.h"
#include "store/WorkingList.h"

#include <QLabel>

namespace kodrix {

// The line under the record grid: "共 45 条记录 · 名片--VCARD". It follows every change of
// the working list (import, delete, clear, undo) and is told the content type in force.
class ListStatusLine final : public QLabel {
    Q_OBJECT
  public:
    ListStatusLine(WorkingList &list, QWidget *parent = nullptr);
    void showContentType(ContentType type);

  private:
    void refreshText();

    WorkingList &list_;
    ContentType type_ = ContentType::SingleText;
};

} // namespace kodrix
