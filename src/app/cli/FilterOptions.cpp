#include "app/cli/FilterOptions.h"

#include "platform/DateTime.h"

namespace mv {

bool IsFilterOption(std::string_view name, FilterDates dates) {
  if (name == "--modes" || name == "--freq" || name == "--code") return true;
  return dates == FilterDates::Taken && (name == "--from" || name == "--to");
}

bool TakeFilterOption(std::string_view name, const char* value, FilterOptions& into,
                      std::string& why) {
  LogFilter& f = into.Filter;
  if (name == "--freq") {
    f.FreqAll = false;
    f.FreqText = value;
  } else if (name == "--code") {
    f.CodeAll = false;
    f.CodeText = value;
  } else if (name == "--modes") {
    if (!ParseModeList(value, f)) {
      why = std::string("unknown mode in --modes: ") + value;
      return false;
    }
  } else {
    try {
      (name == "--from" ? into.From : into.To) = StrToDateTimeStrict(value);
    } catch (const ConvertError&) {
      why = std::string(name) + " needs a date-time as \"YYYY/MM/DD HH:NN:SS\": " + value;
      return false;
    }
  }
  return true;
}

}  // namespace mv
