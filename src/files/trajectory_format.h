// The two trajectory files byte for byte, apart from any disk access.
//
// Text file (.TRA): lines ending in CR LF, no header, no trailer; each line
// one signed decimal integer in its shortest form. Eleven lines per point,
// points 0 to pointCount: position channels 0-5, x, y, z, pause, speed.
// Point 0's y and z carry the loop point and the default speed.
//
// Directive file (.TDC): one 546-byte DirectiveFileRecord for each point
// whose directives are defined, in increasing point order, no header,
// little-endian:
//   0  2    point number, signed        2  2  reserved
//   4  2    tempo, signed               6  2  passCount, signed
//   8  1    1 = passage directive present (any non-zero on reading)
//   9  1    1 = main directive present
//   10 268  passage directive block     278 268 main directive block
// An absent block is written as zeros.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/directives.h"
#include "trajectory/store.h"

constexpr int valuesPerPoint = 11;
constexpr size_t directiveRecordSize = 546;

// The text file of points 0..lastPoint.
std::string formatTrajectoryText(const TrajectoryPoint* points, int lastPoint);

// Reads a text file's lines into points, as the program always has: each
// line is read as its first 10 characters, leading blanks skipped, and must
// hold a signed integer (else 0), of which the low 16 bits are kept; lines
// missing from the last point read as 0; an empty file is one point of
// zeros. Reading stops at a Ctrl-Z (DOS end of file). Points beyond 1000
// are ignored, so at most 1001 points come back.
struct TrajectoryTextReader {
  std::vector<TrajectoryPoint> points;  // the points read so far

  void feed(std::string_view bytes);  // a piece of the file, in order
  void finish();                      // the end of the file
  bool full() const;                  // point 1000 is complete: further bytes change nothing

 private:
  std::string line;     // first characters of the line being read
  int lineLength = 0;   // characters of that line so far
  long lines = 0;       // complete lines stored
  bool ended = false;   // Ctrl-Z seen
  void endLine();
};
int16_t trajectoryValue(std::string_view line);

// One record of the directive file, decoded.
struct DirectiveFileRecord {
  int16_t point = 0;
  uint16_t reserved = 0;
  int16_t tempo = 0;
  int16_t passCount = 0;
  bool hasPassage = false;
  bool hasMain = false;
  DirectiveBlock passage;
  DirectiveBlock main;
};

// The records of the points 0..lastPoint that are defined in the table.
std::string formatDirectiveFile(const DirectiveTable& table, int lastPoint);
void storeDirectiveRecord(int16_t point, const PointDirectives& directives, uint8_t* out);
DirectiveFileRecord loadDirectiveRecord(const uint8_t* in);

// Fills the (cleared) table from the records as the loader always has: a
// record goes to its point number when that is above the entry after the
// previous record, else to that entry; entries left out stay cleared, and
// records that would land above point 1000 are ignored.
void storeDirectiveRecords(const std::vector<DirectiveFileRecord>& records, DirectiveTable& table);
