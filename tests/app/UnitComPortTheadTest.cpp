// Tests of the tester protocol's decoders: replies of both firmware dialects,
// the readings record, the hexadecimal reader and the sample stream buffer.
#include "app/UnitComPortThead.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Nothing is reported as an error: reading stops at the first character that is not a hexadecimal
// digit, so "12 34" gives 0x12 (18) and "zz" gives 0, the same as a real "0". Eight digits fill
// all 32 bits, which is why FFFFFFFF comes back as -1.
TEST(ParseHexInteger, ReadsTheTesterFormAndNothingElse) {
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"1a", 26}, {"1A", 26}, {"0x1a", 26}, {" -f", -15}, {"\t+ff", 255},
        {"0X1A", 0},            // upper-case X ends the number after the zero
        {"", 0}, {"zz", 0}, {"12 34", 0x12}, {"FFFFFFFF", -1}, {"0", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHexInteger(c.text), c.value) << '"' << c.text << '"';
}

// The dialect hangs on the version number alone: 122 is decimal, 123 hexadecimal, and the name
// plays no part, so OTHER-123 is hexadecimal too. The name keeps the case it was sent in, and text
// after a blank is cut from the version ("200 extra" gives 200).
TEST(ReplyDecoders, IdentificationAndDialect) {
    struct Case { const char* reply; const char* name; const char* versionText; int version; bool hex; };
    const Case cases[] = {
        {"\nKW4170-123\r", "KW4170", "123", 123, true},
        {"\nKW4170-122\r", "KW4170", "122", 122, false},
        {"\nkw4170-200 extra\r", "kw4170", "200", 200, true},
        {"\nKW4170-1x3\r", "KW4170", "1x3", 0, false},      // no number: version 0, decimal dialect
        {"\nKW4170\r", "KW4170", "", 0, false},             // no version part at all
        {"\nOTHER-123\r", "OTHER", "123", 123, true},
    };
    for (const Case& c : cases) {
        TIdentification id = DecodeIdentification(c.reply);
        EXPECT_EQ(id.Name, c.name) << c.reply;
        EXPECT_EQ(id.VersionText, c.versionText) << c.reply;
        EXPECT_EQ(id.Version, c.version) << c.reply;
        EXPECT_EQ(IsHexDialect(id.Version), c.hex) << c.reply;
    }
}

// A caller cannot tell a malformed reply from a true zero with these decoders. The dialect must be
// right as well: the same "22" reads as 34 in hexadecimal and as 22 in decimal, with no sign of a
// mix-up.
TEST(ReplyDecoders, OneValueRepliesReadZeroWhenMalformed) {
    EXPECT_EQ(DecodeDialectInteger("\nFF\r", true), 255);
    EXPECT_EQ(DecodeDialectInteger("\n22\r", true), 34);
    EXPECT_EQ(DecodeDialectInteger("\n22\r", false), 22);
    EXPECT_EQ(DecodeDialectInteger("\nFF\r", false), 0);
    EXPECT_EQ(DecodeDialectInteger("\n1x3\r", false), 0);
    EXPECT_EQ(DecodeDialectInteger("", true), 0);

    EXPECT_DOUBLE_EQ(DecodeReplyNumber("\n25.5\r"), 25.5);
    EXPECT_DOUBLE_EQ(DecodeReplyNumber("\n25,5\r"), 0.0);   // the line always uses "."
    EXPECT_DOUBLE_EQ(DecodeReplyNumber("\nabc\r"), 0.0);

    // The fraction is cut off towards zero, not rounded: 1500.9 gives 1500 and -2.7 gives -2.
    EXPECT_EQ(DecodeReplyInteger("\n1500.9\r"), 1500);
    EXPECT_EQ(DecodeReplyInteger("\n-2.7\r"), -2);
    EXPECT_EQ(DecodeReplyInteger("\n1e30\r"), INT32_MAX);    // clamped, not undefined
    EXPECT_EQ(DecodeReplyInteger("\n1x3\r"), 0);

    // The start value -1 shows that both loads are really written.
    int q1 = -1, q2 = -1;
    DecodeHeatLoads("\n500 300\r", q1, q2);
    EXPECT_EQ(q1, 500);
    EXPECT_EQ(q2, 300);
    // One bad value voids the pair: the 500 is well formed, yet both loads become 0. They held 500
    // and 300 from the call before, so the zeros also prove that old values do not linger.
    DecodeHeatLoads("\n500 x\r", q1, q2);
    EXPECT_EQ(q1, 0);
    EXPECT_EQ(q2, 0);
}

