#pragma once

#include "report/DesignModel.h"

#include <QUndoCommand>

namespace kodrix::report {

// Sets and removes attributes of one node. Geometry changes of one drag merge.
class ChangeAttributesCommand final : public QUndoCommand {
  public:
    static constexpr int kGeometryId = 0x4b44;
    ChangeAttributesCommand(DesignModel &model, QString name, QList<AttributeChange> changes, const QString &text,
                            int dragId = 0);
    void undo() override;
    void redo() override;
    int id() const override { return dragId_ ? kGeometryId : -1; }
    bool mergeWith(const QUndoCommand *other) override;

  private:
    void apply(const QList<AttributeChange> &changes);
    DesignModel &model_;
    QString name_;
    QList<AttributeChange> after_;
    Attributes before_; // all of them, so that undo restores their order too
    int dragId_;
};

// Puts a node under a parent at an index; undo takes it out again. Removal is the same
// command run the other way round.
class PlaceNodeCommand final : public QUndoCommand {
  public:
    PlaceNodeCommand(DesignModel &model, Node node, QString parentName, int index, bool insert, const QString &text,
                     QUndoCommand *parent = nullptr);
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
