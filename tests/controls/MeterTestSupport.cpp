/*
 * Builds console meter messages, feeds them to the server's read entry and runs the hub's cycle on
 * demand, so a test need not wait for it. A sent level reaches its meter only with update, which
 * also sends the posted events. The picture readers sample one pixel line, column 0 or row 0.
 */
#include "tests/controls/MeterTestSupport.h"

#include <QApplication>
#include <QImage>

#include "protocol/MeterHub.h"
#include "protocol/SysExProtocol.h"

TMeterObserverProxy* MeterFixture::hub() const {
  TConsoleProtocol* p = TConsoleProtocol::of(server.get());
  return p ? p->meterHub() : nullptr;
}

void MeterFixture::send(int element, int row, int channel, int level) {
  static const int kTypes[][2] = {{370, 0}, {373, 1}, {376, 2}, {379, 3},
                                  {382, 4}, {396, 5}, {387, 6}};
  // An element outside the table goes out as type 0, the same as 370, so a new element needs its
  // own entry.
  int type = 0;
  for (const auto& t : kTypes)
    if (t[0] == element) type = t[1];
  const UINT8 m[] = {0xF0,
                     0x43,
                     UINT8(0x10 | (server->deviceNumber() & 0x0F)),
                     0x3E,
                     0x1A,
                     0x21,
                     UINT8(type),
                     UINT8(row),
                     UINT8(channel),
                     UINT8((level >> 7) & 0x7F),
                     UINT8(level & 0x7F),
                     0xF7};
  server->read(int(sizeof(m)), m);
}

void MeterFixture::update() {
  if (TMeterObserverProxy* h = hub()) h->updateMeter();
  QCoreApplication::sendPostedEvents();
}

void MeterFixture::bytes(int level, int peak, UINT8 out[4]) {
  // Each byte takes seven bits, high part first: 4095 becomes 31 and 127.
  out[0] = UINT8((level >> 7) & 0x7F);
  out[1] = UINT8(level & 0x7F);
  out[2] = UINT8((peak >> 7) & 0x7F);
  out[3] = UINT8(peak & 0x7F);
}

QVector<int> litRows(const QImage& picture, QColor colour) {
  QVector<int> rows;
  for (int y = 0; y < picture.height(); ++y)
    if (QColor::fromRgba(picture.pixel(0, y)) == colour) rows << y;
  return rows;
}

QVector<int> litColumns(const QImage& picture, QColor colour) {
  QVector<int> columns;
  for (int x = 0; x < picture.width(); ++x)
    if (QColor::fromRgba(picture.pixel(x, 0)) == colour) columns << x;
  return columns;
}
