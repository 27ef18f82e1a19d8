// The map files of beacon positions read back as a map program would read
// them: KML and GPX by an XML reader, element order checked against the
// order their schemas give, GeoJSON by a JSON reader; coordinates to
// within 1e-5 degree, names and descriptions unescaped to what they were.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <string>
#include <vector>

#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "beacon/BeaconMap.h"
#include "recgen/BeaconMessage.h"

using namespace mv;

namespace {

constexpr const char* kPlbNorth = "8E37465E7E235176BE20B7A9452BD6";  // 35.42222 139.41444
constexpr const char* kPlbSouth = "8E37465E7EA1E8D842493750EF0D36";  // -33.41333 -71.00000
constexpr const char* kEpirb = "90127B92922BC022FF103504422535";     // 43.73222 0.96444
constexpr const char* kNoPosition = "8E37465E7E7FDFFABD83B783E0F66C";

BeaconMapEntry Entry(const std::string& hex, const std::string& time = "") {
  return {time, "00:00:01.000", "0000AC44", DecodeBeaconDetails(hex)};
}

// A beacon whose texts hold what XML and JSON must escape, at the date line.
BeaconMapEntry Awkward() {
  BeaconMapEntry e = Entry(kPlbNorth, "2021-12-21T22:00:09");
  e.details.hexId = "<&>\"'";
  e.details.identification = "call sign A&B<C";
  e.details.position.latitudeSeconds = -90 * 3600;
  e.details.position.longitudeSeconds = 180 * 3600;
  e.timing = "t\x01\xFF\xC3";  // a control character and bytes that are no UTF-8
  return e;
}

// Entries in record order: two positions of one PLB (a track), a repaired
// EPIRB, a message without a position, one past the pole, one whose second
// codeword failed, and the awkward one.
std::vector<BeaconMapEntry> Entries() {
  std::vector<BeaconMapEntry> v;
  v.push_back(Entry(kPlbNorth, "2021-12-21T22:00:07"));
  v.push_back(Entry(FlipBeaconBits(kEpirb, {7})));
  v.push_back(Entry(kNoPosition, "2021-12-21T22:00:08"));
  v.push_back(Entry(kPlbSouth, "2021-12-21T22:01:07"));
  BeaconMapEntry pastThePole = Entry(kPlbNorth);
  pastThePole.details.position.latitudeSeconds = 91 * 3600;
  v.push_back(pastThePole);
  v.push_back(Entry(FlipBeaconBits(kEpirb, {84, 100, 117})));
  v.push_back(Awkward());
  return v;
}

// What the placemarks should be, in order: name, status, latitude and
// longitude in degrees, time.
struct Expected {
  std::string name;
  std::string status;
  double lat;
  double lon;
  std::string time;
};
std::vector<Expected> Want() {
  return {
      {"1C6E8CBCFCFFBFF", "ok", 35.422222, 139.414444, "2021-12-21T22:00:07"},
      {"2024F72524FFBFF", "corrected", 43.732222, 0.964444, ""},
      {"1C6E8CBCFCFFBFF", "ok", -33.413333, -71.0, "2021-12-21T22:01:07"},
      {"2024F72524FFBFF", "uncorrectable", 43.75, 1.0, ""},
      {"<&>\"'", "ok", -90.0, -180.0, "2021-12-21T22:00:09"},
  };
}

// The element names as the reader met them, children of `parent` only,
// with their text (character data of leaf elements) and attributes.
struct Element {
  QString name;
  QString text;
  QXmlStreamAttributes attributes;
  std::vector<Element> children;
};

Element Parse(QXmlStreamReader& r) {
  Element e{r.name().toString(), {}, r.attributes(), {}};
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement())
      e.children.push_back(Parse(r));
    else if (r.isCharacters())
      e.text += r.text();
    else if (r.isEndElement())
      break;
  }
  return e;
}

Element ReadXml(const std::string& text, QString& namespaceUri) {
  QXmlStreamReader r(QByteArray::fromStdString(text));
  while (!r.atEnd() && !r.isStartElement()) r.readNext();
  namespaceUri = r.namespaceUri().toString();
  Element root = Parse(r);
  while (!r.atEnd()) r.readNext();
  EXPECT_FALSE(r.hasError()) << r.errorString().toStdString() << " at line " << r.lineNumber();
  return root;
}

QStringList Names(const Element& e) {
  QStringList names;
  for (const Element& c : e.children) names << c.name;
  return names;
}

const Element* Child(const Element& e, const QString& name) {
  for (const Element& c : e.children)
    if (c.name == name) return &c;
  return nullptr;
}

// Whether `names` follow `order` (each name at most where the schema lets
// it stand; names absent from `order` are a failure).
bool InSchemaOrder(const QStringList& names, const QStringList& order) {
  qsizetype at = 0;
  for (const QString& n : names) {
    const qsizetype i = order.indexOf(n, at);
    if (i < 0) return false;
    at = i;
  }
  return true;
}

void ExpectNear(double got, double want, const std::string& what) {
  EXPECT_LE(std::fabs(got - want), 1e-5) << what << ": " << got << " for " << want;
}

}  // namespace

