#pragma once

#include "report/DesignModel.h"

#include <QUndoCommand>

namespace kodrix::report {

// Sets and removes attributes of one or more nodes. The geometry changes of one drag merge,
// whichever objects it moves.
class ChangeAttributesCommand final : public QUndoCommand {
  public:
    static constexpr int kGeometryId = 0x4b44;
    // The attribute changes of each node, by name.
    using Changes = QList<std::pair<QString, QList<AttributeChange>>>;
    ChangeAttributesCommand(DesignModel &model, const Changes &changes, const QString &text, int dragId = 0);
    void undo() override;
    void redo() override;
    int id() const override { return dragId_ ? kGeometryId : -1; }
    bool mergeWith(const QUndoCommand *other) override;

  private:
    struct Entry {
        QString name;
        QList<AttributeChange> after;
        Attributes before; // all of them, so that undo restores their order too
    };
    DesignModel &model_;
    QList<Entry> entries_;
    int dragId_;
};

// Puts a node under a parent at an index; undo takes it out again. Removal is the same
// command run the other way round.
class PlaceNodeCommand final : public QUndoCommand {
  public:
    PlaceNodeCommand(DesignModel &model, Node node, QString parentName, int index, bool insert,
                     const QString &text, QUndoCommand *parent = nullptr);
    void undo() override { place(!insert_); }
    void redo() override { place(insert_); }

  private:
    void place(bool in);
    DesignModel &model_;
    Node node_;
    QString parentName_;
    int index_;
    bool insert_;
};

} // namespace kodrix::report
