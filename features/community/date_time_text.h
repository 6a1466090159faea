#pragma once

#include <string>

#include "ui/controls.h"

namespace qingsun {

// A date-time as the community tables keep it: "2021年3月7日", followed by "9时", "9时5分" or
// "9时0分7秒" down to the last part that is not zero; midnight gives the date alone.
std::string dateTimeText(const DateTime& time);

}  // namespace qingsun
