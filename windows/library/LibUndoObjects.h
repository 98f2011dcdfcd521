#pragma once
// The undo records of the library operators. Each keeps what an entry held
// before a change and, when executed, writes it back through the same
// operator; since those writes record their own inverse, executing a record
// leaves the record of the opposite change (the next Undo redoes).
#include <QByteArray>
#include <QPointer>
#include <QString>

#include "stores/LibraryDiskData.h"
#include "windows/library/LibOperator.h"

// An entry's bytes (or its empty state) before a raw change.
class InternalUndoObject : public undoObject {
 public:
  InternalUndoObject(CLibOperatorBasic* op, int entry);
  void execute() override;
  const LibItemData& saved() const { return m_saved; }

 private:
  QPointer<CLibOperatorBasic> m_op;
  int m_entry;
  LibItemData m_saved;
};

class InternalUndoPreProcObject : public undoObject {
 public:
  explicit InternalUndoPreProcObject(CLibOperatorBasic* op)
      : undoObject(QStringLiteral("Int_SetDataPreProcess")), m_op(op) {}
  void execute() override;

 private:
  QPointer<CLibOperatorBasic> m_op;
};

class InternalUndoPostProcObject : public undoObject {
 public:
  explicit InternalUndoPostProcObject(CLibOperatorBasic* op)
      : undoObject(QStringLiteral("Int_SetDataPostProcess")), m_op(op) {}
  void execute() override;

 private:
  QPointer<CLibOperatorBasic> m_op;
};

class LibProtectUndoObject : public undoObject {
 public:
  LibProtectUndoObject(CLibOperatorBasic* op, int entry);
  void execute() override;

 private:
  QPointer<CLibOperatorBasic> m_op;
  int m_entry;
  int m_flag;
};

// Keeps the entry's 16 title bytes exactly.
class LibTitleUndoObject : public undoObject {
 public:
  LibTitleUndoObject(CLibOperatorBasic* op, int entry);
  void execute() override;
  const QString& title() const { return m_title; }

 private:
  QPointer<CLibOperatorBasic> m_op;
  int m_entry;
  QString m_title;
};

class LibLinkUndoObject : public undoObject {
 public:
  LibLinkUndoObject(CLibOperatorBasic* op, int entry, int which);
  void execute() override;

 private:
  QPointer<CLibOperatorBasic> m_op;
  int m_entry;
  int m_which;
  int m_value;
};

class InternalRecallUndoObject : public undoObject {
 public:
  InternalRecallUndoObject(CLibOperatorBasic* op, CLibOperatorBasic::TTargetModule target)
      : undoObject(QStringLiteral("Recall")), m_op(op), m_target(target) {}
  void execute() override;

 private:
  QPointer<CLibOperatorBasic> m_op;
  CLibOperatorBasic::TTargetModule m_target;
};

class InternalLibTableUndoObject : public undoObject {
 public:
  explicit InternalLibTableUndoObject(CLibOperatorBasic* op);
  void execute() override;

 private:
  QPointer<CLibOperatorBasic> m_op;
  LibItemData m_saved;
};
