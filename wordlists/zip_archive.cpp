#include "wordlists/zip_archive.h"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace vocabolo {

namespace {

[[noreturn]] void fail(const char* what, zip_error_t* error) {
  const std::string why = zip_error_strerror(error);
  zip_error_fini(error);
  throw std::runtime_error(std::string("the zip archive could not be ") + what + ": " + why);
}

// The bytes of an archive held by a buffer source.
std::string sourceBytes(zip_source_t* source) {
  if (zip_source_open(source) < 0) fail("read", zip_source_error(source));
  std::string bytes;
  char piece[64 * 1024];
  for (;;) {
    const zip_int64_t count = zip_source_read(source, piece, sizeof piece);
    if (count < 0) {
      zip_source_close(source);
      fail("read", zip_source_error(source));
    }
    if (count == 0) break;
    bytes.append(piece, static_cast<std::size_t>(count));
  }
  zip_source_close(source);
  return bytes;
}

}  // namespace

std::string zipArchive(const std::vector<ZipMember>& members, std::int64_t stamp) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) fail("made", &error);
  const std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> held(buffer, zip_source_free);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) fail("made", &error);
  // The buffer outlives the archive's closing, which writes into it.
  zip_source_keep(buffer);
  // The archive's own error, which it takes with it when it is discarded.
  const auto failArchive = [&](const char* what) {
    zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
    zip_discard(archive);
    fail(what, &error);
  };
  for (const ZipMember& member : members) {
    // The member's bytes stay where they are until zip_close reads them.
    zip_source_t* data = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
    const zip_int64_t index =
        data == nullptr ? -1 : zip_file_add(archive, member.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      failArchive("made");
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) <
            0 ||
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), static_cast<time_t>(stamp),
                           0) < 0) {
      failArchive("made");
    }
  }
  if (zip_close(archive) < 0) failArchive("written");
  zip_error_fini(&error);
  return sourceBytes(buffer);
}

}  // namespace vocabolo
