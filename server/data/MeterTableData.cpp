// Meter scales on the 12-bit meter value scale. Fixed rows: scales 11, 12, 32,
// 1100, 1101 and 1110 in full, and the first five and the last four values of
// every other scale (sentinels included); generated: the inner values of those
// other scales, spaced evenly.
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
  // The segment meters' gain-reduction, 12-point and 32-point thresholds.
  t[11] = {3331, 3586, 3756, 3799, 3842, 3883, 3926, 3969, 4012, 4055, 4095, 65535, 65535};
  t[12] = {2052, 2563, 2819, 3074, 3329, 3436, 3585, 3691, 3840, 3946, 4095, 8191, 65535};
  t[32] = {1031, 1542, 1695, 1865, 2052, 2160, 2308, 2415, 2563, 2670, 2819,
           2925, 3074, 3181, 3329, 3396, 3480, 3530, 3585, 3616, 3651, 3691,
           3735, 3785, 3840, 3871, 3907, 3946, 3990, 4040, 4095, 8191, 65535};
  // The add-on compressor editors' meters.
  t[1100] = {2595, 2765, 2893, 3020, 3119, 3197, 3285, 3361, 3411, 3452, 3484, 3514, 3540, 3574,
             3594, 3606, 3623, 3637, 3651, 3666, 3695, 3725, 3754, 3784, 3817, 3843, 3858, 3871,
             3885, 3903, 3918, 3929, 3946, 3958, 3980, 4004, 4029, 4050, 4072, 4095, 65535};
  t[1101] = {2339, 2510, 2638, 2765, 2864, 2942, 3030, 3105, 3156, 3215, 3285, 3341, 3374,
             3419, 3448, 3466, 3489, 3509, 3529, 3551, 3588, 3609, 3629, 3651, 3674, 3695,
             3716, 3735, 3754, 3779, 3800, 3817, 3840, 3849, 3865, 3881, 3899, 3914, 3929,
             3946, 3958, 3976, 3990, 4009, 4024, 4039, 4055, 4072, 4083, 4095, 8191, 65535};
  t[1110] = {1797, 1905, 2052, 2160, 2308, 2415, 2563, 2670, 2818, 2925,
             3074, 3180, 3329, 3435, 3585, 3690, 3840, 3946, 4095, 65535};
  t[1120] = scale(18, {2715, 2818, 2885, 2970, 3074}, {3906, 3990, 4095, 65535});
  t[1121] = scale(60, {959, 1026, 1070, 1548, 1823}, {4077, 4095, 8191, 65535});
  t[1130] = scale(12, {2818, 2925, 3074, 3180, 3329}, {3840, 3946, 4095, 65535});
  t[1140] = scale(51, {2001, 2052, 2084, 2120, 2160}, {3990, 4040, 4095, 65535});
}
