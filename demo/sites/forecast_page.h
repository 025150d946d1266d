#pragma once
// The sample forecast page: how it was yesterday and the forecast for today and the next four
// days, with temperatures around the month's usual ones. UTF-8.

#include <string>

#include "common/datetime.h"

namespace demo {

std::string ForecastPage(TDateTime now);

} // namespace demo
