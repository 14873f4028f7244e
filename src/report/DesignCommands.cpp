#include "report/DesignCommands.h"

namespace kodrix::report {

ChangeAttributesCommand::ChangeAttributesCommand(DesignModel &model, QString name, QList<AttributeChange> changes,
                                                 const QString &text, int dragId)
    : QUndoCommand(text), model_(model), name_(std::move(name)), after_(std::move(changes)), dragId_(dragId) {
    if (const Node *node = model_.node(name_))
        before_ = node->attributes();
}

void ChangeAttributesCommand::apply(const QList<AttributeChange> &changes) {
    Node *node = model_.node(name_);
    if (!node)
        return;
    for (const auto &[attribute, value] : changes) {
        if (value)
            node->setAttribute(attribute, *value);
        else
            node->attributes().remove(attribute);
    }
    model_.notifyChanged();
}

void ChangeAttributesCommand::undo() {
    if (Node *node = model_.node(name_)) {
        node->attributes() = before_;
        model_.notifyChanged();
    }
}
void ChangeAttributesCommand::redo() { apply(after_); }

bool ChangeAttributesCommand::mergeWith(const QUndoCommand *other) {
    const auto *next = dynamic_cast<const ChangeAttributesCommand *>(other);
    if (!next || next->dragId_ != dragId_ || next->name_.compare(name_, Qt::CaseInsensitive) != 0)
        return false;
    // The attributes before the first step stay; the newest values win.
    for (const auto &change : next->after_) {
        auto it = std::find_if(after_.begin(), after_.end(), [&](const auto &c) { return c.first == change.first; });
        if (it != after_.end())
            it->second = change.second;
        else
            after_.append(change);
    }
    return true;
}

PlaceNodeCommand::PlaceNodeCommand(DesignModel &model, Node node, QString parentName, int index, bool insert,
                                   const QString &text, QUndoCommand *parent)
    : QUndoCommand(text, parent), model_(model), node_(std::move(node)), parentName_(std::move(parentName)),
      index_(index), insert_(insert) {}

void PlaceNodeCommand::place(bool in) {
    Node *parent = model_.node(parentName_);
    if (!parent)
        return;
    auto &children = parent->children();
    if (in) {
        const auto at = std::clamp<std::ptrdiff_t>(index_, 0, std::ssize(children));
        children.insert(children.begin() + at, node_);
    } else {
        auto it = std::find_if(children.begin(), children.end(), [&](const Node &child) {
            return child.name().compare(node_.name(), Qt::CaseInsensitive) == 0;
        });
        if (it == children.end())
            return;
        // The node as it is now, and where it is now (after any earlier removal of the same
        // step), so that the way back puts it in its place.
        node_ = *it;
        index_ = int(it - children.begin());
        children.erase(it);
    }
    model_.notifyChanged();
}

} // namespace kodrix::report
