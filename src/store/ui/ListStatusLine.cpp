/*
 * A label showing the record count and the content type's name. It refreshes on each finished
 * change the working list announces, and whenever showContentType sets a new type.
 */
#include "store/ui/ListStatusLine.h"

#include "common/ui/HeitiFont.h"
#include "store/StoreMessages.h"

namespace kodrix {

ListStatusLine::ListStatusLine(WorkingList &list, QWidget *parent) : QLabel(parent), list_(list) {
    setObjectName(QStringLiteral("listStatusLine"));
    setFont(heitiFont(13));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("color: rgb(20, 87, 199);"));
    connect(&list_, &WorkingList::changed, this, [this](ListChange change) {
        // Replacing comes before the rows change, and a CurrentRow move leaves the count as it is,
        // so neither needs new text.
        if (change != ListChange::Replacing && change != ListChange::CurrentRow)
            refreshText();
    });
    refreshText();
}

void ListStatusLine::showContentType(ContentType type) {
    type_ = type;
    refreshText();
}

void ListStatusLine::refreshText() {
    const RecordSet *records = list_.records();
    // With no set shown the count reads 0.
    setText(listStatusText(records ? records->size() : 0, contentTypeName(type_)));
}

} // namespace kodrix
