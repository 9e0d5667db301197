// Terminal bytes to key codes: what each key sends, and how a sequence ends.
#include "platform/posix/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// In a script: the next byte comes late, so a read with a timeout gets nothing first.
constexpr int LATE = -2;

struct Script {
    std::vector<int> bytes;
    std::size_t position = 0;
    int reads = 0;        // calls to next_byte
    int timed_reads = 0;  // of which with a timeout
};
Script* script = nullptr;

int scripted_byte(int timeout_ms) {
    script->reads++;
    if (timeout_ms != WAIT_FOREVER) script->timed_reads++;
    if (script->position < script->bytes.size() && script->bytes[script->position] == LATE) {
        script->position++;
        if (timeout_ms != WAIT_FOREVER) return -1;  // timed out; the byte comes later
    }
    if (script->position == script->bytes.size()) return -1;
    return script->bytes[script->position++];
}

// Every code read until the input ends.
std::vector<int> decode_all(const std::vector<int>& bytes, Script& run) {
    run.bytes = bytes;
    script = &run;
    KeyDecoder decoder = {scripted_byte, -1, -1};
    std::vector<int> codes;
    for (int code = decode_key(decoder); code != -1; code = decode_key(decoder)) {
        codes.push_back(code);
        if (codes.size() > 2 * bytes.size() + 2) break;  // a decoder that never ends
    }
    return codes;
}

