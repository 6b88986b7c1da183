/*
 * Builds byte images of archives for tests. Little-endian writers for integers, fixed-width texts
 * and length-prefixed texts append to one Bytes buffer. ArchiveBuilder and CommercialBuilder
 * collect entries through chained setters, then lay out a header and the entries in Build.
 * Optional overrides (announced counts, raw entries, a given stream, trailing bytes) let a test
 * produce images whose parts disagree. The commercial stream can be stored plain, wrapped in SZDD
 * literal groups, or packed by the external mscompress tool, while SzddRepeated writes a run of
 * one byte using back-references.
 */
#include "support/package_builder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "support/compress_tool.h"
#include "support/temp_dir.h"

namespace zq::test {
namespace {

void PutU8(Bytes& out, std::uint8_t value) {
  out.push_back(value);
}

// Little-endian: the low byte comes first, so 0x1234 is written as 34 12.
void PutU16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void PutBytes(Bytes& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// `text` in a field of `width` bytes, NUL-padded; a text that fills the field
// has no NUL and a longer one is cut.
void PutField(Bytes& out, std::string_view text, std::size_t width) {
  // Example: "ab" in width 4 gives a b 0 0, and "abcdef" gives a b c d.
  const std::size_t used = std::min(text.size(), width);
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
  out.insert(out.end(), width - used, 0);
}

void PutZeros(Bytes& out, std::size_t count) {
  out.insert(out.end(), count, 0);
}

// A text with its NUL after a one-byte length that counts the NUL.
void PutShortText(Bytes& out, std::string_view text) {
  // The length byte counts the NUL, so 254 text bytes give 255, its largest value; "ab" is written
  // as 3 a b 0.
  if (text.size() > 254) {
    throw std::length_error("a text with a one-byte length holds at most 254 bytes");
  }
  PutU8(out, static_cast<std::uint8_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace

Bytes ToBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // Removed first: truncating a file that holds data makes some file systems
  // flush it, which slows tests that rewrite one file many times.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Cut(std::span<const std::uint8_t> bytes, std::size_t size) {
  // A size past the end keeps all the bytes, so Cut never reads beyond its input.
  return Bytes(bytes.begin(),
               bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())));
}

Bytes SzddLiteral(std::span<const std::uint8_t> data) {
  Bytes out = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', 0};
  // The announced size is the data's own, and each group of up to 8 bytes gets one flag byte with
  // all literal bits set. So n data bytes take n + ceil(n/8) stream bytes after the header.
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  for (std::size_t i = 0; i < data.size(); i += 8) {
    PutU8(out, 0xFF);  // eight literals follow
    PutBytes(out, data.subspan(i, std::min<std::size_t>(8, data.size() - i)));
  }
  return out;
}

Bytes SzddRepeated(std::uint8_t byte, std::size_t count, std::optional<std::uint32_t> announced) {
  Bytes out = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', 0};
  // announced lets a test state a size other than the number of bytes actually encoded.
  PutU32(out, announced.value_or(static_cast<std::uint32_t>(count)));
  // The window starts 16 bytes before its end; a back-reference names an
  // absolute window position, so each one copies from the byte before it.
  constexpr std::size_t kWindow = 4096;
  std::size_t position = kWindow - 16;
  std::size_t left = count;
  std::size_t flagAt = 0;
  // item counts the entries under the current flag byte; starting at 8 makes the first pass open a
  // flag byte.
  int item = 8;
  while (left > 0) {
    if (item == 8) {
      flagAt = out.size();
      PutU8(out, 0);
      item = 0;
    }
    // The first byte must be a literal, since there is nothing before it to copy. Fewer than 3
    // bytes left cannot fill the shortest back-reference, so they are literals too.
    const bool literal = left == count || left < 3;
    if (literal) {
      // A set bit marks a literal; back-references leave their bit at 0.
      out[flagAt] = static_cast<std::uint8_t>(out[flagAt] | (1u << item));
      PutU8(out, byte);
      --left;
      position = (position + 1) % kWindow;
    } else {
      // A back-reference copies 3 to 18 bytes. Example: count 21 gives a literal (left 20). Taking
      // 18 would leave 2, too few for another reference, so 17 is taken (left 3), then one
      // reference of 3.
      std::size_t length = std::min<std::size_t>(18, left);
      if (left - length > 0 && left - length < 3) {
        length = left - 3;  // leave enough for one more back-reference
      }
      // Copying from one position behind the write point repeats the previous byte through the
      // whole length.
      const std::size_t from = (position + kWindow - 1) % kWindow;
      PutU8(out, static_cast<std::uint8_t>(from & 0xFF));
      // The first byte holds the low 8 bits of the position. The second holds bits 8 to 11 in its
      // high nibble and the length minus 3 in its low nibble.
      PutU8(out, static_cast<std::uint8_t>(((from >> 4) & 0xF0) | (length - 3)));
      left -= length;
      position = (position + length) % kWindow;
    }
    ++item;
  }
  return out;
}

bool HasMsCompress() {
  return HasCompressTool();
}

std::optional<Bytes> MsCompress(std::span<const std::uint8_t> data) {
  if (!HasMsCompress()) {
    return std::nullopt;
  }
  TempDir dir("zq-mscompress");
  const std::filesystem::path plain = dir / "stream.bin";
  WriteBytes(plain, data);
  if (!RunCompressTool(dir.Path(), "stream.bin")) {
    return std::nullopt;
  }
  // The tool writes its output beside the input, under a name of its own
  // ending in '_'.
  for (const auto& item : std::filesystem::directory_iterator(dir.Path())) {
    // Any entry other than the input file is taken as the output.
    if (item.path() != plain) {
      return ReadBytes(item.path());
    }
  }
  return std::nullopt;
}

ArchiveBuilder::ArchiveBuilder(std::string magic) : magic_(std::move(magic)) {}

ArchiveBuilder ArchiveBuilder::Package() {
  return ArchiveBuilder("ZQKG");
}

ArchiveBuilder ArchiveBuilder::Patch() {
  return ArchiveBuilder("PTCH");
}

ArchiveBuilder& ArchiveBuilder::Title(std::string title) {
  title_ = std::move(title);
  return *this;
}

ArchiveBuilder& ArchiveBuilder::Root(std::string root) {
  root_ = std::move(root);
  return *this;
}

ArchiveBuilder& ArchiveBuilder::Folder(std::string path, std::string name) {
  return Entry('0', std::move(path), std::move(name));
}

ArchiveBuilder& ArchiveBuilder::File(std::string path, std::string name, Bytes data) {
  return Entry('1', std::move(path), std::move(name), std::move(data));
}

ArchiveBuilder& ArchiveBuilder::File(std::string path, std::string name, std::string_view text) {
  return File(std::move(path), std::move(name), ToBytes(text));
}

ArchiveBuilder& ArchiveBuilder::EndMarker() {
  return Entry('2', {}, {});
}

ArchiveBuilder& ArchiveBuilder::Entry(char kind, std::string path, std::string name, Bytes data) {
  // With raw set to false, Build encodes this item from its kind, path, name and data.
  items_.push_back({kind, std::move(path), std::move(name), std::move(data), false});
  return *this;
}

ArchiveBuilder& ArchiveBuilder::RawEntry(Bytes encoded) {
  // A raw item is written into the image unchanged, in its place among the other entries.
  items_.push_back({'\0', {}, {}, std::move(encoded), true});
  return *this;
}

// Overrides the entry count written in the header; without it, Build counts the items itself.
ArchiveBuilder& ArchiveBuilder::Count(std::uint32_t count) {
  count_ = count;
  return *this;
}

ArchiveBuilder& ArchiveBuilder::WithoutFinalEndMarker() {
  finalEndMarker_ = false;
  return *this;
}

ArchiveBuilder& ArchiveBuilder::Trailing(Bytes bytes) {
  trailing_ = std::move(bytes);
  return *this;
}

Bytes ArchiveBuilder::Build() const {
  Bytes out;
  // Header layout: 4-byte magic, 17 zero bytes, a 64-byte title and 36 zero bytes. Then comes the
  // root as a 16-bit length that counts its NUL, the text, and the NUL.
  PutField(out, magic_, 4);
  PutZeros(out, 4 + 9 + 2 + 2);
  PutField(out, title_, 64);
  PutZeros(out, 32 + 2 + 1 + 1);
  PutU16(out, static_cast<std::uint16_t>(root_.size() + 1));
  out.insert(out.end(), root_.begin(), root_.end());
  out.push_back(0);

  PutU32(out, 0);
  // The default count includes the end marker that Build appends, so two files give 3. Each raw
  // item counts as one.
  const std::size_t entries = items_.size() + (finalEndMarker_ ? 1 : 0);
  PutU32(out, count_.value_or(static_cast<std::uint32_t>(entries)));
  for (const Item& item : items_) {
    if (item.raw) {
      PutBytes(out, item.data);
      continue;
    }
    PutU8(out, static_cast<std::uint8_t>(item.kind));
    // An end marker is the kind byte alone. Folders get a path and a name; files also get a 32-bit
    // size and the data.
    if (item.kind == '2') {
      continue;
    }
    PutShortText(out, item.path);
    PutShortText(out, item.name);
    if (item.kind == '1') {
      PutU32(out, static_cast<std::uint32_t>(item.data.size()));
      PutBytes(out, item.data);
    }
  }
  if (finalEndMarker_) {
    PutU8(out, '2');
  }
  // Trailing bytes follow the final marker and are not counted.
  PutBytes(out, trailing_);
  return out;
}

void ArchiveBuilder::WriteTo(const std::filesystem::path& path) const {
  WriteBytes(path, Build());
}

CommercialBuilder& CommercialBuilder::Title(std::string title) {
  title_ = std::move(title);
  return *this;
}

CommercialBuilder& CommercialBuilder::TargetFolder(std::string folder) {
  targetFolder_ = std::move(folder);
  return *this;
}

CommercialBuilder& CommercialBuilder::Zxe(std::string name, Bytes data) {
  zxeName_ = std::move(name);
  zxeData_ = std::move(data);
  return *this;
}

CommercialBuilder& CommercialBuilder::Zxc(std::string name, Bytes data) {
  zxcName_ = std::move(name);
  zxcData_ = std::move(data);
  return *this;
}

CommercialBuilder& CommercialBuilder::Folder(std::string path) {
  return Entry('0', std::move(path));
}

CommercialBuilder& CommercialBuilder::File(std::string folder, std::string name, Bytes data) {
  return Entry('1', std::move(folder), std::move(name), std::move(data));
}

CommercialBuilder& CommercialBuilder::EndMarker() {
  return Entry('2', {});
}

CommercialBuilder& CommercialBuilder::Entry(char kind, std::string path, std::string name,
                                            Bytes data) {
  items_.push_back({kind, std::move(path), std::move(name), std::move(data)});
  return *this;
}

CommercialBuilder& CommercialBuilder::Coding(StreamCoding coding) {
  coding_ = coding;
  return *this;
}

CommercialBuilder& CommercialBuilder::EntryCount(std::uint32_t count) {
  entryCount_ = count;
  return *this;
}

CommercialBuilder& CommercialBuilder::Stream(Bytes stream) {
  stream_ = std::move(stream);
  return *this;
}

// Unlike ArchiveBuilder, a folder here carries only its path. A file carries its path, name,
// 32-bit size and data, and an end marker is the kind byte alone.
Bytes CommercialBuilder::PlainStream() const {
  Bytes out;
  for (const Item& item : items_) {
    PutU8(out, static_cast<std::uint8_t>(item.kind));
    if (item.kind == '2') {
      continue;
    }
    PutShortText(out, item.path);
    if (item.kind == '1') {
      PutShortText(out, item.name);
      PutU32(out, static_cast<std::uint32_t>(item.data.size()));
      PutBytes(out, item.data);
    }
  }
  return out;
}

Bytes CommercialBuilder::Build() const {
  Bytes stream;
  // A given stream is used as it is, and the coding setting is ignored.
  if (stream_) {
    stream = *stream_;
  } else {
    const Bytes plain = PlainStream();
    switch (coding_) {
      case StreamCoding::kPlain:
        stream = plain;
        break;
      case StreamCoding::kSzddLiteral:
        stream = SzddLiteral(plain);
        break;
      case StreamCoding::kMsCompress: {
        std::optional<Bytes> packed = MsCompress(plain);
        // Here a missing or failing tool is an error, whereas MsCompress itself reports it as
        // nullopt.
        if (!packed) {
          throw std::runtime_error("the mscompress tool is missing or failed");
        }
        stream = std::move(*packed);
        break;
      }
    }
  }

  Bytes out;
  // Header layout: magic, a zero 32-bit word, an 80-byte title, 21 zero bytes and a 256-byte
  // target folder. Then come the entry count (items only, with no end marker added) and the size
  // of the coded stream.
  PutField(out, "ZPK ", 4);
  PutU32(out, 0);
  PutField(out, title_, 80);
  PutZeros(out, 1 + 16 + 4);
  PutField(out, targetFolder_, 256);
  PutU32(out, entryCount_.value_or(static_cast<std::uint32_t>(items_.size())));
  PutU32(out, static_cast<std::uint32_t>(stream.size()));
  // Each program is a 4-byte magic, a 12-byte name (cut if longer), a 32-bit size and its data. An
  // empty name and empty data write a zero-filled name and size 0.
  const auto putProgram = [&out](std::string_view magic, std::string_view name, const Bytes& data) {
    PutField(out, magic, 4);
    PutField(out, name, 12);
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    PutBytes(out, data);
  };
  putProgram("ZXE ", zxeName_, zxeData_);
  putProgram("ZXC ", zxcName_, zxcData_);
  // The stream comes last, after both programs, so where it starts depends on their sizes.
  PutBytes(out, stream);
  return out;
}

void CommercialBuilder::WriteTo(const std::filesystem::path& path) const {
  WriteBytes(path, Build());
}

}  // namespace zq::test
