#pragma once
// The filter options, one reading for the scan of a recording and the
// search of the library: --modes, --freq and --code mean what the main
// window's MODE boxes, FREQUENCY and VARIOUS texts mean; --from and --to
// (the search only) bound a log's start, both ends included.
#include <optional>
#include <string>
#include <string_view>

#include "view/LogFilter.h"

namespace mv {

struct FilterOptions {
  LogFilter Filter;
  std::optional<double> From, To;
};

enum class FilterDates { Refused, Taken };

// Whether `name` is one of the filter options.
bool IsFilterOption(std::string_view name, FilterDates dates);

// Takes the filter option `name` with its `value`; false, with `why` for
// the usage message, when the value is not one the option takes.
bool TakeFilterOption(std::string_view name, const char* value, FilterOptions& into,
                      std::string& why);

}  // namespace mv
