#include "recording/SuggestedName.h"

#include "platform/DateTime.h"
#include "platform/TextServices.h"

namespace mv {

std::string_view ExtractFileName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view ExtractFileDir(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view ExtractFileExt(std::string_view path) {
  const std::string_view name = ExtractFileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string SuggestedName(std::string_view chosenPath, const TRawInfo& first) {
  const std::string_view ext = ExtractFileExt(chosenPath);
  std::string_view base = ExtractFileName(chosenPath);
  base.remove_suffix(ext.size());
  const size_t underscore = base.find('_');
  if (underscore != std::string_view::npos) base = base.substr(0, underscore);

  std::string name(base);
  name += FormatDateTime("_yyyymmdd_hhnnss_", first.Time);
  if (first.Freq % 1000 == 0)
    name += Fmt("%7.7dkHz", first.Freq / 1000);
  else
    name += Fmt("%10.10dHz", first.Freq);
  name += ext;
  return name;
}

}  // namespace mv
