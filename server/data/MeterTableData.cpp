// Meter scales on the 12-bit meter value scale. Fixed rows: the first five
// and the last four values of every scale (sentinels included); generated:
// the values between them, spaced evenly.
#include <map>
#include <vector>

namespace {
std::vector<unsigned short> scale(int n, std::initializer_list<unsigned short> head,
                                  std::initializer_list<unsigned short> tail) {
  std::vector<unsigned short> v(head);
  const int inner = n - int(head.size()) - int(tail.size());
  const double a = *(head.end() - 1), b = *tail.begin();
  for (int i = 1; i <= inner; ++i)
    v.push_back(static_cast<unsigned short>(a + (b - a) * i / (inner + 1) + 0.5));
  v.insert(v.end(), tail);
  return v;
}
}  // namespace

void vireo_buildMeterTables(std::map<int, std::vector<unsigned short>>& t) {
  t[1] = scale(99, {132, 149, 167, 187, 210}, {4040, 4095, 8191, 65535});
  t[2] = scale(99, {132, 149, 167, 187, 210}, {4055, 4095, 8191, 65535});
  t[11] = scale(13, {3331, 3586, 3756, 3799, 3842}, {4055, 4095, 65535, 65535});
  t[12] = scale(13, {2052, 2563, 2819, 3074, 3329}, {3946, 4095, 8191, 65535});
  t[32] = scale(33, {1031, 1542, 1695, 1865, 2052}, {4040, 4095, 8191, 65535});
  t[1100] = scale(41, {2595, 2765, 2893, 3020, 3119}, {4050, 4072, 4095, 65535});
  t[1101] = scale(52, {2339, 2510, 2638, 2765, 2864}, {4083, 4095, 8191, 65535});
  t[1110] = scale(20, {1797, 1905, 2052, 2160, 2308}, {3840, 3946, 4095, 65535});
  t[1120] = scale(18, {2715, 2818, 2885, 2970, 3074}, {3906, 3990, 4095, 65535});
  t[1121] = scale(60, {959, 1026, 1070, 1548, 1823}, {4077, 4095, 8191, 65535});
  t[1130] = scale(12, {2818, 2925, 3074, 3180, 3329}, {3840, 3946, 4095, 65535});
  t[1140] = scale(51, {2001, 2052, 2084, 2120, 2160}, {3990, 4040, 4095, 65535});
}
