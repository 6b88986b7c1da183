/*
 * Maps between folder-tree nodes and paths: it builds a path from a root and the names below it,
 * writes a drive node's label, finds which drive node a typed path belongs to, and splits a path
 * back into the names under a drive's root. FindDriveForPath and NamesBelowRoot work as a pair to
 * take a path to a node: the first picks the drive and its root, the second gives the names to
 * walk down from it.
 */
#include "views/rules/tree_rules.h"

#include "texts/translate.h"
#include "views/rules/folder_path.h"

namespace zq {

std::string PathOfNode(NodeRoot root, std::string_view driveRoot,
                       const std::vector<std::string>& names) {
  std::string path;
  // Console paths keep the backslash; PC paths switch to kPcSeparator below.
  char separator = '\\';
  if (root == NodeRoot::Console) {
    path = std::string(kConsoleRoot);
  } else {
    // Without a drive root no PC path can be built, so the result is empty.
    if (driveRoot.empty()) {
      return {};
    }
    path = std::string(driveRoot);
    separator = kPcSeparator;
    // A root already ending in either separator gets none added, so "C:/" stays as it is.
    if (path.back() != separator && path.back() != '\\' && path.back() != '/') {
      path += separator;
    }
  }
  for (const auto& name : names) {
    path += name;
    // Every name is followed by the separator, so a non-empty result always ends in one, as a
    // folder path does.
    path += separator;
  }
  return path;
}

std::string DriveNodeText(std::string_view displayName, std::string_view rootPath) {
  std::string root(rootPath);
  // A root shows without its trailing separator ("C:", "/media/card"), but "/" stays.
  if (root.size() > 1 && (root.back() == '/' || root.back() == '\\')) {
    root.pop_back();
  }
  return std::string(displayName) + " (" + root + ")";
}

std::optional<std::size_t> FindDriveForPath(std::string_view path,
                                            const std::vector<DriveNode>& drives,
                                            std::string& drivePart) {
  const std::string upper = UpperCaseAscii(path);
  const bool hasLetter = upper.size() >= 2 && upper[1] == ':';
  // Paths with a drive letter, empty paths and paths not starting with '/' are matched by text:
  // the first component, upper-cased, is looked for inside each drive's text; e.g. "c:/games"
  // gives "C:", found in "Local Disk (C:)".
  if (hasLetter || upper.empty() || (upper[0] != '/')) {
    const auto cut = upper.find_first_of("\\/");
    drivePart = cut == std::string::npos ? upper : upper.substr(0, cut);
    for (std::size_t i = 0; i < drives.size(); ++i) {
      // An empty drivePart, from a path starting with a backslash, matches no drive.
      if (!drivePart.empty() &&
          UpperCaseAscii(drives[i].text).find(drivePart) != std::string::npos) {
        return i;
      }
    }
    return std::nullopt;
  }
  std::optional<std::size_t> best;
  std::size_t bestLength = 0;
  // A '/' path takes the drive whose root is the longest prefix of the path, compared
  // case-sensitively, so "/media/card/x" prefers "/media/card" over "/".
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const auto& root = drives[i].rootPath;
    if (!root.empty() && path.substr(0, root.size()) == root && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  if (!best) {
    // With no match, drivePart is the first component for the message; e.g. "/mnt/x" gives "/mnt".
    const auto cut = path.find('/', 1);
    drivePart = std::string(path.substr(0, cut));
  } else {
    drivePart = drives[*best].rootPath;
  }
  return best;
}

std::string CouldNotFindDriveMessage(std::string_view drivePart, std::string_view path) {
  return Fill(Tr("[SelectFolder]couldn't find %s from %s"), {drivePart, path});
}

std::vector<std::string> NamesBelowRoot(std::string_view path, std::string_view rootPath) {
  // A path shorter than the root has no names below it.
  if (path.size() < rootPath.size()) {
    return {};
  }
  const char separator = SeparatorOf(path);
  return SplitComponents(path.substr(rootPath.size()), separator);
}

}  // namespace zq
