#pragma once

namespace zq::baskettext {

// The basket's own messages, as the person sees them.
inline constexpr const char* kMp3Only = "mp3 파일만 선택해 주세요.";
inline constexpr const char* kTypeFileName = "please type file name";
inline constexpr const char* kInvalidFileName = "invalid file name";
inline constexpr const char* kSameFileInList = "same file already exists in list";
inline constexpr const char* kNoTitle = "no title for this file.\nprogress anyway?";
inline constexpr const char* kNoMusician = "no musician for this file\nprogress anyway?";
inline constexpr const char* kInvalidFileInList =
    "invalid file in list\nplease modify the information and try again";
inline constexpr const char* kInsufficientSpace = "insufficient space in SMC";
inline constexpr const char* kFailedToSend = "failed to send";
inline constexpr const char* kCompleted = "completed";
inline constexpr const char* kInvalidMp3File =
    "invalid MP3 file\nplease press 'apply' button to apply the information and try again";
inline constexpr const char* kFailedToWrite = "failed to write";
inline constexpr const char* kFileNameLabel = "file name";

// What a screen reader is told where the window shows no text: the two
// "File name" fields (named as the list's columns), the arrow buttons, and
// the picture of a basket row by its state (ready, no tag, no ZQ file name,
// both).
inline constexpr const char* kPcNameField = "file name(PC)";
inline constexpr const char* kZqNameField = "file name(ZQ)";
inline constexpr const char* kAddButtonName = "add to basket";
inline constexpr const char* kRemoveButtonName = "remove from basket";
inline constexpr const char* kRowStates[] = {"ready", "no ID3 tag", "no ZQ file name",
                                             "no ID3 tag and no ZQ file name"};

// The backup save dialog.
inline constexpr const char* kSaveTitle = "Save As";
inline constexpr const char* kMp3FileFilter = "MP3 file (*.mp3)";
inline constexpr const char* kMp3Pattern = "*.mp3";

}  // namespace zq::baskettext
