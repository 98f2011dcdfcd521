// Fixed rows: every row below is given; nothing is generated.
#include "graphs/VEQParam.h"

namespace NS_VEQ {

// Model number of console index 0..25.
extern const int kConsoleToModel[kConsoleParams] = {
    3, 6, 5, 4, 9, 10, 8, 7, 13, 14, 12, 11, 17, 18, 16, 15, 21, 22, 20, 19, 23, 26, 25, 24, 2, 27};

// Minimum value, maximum value and mapping kind (0 linear, 1 logarithmic,
// 2 null, 3 frequency table) of model numbers 0..27.
extern const RangeRow kRangeTable[kRangeRows] = {
    {0, 1, 0},        {0, 1, 0},        {-18, 18, 0},     {0, 3, 2},        {0, 1, 0},
    {-18, 18, 0},     {16, 20000, 3},   {0, 1, 0},        {-18, 18, 0},     {0.5f, 16, 1},
    {16, 20000, 3},   {0, 1, 0},        {-18, 18, 0},     {0.5f, 16, 1},    {16, 20000, 3},
    {0, 1, 0},        {-18, 18, 0},     {0.5f, 16, 1},    {16, 20000, 3},   {0, 1, 0},
    {-18, 18, 0},     {0.5f, 16, 1},    {16, 20000, 3},   {0, 3, 2},        {0, 1, 0},
    {-18, 18, 0},     {16, 20000, 3},   {-18, 18, 0},
};

const float kModelDefault[kModelDefaults] = {
    0, 0, 0, 2, 1, 0, 100, 1, 0, 1, 200, 1, 0, 1, 400, 1, 0, 1, 800, 1, 0, 1, 1600, 2, 1, 0, 3200,
    0, 0, 307.4f, 10.53f, 0.029f, -1.32f, 1.84f, 0, 0, 44100};

}  // namespace NS_VEQ
