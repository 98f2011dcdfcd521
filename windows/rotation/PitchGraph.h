#pragma once
// The pitch graph of the auto-doppler editor: for each of its 103 pixel
// columns the Doppler pitch, in octaves, of the sound source as the listener
// hears it between the start and end times, from the positions the field
// view sampled once per video frame; a marker shows the transit time. It
// observes nothing: the window asks it to recompute.
#include <QPixmap>
#include <QWidget>

#include "windows/rotation/AutoDopplerHelpers.h"

class CPitchGraph : public QWidget, public AutoDopplerHelpers::CATDPMemProxy {
  Q_OBJECT
 public:
  enum { Columns = 103, LabelRow = 67, CurveBottom = 64 };
  static const double SoundSpeed;  // 3400 tenths of a metre per second

  explicit CPitchGraph(QWidget* parent = nullptr, const char* name = nullptr);
  ~CPitchGraph() override;

  void connectMemAPI() override {}
  virtual void polish() { ensurePolished(); }
  int transitColumn() const { return m_transitColumn; }
  bool enabledFlag() const { return m_enabled; }
  int row(int column) const { return m_pitch[qBound(0, column, int(Columns) - 1)]; }
  // Whole video frames of a movement of d ticks at fps.
  static qint64 framesOfMovement(qint64 d, int fps);
  // The graph's rows, for drawing tests.
  void setRows(const int (&rows)[Columns]);

 public slots:
  void process(const UINT8*, int, UInt32) override {}
  void calculatePitch();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  int m_transitColumn = -1;
  bool m_enabled = true;
  int m_pitch[Columns] = {};
  QPixmap m_label;
  QPixmap m_background;
};
