/*
 * Turns link status codes and names into the texts shown to the person. Each StatusFamily has a
 * table of the codes its messages name. StatusMessage gives a code's own message only when the
 * family's table lists it, kProcessCanceled for any stop, and kUnknownError otherwise. NamedError
 * and FillText translate their patterns through Tr and pass every name through ShownText, so
 * control bytes in a name show as pictures.
 */
#include "operations/status_messages.h"

#include <algorithm>
#include <span>

#include "operations/operation_texts.h"
#include "operations/shown_names.h"
#include "texts/translate.h"

namespace zq {

namespace {

using namespace status;

// Each table lists the codes whose own message a family shows; a code absent from it reads as
// unknown for that family, even when CodeMessage has a text for it.
constexpr Status kConnectCodes[] = {kOpenPortFailed, kIoFailed, kTimedOut};
constexpr Status kDisconnectCodes[] = {kIoFailed, kTimedOut};
constexpr Status kDiskSpaceCodes[] = {kConsoleFailed, kUnformatted, kCommError,
                                      kBadQueryKind,  kIoFailed,    kTimedOut};
constexpr Status kFileTransferCodes[] = {kShortWrite, kCreateFileFailed, kReadFileFailed,
                                         kCommError,  kIoFailed,         kOpenFileFailed,
                                         kStopped,    kTimedOut};
constexpr Status kListingCodes[] = {kConsoleFailed, kUnformatted, kCommError, kIoFailed, kTimedOut};
constexpr Status kCreateCodes[] = {kPathMissing, kConsoleFailed, kCommError, kIoFailed, kTimedOut};
constexpr Status kRemoveCodes[] = {kConsoleFailed, kCommError, kIoFailed, kTimedOut};

std::span<const Status> NamedCodes(StatusFamily family) {
  switch (family) {
    case StatusFamily::Connect:
      return kConnectCodes;
    case StatusFamily::Disconnect:
      return kDisconnectCodes;
    case StatusFamily::DiskSpace:
      return kDiskSpaceCodes;
    case StatusFamily::FileTransfer:
      return kFileTransferCodes;
    // Both listing families share one table, as do Remove and Format below.
    case StatusFamily::CopyListing:
    case StatusFamily::FolderExists:
      return kListingCodes;
    case StatusFamily::CreateCommand:
      return kCreateCodes;
    case StatusFamily::Remove:
    case StatusFamily::Format:
      return kRemoveCodes;
  }
  // Reached only for a value outside the enumerators; the empty span makes FamilyNames false, so
  // every code reads as unknown.
  return {};
}

const char* CodeMessage(Status code) {
  switch (code) {
    case kTimedOut:
      return text::kTimedOut;
    case kStopped:
      return text::kProcessCanceled;
    case kOpenFileFailed:
      return text::kFailedToOpenFile;
    case kBadQueryKind:
      return text::kInvalidParameter;
    case kCommError:
      return text::kCommunicationError;
    case kUnformatted:
      return text::kUnformattedSmc;
    case kReadFileFailed:
      return text::kFailedToRead;
    case kCreateFileFailed:
      return text::kFailedToCreateFile;
    case kShortWrite:
      return text::kFailedToWrite;
    case kOpenPortFailed:
      return text::kFailedToOpenUsbPort;
    case kConsoleFailed:
      return text::kConsoleError;
    case kPathMissing:
      return text::kTargetPathMissing;
    default:
      return text::kUnknownError;
  }
}

}  // namespace

bool FamilyNames(StatusFamily family, Status status) {
  std::span<const Status> codes = NamedCodes(family);
  return std::find(codes.begin(), codes.end(), status) != codes.end();
}

std::string StatusMessage(StatusFamily family, Status status) {
  // A stop is the person's own: whatever the command, it is never unknown.
  if (status == kStopped) {
    return text::kProcessCanceled;
  }
  // Example: kPathMissing under StatusFamily::Remove is not in kRemoveCodes, so the result is
  // kUnknownError, while under CreateCommand it is kTargetPathMissing.
  return FamilyNames(family, status) ? CodeMessage(status) : text::kUnknownError;
}

std::string NamedError(const std::string& message, const std::string& label,
                       const std::string& name) {
  // Both texts in the person's language, whether or not the caller's were.
  return Fill(Tr("%s\n%s : %s"), {Tr(message.c_str()), Tr(label.c_str()), ShownText(name)});
}

std::string FillText(const std::string& pattern, const std::string& value) {
  std::string filled = Tr(pattern.c_str());
  // Only the first "%s" is replaced; a pattern without one comes back translated and otherwise
  // unchanged.
  auto at = filled.find("%s");
  if (at != std::string::npos) {
    filled.replace(at, 2, ShownText(value));
  }
  return filled;
}

std::string DiskText(std::uint32_t totalBytes, std::uint32_t usedBytes, std::uint32_t freeBytes) {
  // Integer division truncates to whole kilobytes: 1536 free bytes show as 1KB.
  return Fill(Tr("total size:%dKB  used size:%dKB  free size:%dKB"),
              {std::to_string(totalBytes / 1024), std::to_string(usedBytes / 1024),
               std::to_string(freeBytes / 1024)});
}

std::string ByteCounter(std::uint32_t done, std::uint32_t total) {
  return Fill(Tr("%d / %d Bytes"), {std::to_string(done), std::to_string(total)});
}

}  // namespace zq
