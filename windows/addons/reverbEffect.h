#pragma once
// The three reverb editors: "Lumen Hall" (effect type 58), "Lumen Room"
// (59) and "Lumen Plate" (60). One design on ReverbEditor; each twin has its
// own form (widget names with its own prefix, pictures with its own word)
// and its own names for the room-size and opening auto-zoom slots.
#include "ui_reverbEffect.h"
#include "ui_reverbPlateEffect.h"
#include "ui_reverbRoomEffect.h"
#include "windows/addons/ReverbEditor.h"

class reverbEffect : public ReverbEditor, public Ui::reverbEffect {
  Q_OBJECT
 public:
  enum { kOwnType = 58 };
  explicit reverbEffect(QWidget* parent = nullptr, const char* name = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());

 public slots:
  virtual void init();
  // Any room-size change re-reads the Reverb Time field.
  virtual void HallRSizeChanged(int);
  // Called by the shell once after opening, after effectChanged().
  virtual void HallOpeningAutoZoom();
};

class reverbRoomEffect : public ReverbEditor, public Ui::reverbRoomEffect {
  Q_OBJECT
 public:
  enum { kOwnType = 59 };
  explicit reverbRoomEffect(QWidget* parent = nullptr, const char* name = nullptr,
                            Qt::WindowFlags flags = Qt::WindowFlags());
  void init();

 public slots:
  virtual void RoomRSizeChanged(int);
  virtual void RoomOpeningAutoZoom();
};

class reverbPlateEffect : public ReverbEditor, public Ui::reverbPlateEffect {
  Q_OBJECT
 public:
  enum { kOwnType = 60 };
  explicit reverbPlateEffect(QWidget* parent = nullptr, const char* name = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
  void init();

 public slots:
  virtual void PlateRSizeChanged(int);
  virtual void PlateOpeningAutoZoom();
};
