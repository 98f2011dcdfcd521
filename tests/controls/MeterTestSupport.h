#pragma once
// Meter tests: console meter data sent through the real server's read entry
// and delivered by its meter hub.
#include <QImage>
#include <QVector>

#include "tests/support/ControlsTestSupport.h"

class TMeterObserverProxy;

struct MeterFixture : ControlsFixture {
  TMeterObserverProxy* hub() const;
  // One meter message of (global element, row, channel) carrying level, as
  // the console sends it.
  void send(int element, int row, int channel, int level);
  // The hub's delivery cycle, run now.
  void update();
  void deliver(int element, int row, int channel, int level) {
    send(element, row, channel, level);
    update();
  }
  // Level and peak as the four bytes a delivery carries.
  static void bytes(int level, int peak, UINT8 out[4]);
};

// Rows of a vertical meter picture (or columns of a horizontal one) that
// show the meter image's colour.
QVector<int> litRows(const QImage& picture, QColor colour);
QVector<int> litColumns(const QImage& picture, QColor colour);
