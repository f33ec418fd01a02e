// The two trajectory file formats apart from any disk: the text of the
// points, how a text file is read back, and the 546-byte directive records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/trajectory_format.h"

namespace {

TrajectoryPoint pointOf(std::initializer_list<int16_t> values) {
  TrajectoryPoint p;
  auto v = values.begin();
  for (int c = 0; c < 6; ++c) p.position[c] = *v++;
  p.x = *v++, p.y = *v++, p.z = *v++, p.pause = *v++, p.speed = *v++;
  return p;
}

std::vector<TrajectoryPoint> read(const std::string& bytes, size_t pieceSize = 3) {
  TrajectoryTextReader reader;
  for (size_t i = 0; i < bytes.size(); i += pieceSize) reader.feed(std::string_view(bytes).substr(i, pieceSize));
  reader.finish();
  return reader.points;
}

// Verify the text of two points: eleven CR LF lines each, shortest decimal
// form, minus signs, in the order position 0-5, x, y, z, pause, speed.
TEST(TrajectoryText, PointsAsElevenLinesEach) {
  const TrajectoryPoint points[] = {pointOf({0, 0, 0, 0, 0, 0, 0, 2, 10, 0, 0}),
                                    pointOf({120, -45, 7, 0, -32768, 32767, 9999, 9999, 9999, 15, 99})};
  EXPECT_EQ(formatTrajectoryText(points, 1),
            "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n10\r\n0\r\n0\r\n"
            "120\r\n-45\r\n7\r\n0\r\n-32768\r\n32767\r\n9999\r\n9999\r\n9999\r\n15\r\n99\r\n");
}

// Verify how one line of the text file reads as a value.
TEST(TrajectoryText, LineValues) {
  struct Case {
    const char* line;
    int16_t value;
  } cases[] = {
      {"42", 42},          {"-7", -7},         {"+7", 7},          {"   -310", -310},
      {"12abc", 0},        {"70000", 4464},    {"-70000", -4464},  {"", 0},
      {"-", 0},            {"1 2", 0},         {"12 ", 0},         {"0042", 42},
      {"12345678901", int16_t(1234567890 & 0xFFFF)},  // only the first 10 characters count
      {"          5", 0},  // ten blanks: nothing left of the first ten characters
  };
  for (const Case& c : cases) EXPECT_EQ(trajectoryValue(c.line), c.value) << '"' << c.line << '"';
}

// Verify reading whole files: a short last point is completed with zeros,
// an empty file is one point of zeros, LF-only lines and a Ctrl-Z end are
// taken as DOS takes them, and pieces of any size give the same points.
TEST(TrajectoryText, FilesReadBack) {
  std::string twoPoints;
  for (int v = 1; v <= 22; ++v) twoPoints += std::to_string(v) + "\r\n";
  EXPECT_EQ(read(twoPoints, 1).size(), 2u);
  EXPECT_EQ(read(twoPoints, 4096)[1], pointOf({12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));

  EXPECT_EQ(read("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13"),
            (std::vector<TrajectoryPoint>{pointOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
                                          pointOf({12, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0})}));
  EXPECT_EQ(read(""), std::vector<TrajectoryPoint>{TrajectoryPoint{}});
  EXPECT_EQ(read("5\n6\n"), std::vector<TrajectoryPoint>{pointOf({5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
  EXPECT_EQ(read(twoPoints + "\x1A" "99\r\n"), read(twoPoints));
}

// Verify a text file of more than 1001 points keeps points 0 to 1000.
TEST(TrajectoryText, PointsBeyondTheStoreAreIgnored) {
  std::string text;
  for (int p = 0; p < 1005; ++p)
    for (int k = 0; k < 11; ++k) text += std::to_string(p) + "\r\n";
  TrajectoryTextReader reader;
  reader.feed(text);
  EXPECT_TRUE(reader.full());
  reader.finish();
  ASSERT_EQ(reader.points.size(), 1001u);
  EXPECT_EQ(reader.points[1000].speed, 1000);
}

// A directive record written out by hand from the file format: point 2,
// reserved 0x0102, tempo 10, PASSAGE 2 with a passage block going to point
// 1, and a main block switching S3 on.
std::string handMadeRecord() {
  std::string r;
  r += std::string("\x02\x00" "\x02\x01" "\x0A\x00" "\x02\x00" "\x01" "\x01", 10);
  std::string passage(268, '\0');
  passage[256] = '\xFF', passage[257] = '\xFF';  // thenAndMask FFFF
  passage[264] = '\x01';                         // thenTarget 1
  std::string main(268, '\0');
  main[0] = '\x01', main[1] = 'C';               // condition: E2
  main[256] = '\xFF', main[257] = '\xFF';
  main[258] = '\x08';                            // thenOrMask: S3
  main[260] = '\xFF', main[261] = '\xFF';        // elseAndMask FFFF
  return r + passage + main;
}

// Verify a hand-made record decodes field by field and is written back
// byte for byte.
TEST(DirectiveRecords, HandMadeRecordDecodesAndRoundTrips) {
  const std::string bytes = handMadeRecord();
  ASSERT_EQ(bytes.size(), directiveRecordSize);
  const DirectiveFileRecord r = loadDirectiveRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
  EXPECT_EQ(r.point, 2);
  EXPECT_EQ(r.reserved, 0x0102);
  EXPECT_EQ(r.tempo, 10);
  EXPECT_EQ(r.passCount, 2);
  EXPECT_TRUE(r.hasPassage);
  EXPECT_TRUE(r.hasMain);
  EXPECT_EQ(r.passage.condition, "");
  EXPECT_EQ(r.passage.thenTarget, 1);
  EXPECT_EQ(r.main.condition, "C");
  EXPECT_EQ(r.main.thenOrMask, 0x0008);
  EXPECT_EQ(r.main.elseAndMask, 0xFFFF);

  static DirectiveTable table;  // empty, as static storage starts
  storeDirectiveRecords({r}, table);
  const std::string written = formatDirectiveFile(table, 5);
  EXPECT_EQ(written, bytes);
}

// Verify three defined points out of 0..10 give 1638 bytes in point order,
// with absent blocks as zeros, and that points past the last one are not
// written.
TEST(DirectiveRecords, OneRecordPerDefinedPoint) {
  static DirectiveTable table;
  for (PointDirectives& d : table.records) d = PointDirectives{};
  for (int p : {9, 0, 4, 11}) table[p].defined = true;
  table[4].tempo = -1;
  const std::string bytes = formatDirectiveFile(table, 10);
  ASSERT_EQ(bytes.size(), 1638u);
  EXPECT_EQ(bytes.substr(0, 10), std::string(10, '\0'));
  EXPECT_EQ(bytes.substr(546, 10), std::string("\x04\x00\x00\x00\xFF\xFF\x00\x00\x00\x00", 10));
  EXPECT_EQ(bytes.substr(1092, 2), std::string("\x09\x00", 2));
  EXPECT_EQ(bytes.substr(1092 + 10), std::string(536, '\0'));
}

// Verify where records land: at their point number, or after the previous
// record when the number is not above it; a presence byte of any non-zero
// value counts; records that would land above point 1000 are ignored.
TEST(DirectiveRecords, RecordsLandAfterThePreviousOne) {
  std::vector<DirectiveFileRecord> records(5);
  records[0].point = 3;
  records[1].point = 3;  // not above: goes to 4
  records[2].point = 1;  // not above: goes to 5
  records[3].point = 1000;
  records[4].point = 1000;  // would go to 1001: ignored
  records[1].tempo = 44;
  std::string raw(546, '\0');
  raw[9] = '\x7F';
  records[2] = loadDirectiveRecord(reinterpret_cast<const uint8_t*>(raw.data()));
  records[2].point = 1;
  static DirectiveTable table;
  for (PointDirectives& d : table.records) d = PointDirectives{};
  storeDirectiveRecords(records, table);
  std::vector<int> defined;
  for (int p = 0; p <= 1000; ++p)
    if (table[p].defined) defined.push_back(p);
  EXPECT_EQ(defined, (std::vector<int>{3, 4, 5, 1000}));
  EXPECT_EQ(table[4].tempo, 44);
  EXPECT_NE(table[5].mainDirective, nullptr);
  EXPECT_EQ(table[5].passageDirective, nullptr);
}

}  // namespace
