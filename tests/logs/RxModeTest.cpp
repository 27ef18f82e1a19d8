#include <gtest/gtest.h>

#include "logs/RxMode.h"

using namespace mv;

namespace {

uint32_t Bits(std::initializer_list<int> bits) {
  uint32_t v = 0;
  for (int b : bits) v |= 1u << b;
  return v;
}

struct RxCase {
  uint32_t busy;
  const char* info2;
  int32_t mode;
  const char* ana;   // Busy2RxMode_Ana afterwards (starts as "WFM")
  const char* slot;  // Busy2RxMode_Slot afterwards (starts as "")
};

}  // namespace

TEST(Busy2RxMode, ModeAndTextsFollowTheBusyWord) {
  const RxCase cases[] = {
      {0, "NFM", 0, "WFM", ""},
      {Bits({2}), "", 0, "WFM", ""},
      {Bits({12}), "", 0, "WFM", ""},
      {Bits({30}), "", 0, "WFM", ""},
      // Each analogue squelch bit, and the mode words it records.
      {Bits({0}), "NFM", 1, "NFM", ""},
      {Bits({1}), "AM", 1, "AM", ""},
      {Bits({3}), "USB", 1, "USB", ""},
      {Bits({4}), "LSB", 1, "LSB", ""},
      {Bits({1}), "CW", 1, "CW", ""},
      {Bits({1}), "AUT1", 1, "NFM", ""},
      {Bits({0}), "DSTAR", 1, "WFM", ""},
      {Bits({0}), "", 1, "WFM", ""},
      {Bits({0}), "NFM ", 1, "WFM", ""},
      // Single digital bits.
      {Bits({9}), "", 2, "WFM", ""},
      {Bits({5}), "", 3, "WFM", ""},
      {Bits({6}), "", 4, "WFM", ""},
      {Bits({7}), "", 6, "WFM", ""},
      {Bits({8}), "", 7, "WFM", ""},
      {Bits({10}), "", 9, "WFM", ""},
      {Bits({11}), "", 12, "WFM", "*SLOT1"},
      {Bits({13}), "", 12, "WFM", "*SLOT2"},
      {Bits({16}), "", 16, "WFM", ""},
      {Bits({20}), "", 17, "WFM", ""},
      // Precedence; the texts still follow their bits.
      {Bits({0, 5}), "NFM", 3, "NFM", ""},
      {Bits({11, 13}), "", 12, "WFM", "*SLOT1"},
      {Bits({10, 20}), "", 17, "WFM", ""},
      {Bits({10, 0}), "USB", 9, "USB", ""},
      {Bits({16, 20}), "", 16, "WFM", ""},
      {Bits({13, 16}), "", 12, "WFM", "*SLOT2"},
      {Bits({9, 11}), "", 2, "WFM", "*SLOT1"},
      {Bits({8, 9}), "", 7, "WFM", ""},
      {Bits({7, 8}), "", 6, "WFM", ""},
      {Bits({6, 7}), "", 4, "WFM", ""},
      {Bits({5, 6}), "", 3, "WFM", ""},
  };
  for (const RxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "busy " << std::hex << c.busy << " info2 " << c.info2);
    TRawInfo raw;
    raw.DataType = kEventRecordType;
    raw.Busy = c.busy;
    raw.Info2 = c.info2;
    RxModeTexts texts{"WFM", ""};
    bool pass = false;
    EXPECT_EQ(Busy2RxMode(raw, pass, texts), c.mode);
    EXPECT_TRUE(pass);
    EXPECT_EQ(texts.Busy2RxMode_Ana, c.ana);
    EXPECT_EQ(texts.Busy2RxMode_Slot, c.slot);
  }
}

TEST(Busy2RxMode, SlotTextSurvivesRecordsWithoutDmrBits) {
  RxModeTexts texts;
  bool pass = false;
  TRawInfo raw;
  raw.Busy = 1u << 13;
  Busy2RxMode(raw, pass, texts);
  raw.Busy = 0;
  EXPECT_EQ(Busy2RxMode(raw, pass, texts), 0);
  EXPECT_EQ(texts.Busy2RxMode_Slot, "*SLOT2");
}
