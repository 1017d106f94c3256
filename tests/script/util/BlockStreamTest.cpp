/*
 * Checks a stream that takes appended data in blocks and hands it back joined, as bytes or as
 * UTF-16 text. The tests write through the byte, string, substring and digit calls, then compare
 * the content, and where layout matters the block sizes, with values worked out separately. Sizes
 * and positions count bytes, so the three characters of "abc" move the position to 6. The last two
 * tests cover a pair of free functions that recycle a stream: one gives out ownership, the other
 * takes it back by move.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "script/util/cwsBlockStream.h"
#include "script/util/cwsExceptions.h"

using namespace cws;

namespace {

// Bytes that differ from write to write, so misplaced pieces show.
std::string pattern(size_t count, int seed) {
    std::string bytes(count, '\0');
    // The seed shifts the sequence by 31, so write 1 starts at byte value 31 and write 2 at 62.
    // The cycle length 251 does not divide the block size 8176, so a lost or swapped block changes
    // the bytes too.
    for (size_t i = 0; i < count; ++i) bytes[i] = char((seed * 31 + i) % 251);
    return bytes;
}

} // namespace

TEST(WriteOnlyBlockStream, LaysOutWritesInBlocksAndKeepsTheirOrder) {
    struct Case {
        std::vector<size_t> writes;
        std::vector<size_t> blocks;
    };
    // A write first fills the room left in a started block of 8176 bytes. What remains goes into a
    // new regular block if it is at most 4088 bytes, otherwise into a block of exactly its own
    // size. In the last case 3 bytes leave room for 8173, so 20000 - 8173 = 11827 get their own
    // block, and the next 20000, finding no room there, get another. The sizes listed are bytes
    // used, not capacity: a regular block holding 824 counts as 824.
    const Case cases[] = {
        {{}, {}},
        {{0}, {}},
        {{9000}, {9000}},                  // longer than a block: a block of its own
        {{4000, 5000}, {8176, 824}},       // fills the first block, the rest continues
        {{8176}, {8176}},                  // exactly one block
        {{8176, 1}, {8176, 1}},
        {{8177}, {8177}},
        {{100, 8176}, {8176, 100}},
        {{100, 5000, 5000}, {8176, 1924}},
        {{1, 8175 + 4088, 10}, {8176, 4098}},  // a remainder of 4088 goes into a regular block
        {{1, 8175 + 4089}, {8176, 4089}},  // one byte more gets a block of its own size
        {{1, 8175 + 4089, 10}, {8176, 4089, 10}},
        {{9000, 10, 20}, {9000, 30}},      // later writes go to a regular block after it
        {{3, 20000, 20000}, {8176, 11827, 20000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.writes));
        TWriteOnlyBlockStream stream;
        std::string expected;
        int seed = 0;
        for (size_t n : c.writes) {
            std::string piece = pattern(n, ++seed);
            // The return value is the full count even when the piece spans blocks, and 0 for an
            // empty piece, which must not create a block.
            EXPECT_EQ(stream.Write(piece.data(), piece.size()), n);
            expected += piece;
        }
        EXPECT_EQ(stream.BlockSizes(), c.blocks);
        EXPECT_EQ(stream.Size(), int64_t(expected.size()));
        // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of binary bytes.
        EXPECT_TRUE(stream.ToBytes() == expected);
    }
}

TEST(WriteOnlyBlockStream, OnlyAppends) {
    TWriteOnlyBlockStream stream;
    EXPECT_EQ(stream.Seek(0, soBeginning), 0);  // the current position of an empty stream
    stream.WriteString(u"abc");
    struct Case {
        int64_t offset;
        TSeekOrigin origin;
        bool allowed;
    };
    // A seek is accepted when it resolves to the end, byte 6, whichever origin it is counted from.
    // A refused seek must leave the position alone, because the later cases still expect 6.
    const Case cases[] = {
        {0, soCurrent, true}, {0, soEnd, true},      {6, soBeginning, true}, {0, soBeginning, false},
        {-1, soCurrent, false}, {1, soEnd, false}, {7, soBeginning, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset << " from " << int(c.origin));
        if (c.allowed) {
            EXPECT_EQ(stream.Seek(c.offset, c.origin), 6);
        } else {
            try {
                stream.Seek(c.offset, c.origin);
                // ADD_FAILURE records the failure without throwing, so the handler below does not
                // swallow it.
                ADD_FAILURE() << "seek allowed";
            } catch (const EStreamError& e) {
                EXPECT_EQ(e.Message(), u"not allowed");
            }
        }
    }
    char buffer[4];
    EXPECT_THROW(stream.Read(buffer, sizeof buffer), EStreamError);
    EXPECT_THROW(stream.ReadAll(), EStreamError);
    // The refused reads must have changed neither the position nor the text.
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_EQ(stream.ToUnicodeString(), u"abc");
}

TEST(WriteOnlyBlockStream, WritesTextPiecesAndDigits) {
    const UnicodeString text(u"abcdef");
    struct Sub {
        int64_t start, length;
        const char16_t* expected;
    };
    // Start is 1-based and the range is clipped to the text. Start 0 with length 2 covers places 0
    // and 1, and just place 1 exists, giving "a". The INT64 limits check that the end is found
    // without overflow: 2 + INT64_MAX does not fit in 64 bits.
    const Sub subs[] = {
        {1, 3, u"abc"}, {4, 10, u"def"}, {6, 1, u"f"},  {2, INT64_MAX, u"bcdef"},
        {0, 2, u"a"},   {-5, 3, u""},    {7, 1, u""},   {3, 0, u""},
        {3, -1, u""},   {INT64_MIN, INT64_MAX, u""},
    };
    for (const Sub& s : subs) {
        SCOPED_TRACE(::testing::Message() << s.start << ", " << s.length);
        TWriteOnlyBlockStream stream;
        stream.WriteSubString(text, s.start, s.length);
        EXPECT_EQ(stream.ToUnicodeString(), s.expected);
    }

    struct Digits {
        uint64_t value;
        int count;
        const char16_t* expected;
    };
    // Exactly count digits come out: short values are padded with zeros on the left, long ones
    // lose their high digits, so 12345 in 3 gives "345".
    const Digits digits[] = {
        {7, 3, u"007"},   {0, 1, u"0"},         {123, 0, u""},
        {12345, 3, u"345"}, {4294967295u, 10, u"4294967295"}, {42, 10, u"0000000042"},
    };
    for (const Digits& d : digits) {
        SCOPED_TRACE(::testing::Message() << d.value << " in " << d.count);
        TWriteOnlyBlockStream stream;
        stream.WriteDigits(d.value, d.count);
        EXPECT_EQ(stream.ToUnicodeString(), d.expected);
    }

    // Text crossing blocks, including a surrogate pair split between two of them.
    TWriteOnlyBlockStream stream;
    UnicodeString expected;
    // 4087 characters take 8174 bytes and leave 2 in the first block, room for just the first half
    // of the surrogate pair. Each round writes 4091 characters, or 8182 bytes, so the block
    // boundary falls 6 bytes earlier in every following round and cuts the filler instead.
    UnicodeString filler(4087, u'x');
    for (int i = 0; i < 5; ++i) {
        stream.WriteString(filler);
        stream.WriteString(u"\U0001F600");
        stream.WriteDigits(uint64_t(i), 2);
        expected += filler;
        expected += u"\U0001F600";
        expected += u'0';
        expected += char16_t(u'0' + i);
    }
    EXPECT_EQ(stream.ToUnicodeString(), expected);
}

TEST(WriteOnlyBlockStream, OddSizeIsNotText) {
    TWriteOnlyBlockStream stream;
    stream.Write("abc", 3);
    // Three bytes are one and a half UTF-16 units, so the text form is refused while the bytes
    // stay available.
    EXPECT_THROW(stream.ToUnicodeString(), EStreamError);
    EXPECT_EQ(stream.ToBytes(), "abc");
}

TEST(WriteOnlyBlockStream, ClearDropsEverything) {
    TWriteOnlyBlockStream stream;
    // 30000 bytes exceed a regular block and "tail" then starts one, so Clear has both kinds to
    // drop.
    std::string big = pattern(30000, 1);
    stream.Write(big.data(), big.size());
    stream.WriteString(u"tail");
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_TRUE(stream.BlockSizes().empty());
    EXPECT_TRUE(stream.ToUnicodeString().isEmpty());
    stream.WriteString(u"fresh");
    EXPECT_EQ(stream.ToUnicodeString(), u"fresh");
    // Five characters make 10 bytes in a first block, which shows that the layout starts afresh
    // after Clear.
    EXPECT_EQ(stream.BlockSizes(), std::vector<size_t>{10});
}

TEST(WriteOnlyBlockStream, SpareStreamIsHandedOutClearedAndOnlyOnce) {
    std::unique_ptr<TWriteOnlyBlockStream> first = AllocateWriteOnlyBlockStream();
    first->WriteString(u"left over");
    // The raw pointer serves to compare addresses after ownership has moved away; it is not
    // dereferenced.
    TWriteOnlyBlockStream* kept = first.get();
    ReturnWriteOnlyBlockStream(std::move(first));

    std::unique_ptr<TWriteOnlyBlockStream> again = AllocateWriteOnlyBlockStream();
    EXPECT_EQ(again.get(), kept);
    EXPECT_EQ(again->Size(), 0);
    // The spare is still held by "again", so this call has to supply a different object.
    std::unique_ptr<TWriteOnlyBlockStream> other = AllocateWriteOnlyBlockStream();
    EXPECT_NE(other.get(), kept);
    ReturnWriteOnlyBlockStream(std::move(again));
    ReturnWriteOnlyBlockStream(std::move(other));  // the slot holds one; the other is freed
    ReturnWriteOnlyBlockStream(nullptr);
}

TEST(WriteOnlyBlockStream, SpareStreamIsSafeFromManyThreads) {
    std::vector<std::thread> threads;
    // Each thread changes just its own element, so the counters need no lock, and they are read
    // after the joins.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &mismatches] {
            for (int i = 0; i < 2000; ++i) {
                std::unique_ptr<TWriteOnlyBlockStream> stream = AllocateWriteOnlyBlockStream();
                if (stream->Size() != 0) ++mismatches[t];
                stream->WriteDigits(uint64_t(t), 1);
                stream->WriteDigits(uint64_t(i), 4);
                // The expected text is the thread digit followed by the round in four digits:
                // thread 2 in round 37 gives "20037". A stream shared by two threads would mix
                // their digits.
                UnicodeString expected(5, u'0');
                char16_t* d = expected.mutableData();
                d[0] = char16_t(u'0' + t);
                // Fills places 4 down to 1 from the lowest digit up; rounds stay below 2000, so
                // four digits are enough.
                for (int k = 4, v = i; k >= 1; --k, v /= 10) d[k] = char16_t(u'0' + v % 10);
                if (stream->ToUnicodeString() != expected) ++mismatches[t];
                ReturnWriteOnlyBlockStream(std::move(stream));
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