TEST(ReplyDecoders, BracketValuesAreTokenised) {
    double v[2] = {0, 0};
    ASSERT_EQ(DecodeBracketValues("\n[ 25.1 26.3 ]\r", v, 2), TBracketDecode::Ok);
    EXPECT_DOUBLE_EQ(v[0], 25.1);
    EXPECT_DOUBLE_EQ(v[1], 26.3);
    // Extra blanks do not shift the values.
    ASSERT_EQ(DecodeBracketValues("\n[   25.1    26.3  ]\r", v, 2), TBracketDecode::Ok);
    EXPECT_DOUBLE_EQ(v[1], 26.3);
    ASSERT_EQ(DecodeBracketValues("\n[ 2.5 ]\r", v, 1), TBracketDecode::Ok);
    EXPECT_DOUBLE_EQ(v[0], 2.5);

    // Text in braces, the form of a sample frame, gets a result of its own, so a caller can tell
    // another kind of message from a damaged bracket reply.
    EXPECT_EQ(DecodeBracketValues("{ 1 0 20.1 0.1 }\r", v, 2), TBracketDecode::NoBrackets);
    EXPECT_EQ(DecodeBracketValues("\n[ 1x5 26.3 ]\r", v, 2), TBracketDecode::Malformed);
    // The number of values must match the count asked for: one for two fails, and so does three
    // for two. A missing "]" fails even when both values are there.
    EXPECT_EQ(DecodeBracketValues("\n[ 25.1 ]\r", v, 2), TBracketDecode::Malformed);
    EXPECT_EQ(DecodeBracketValues("\n[ 25.1 26.3 27 ]\r", v, 2), TBracketDecode::Malformed);
    EXPECT_EQ(DecodeBracketValues("\n[ 25.1 26.3\r", v, 2), TBracketDecode::Malformed);
}

TEST(ReadingsDecode, FillsThePresentValuesInMaskOrder) {
    TDeviceReadings r;
    r.Aux8 = 7;   // absent from the mask: keeps its value
    // Each set bit of the mask, from the lowest up, claims the next value in the text; 0x00FF has
    // eight bits set, so eight values are taken. U is scaled by 1000 on the way: 0.12345 becomes
    // 123.45.
    ASSERT_TRUE(DecodeReadings("\n{ 25.5 20.25 1 2 300 400 1500 0.12345 }\r", 0x00FF, r));
    EXPECT_DOUBLE_EQ(r.T1, 25.5);
    EXPECT_DOUBLE_EQ(r.T2, 20.25);
    EXPECT_DOUBLE_EQ(r.Q2, 400);
    EXPECT_DOUBLE_EQ(r.I, 1500);
    EXPECT_DOUBLE_EQ(r.U, 123.45);          // volts on the line, mV in the record
    EXPECT_DOUBLE_EQ(r.Aux8, 7);
    EXPECT_EQ(r.Flag15, 0);

    TDeviceReadings all;
    // Sixteen bits are set but the text holds fifteen values: the top bit sets Flag15 to 1 without
    // taking one. The two status values are read as hexadecimal whatever the dialect, since the
    // decoder is not told it: 1A is 0x1A.
    ASSERT_TRUE(DecodeReadings("\n{ 1 2 3 4 5 6 7 8 9 1 11 1A FF 14 15 }\r", 0xFFFF, all));
    EXPECT_DOUBLE_EQ(all.Vac, 1);
    EXPECT_DOUBLE_EQ(all.Rther, 11);
    EXPECT_EQ(all.Status11, 0x1A);
    EXPECT_EQ(all.Status12, 0xFF);
    EXPECT_DOUBLE_EQ(all.Iq1, 14);
    EXPECT_DOUBLE_EQ(all.Iq2, 15);
    EXPECT_EQ(all.Flag15, 1);
    // Pins the size of the record, so a change of its layout that alters the size is noticed here.
    EXPECT_EQ(sizeof(TDeviceReadings), 120u);
}

TEST(ReadingsDecode, AMalformedValueEndsTheDecodeThere) {
    TDeviceReadings r;
    // These marks show where decoding stopped: T3 stays -1 because "abc" is refused, and T4 stays
    // -2 although the 28 after it is well formed. T1 and T2 are already overwritten by then, so
    // after a false return the record may mix new and old values.
    r.T3 = -1;
    r.T4 = -2;
    EXPECT_FALSE(DecodeReadings("\n{ 25 26 abc 28 }\r", 0x000F, r));
    EXPECT_DOUBLE_EQ(r.T1, 25);
    EXPECT_DOUBLE_EQ(r.T2, 26);
    EXPECT_DOUBLE_EQ(r.T3, -1);
    EXPECT_DOUBLE_EQ(r.T4, -2);
    // Too few values, an empty reply, a reply without "{".
    EXPECT_FALSE(DecodeReadings("\n{ 1 2 }\r", 0x000F, r));
    EXPECT_FALSE(DecodeReadings("", 0x000F, r));
    EXPECT_FALSE(DecodeReadings("\nERROR\r", 0x000F, r));
    // Doubled blanks do not drop a value.
    TDeviceReadings s;
    ASSERT_TRUE(DecodeReadings("\n{  10  20  }\r", 0x0003, s));
    EXPECT_DOUBLE_EQ(s.T1, 10);
    EXPECT_DOUBLE_EQ(s.T2, 20);
}

