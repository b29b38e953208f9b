// The rich text format: what a word processor's document gives, the round
// trip of everything the rich edit holds, and refusals of hostile input.
#include "platform/stdwin/Rtf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// For input that must be accepted. A refusal fails the test with the reader's own message, and the
// text is returned either way so that the caller's checks still run.
RichText Read(const std::string& rtf) {
    RichText t;
    const RtfReadResult r = RtfRead(rtf, t);
    EXPECT_TRUE(r.ok) << r.error;
    return t;
}

}  // namespace

TEST(Rtf, ReadsAWordProcessorsDocument) {
    const std::string doc =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}"
        "{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
        "{\\*\\generator Writer 5.1;}{\\info{\\title Report}}\\viewkind4\\uc1\\pard\\f0\\fs20 Plain "
        "\\b bold\\b0  \\i\\cf1 red italic\\i0\\cf0\\par\r\n"
        "\\f1\\fs28\\ul Times\\ulnone\\tab \\'cf\\'f0\\'e8\\u1074?\\{x\\}\\par\r\n}\r\n";
    const RichText t = Read(doc);
    EXPECT_EQ(t.text, "Plain bold red italic\r\nTimes\t\xCF\xF0\xE8\xE2{x}\r\n");
    const RichCharFormat def;
    const RichCharFormat& plain = RichFormatAt(t, 0, def);
    EXPECT_EQ(plain.face, "Arial");
    EXPECT_EQ(plain.halfPoints, 20);
    EXPECT_FALSE(plain.bold);
    // Offsets count bytes of the resulting text: "Plain " takes 0 to 5, "bold " 6 to 10, and the
    // second line starts at 23 after the CR LF.
    EXPECT_TRUE(RichFormatAt(t, 6, def).bold);
    const RichCharFormat& red = RichFormatAt(t, 11, def);
    EXPECT_TRUE(red.italic);
    EXPECT_FALSE(red.autoColor);
    EXPECT_EQ(red.color, 0x0000FFu);   // red as a COLORREF
    const RichCharFormat& times = RichFormatAt(t, 23, def);
    EXPECT_EQ(times.face, "Times New Roman");
    EXPECT_EQ(times.charset, 0);
    EXPECT_EQ(times.halfPoints, 28);
    EXPECT_TRUE(times.underline);
    EXPECT_FALSE(RichFormatAt(t, 28, def).underline);
}

TEST(Rtf, WhatTheEditHoldsSurvivesTheRoundTrip) {
    RichText in;
    // Holds what a writer must escape or keep apart: braces, backslashes, bytes above 127, a
    // control byte, a tab, an empty line and an end without a line break.
    in.text = "First line {with} \\braces\\\r\n\xC2\xF2\xEE\xF0\xE0\x1\ttab\r\n\r\nlast";
    RichCharFormat bold;
    bold.bold = true;
    bold.face = "Courier New";
    bold.halfPoints = 24;
    RichCharFormat blue = bold;
    blue.bold = false;
    blue.italic = true;
    blue.underline = true;
    blue.autoColor = false;
    blue.color = 0x800000;
    // Each run starts at its offset and holds until the next one starts.
    in.runs = {{0, RichCharFormat{}}, {6, bold}, {20, blue}, {30, RichCharFormat{}}};
    const std::string rtf = RtfWrite(in);
    // The 34 characters end inside the language keyword, so the language itself is left open.
    EXPECT_EQ(rtf.compare(0, 34, "{\\rtf1\\ansi\\ansicpg1251\\deff0\\defl"), 0);
    const RichText out = Read(rtf);
    EXPECT_EQ(out.text, in.text);
    EXPECT_EQ(out.runs, in.runs);
}

TEST(Rtf, FaceNamesWithTheFormatsOwnCharactersAreWrittenSafely) {
    RichText in;
    in.text = "x";
    RichCharFormat odd;
    odd.face = "A{b}\\c;d\xC0";
    in.runs = {{0, odd}};
    const RichText out = Read(RtfWrite(in));
    EXPECT_EQ(out.text, "x");
    ASSERT_EQ(out.runs.size(), 1u);
    EXPECT_EQ(out.runs[0].format.face, "A{b}\\c d\xC0");   // ";" would end the name
}

TEST(Rtf, PlainTextIsTakenAsTheText) {
    const RichText t = Read("no rich text\r\nhere");
    EXPECT_EQ(t.text, "no rich text\r\nhere");
    ASSERT_EQ(t.runs.size(), 1u);
}

TEST(Rtf, RefusesHostileInputAndSaysWhere) {
    struct Case {
        std::string input;
        const char* why;
    } cases[] = {
        {"{\\rtf1 " + std::string(300, '{') + "x" + std::string(300, '}') + "}", "nested deeper"},
        {"{\\rtf1 text}}", ""},   // trailing bytes after the document are ignored
        {"{\\rtf1 text", "ends inside a group"},
        {"{\\rtf1 \\'4", "cut short"},
        {"{\\rtf1 \\'zz}", "not hexadecimal"},
        {"{\\rtf1 \\fs99999999999}", "too long"},
    };
    for (const Case& c : cases) {
        RichText t;
        // Old content shows whether a refusal empties the target.
        t.text = "old";
        const RtfReadResult r = RtfRead(c.input, t);
        // An empty reason marks the case that must be accepted.
        if (!*c.why) {
            EXPECT_TRUE(r.ok) << c.input;
            EXPECT_EQ(t.text, "text");
            continue;
        }
        EXPECT_FALSE(r.ok) << c.input;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("at byte"), std::string::npos) << r.error;
        // No half-read text may remain after a refusal.
        EXPECT_TRUE(t.text.empty());
    }
    RichText t;
    // The header and the closing brace put this input eight bytes over the limit.
    EXPECT_FALSE(RtfRead("{\\rtf1 " + std::string(RtfMaxInput, 'x') + "}", t).ok);
}
