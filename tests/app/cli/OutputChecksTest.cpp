// Which existing file an output may replace without --force: one of its
// own kind, judged by the first bytes, the companion's own outputs among
// them byte for byte.
#include "app/cli/OutputChecks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mv::testing {
namespace {

using K = OutputKind;

TEST(OutputChecks, ExistingFilesAreJudgedByTheirFirstBytes) {
  const struct {
    const char* name;
    std::string head;
    std::optional<K> kind;
  } kCases[] = {
      {"the logs list", "START,END,FREQ. (MHz),LEVEL,MODE,AUDIO START,AUDIO END,VARIOUS\r\n",
       K::CsvList},
      {"a list of semicolons", "a;b;c\n1;2;3\n", K::CsvList},
      {"a label file", "0.214792\t0.999010\t2021/12/21 22:00:07 0446.15312 dPMR\n", K::LabelFile},
      {"GeoJSON", "{\"type\":\"FeatureCollection\",\"features\":[\n]}", K::Map},
      {"KML", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=", K::Map},
      {"GPX", "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"", K::Map},
      {"a PNG picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), K::Picture},
      {"a WAV file", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), K::Wav},
      {"prose", "Dear diary, today\nthe repeater was busy.\n", std::nullopt},
      {"a shell script", "#!/bin/sh\necho hi\n", std::nullopt},
      {"an XML file that is no map", "<?xml version=\"1.0\"?>\n<html>", std::nullopt},
      {"binary bytes", std::string("a,b,c\0\x01", 7), std::nullopt},
      {"JSON that is no map", "{\"a\": 1}", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(ExistingOutputKind(c.head), c.kind) << c.name;
}

}  // namespace
}  // namespace mv::testing