// Every form a value may take reads as the strict number syntax reads it,
// to the bit, and what that syntax refuses makes no reading.
TEST(ReadingsDecode, ValuesReadExactlyAsTheNumberSyntaxReadsThem) {
    // The table holds good and bad forms without saying which is which; the verdict and the
    // expected value both come from TryStrToFloat below.
    const char* words[] = {"0", "-0", "25.5", "-273.15", "0.1", "1.0000000000000002", ".5", "-.5", "5.",
                           "+7.25", "1e3", "2.5E-2", "-1e-320", "123456789012345678901234567890",
                           "0.30000000000000004441", "00012.500", "1234567890123456789012345678901234567890",
                           "1e400", ".", "-", "--1", "1.2.3", "1,5", "0x10", "inf", "nan", "1e", "12a"};
    TFormatSettings line = DefaultFormatSettings();
    // The separators are set explicitly because the reference must read "." as the decimal point
    // whatever the defaults are.
    line.DecimalSeparator = '.';
    line.ThousandSeparator = ',';
    for (const char* w : words) {
        SCOPED_TRACE(w);
        double expected = 0;
        const bool valid = TryStrToFloat(AnsiString(w), expected, line);
        TDeviceReadings r;
        r.T1 = 99;
        const bool decoded = DecodeReadings(AnsiString("\n{ ") + w + " }\r", 0x0001, r);
        ASSERT_EQ(decoded, valid);
        if (valid) {
            // Comparing bytes catches what == would let pass, such as "-0" read as plain 0. T1
            // started at 99, which none of the words stands for, so a decoder that returned true
            // without writing would fail here.
            EXPECT_EQ(std::memcmp(&r.T1, &expected, sizeof expected), 0) << r.T1 << " against " << expected;
        }
    }
}

// The check looks at T3 and compares for equality. That works because a double holds 234 exactly,
// so "234.00" matches while 234.01 does not.
TEST(ReadingsDecode, SensorShortCutIsExactly234) {
    TDeviceReadings r;
    EXPECT_EQ(SensorShortCutError(r), weNone);
    ASSERT_TRUE(DecodeReadings("\n{ 25 26 234.00 27 }\r", 0x000F, r));
    EXPECT_EQ(SensorShortCutError(r), weSensorShortCut);
    r.T3 = 234.01;
    EXPECT_EQ(SensorShortCutError(r), weNone);
}

TEST(DeviceCommandLines, GoParameterAndModeLinesFollowTheDialect) {
    // The parameter arrives as decimal text and is rewritten for the hexadecimal dialect: 34 is 2
    // * 16 + 2, hence "22". One digit is padded to two, but "0" stays as it is, and text that is
    // not a number passes through unchanged.
    EXPECT_EQ(GoParameter("34", true), "22");
    EXPECT_EQ(GoParameter("2", true), "02");
    EXPECT_EQ(GoParameter("0", true), "0");
    EXPECT_EQ(GoParameter("", true), "");
    EXPECT_EQ(GoParameter("abc", true), "abc");
    EXPECT_EQ(GoParameter("34", false), "34");

    // Both columns name the same number: 38 is 2 * 16 + 6, so "go 38" and "go 26" select the same
    // mode.
    struct Case { Word code; const char* decimal; const char* hex; };
    const Case cases[] = {
        {dcModeIdle, "go 32", "go 20"}, {dcModeDTI, "go 34", "go 22"}, {dcModeQdT, "go 38", "go 26"},
        {dcModeZMeter, "go 33", "go 21"}, {dcModeZMeterStab, "go 35", "go 23"},
    };
    for (const Case& c : cases) {
        AnsiString line;
        ASSERT_TRUE(ModeGoLine(c.code, false, line));
        EXPECT_EQ(line, c.decimal);
        ASSERT_TRUE(ModeGoLine(c.code, true, line));
        EXPECT_EQ(line, c.hex);
    }
    AnsiString line;
    // Codes without a fixed go line return false, so the result must be checked before the line is
    // used.
    EXPECT_FALSE(ModeGoLine(dcModeExpert, true, line));
    EXPECT_FALSE(ModeGoLine(dcZMeasure, true, line));
}

