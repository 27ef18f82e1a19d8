#include "app/cli/CliUsage.h"

#include <iostream>

namespace mv {
namespace {

constexpr const char* kRecordingSynopsis =
    "moltravesco-scan [--records OUT.csv] [--logs OUT.csv] [--beacons OUT.csv] [--name]\n"
    "                        [--beacons-map OUT.kml|OUT.gpx|OUT.geojson] [--labels OUT.txt]\n"
    "                        [--modes LIST] [--freq TEXT] [--code TEXT]\n"
    "                        [--clip N OUT.wav] [--timeline OUT.png [--size WxH]]\n"
    "                        [--whole] [--force] [--] RECORDING.wav\n"
    "       moltravesco-scan --rename [--dry-run] [--whole] [--] RECORDING.wav...\n";

constexpr const char* kRecordingOptions =
    "  --records OUT  the record list, as \"Save this information\" writes it\n"
    "  --logs OUT     the log grid, as EXPORT writes it\n"
    "  --beacons OUT  every field of each beacon message, one line per record\n"
    "  --beacons-map OUT  the beacons' positions as a map, KML, GPX or GeoJSON\n"
    "                 by OUT's extension: a placemark per message, a track per\n"
    "                 beacon heard at more than one position\n"
    "  --labels OUT   the shown logs as an audio editors' label file: start and\n"
    "                 end in seconds, then start time, frequency, mode, VARIOUS\n"
    "  --name         print the suggested name\n"
    "  --modes LIST   mode boxes left ticked, by caption, comma-separated:\n"
    "                 ANALOG,P25,D-STAR,YAESU,DCR/NXDN,dPMR,ALINCO,DMR,TETRA\n"
    "  --freq TEXT    frequency filter text (as if its ALL box were unticked)\n"
    "  --code TEXT    VARIOUS filter text (as if its ALL box were unticked)\n"
    "  --clip N OUT   the sound PLAY plays for row N of the log grid, as WAV\n"
    "  --timeline OUT the timeline strip of the recording as a PNG picture,\n"
    "                 a bar for every log the filters admit\n"
    "  --size WxH     the picture's size in pixels (default 1200x120)\n"
    "  --whole        read the recording whole: past the 20,000 records and\n"
    "                 2,001 logs the lists hold otherwise\n"
    "  --force        let an output replace a file that holds a recording or a\n"
    "                 database\n"
    "  --rename       give each recording its suggested name in its folder;\n"
    "                 never replaces a file; --dry-run only prints\n"
    "  --             what follows is a recording even if it starts with -\n";

#ifdef MV_LIBRARY_COMMANDS
constexpr const char* kLibrarySynopsis =
    "moltravesco-scan --index LIBRARY.db [--rebuild] [--jobs N] PATH...\n"
    "       moltravesco-scan --search LIBRARY.db [--modes LIST] [--freq TEXT] [--code TEXT]\n"
    "                        [--from \"YYYY/MM/DD HH:NN:SS\"] [--to \"YYYY/MM/DD HH:NN:SS\"]\n"
    "                        [--force] --logs OUT.csv\n"
    "       moltravesco-scan --search LIBRARY.db [FILTERS] [--names] [--logs OUT.csv]\n"
    "                        [--clips DIR] [--joined OUT.wav]\n"
    "       moltravesco-scan --search-beacons LIBRARY.db [--id TEXT] [--country N]\n"
    "                        [--protocol FAMILY] [--from ...] [--to ...] [--force]\n"
    "                        [--beacons OUT.csv] [--beacons-map OUT.kml|OUT.gpx|OUT.geojson]\n";

constexpr const char* kLibraryOptions =
    "  --index LIB    read the recordings (*.wav, *.WAV) in the files and folders\n"
    "                 given that are new or changed since the last run, and drop\n"
    "                 those gone from under them\n"
    "  --rebuild      make the library anew, reading every recording again\n"
    "  --jobs N       recordings read at once (default: one per processor)\n"
    "  --search LIB   write the logs of every indexed recording that the filters\n"
    "                 admit to --logs OUT, each line the recording's path and the\n"
    "                 log grid's row; --modes, --freq and --code as for one\n"
    "                 recording; --force lets OUT replace a file that holds a\n"
    "                 recording or a database\n"
    "  --from, --to   bound the log's start (both included)\n"
    "  --names        add a NAME column: the names imported in the library window\n"
    "                 for the log's frequency and the DMR user it carries\n"
    "  --clips DIR    write each matching log's sound as a WAV into DIR, named by\n"
    "                 its date, time and frequency; a file there is never replaced\n"
    "  --joined OUT   write the matching logs' sound as one WAV, in order, half a\n"
    "                 second of silence between two\n"
    "  --search-beacons LIB  write the beacon messages of every indexed recording\n"
    "                 to --beacons OUT, each line the recording's path and the\n"
    "                 --beacons line; --id: text in the 15 Hex ID, --country: a\n"
    "                 country's code or text in its name, --protocol: the start\n"
    "                 of the protocol's name, --from/--to: the time before it;\n"
    "                 --beacons-map OUT: their positions as a map, each beacon's\n"
    "                 track in the order heard across the recordings\n"
    "  The window's library is ~/.local/share/moltravesco/library.db.\n";
#endif

constexpr const char* kOutputs = "  OUT may be - for standard output.\n";

}  // namespace

std::string HelpText() {
  std::string text = std::string("usage: ") + kRecordingSynopsis;
#ifdef MV_LIBRARY_COMMANDS
  text += std::string("       ") + kLibrarySynopsis;
#endif
  text += std::string("\n") + kRecordingOptions;
#ifdef MV_LIBRARY_COMMANDS
  text += kLibraryOptions;
#endif
  return text + kOutputs;
}

std::string UsageText(UsagePart part) {
#ifdef MV_LIBRARY_COMMANDS
  if (part == UsagePart::Library)
    return std::string("usage: ") + kLibrarySynopsis + "\n" + kLibraryOptions + kOutputs;
#else
  (void)part;
#endif
  return std::string("usage: ") + kRecordingSynopsis + "\n" + kRecordingOptions + kOutputs;
}

int UsageError(const std::string& why, UsagePart part) {
  if (!why.empty()) std::cerr << "moltravesco-scan: " << why << '\n';
  std::cerr << UsageText(part);
  return 2;
}

}  // namespace mv
