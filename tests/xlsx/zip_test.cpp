/*
 * Checks the ZIP reader on archives made by makeZip(), many of them damaged on purpose.
 * zip::open() finds the end record and the directory, and zip::read() then extracts one entry up
 * to a given limit, so errors can come from either step. Most damage is done by overwriting bytes
 * at fixed distances from the start or end, which relies on the 22-byte end record being last.
 */
#include "xlsx/zip.h"

#include <gtest/gtest.h>

#include "support/zip_writer.h"

namespace ww {
namespace {

using testing::makeZip;
using testing::ZipPart;

// The default limit of 1 MiB is far above the entries used with it, so they are read whole and
// their size and checksum are compared.
std::string readError(const std::string& archive, std::size_t entry = 0, std::size_t limit = 1 << 20) {
  auto a = zip::open(archive);
  if (!a) return a.error().message;
  if (entry >= a->entries.size()) return "no entry";
  auto r = zip::read(*a, a->entries[entry], limit);
  return r ? "no error" : r.error().message;
}

TEST(Zip, ReadsStoredAndDeflatedEntriesInDirectoryOrder) {
  std::string text(5000, 'q');
  text += "tail";
  std::string archive = makeZip({{"one.txt", "stored bytes", 0}, {"dir/two.xml", text, 8}, {"empty", "", 8}});
  auto a = zip::open(archive);
  ASSERT_TRUE(a) << a.error().message;
  ASSERT_EQ(a->entries.size(), 3u);
  EXPECT_EQ(a->entries[0].name, "one.txt");
  EXPECT_EQ(a->entries[1].name, "dir/two.xml");
  EXPECT_EQ(a->entries[1].uncompressedSize, text.size());
  EXPECT_EQ(*zip::read(*a, a->entries[0], 100), "stored bytes");
  EXPECT_EQ(*zip::read(*a, a->entries[1], 1 << 20), text);
  EXPECT_EQ(*zip::read(*a, a->entries[2], 10), "");
  // Cut off at the limit: what was read so far, no checksum complaint.
  EXPECT_EQ(*zip::read(*a, a->entries[1], 10), std::string(10, 'q'));
  // A stored entry is cut at the limit just like a deflated one.
  EXPECT_EQ(*zip::read(*a, a->entries[0], 6), "stored");
}

TEST(Zip, Refusals) {
  std::string good = makeZip({{"a.xml", "<a>hello</a>", 8}});
  std::string badDeflate = good;
  // The local header takes 30 bytes and the name a.xml 5, so the data starts at byte 35.
  badDeflate[30 + 5] = static_cast<char>(0xFF);  // first byte of the deflate stream: invalid block type
  std::string truncatedDirectory = good;
  // The directory size is the four bytes at offset 12 of the end record, low byte first. Offset 15
  // is the highest, so 0x10 there claims at least 256 MiB.
  truncatedDirectory[good.size() - 22 + 15] = 0x10;  // directory size past the end
  std::string badOffset = good;
  // The directory entry ends with the offset and then the 5-byte name. Changing the low byte turns
  // offset 0 into 127.
  badOffset[good.size() - 22 - 5 - 4] = 0x7F;  // local header offset far past the end
  std::string manyEntries = good;
  manyEntries[good.size() - 22 + 10] = static_cast<char>(0xFE);  // claims 0xFE entries

  // The last two cases claim 5 and 3 bytes for 4 real ones: a wrong size is an error in both
  // directions, deflated or stored.
  const std::pair<std::string, std::string_view> cases[] = {
      {good, "no error"},
      {"", "zip: not a valid zip file"},
      {"PK\x03\x04 just a header", "zip: not a valid zip file"},
      {good.substr(0, good.size() - 1), "zip: not a valid zip file"},
      {truncatedDirectory, "zip: damaged archive"},
      {manyEntries, "zip: damaged archive"},
      {badOffset, "zip: damaged entry a.xml"},
      {badDeflate, "zip: damaged entry a.xml"},
      {makeZip({{"a.xml", "<a/>", 12}}), "zip: unsupported compression method 12 in a.xml"},
      {makeZip({{"a.xml", "<a/>", 8, 1}}), "zip: encrypted entry a.xml is not supported"},
      {makeZip({{"a.xml", "<a/>", 8, 0, std::nullopt, 1234}}), "zip: checksum error in a.xml"},
      {makeZip({{"a.xml", "<a/>", 8, 0, 5}}), "zip: damaged entry a.xml"},
      {makeZip({{"a.xml", "<a/>", 0, 0, 3}}), "zip: damaged entry a.xml"},
  };
  for (const auto& [archive, want] : cases) EXPECT_EQ(readError(archive), want) << want;
}

TEST(Zip, Zip64EndRecord) {
  std::string plain = makeZip({{"a.xml", "<a/>", 8}});
  std::size_t end = plain.size() - 22;
  std::uint32_t dirSize = testing::u32For(plain, end + 12);
  std::uint32_t dirOffset = testing::u32For(plain, end + 16);
  // Keeps the entries and the directory but drops the plain end record, which is written again
  // below with its fields filled with ones.
  std::string out = plain.substr(0, end);
  std::uint32_t end64 = static_cast<std::uint32_t>(out.size());
  testing::put32(out, 0x06064b50);
  testing::put32(out, 44);
  testing::put32(out, 0);
  testing::put16(out, 45);
  testing::put16(out, 45);
  testing::put32(out, 0);
  testing::put32(out, 0);
  // Four 64-bit values, each as low half then high half: entries on this disk, entries in total,
  // directory size and directory offset.
  for (std::uint32_t v : {1u, 0u, 1u, 0u, dirSize, 0u, dirOffset, 0u}) testing::put32(out, v);
  testing::put32(out, 0x07064b50);
  testing::put32(out, 0);
  testing::put32(out, end64);
  testing::put32(out, 0);
  testing::put32(out, 1);
  testing::put32(out, 0x06054b50);
  testing::put16(out, 0);
  testing::put16(out, 0);
  // All ones in a field mean that the real value is in the 64-bit record, so a reader that ignored
  // that record would fail here.
  testing::put16(out, 0xFFFF);
  testing::put16(out, 0xFFFF);
  testing::put32(out, 0xFFFFFFFF);
  testing::put32(out, 0xFFFFFFFF);
  testing::put16(out, 0);
  auto a = zip::open(out);
  ASSERT_TRUE(a) << a.error().message;
  ASSERT_EQ(a->entries.size(), 1u);
  EXPECT_EQ(*zip::read(*a, a->entries[0], 100), "<a/>");
}

TEST(Zip, EveryTruncationAndByteFlipIsAnErrorOrAValue) {
  std::string good = makeZip({{"a.xml", "<a>some text to compress, some text</a>", 8}, {"b", "stored", 0}});
  // Results are dropped because either outcome is fine; what can fail is a crash or a hang. The
  // limit of 1000 keeps a damaged size from causing a large read.
  auto tryAll = [](const std::string& bytes) {
    auto a = zip::open(bytes);
    if (!a) return;
    for (const auto& e : a->entries) (void)zip::read(*a, e, 1000);
  };
  for (std::size_t n = 0; n <= good.size(); ++n) tryAll(good.substr(0, n));
  for (std::size_t i = 0; i < good.size(); ++i) {
    // Flips the lowest bit, the highest bit and then all bits of each byte.
    for (unsigned char x : {0x01, 0x80, 0xFF}) {
      std::string bad = good;
      bad[i] = static_cast<char>(bad[i] ^ x);
      tryAll(bad);
    }
  }
  SUCCEED();
}

}  // namespace
}  // namespace ww
