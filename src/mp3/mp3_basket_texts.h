#pragma once

#include "texts/text_mark.h"

namespace zq::baskettext {

// The basket's own messages, as the person sees them.
inline constexpr const char* kMp3Only = Msg("mp3 파일만 선택해 주세요.");
inline constexpr const char* kTypeFileName = Msg("please type file name");
inline constexpr const char* kInvalidFileName = Msg("invalid file name");
inline constexpr const char* kSameFileInList = Msg("same file already exists in list");
inline constexpr const char* kNoTitle = Msg("no title for this file.\nprogress anyway?");
inline constexpr const char* kNoMusician = Msg("no musician for this file\nprogress anyway?");
inline constexpr const char* kInvalidFileInList =
    Msg("invalid file in list\nplease modify the information and try again");
inline constexpr const char* kInsufficientSpace = Msg("insufficient space in SMC");
inline constexpr const char* kFailedToSend = Msg("failed to send");
inline constexpr const char* kCompleted = Msg("completed");
inline constexpr const char* kInvalidMp3File =
    Msg("invalid MP3 file\nplease press 'apply' button to apply the information and try again");
inline constexpr const char* kFailedToWrite = Msg("failed to write");
inline constexpr const char* kFileNameLabel = Msg("file name");

// What a screen reader is told where the window shows no text: the two
// "File name" fields (named as the list's columns), the arrow buttons, and
// the picture of a basket row by its state (ready, no tag, no ZQ file name,
// both).
inline constexpr const char* kPcNameField = Msg("file name(PC)");
inline constexpr const char* kZqNameField = Msg("file name(ZQ)");
inline constexpr const char* kAddButtonName = Msg("add to basket");
inline constexpr const char* kRemoveButtonName = Msg("remove from basket");
inline constexpr const char* kRowStates[] = {
    Msg("ready"), Msg("no ID3 tag"), Msg("no ZQ file name"), Msg("no ID3 tag and no ZQ file name")};

// The backup save dialog.
inline constexpr const char* kSaveTitle = Msg("Save As");
inline constexpr const char* kMp3FileFilter = Msg("MP3 file (*.mp3)");
inline constexpr const char* kMp3Pattern = "*.mp3";

}  // namespace zq::baskettext