TEST(DeviceCommandLines, DeviceCaption) {
    EXPECT_EQ(DeviceCaptionText(true, "KW4170", "123", 3), "KW4170 ver. 123 found at com port 3.");
    EXPECT_EQ(DeviceCaptionText(false, "KW4170", "123", 3), "Device not found.");
}

// Feeds the buffer and collects what it yields until it has nothing more.
std::string Drain(TSampleStreamBuffer& buffer) {
    // Only A is noted for a frame, so the string shows which results came and in what order, not
    // whether the other values are right.
    std::string out;
    TSampleFrame f;
    // The limit on turns keeps a buffer that never empties from hanging the test.
    for (int turn = 0; turn < 64; ++turn) {
        switch (buffer.Next(f)) {
        case TSampleStreamBuffer::TResult::Frame: out += "F" + std::to_string(f.A) + " "; break;
        case TSampleStreamBuffer::TResult::EndMark: out += "U "; break;
        case TSampleStreamBuffer::TResult::Malformed: out += "M "; break;
        // None can come while text is still held, so the buffer is asked again until it is empty
        // or the turns run out.
        case TSampleStreamBuffer::TResult::None:
            if (buffer.Size() == 0) return out;
            break;
        }
    }
    return out;
}

TEST(SampleStream, FramesAreFoundWhereverTheReadsCutThem) {
    TSampleStreamBuffer b;
    TSampleFrame f;
    // The read ends inside a frame, right after a digit, so the number might still go on; nothing
    // may be yielded before the "}" arrives. The next read completes this frame and brings a
    // second, which needs its own call to Next.
    b.Append("{ 1 0 20.05", 11);
    EXPECT_EQ(b.Next(f), TSampleStreamBuffer::TResult::None);
    b.Append(" 0.05 }\r\n{ 2 1 20.1 0.1 }\r\n", 27);
    ASSERT_EQ(b.Next(f), TSampleStreamBuffer::TResult::Frame);
    EXPECT_EQ(f.A, 1);
    EXPECT_EQ(f.B, 0);
    EXPECT_DOUBLE_EQ(f.X, 20.05);
    EXPECT_DOUBLE_EQ(f.Y, 0.05);
    ASSERT_EQ(b.Next(f), TSampleStreamBuffer::TResult::Frame);
    EXPECT_EQ(f.B, 1);
    EXPECT_DOUBLE_EQ(f.Y, 0.1);
}

// Fragments without a complete pair of braces vanish silently, while a closed frame with a bad
// value, or three values instead of four, is reported as M. A new "{" abandons the unfinished
// frame before it, so one lost "}" costs one frame and not the next.
TEST(SampleStream, GarbageIsDroppedAndBadFramesSkipped) {
    struct Case { const char* text; const char* yields; };
    const Case cases[] = {
        {"3 0.2 }\r\n{ 4 0 20.3 0.3 }\r\n", "F4 "},              // "}" before the first "{"
        {"{ 1 0 20.1\r\n{ 2 0 20.2 0.2 }\r\n", "F2 "},            // frame cut by the next one
        {"{  5   0  20.5  0.5  }\r\n", "F5 "},                      // extra blanks
        {"{ *U }\r\n{ 6 0 20.6 0.6 }\r\n", "U F6 "},
        {"{ 7 0 1x5 0.7 }\r\n", "M "},
        {"{ 7 0 20.7 }\r\n", "M "},
        {"noise without frames", ""},
    };
    for (const Case& c : cases) {
        TSampleStreamBuffer b;
        b.Append(c.text, std::strlen(c.text));
        EXPECT_EQ(Drain(b), c.yields) << c.text;
    }
}

TEST(SampleStream, TextWithoutFrameEndStaysBounded) {
    TSampleStreamBuffer b;
    // Each chunk opens a frame that is never closed. A hundred of them, 2015 characters each,
    // would pile up to 201,500 characters if the buffer kept everything.
    std::string chunk = "{ 1 0 20.1 0.1 " + std::string(2000, '7');
    TSampleFrame f;
    for (int i = 0; i < 100; ++i) {
        b.Append(chunk.data(), chunk.size());
        b.Next(f);
        ASSERT_LE(b.Size(), static_cast<size_t>(TSampleStreamBuffer::MaxText));
    }
    // The leftover text must not spoil what follows: the next whole frame is found, and no M is
    // reported for the remains.
    b.Append("{ 9 0 20.9 0.9 }\r\n", 18);
    EXPECT_EQ(Drain(b), "F9 ");
}

}  // namespace
