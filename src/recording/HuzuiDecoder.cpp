#include "recording/HuzuiDecoder.h"

namespace mv {

// Common fields only; the per-kind texts come with the beacon work.
TRawInfo HuzuiData2RawData(const uint8_t* dataBuf, int64_t dataPosition,
                           CospasDecoder& /*cospas*/) {
  TRawInfo r;
  r.Position = dataPosition;
  r.DataType = dataBuf[0] * 256 + dataBuf[1];
  r.Busy = kNoBusyWord;
  return r;
}

}  // namespace mv
