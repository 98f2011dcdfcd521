#pragma once
// What the three modulation pedal editors (Zud100, VintagePhaser,
// DualPhaser) share beyond the add-on frame: their value pop-ups, hidden at
// the end of every check of the unit on the GUI thread, and the lookup of
// the pop-ups' value texts in constant tables.
//
// The frame's check shows every direct child again when the unit becomes
// usable; the pop-ups are direct children that must stay hidden until their
// knob is hovered, pressed or changed, so every check ends by hiding them,
// also a check that returns early (no server yet, window not visible).
//
// A pop-up ignores the first value it receives: the one its knob takes when
// it binds. A knob whose bound value equals the value of its form emits
// nothing then, so after binding the editor hands such a pop-up its knob's
// value itself; otherwise the user's first change would be taken for the
// binding's and not shown.
#include <QAbstractSlider>
#include <QList>
#include <QPointer>
#include <initializer_list>

#include "windows/addons/AddOnEditorFrame.h"

class CIndicator;

class PedalEditorFrame : public AddOnEditorFrame {
  Q_OBJECT
 public:
  PedalEditorFrame(int ownType, QWidget* parent, Qt::WindowFlags flags);

  // The editor's value pop-ups, in the order of its form.
  QList<CIndicator*> popups() const;
  // The knob a pop-up serves.
  QAbstractSlider* knobOf(const CIndicator* popup) const;
  // True while none of the pop-ups is visible.
  bool popupsHidden() const;

 public slots:
  // The frame's check; on the GUI thread it always ends by hiding the
  // pop-ups (and hides them before as well, so that the greyed picture of
  // the editor shows none). Off the GUI thread it only hands over to the
  // GUI thread.
  void effectChanged() override;

 protected:
  struct TKnobPopup {
    QAbstractSlider* knob;
    CIndicator* popup;
  };
  // Called once by the editor's constructor after its form is built: each
  // knob with its pop-up, in the order of the form.
  void setKnobPopups(std::initializer_list<TKnobPopup> pairs);
  void hidePopups();
  // Hands the bound value to each pop-up whose knob emitted none.
  void ownPostInitialize() override;

 private:
  struct TPair {
    QPointer<QAbstractSlider> knob;
    QPointer<CIndicator> popup;
    bool seen = false;
  };
  QList<TPair> m_pairs;
};

namespace NS_Pedals {
// The text of a table entry for a knob value: false (text untouched) for a
// negative value, a missing table or a value of count or more. An entry of
// exactly four characters gets one leading blank, so that every number takes
// five cells of the pop-up's fixed-pitch font.
bool tableText(QString& text, int value, const char* const* table, int count);
}  // namespace NS_Pedals
