/*
 * Turns points into text and point directives into fixed-size binary records, and back again. Text
 * may arrive in pieces of any length: feed gathers characters, endLine turns a finished line into
 * the next value, and finish must follow the last feed to settle what is left. Directive records
 * are decoded one by one into a list, and the table changes only when that list is stored.
 */
#include "files/trajectory_format.h"

#include <cstring>

namespace {

constexpr int significantCharacters = 10;  // of a line of the text file
constexpr char dosEndOfFile = 0x1A;        // Ctrl-Z

void putWord(uint8_t* out, uint16_t value) {
  out[0] = uint8_t(value & 0xFF);
  out[1] = uint8_t(value >> 8);
}

uint16_t getWord(const uint8_t* in) { return uint16_t(in[0] | (in[1] << 8)); }

// The eleven values of a point, in the order of the text file.
int16_t* pointValue(TrajectoryPoint& point, int k) {
  // Writing and reading share this order, so changing it would make existing text files load into
  // the wrong fields.
  if (k < 6) return &point.position[k];
  int16_t* const rest[] = {&point.x, &point.y, &point.z, &point.pause, &point.speed};
  return rest[k - 6];
}

}  // namespace

std::string formatTrajectoryText(const TrajectoryPoint* points, int lastPoint) {
  std::string text;
  for (int p = 0; p <= lastPoint; ++p) {
    // A copy, because pointValue needs a point it could modify.
    TrajectoryPoint point = points[p];
    for (int k = 0; k < valuesPerPoint; ++k) text += std::to_string(*pointValue(point, k)) + "\r\n";
  }
  return text;
}

int16_t trajectoryValue(std::string_view line) {
  line = line.substr(0, significantCharacters);
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  if (i == line.size()) return 0;
  long long value = 0;
  for (; i < line.size(); ++i) {
    // A blank after the digits counts too: "12 " gives 0, not 12.
    if (line[i] < '0' || line[i] > '9') return 0;
    value = value * 10 + (line[i] - '0');
  }
  // Ten digits fit easily in 64 bits; the cut then wraps, so 40000 becomes -25536.
  return int16_t(uint16_t(uint64_t(negative ? -value : value) & 0xFFFF));
}

void TrajectoryTextReader::feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (ended || full()) return;
    if (c == dosEndOfFile) {
      ended = true;
    } else if (c == '\n') {
      endLine();
    } else if (c != '\r') {
      if (lineLength++ < significantCharacters) line += c;
    }
  }
}

bool TrajectoryTextReader::full() const { return lines >= long(valuesPerPoint) * (maxPoints + 1); }

void TrajectoryTextReader::endLine() {
  if (full()) return;
  // Value 13, counting from 0, gives k = 2 in point 1. A blank line takes a place too, as 0.
  const int k = int(lines % valuesPerPoint);
  if (k == 0) points.emplace_back();
  *pointValue(points.back(), k) = trajectoryValue(line);
  ++lines;
  line.clear();
  lineLength = 0;
}

void TrajectoryTextReader::finish() {
  if (lineLength > 0) endLine();  // a last line without its line end
  // The loader takes size minus one as the point count and reads points[0], so the list must not
  // be empty.
  if (points.empty()) points.emplace_back();
}

void storeDirectiveRecord(int16_t point, const PointDirectives& d, uint8_t* out) {
  std::memset(out, 0, directiveRecordSize);
  putWord(out, uint16_t(point));
  putWord(out + 2, d.reserved);
  putWord(out + 4, uint16_t(d.tempo));
  putWord(out + 6, uint16_t(d.passCount));
  out[8] = d.passageDirective ? 1 : 0;
  out[9] = d.mainDirective ? 1 : 0;
  storeBlock(d.passageDirective.get(), out + 10);
  storeBlock(d.mainDirective.get(), out + 10 + storedBlockSize);
}

std::string formatDirectiveFile(const DirectiveTable& table, int lastPoint) {
  std::string bytes;
  uint8_t record[directiveRecordSize];
  for (int p = 0; p <= lastPoint && p <= lastDirectivePoint; ++p) {
    if (!table.records[p].defined) continue;
    storeDirectiveRecord(int16_t(p), table.records[p], record);
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  return bytes;
}

// Needs all 546 bytes at in. Both blocks are decoded whatever the flags say; storeDirectiveRecords
// drops those marked absent.
DirectiveFileRecord loadDirectiveRecord(const uint8_t* in) {
  DirectiveFileRecord r;
  r.point = int16_t(getWord(in));
  r.reserved = getWord(in + 2);
  r.tempo = int16_t(getWord(in + 4));
  r.passCount = int16_t(getWord(in + 6));
  r.hasPassage = in[8] != 0;
  r.hasMain = in[9] != 0;
  r.passage = loadBlock(in + 10);
  r.main = loadBlock(in + 10 + storedBlockSize);
  return r;
}

void storeDirectiveRecords(const std::vector<DirectiveFileRecord>& records, DirectiveTable& table) {
  int next = 0;
  for (const DirectiveFileRecord& r : records) {
    // Records numbered 3, 3, 1, 10 land in entries 3, 4, 5 and 10. As next starts at 0 and only
    // grows, a negative number cannot index below the table.
    if (r.point > next) next = r.point;
    if (next > lastDirectivePoint) return;  // and so are all later ones
    PointDirectives& d = table[next];
    d.defined = true;
    d.reserved = r.reserved;
    d.tempo = r.tempo;
    d.passCount = r.passCount;
    d.passesDone = 0;
    d.passageDirective = r.hasPassage ? std::make_unique<DirectiveBlock>(r.passage) : nullptr;
    d.mainDirective = r.hasMain ? std::make_unique<DirectiveBlock>(r.main) : nullptr;
    ++next;
  }
}
