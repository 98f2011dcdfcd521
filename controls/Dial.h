#pragma once
// The rotary knob: a QDial bound to one parameter, drawn from a list of
// pictures or one frame of an image strip, turned around its centre over 270
// degrees. Variations: lookup tables that reorder a few parameters on the
// sweep, an alternate parameter used while the alternate-address mode is on,
// and an alternate named address (bound to the selected channel) that a
// click toggles.
#include "controls/KnobBase.h"

class CDial : public CKnobBase {
  Q_OBJECT
 public:
  enum ELookup { eNoTable = 0, eTable1 = 1, eTable2 = 2 };
  // Entries of a lookup table: 45 forward (model value - minimum -> position),
  // then the reverse part from entry 45 (position -> model value).
  enum { kForwardEntries = 45, kTableEntries = 92 };

  explicit CDial(QWidget* parent = nullptr, const char* name = nullptr);
  ~CDial() override;

  int currentImageCategory() const { return m_currentImage; }
  bool altAddressModeOn() const { return m_altMode; }
  // The opacity of the frame of a knob whose switch (the alternate parameter) is off.
  static constexpr qreal kSwitchedOffOpacity = 0.4;
  const QList<QPixmap>& pictures() const { return m_images; }
  // The parameter the knob observes and writes now (-1 before connecting).
  int boundParameter() const { return m_boundParam; }
  int secondParameter() const { return m_secondParam; }
  int subAddressOffset() const { return m_subOffset; }
  ELookup lookupInUse() const { return m_lookup; }

  // The picture index of the present value: the row of the strip or the
  // picture of the list; -1 when the knob has no frames.
  int currentIndex() const;
  // The attenuator picture (0-30) of a value.
  int getAttKnobIndex(int value) const;
  // Angles in degrees, clockwise from straight up.
  double angleOfValue(int value) const;
  int valueOfAngle(double degrees) const;
  static int lookupEntry(ELookup table, int index);
  // The strip a knob shows for the picture its list names: a strip shared by signed values and
  // values from zero is lit from the minimum, and a knob whose limits lie either side of 0 shows
  // the same knob lit from the centre.
  static QString stripForValues(const QString& strip, bool signedValues);
  // Values shown about 0 in the middle of a raw range that starts at 0 (an effect parameter
  // displayed with a negative offset): the knob shows them as signed values.
  void setCentredValues(bool on);

  // Publishes the value (model value, text, alternate-address mode); with
  // write, also writes it when the guard is down.
  void emitValueChanges(bool write);

  // TMemProxy
  void connectMemAPI() override;
  void disconnectMemAPI() override;

 public slots:
  void addLine();
  void subtractLine();
  void addPage();
  void subtractPage();
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void reloadMemoryAPIValues();
  void setAltNamedAddress(const QString& s) override;
  void handle_changeAltNamedValue(int value);
  void setImageList(const QString& list) override;
  void changeAltAddressMode(bool on);
  void setSubAddressOffset(int value) { m_subOffset = value; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void sliderChange(SliderChange change) override;
  void adjustParams() override;

 private:
  void stepBy(int step);
  void mousePressMoveStart(const QPointF& global);
  double mousePressMoveTrace(const QPointF& global);
  void setValueFromAngle(double degrees);

  int m_boundParam = -1;
  int m_secondParam = -1;
  int m_subOffset = 0;
  ELookup m_lookup = eNoTable;
  bool m_altMode = false;
  bool m_reemit = false;
  bool m_pressPending = false;
  bool m_tracking = false;
  bool m_force = false;
  bool m_signedStrip = false;  // the loaded strip is the one lit from the centre
  bool m_centred = false;      // raw values shown about a middle 0
  bool signedValues() const { return (minimum() < 0 && maximum() > 0) || m_centred; }

  // Drag geometry in global pixels and radians.
  double m_cx = 0, m_cy = 0;
  double m_lower = 0, m_upper = 0;
  double m_angle = 0;
  double m_kx = 0, m_ky = 0;
  double m_lx = 0, m_ly = 0;
  bool m_reference = false;
};
