#pragma once
// The reverb editors as the window manager opens them (identifiers 18-20):
// each keeps its drawer state (1 open, 0 otherwise) in the saved layout.
#include <QVariant>

#include "shell/DocumentAreaWindows.h"
#include "shell/windows/EditorWindowFactory.h"
#include "windows/addons/reverbEffect.h"

namespace NS_ReverbLayout {
// The stored drawer state read from a saved layout, which is outside input:
// a number opens the drawer when it is not 0; anything that is not a
// number (text, a list, an invalid value) reads as 0.
int menuStatus(const QVariant& value);
}  // namespace NS_ReverbLayout

class ReverbHallHelper : public reverbEffect, public IPersistPrivateData {
  Q_OBJECT
 public:
  using reverbEffect::reverbEffect;
  void ppd_save(QVariant& value) override { value = QVariant(menuStatus()); }
  void ppd_load(const QVariant& value) override {
    setMenuStatus(NS_ReverbLayout::menuStatus(value));
  }
};

class ReverbRoomHelper : public reverbRoomEffect, public IPersistPrivateData {
  Q_OBJECT
 public:
  using reverbRoomEffect::reverbRoomEffect;
  void ppd_save(QVariant& value) override { value = QVariant(menuStatus()); }
  void ppd_load(const QVariant& value) override {
    setMenuStatus(NS_ReverbLayout::menuStatus(value));
  }
};

class ReverbPlateHelper : public reverbPlateEffect, public IPersistPrivateData {
  Q_OBJECT
 public:
  using reverbPlateEffect::reverbPlateEffect;
  void ppd_save(QVariant& value) override { value = QVariant(menuStatus()); }
  void ppd_load(const QVariant& value) override {
    setMenuStatus(NS_ReverbLayout::menuStatus(value));
  }
};

// A reverb editor's factory entry: the add-on entry plus the opening auto
// zoom that the window manager calls after effectChanged().
template <typename T>
TEditorWindowEntry withOpeningAutoZoom(TEditorWindowEntry entry, void (T::*slot)()) {
  entry.openingAutoZoom = NS_EditorWindowEntry::call(slot);
  return entry;
}
