#pragma once

#include "texts/text_mark.h"

namespace zq::text {

// The messages and window texts of the device operations, exactly as the
// person sees them (typos included: they are the program's own words).

// Link statuses.
inline constexpr const char* kTimedOut = Msg("timed out");
inline constexpr const char* kProcessCanceled = Msg("process canceled");
inline constexpr const char* kFailedToOpenFile = Msg("failed to open file");
inline constexpr const char* kUnknownError = Msg("unknown error occurred");
inline constexpr const char* kInvalidParameter = Msg("invalid parameter");
inline constexpr const char* kCommunicationError = Msg("communication error occurred");
inline constexpr const char* kUnformattedSmc = Msg("unformatted SMC");
inline constexpr const char* kFailedToRead = Msg("failed to read");
inline constexpr const char* kFailedToCreateFile = Msg("failed to create file");
inline constexpr const char* kFailedToWrite = Msg("failed to write");
inline constexpr const char* kFailedToOpenUsbPort = Msg("failed to open USB port");
inline constexpr const char* kConsoleError = Msg("an error occurred in ZQ61 during process");
inline constexpr const char* kTargetPathMissing = Msg("target path is not exist");

// Shown before or instead of a link command.
inline constexpr const char* kNotConnected = Msg("not connected to ZQ61");
// The console serves one host at a time; `zq61-cli mount` holds it.
inline constexpr const char* kInUseByMount =
    Msg("ZQ61 is in use: its card is mounted at %s (zq61-cli umount ends the mount)");
// A file transfer whose console closed its end of the link.
inline constexpr const char* kConsoleEndedTransfer = Msg("ZQ61 ended the transfer");
inline constexpr const char* kFailedToCreateFolder = Msg("failed to craete folder");
inline constexpr const char* kInsufficientSpace = Msg("insufficient space in SMC");
inline constexpr const char* kSameFolderExists = Msg("same folder already exists");
inline constexpr const char* kSameSideCopy =
    Msg("copying from ZQ61 to ZQ61 or PC to PC is not allowed");
inline constexpr const char* kFormatQuestion =
    Msg("you will lost all data in SMC.\nprogress anyway?");

// The card's 8.3 name rules.
inline constexpr const char* kTooLongFileName =
    Msg("too long file name\nmaximum 8 characters allowed for file name");
inline constexpr const char* kTooLongFolderName =
    Msg("too long folder name\nmaximum 8 characters allowed for folder name");
inline constexpr const char* kNoSpaceInName = Msg("no space is allowed in file name");
inline constexpr const char* kPeriodInFileName =
    Msg("period(.) character is not allowed in file name");
inline constexpr const char* kPeriodInFolderName =
    Msg("period(.) character is not allowed in folder name");
inline constexpr const char* kInvalidExtension =
    Msg("invalid extension. only 3 characters are allowed for extension");
// A PC name with a character the card's code page cannot hold, or a name
// listed by the console that cannot be a PC file name.
inline constexpr const char* kInvalidCharInFileName = Msg("invalid character in file name");
inline constexpr const char* kInvalidCharInFolderName = Msg("invalid character in folder name");
// A card path longer than the link can name (one string packet): the file
// could be written but never read or removed again.
inline constexpr const char* kTooLongPath =
    Msg("too long path\nmaximum 254 characters allowed for path");
// Labels of the "%s\n%s : %s" form.
inline constexpr const char* kFileNameLabel = Msg("file name");
inline constexpr const char* kFolderNameLabel = Msg("folder name");

// The progress window.
inline constexpr const char* kCopyingCaption = Msg("now copying...");
inline constexpr const char* kCopyingLine = Msg("now copying file '%s'");
inline constexpr const char* kCreatingCaption = Msg("now creating...");
inline constexpr const char* kCreatingLine = Msg("now creating folder '%s'");
inline constexpr const char* kRemovingFileCaption = Msg("now removing file...");
inline constexpr const char* kRemovingFileLine = Msg("now removing file '%s'");
inline constexpr const char* kRemovingFolderCaption = Msg("now removing folder...");
inline constexpr const char* kRemovingFolderLine = Msg("now removing folder '%s'");
inline constexpr const char* kFormattingCaption = Msg("now formatting...");
inline constexpr const char* kFormattingLine = Msg("now formatting");

}  // namespace zq::text