std::vector<int> bytes_of(const std::string& text) {
    std::vector<int> bytes;
    for (const char c : text) bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

struct Case {
    const char* name;
    std::vector<int> bytes;
    std::vector<int> codes;
};

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> seq(const std::string& text) {
    return bytes_of(text);
}

const Case cases[] = {
    // Keys with a character: their byte, unchanged.
    {"ctrl_c", {3}, {3}},
    {"ctrl_j", {10}, {10}},
    {"enter", {13}, {13}},
    {"letters", seq("qQ hH"), {'q', 'Q', ' ', 'h', 'H'}},
    {"backspace", {127}, {127}},
    {"ctrl_at_is_ctrl_2", {0}, {0, 3}},
    // Escape alone: nothing follows in time.
    {"lone_escape", {27, LATE}, {27}},
    {"lone_escape_then_bracket_a", {27, LATE, '[', 'A'}, {27, '[', 'A'}},
    // CSI and SS3 cursor keys.
    {"csi_up", seq("\x1b[A"), {0, 72}},
    {"csi_down", seq("\x1b[B"), {0, 80}},
    {"csi_right", seq("\x1b[C"), {0, 77}},
    {"csi_left", seq("\x1b[D"), {0, 75}},
    {"csi_home", seq("\x1b[H"), {0, 71}},
    {"csi_end", seq("\x1b[F"), {0, 79}},
    {"ss3_up", seq("\x1bOA"), {0, 72}},
    {"ss3_down", seq("\x1bOB"), {0, 80}},
    {"ss3_right", seq("\x1bOC"), {0, 77}},
    {"ss3_left", seq("\x1bOD"), {0, 75}},
    {"ss3_home", seq("\x1bOH"), {0, 71}},
    {"ss3_end", seq("\x1bOF"), {0, 79}},
    // The editing keys, vt220 numbers and rxvt's Home and End.
    {"home_1", seq("\x1b[1~"), {0, 71}},
    {"insert", seq("\x1b[2~"), {0, 82}},
    {"delete", seq("\x1b[3~"), {0, 83}},
    {"end_4", seq("\x1b[4~"), {0, 79}},
    {"page_up", seq("\x1b[5~"), {0, 73}},
    {"page_down", seq("\x1b[6~"), {0, 81}},
    {"home_7", seq("\x1b[7~"), {0, 71}},
    {"end_8", seq("\x1b[8~"), {0, 79}},
    // Function keys in the xterm, rxvt and Linux console forms.
    {"ss3_f1_to_f4", seq("\x1bOP\x1bOQ\x1bOR\x1bOS"), {0, 59, 0, 60, 0, 61, 0, 62}},
    {"csi_f1_to_f4", seq("\x1b[11~\x1b[12~\x1b[13~\x1b[14~"), {0, 59, 0, 60, 0, 61, 0, 62}},
    {"linux_f1_to_f5",
     seq("\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"),
     {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
    {"f5_to_f8", seq("\x1b[15~\x1b[17~\x1b[18~\x1b[19~"), {0, 63, 0, 64, 0, 65, 0, 66}},
    {"f9_to_f12", seq("\x1b[20~\x1b[21~\x1b[23~\x1b[24~"), {0, 67, 0, 68, 0, 133, 0, 134}},
    // Modified keys, in the xterm form: the PC's code for the key with its modifier.
    // Shift leaves the navigation keys as they are.
    {"shift_home", seq("\x1b[1;2H"), {0, 0x47}},
    {"ctrl_home", seq("\x1b[1;5H"), {0, 0x77}},
    {"alt_home", seq("\x1b[1;3H"), {0, 0x97}},
    {"shift_up", seq("\x1b[1;2A"), {0, 0x48}},
    {"ctrl_up", seq("\x1b[1;5A"), {0, 0x8D}},
    {"alt_up", seq("\x1b[1;3A"), {0, 0x98}},
    {"shift_page_up", seq("\x1b[5;2~"), {0, 0x49}},
    {"ctrl_page_up", seq("\x1b[5;5~"), {0, 0x84}},
    {"alt_page_up", seq("\x1b[5;3~"), {0, 0x99}},
    {"shift_left", seq("\x1b[1;2D"), {0, 0x4B}},
    {"ctrl_left", seq("\x1b[1;5D"), {0, 0x73}},
    {"alt_left", seq("\x1b[1;3D"), {0, 0x9B}},
    {"shift_right", seq("\x1b[1;2C"), {0, 0x4D}},
    {"ctrl_right", seq("\x1b[1;5C"), {0, 0x74}},
    {"alt_right", seq("\x1b[1;3C"), {0, 0x9D}},
    {"shift_end", seq("\x1b[1;2F"), {0, 0x4F}},
    {"ctrl_end", seq("\x1b[1;5F"), {0, 0x75}},
    {"alt_end", seq("\x1b[1;3F"), {0, 0x9F}},
    {"shift_down", seq("\x1b[1;2B"), {0, 0x50}},
    {"ctrl_down", seq("\x1b[1;5B"), {0, 0x91}},
    {"alt_down", seq("\x1b[1;3B"), {0, 0xA0}},
    {"shift_page_down", seq("\x1b[6;2~"), {0, 0x51}},
    {"ctrl_page_down", seq("\x1b[6;5~"), {0, 0x76}},
    {"alt_page_down", seq("\x1b[6;3~"), {0, 0xA1}},
    {"shift_insert", seq("\x1b[2;2~"), {0, 0x52}},
    {"ctrl_insert", seq("\x1b[2;5~"), {0, 0x92}},
    {"alt_insert", seq("\x1b[2;3~"), {0, 0xA2}},
    {"shift_delete", seq("\x1b[3;2~"), {0, 0x53}},
    {"ctrl_delete", seq("\x1b[3;5~"), {0, 0x93}},
    {"alt_delete", seq("\x1b[3;3~"), {0, 0xA3}},
    {"shift_f1", seq("\x1b[1;2P"), {0, 0x54}},
    {"ctrl_f1", seq("\x1b[1;5P"), {0, 0x5E}},
    {"alt_f1", seq("\x1b[1;3P"), {0, 0x68}},  // 'h': the candidate table
    {"shift_f2", seq("\x1b[1;2Q"), {0, 0x55}},
    {"ctrl_f2", seq("\x1b[1;5Q"), {0, 0x5F}},
    {"alt_f2", seq("\x1b[1;3Q"), {0, 0x69}},
    {"shift_f3", seq("\x1b[1;2R"), {0, 0x56}},
    {"ctrl_f3", seq("\x1b[1;5R"), {0, 0x60}},
    {"alt_f3", seq("\x1b[1;3R"), {0, 0x6A}},
    {"shift_f4", seq("\x1b[1;2S"), {0, 0x57}},
    {"ctrl_f4", seq("\x1b[1;5S"), {0, 0x61}},  // 'a': automatic answering
    {"alt_f4", seq("\x1b[1;3S"), {0, 0x6B}},
    {"shift_f5", seq("\x1b[15;2~"), {0, 0x58}},
    {"ctrl_f5", seq("\x1b[15;5~"), {0, 0x62}},  // 'b': the board
    {"alt_f5", seq("\x1b[15;3~"), {0, 0x6C}},
    {"shift_f6", seq("\x1b[17;2~"), {0, 0x59}},
    {"ctrl_f6", seq("\x1b[17;5~"), {0, 0x63}},
    {"alt_f6", seq("\x1b[17;3~"), {0, 0x6D}},
    {"shift_f7", seq("\x1b[18;2~"), {0, 0x5A}},
    {"ctrl_f7", seq("\x1b[18;5~"), {0, 0x64}},
    {"alt_f7", seq("\x1b[18;3~"), {0, 0x6E}},
    {"shift_f8", seq("\x1b[19;2~"), {0, 0x5B}},
    {"ctrl_f8", seq("\x1b[19;5~"), {0, 0x65}},
    {"alt_f8", seq("\x1b[19;3~"), {0, 0x6F}},
    {"shift_f9", seq("\x1b[20;2~"), {0, 0x5C}},
    {"ctrl_f9", seq("\x1b[20;5~"), {0, 0x66}},
    {"alt_f9", seq("\x1b[20;3~"), {0, 0x70}},
    {"shift_f10", seq("\x1b[21;2~"), {0, 0x5D}},
    {"ctrl_f10", seq("\x1b[21;5~"), {0, 0x67}},
    {"alt_f10", seq("\x1b[21;3~"), {0, 0x71}},  // 'q': quits
    {"shift_f11", seq("\x1b[23;2~"), {0, 0x87}},
    {"ctrl_f11", seq("\x1b[23;5~"), {0, 0x89}},
    {"alt_f11", seq("\x1b[23;3~"), {0, 0x8B}},
    {"shift_f12", seq("\x1b[24;2~"), {0, 0x88}},
    {"ctrl_f12", seq("\x1b[24;5~"), {0, 0x8A}},
    {"alt_f12", seq("\x1b[24;3~"), {0, 0x8C}},
    {"shift_tab", seq("\x1b[Z"), {0, 0x0F}},
    {"ctrl_tab", seq("\x1b[27;5;9~"), {0, 0x94}},  // xterm's modifyOtherKeys
    {"alt_tab", seq("\x1b\t"), {0, 0xA5}},
    // Two or three modifiers: Ctrl wins over Alt, Alt over Shift.
    {"shift_alt_f1", seq("\x1b[1;4P"), {0, 0x68}},
    {"ctrl_shift_f1", seq("\x1b[1;6P"), {0, 0x5E}},
    {"ctrl_alt_up", seq("\x1b[1;7A"), {0, 0x8D}},
    {"ctrl_alt_shift_f12", seq("\x1b[24;8~"), {0, 0x8A}},
    {"ctrl_shift_tab", seq("\x1b[1;5Z"), {0, 0x94}},
    {"alt_shift_tab_modify_other_keys", seq("\x1b[27;4;9~"), {0, 0xA5}},
    // Meta and Super (kitty's 8) have no PC code: the key acts as if they were not held.
    {"meta_up", seq("\x1b[1;9A"), {0, 0x48}},
    {"meta_ctrl_up", seq("\x1b[1;13A"), {0, 0x8D}},
    // Other forms: the modifier before an SS3 final, Tab as "CSI u", rxvt's ESC before
    // a key's sequence (Alt), and Tab with no modifier at all.
    {"ss3_ctrl_up", seq("\x1bO5A"), {0, 0x8D}},
    {"ss3_shift_f1", seq("\x1bO2P"), {0, 0x54}},
    {"csi_u_ctrl_tab", seq("\x1b[9;5u"), {0, 0x94}},
    {"csi_u_tab", seq("\x1b[9u"), {9}},
    {"modify_other_keys_tab", seq("\x1b[27;1;9~"), {9}},
    {"alt_up_rxvt", seq("\x1b\x1b[A"), {0, 0x98}},
    {"alt_page_up_rxvt", seq("\x1b\x1b[5~"), {0, 0x99}},
    {"alt_f1_rxvt", seq("\x1b\x1bOP"), {0, 0x68}},
    {"alt_f1_linux", seq("\x1b\x1b[[A"), {0, 0x68}},
    {"alt_ctrl_up_rxvt", seq("\x1b\x1b[1;5A"), {0, 0x8D}},
    // Application keypad.
    {"keypad_enter", seq("\x1bOM"), {13}},
    {"keypad_digits", seq("\x1bOp\x1bOy\x1bOk"), {'0', '9', '+'}},
    // Unknown sequences: consumed whole, a key without a character, SCAN_UNKNOWN.
    {"f13", seq("\x1b[25~"), {0, SCAN_UNKNOWN}},
    {"paste_start", seq("\x1b[200~"), {0, SCAN_UNKNOWN}},
    {"keypad_five", seq("\x1b[E"), {0, SCAN_UNKNOWN}},
    {"device_attributes_reply", seq("\x1b[?1;2c"), {0, SCAN_UNKNOWN}},
    {"modify_other_keys_enter", seq("\x1b[27;5;13~"), {0, SCAN_UNKNOWN}},
    {"csi_u_letter", seq("\x1b[113;5u"), {0, SCAN_UNKNOWN}},
    {"alt_letter", seq("\x1bq"), {0, SCAN_UNKNOWN}},
    {"alt_enter", {27, 13}, {0, SCAN_UNKNOWN}},
    {"alt_utf8_character", {27, 0xC3, 0xA9}, {0, SCAN_UNKNOWN}},
    {"alt_escape", {27, 27, LATE}, {0, SCAN_UNKNOWN}},
    {"alt_bracket", {27, '[', LATE, 'A'}, {0, SCAN_UNKNOWN, 'A'}},
    {"alt_o", {27, 'O', LATE, 'A'}, {0, SCAN_UNKNOWN, 'A'}},
    // A sequence broken off by a new one: the new one is read whole.
    {"csi_cut_by_escape", seq("\x1b[1;\x1b[B"), {0, SCAN_UNKNOWN, 0, 80}},
    {"csi_cut_by_control", seq("\x1b[1\x03"), {0, SCAN_UNKNOWN, 3}},
    {"three_escapes", seq("\x1b\x1b\x1b[A"), {0, SCAN_UNKNOWN, 0, 72}},
    {"csi_late_parameter", {27, '[', '1', LATE, 'A'}, {0, SCAN_UNKNOWN, 'A'}},
    // UTF-8: one key press per character, the code of its first byte.
    {"two_byte_character", {0xC3, 0xA9}, {0xC3}},
    {"three_byte_characters", {0xE3, 0x81, 0x82, 0xE3, 0x81, 0x84}, {0xE3, 0xE3}},
    {"four_byte_character", {0xF0, 0x9F, 0x98, 0x80}, {0xF0}},
    {"character_cut_short", {0xE3, 0x81, LATE}, {0xE3}},
    {"character_cut_by_letter", {0xE3, 'q'}, {0xE3, 'q'}},
    {"stray_continuation_byte", {0x81}, {0x81}},
    {"not_utf8", {0xFF, 0xC0}, {0xFF, 0xC0}},
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class KeyDecoderTable : public testing::TestWithParam<Case> {};

// Each case runs with a "z" after it: the "z" must come out as the next key, so the
// sequence was read whole and nothing beyond it.
TEST_P(KeyDecoderTable, GivesTheCodesThenTheNextKey) {
    const Case& c = GetParam();
    Script run;
    EXPECT_EQ(decode_all(concat(c.bytes, {'z'}), run), concat(c.codes, {'z'}));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A key of one byte must not wait for more, or every key would lag by the escape wait.
TEST(KeyDecoder, OneByteKeysDoNotWait) {
    Script run;
    EXPECT_EQ(decode_all({3, 10, 13, ' ', 'q', 0x7F}, run),
              std::vector<int>({3, 10, 13, ' ', 'q', 0x7F}));
    EXPECT_EQ(run.timed_reads, 0);
}

// The rest of a sequence is awaited only briefly; the first byte of a key without limit.
TEST(KeyDecoder, OnlyTheRestOfASequenceIsTimed) {
    Script run;
    decode_all(seq("\x1b[15;2~"), run);
    EXPECT_EQ(run.reads - run.timed_reads, 2);  // the ESC, and the end of input after it
    EXPECT_EQ(run.timed_reads, 6);
}

// The scan code is given at the next read without touching the input, as a PC console
// gives it at once.
TEST(KeyDecoder, ScanCodeComesWithoutReading) {
    Script run;
    run.bytes = seq("\x1b[6~");
    script = &run;
    KeyDecoder decoder = {scripted_byte, -1, -1};
    EXPECT_EQ(decode_key(decoder), 0);
    const int reads = run.reads;
    EXPECT_EQ(decode_key(decoder), 81);
    EXPECT_EQ(run.reads, reads);
    EXPECT_EQ(decode_key(decoder), -1);
    EXPECT_EQ(decode_key(decoder), -1);
}

// The end of input gives -1, also when it cuts a key short after its first code.
TEST(KeyDecoder, EndOfInputGivesMinusOne) {
    Script run;
    EXPECT_EQ(decode_all({}, run), std::vector<int>());
    Script cut;
    EXPECT_EQ(decode_all(seq("\x1b[1;5"), cut), std::vector<int>({0, SCAN_UNKNOWN}));
}

}  // namespace