TEST(BeaconMap, FormatByExtension) {
  struct Row {
    const char* name;
    std::optional<BeaconMapFormat> format;
  };
  const Row rows[] = {
      {"out.kml", BeaconMapFormat::Kml},
      {"OUT.KML", BeaconMapFormat::Kml},
      {"dir.x/out.Gpx", BeaconMapFormat::Gpx},
      {"a.b.geojson", BeaconMapFormat::GeoJson},
      {"C:\\maps\\beacons.GeoJSON", BeaconMapFormat::GeoJson},
      {"out.json", std::nullopt},
      {"out.kml.txt", std::nullopt},
      {"kml", std::nullopt},
      {"dir.kml/out", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"out.", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(BeaconMapFormatOf(row.name), row.format) << row.name;
}

TEST(BeaconMap, KmlPlacemarksStylesAndTracks) {
  QString ns;
  const Element kml = ReadXml(BeaconMapKml(Entries()), ns);
  EXPECT_EQ(kml.name, "kml");
  EXPECT_EQ(ns, "http://www.opengis.net/kml/2.2");
  ASSERT_EQ(Names(kml), QStringList{"Document"});
  const Element& doc = kml.children[0];
  EXPECT_TRUE(InSchemaOrder(Names(doc), {"name", "Style", "Placemark"}))
      << Names(doc).join(' ').toStdString();
  QStringList styles;
  std::vector<const Element*> points, lines;
  for (const Element& c : doc.children) {
    if (c.name == "Style") styles << c.attributes.value("id").toString();
    if (c.name != "Placemark") continue;
    // Feature elements, then the geometry, as the schema orders them.
    EXPECT_TRUE(InSchemaOrder(
        Names(c), {"name", "description", "TimeStamp", "styleUrl", "Point", "LineString"}))
        << Names(c).join(' ').toStdString();
    (Child(c, "Point") ? points : lines).push_back(&c);
  }
  EXPECT_EQ(styles, (QStringList{"bch-ok", "bch-corrected", "bch-uncorrectable", "track"}));

  const std::vector<Expected> want = Want();
  ASSERT_EQ(points.size(), want.size());
  for (size_t n = 0; n < want.size(); ++n) {
    const Element& p = *points[n];
    EXPECT_EQ(Child(p, "name")->text.toStdString(), want[n].name);
    EXPECT_EQ(Child(p, "styleUrl")->text.toStdString(), "#bch-" + want[n].status);
    const QStringList xy = Child(*Child(p, "Point"), "coordinates")->text.split(',');
    ASSERT_EQ(xy.size(), 2);
    ExpectNear(xy[0].toDouble(), want[n].lon, want[n].name + " longitude");
    ExpectNear(xy[1].toDouble(), want[n].lat, want[n].name + " latitude");
    const Element* stamp = Child(p, "TimeStamp");
    EXPECT_EQ(stamp ? Child(*stamp, "when")->text.toStdString() : "", want[n].time);
    EXPECT_TRUE(Child(p, "description")->text.contains("15 Hex ID: "));
  }
  // The description is the list's line, field by field, unescaped.
  const QString awkward = Child(*points.back(), "description")->text;
  EXPECT_TRUE(awkward.contains("Identification: call sign A&B<C\n")) << awkward.toStdString();
  EXPECT_TRUE(awkward.contains("15 Hex ID: <&>\"'\n"));
  EXPECT_TRUE(awkward.startsWith("Timing: t???\n")) << awkward.toStdString();
  EXPECT_TRUE(Child(*points[0], "description")
                  ->text.contains("Protocol: Standard location PLB (serial)\nCountry: 227\n"));

  // A track for each beacon heard at two positions, in the order heard:
  // the PLB, then the EPIRB.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Child(*lines[1], "name")->text, "2024F72524FFBFF");
  EXPECT_EQ(Child(*lines[0], "name")->text, "1C6E8CBCFCFFBFF");
  EXPECT_EQ(Child(*lines[0], "styleUrl")->text, "#track");
  const QStringList track = Child(*Child(*lines[0], "LineString"), "coordinates")->text.split(' ');
  ASSERT_EQ(track.size(), 2);
  EXPECT_EQ(track[0], "139.41444,35.42222");
  EXPECT_EQ(track[1], "-71.00000,-33.41333");
}

TEST(BeaconMap, GpxWaypointsAndTracks) {
  QString ns;
  const Element gpx = ReadXml(BeaconMapGpx(Entries()), ns);
  EXPECT_EQ(gpx.name, "gpx");
  EXPECT_EQ(ns, "http://www.topografix.com/GPX/1/1");
  EXPECT_EQ(gpx.attributes.value("version").toString(), "1.1");
  EXPECT_FALSE(gpx.attributes.value("creator").isEmpty());  // required by the schema
  EXPECT_TRUE(InSchemaOrder(Names(gpx), {"metadata", "wpt", "rte", "trk", "extensions"}))
      << Names(gpx).join(' ').toStdString();
  std::vector<const Element*> wpts, trks;
  for (const Element& c : gpx.children) {
    if (c.name == "wpt") wpts.push_back(&c);
    if (c.name == "trk") trks.push_back(&c);
  }
  const std::vector<Expected> want = Want();
  ASSERT_EQ(wpts.size(), want.size());
  for (size_t n = 0; n < want.size(); ++n) {
    const Element& w = *wpts[n];
    EXPECT_TRUE(InSchemaOrder(Names(w), {"ele", "time", "magvar", "geoidheight", "name", "cmt",
                                         "desc", "src", "link", "sym", "type"}))
        << Names(w).join(' ').toStdString();
    const double lat = w.attributes.value("lat").toDouble();
    const double lon = w.attributes.value("lon").toDouble();
    ExpectNear(lat, want[n].lat, want[n].name + " latitude");
    ExpectNear(lon, want[n].lon, want[n].name + " longitude");
    EXPECT_TRUE(lat >= -90 && lat <= 90 && lon >= -180 && lon < 180);  // the schema's ranges
    EXPECT_EQ(Child(w, "name")->text.toStdString(), want[n].name);
    EXPECT_EQ(Child(w, "type")->text.toStdString(), "BCH " + want[n].status);
    const Element* time = Child(w, "time");
    EXPECT_EQ(time ? time->text.toStdString() : "", want[n].time);
  }
  EXPECT_TRUE(Child(*wpts.back(), "desc")->text.contains("Identification: call sign A&B<C\n"));

  ASSERT_EQ(trks.size(), 2u);
  EXPECT_EQ(Child(*trks[1], "name")->text, "2024F72524FFBFF");
  EXPECT_EQ(Names(*trks[0]), (QStringList{"name", "trkseg"}));
  const Element& seg = *Child(*trks[0], "trkseg");
  ASSERT_EQ(seg.children.size(), 2u);
  EXPECT_EQ(seg.children[1].attributes.value("lat").toString(), "-33.41333");
  EXPECT_EQ(Child(seg.children[0], "time")->text, "2021-12-21T22:00:07");
}

TEST(BeaconMap, GeoJsonFeaturesReadBack) {
  const std::string text = BeaconMapGeoJson(Entries());
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonObject root = doc.object();
  EXPECT_EQ(root["type"].toString(), "FeatureCollection");
  const QJsonArray features = root["features"].toArray();
  const std::vector<Expected> want = Want();
  ASSERT_EQ(features.size(), qsizetype(want.size()) + 2);
  for (size_t n = 0; n < want.size(); ++n) {
    const QJsonObject f = features[qsizetype(n)].toObject();
    EXPECT_EQ(f["type"].toString(), "Feature");
    const QJsonObject g = f["geometry"].toObject();
    EXPECT_EQ(g["type"].toString(), "Point");
    const QJsonArray xy = g["coordinates"].toArray();
    ASSERT_EQ(xy.size(), 2);
    ExpectNear(xy[0].toDouble(), want[n].lon, want[n].name + " longitude");
    ExpectNear(xy[1].toDouble(), want[n].lat, want[n].name + " latitude");
    const QJsonObject p = f["properties"].toObject();
    EXPECT_EQ(p["name"].toString().toStdString(), want[n].name);
    EXPECT_EQ(p["bch"].toString().toStdString(), want[n].status);
    EXPECT_EQ(p["time"].toString().toStdString(), want[n].time);
    EXPECT_EQ(p["15 Hex ID"].toString().toStdString(), want[n].name);
  }
  const QJsonObject awkward =
      features[qsizetype(want.size()) - 1].toObject()["properties"].toObject();
  EXPECT_EQ(awkward["Identification"].toString(), "call sign A&B<C");
  EXPECT_EQ(awkward["Timing"].toString(), "t???");
  const QJsonObject track = features[qsizetype(want.size())].toObject();
  EXPECT_EQ(track["geometry"].toObject()["type"].toString(), "LineString");
  EXPECT_EQ(track["geometry"].toObject()["coordinates"].toArray().size(), 2);
  EXPECT_EQ(track["properties"].toObject()["name"].toString(), "1C6E8CBCFCFFBFF");
  EXPECT_TRUE(track["properties"].toObject()["track"].toBool());
}

// With no position to show, each format is still a whole, empty file.
TEST(BeaconMap, NoPositionsGiveEmptyMaps) {
  const std::vector<BeaconMapEntry> none = {Entry(kNoPosition)};
  for (BeaconMapFormat f : {BeaconMapFormat::Kml, BeaconMapFormat::Gpx}) {
    QString ns;
    const Element root = ReadXml(BeaconMapText(f, none), ns);
    EXPECT_FALSE(root.name.isEmpty());
    for (const Element& c : root.children) {
      EXPECT_NE(c.name, "wpt");
      for (const Element& g : c.children) EXPECT_NE(g.name, "Placemark");
    }
  }
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(
      QByteArray::fromStdString(BeaconMapText(BeaconMapFormat::GeoJson, none)), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError);
  EXPECT_TRUE(doc.object()["features"].toArray().isEmpty());
}
