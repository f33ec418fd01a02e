/*
 * Opens a file, moves one record and closes it again in a single call. closeAndCheck closes before
 * it reports a transfer error, so that error takes precedence over one from closing.
 */
#include "startup/record_file.h"

#include "platform/exit.h"
#include "platform/files.h"

namespace {

void check(int error) {
  if (error != dosOk) runtimeError(error);
}

// Ends the program on `error`, closing the file first.
void closeAndCheck(DosFile& file, int error) {
  if (error != dosOk) {
    dosClose(file);
    runtimeError(error);
  }
  check(dosClose(file));
}

}  // namespace

void readFirstRecord(const char* name, uint8_t* record, size_t size) {
  DosFile file;
  check(dosOpenRead(file, name));
  size_t got = 0;
  int error = dosRead(file, record, size, &got);
  // dosRead can succeed with fewer bytes than asked for, so a short record is turned into an error
  // here.
  if (error == dosOk && got < size) error = dosDiskReadError;
  closeAndCheck(file, error);
}

void writeOnlyRecord(const char* name, const uint8_t* record, size_t size) {
  DosFile file;
  check(dosCreate(file, name));
  closeAndCheck(file, dosWrite(file, record, size));
}
