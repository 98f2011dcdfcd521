#pragma once
// The field-rotation editor (effect type 64, editor identifier 32): the
// field-rotation scope and the animated preview, the radius, r-ratio,
// offset and degree controls with their circle step buttons, the Edit /
// Key 1 / Key 2 switch that moves those controls between the three
// parameter sets, the speeds and play modes of the automatic motion, and the
// surround panel with the divergence knobs.
#include "controls/addon/AddOnEditor.h"
#include "ui_FieldRotation.h"

class TMemAPIBasic;

class FieldRotation : public CAddOnEditor, public Ui_FieldRotation {
  Q_OBJECT
 public:
  enum { kOwnType = 64, kEditorId = 32 };

  FieldRotation(QWidget* parent = nullptr, const char* name = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());
  ~FieldRotation() override;

  // Value texts.
  static const char* const degreeStepTexts[11];
  static const char* const degreePageStepTexts[11];
  static const char* const distanceTexts[11];
  static const char* const rratioTexts[19];
  static bool degStepLookupFunc(QString& text, int value);
  static bool degStepSetupFunc(QString& text, int& value);
  static bool distanceLookupFunc(QString& text, int value);
  static bool distanceSetupFunc(QString& text, int& value);
  static bool rratioLookupFunc(QString& text, int value);
  static bool rratioSetupFunc(QString& text, int& value);
  static bool speedLookupFunc(QString& text, int value);

  // The edit set the controls are bound to: 0 Edit, 1 Key 1, 2 Key 2.
  int editSet() const { return m_editSet; }

 public slots:
  virtual void postInitialize(TMemAPIBasic& server);
  virtual void surroundModeChanged(int);
  virtual void radiusButtonSlot(int code);
  virtual void rratioButtonSlot(int code);
  virtual void degreeButtonSlot(int code);
  virtual void offsetButtonSlot(int code);
  virtual void stepEditValueChangeSlot(int);
  virtual void editKeyChangeSlot(int);
  void editKeyToggled(bool on);

 protected:
  virtual void init();

 private:
  void rebind(TMemProxy& control, const QString& address);
  int m_editSet = 0;
};
