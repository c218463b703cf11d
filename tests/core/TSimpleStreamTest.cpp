/*
 * Checks the read and write helpers for plain fields against a fixed byte layout, and how the
 * streams behave when input runs out or output reaches its limit. Fields go out through a memory
 * stream and come back from literal bytes, while a small stream with nothing but Get and Peek
 * drives the base class's own Read. Each test builds its own streams, so no state passes between
 * them.
 */
#include "core/TSimpleStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/TMemoryStream.h"

namespace {
// An input stream that only has Get, so the default Read is what runs.
class TGetOnly : public TSimpleIStream {
public:
    explicit TGetOnly(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    // The byte is widened from uint8_t, so 0xFF comes back as 255 and cannot be confused with the
    // end mark -1. At the end pos_ stays put, so further calls keep giving -1.
    int Get() override { return pos_ < bytes_.size() ? bytes_[pos_++] : -1; }
    int Peek() override { return pos_ < bytes_.size() ? bytes_[pos_] : -1; }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};
} // namespace

TEST(TSimpleStream, FieldsAreLittleEndian) {
    TMemoryOStream out;
    ASSERT_TRUE(WriteUInt8(out, 0xAB));
    ASSERT_TRUE(WriteInt16(out, -2));
    ASSERT_TRUE(WriteUInt16(out, 0x1234));
    // In two's complement this is 0xEDCBA988, stored from the low byte up as 88 A9 CB ED.
    ASSERT_TRUE(WriteInt32(out, -0x12345678));
    ASSERT_TRUE(WriteUInt32(out, 0xD1EC0131u));
    ASSERT_TRUE(WriteDouble(out, 1.0));
    const std::vector<uint8_t> expected = {
        0xAB,                                           // uint8
        0xFE, 0xFF,                                     // int16 -2
        0x34, 0x12,                                     // uint16 0x1234
        0x88, 0xA9, 0xCB, 0xED,                         // int32 -0x12345678
        0x31, 0x01, 0xEC, 0xD1,                         // uint32 0xD1EC0131
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // double 1.0
    };
    EXPECT_EQ(out.Bytes(), expected);

    // Reads the literal bytes, not the writer's output, so an error made alike on both sides still
    // shows.
    TMemoryIStream in(expected);
    uint8_t u8;
    int16_t i16;
    uint16_t u16;
    int32_t i32;
    uint32_t u32;
    double d;
    // The fields carry no tags: && runs the reads left to right, which must be the order they were
    // written in.
    ASSERT_TRUE(ReadUInt8(in, u8) && ReadInt16(in, i16) && ReadUInt16(in, u16) && ReadInt32(in, i32) &&
                ReadUInt32(in, u32) && ReadDouble(in, d));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i32, -0x12345678);
    EXPECT_EQ(u32, 0xD1EC0131u);
    EXPECT_EQ(d, 1.0);
}

TEST(TSimpleStream, ShortReadFailsAndLeavesTheValue) {
    const std::vector<uint8_t> three = {1, 2, 3};
    TMemoryIStream in(three);
    int32_t value = 77;
    EXPECT_FALSE(ReadInt32(in, value));
    EXPECT_EQ(value, 77);
    // A new stream for each attempt, since the failed read may have used up bytes.
    TMemoryIStream in2(three);
    double d = 0.5;
    EXPECT_FALSE(ReadDouble(in2, d));
    EXPECT_EQ(d, 0.5);
    TMemoryIStream in3(three);
    uint8_t buf[4];
    EXPECT_FALSE(ReadBytes(in3, buf, 4));
    EXPECT_TRUE(ReadBytes(in3, buf, 0));
}

TEST(TSimpleStream, DefaultReadStopsAtTheEnd) {
    TGetOnly in({5, 6, 7});
    uint8_t buf[8] = {};
    // Three bytes come out as counts 2, 1 and 0: the end shows as a short count, not as an error,
    // and Ok stays true.
    EXPECT_EQ(in.Read(buf, 2), 2);
    EXPECT_EQ(in.Read(buf + 2, 8), 1);
    EXPECT_EQ(buf[2], 7);
    EXPECT_EQ(in.Read(buf, 1), 0);
    EXPECT_TRUE(in.Ok());
}

TEST(TMemoryStream, GetPeekAndLimit) {
    const uint8_t data[] = {0, 0xFF};
    TMemoryIStream in(data, sizeof data);
    EXPECT_EQ(in.Peek(), 0);
    EXPECT_EQ(in.Get(), 0);
    EXPECT_EQ(in.Get(), 0xFF); // bytes come back as 0..255, never negative
    EXPECT_EQ(in.Peek(), -1);
    EXPECT_EQ(in.Get(), -1);
    EXPECT_TRUE(in.Ok());

    TMemoryOStream out;
    out.SetLimit(3);
    EXPECT_TRUE(WriteUInt16(out, 1));
    // Two of the three allowed bytes are taken, so only half of this field fits. That byte stays
    // in the output: a failed write can leave part of a field behind.
    EXPECT_FALSE(WriteUInt16(out, 2));
    EXPECT_EQ(out.Bytes().size(), 3u);
}
