/*
 * Implements the two undo commands the design model pushes: one sets or removes attributes on
 * named nodes, the other puts a node under a named parent or takes it out. Both look their nodes
 * up by name through the model on every redo and undo instead of keeping pointers, and both end by
 * having the model emit its change signal. Attribute commands of one drag merge into one undo
 * step. A placement command's removal records the node's current contents and index, so the
 * reverse insertion restores it.
 */
#include "report/DesignCommands.h"

namespace kodrix::report {

// The full attribute set of each node is captured here, before the stack's push runs redo. Names
// the model cannot find are dropped, so neither redo nor undo touches them.
ChangeAttributesCommand::ChangeAttributesCommand(DesignModel &model, const Changes &changes,
                                                 const QString &text, int dragId)
    : QUndoCommand(text), model_(model), dragId_(dragId) {
    for (const auto &[name, after] : changes)
        if (const Node *node = model_.node(name))
            entries_.append({name, after, node->attributes()});
}

void ChangeAttributesCommand::redo() {
    for (const Entry &entry : entries_) {
        Node *node = model_.node(entry.name);
        if (!node)
            continue;
        for (const auto &[attribute, value] : entry.after) {
            // An empty optional means the attribute is removed rather than set.
            if (value)
                node->setAttribute(attribute, *value);
            else
                node->attributes().remove(attribute);
        }
    }
    model_.notifyChanged();
}

// Restores the whole captured set, not just the changed names, so removed attributes come back and
// the attribute order is kept.
void ChangeAttributesCommand::undo() {
    for (const Entry &entry : entries_)
        if (Node *node = model_.node(entry.name))
            node->attributes() = entry.before;
    model_.notifyChanged();
}

bool ChangeAttributesCommand::mergeWith(const QUndoCommand *other) {
    const auto *next = dynamic_cast<const ChangeAttributesCommand *>(other);
    // The stack only offers commands with the same id, and every nonzero dragId shares
    // kGeometryId, so the dragId check keeps two different drags apart.
    if (!next || next->dragId_ != dragId_)
        return false;
    for (const Entry &step : next->entries_) {
        auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry &e) {
            return e.name.compare(step.name, Qt::CaseInsensitive) == 0;
        });
        // Say drag 3 first moves A, then moves A and B. A keeps its before from the first step and
        // takes the newest values; B joins with the before captured in the second step.
        if (entry == entries_.end()) { // an object this drag had not changed yet
            entries_.append(step);
            continue;
        }
        // The attributes before the first step stay; the newest values win.
        for (const auto &change : step.after) {
            // Attribute names match exactly here, while node names above match without regard to
            // case.
            auto it = std::find_if(entry->after.begin(), entry->after.end(),
                                   [&](const auto &c) { return c.first == change.first; });
            if (it != entry->after.end())
                it->second = change.second;
            else
                entry->after.append(change);
        }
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
        // An index past the end appends: with 3 children, an index of 7 becomes 3.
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
        // The next insertion in the reverse direction uses this index.
        index_ = int(it - children.begin());
        children.erase(it);
    }
    model_.notifyChanged();
}

} // namespace kodrix::report
